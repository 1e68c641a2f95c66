#include "setup/fiche_import_csv.h"

#include <gtest/gtest.h>

#include "quotes/readers.h"
#include "quotes/store_fixture.h"
#include "support/recording.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

class RecordingGauge : public ui::ProgressGauge {
public:
    void set_maximum(int m) override { maximum = m; }
    void set_value(int v) override { valeurs.push_back(v); }
    int maximum = 0;
    std::vector<int> valeurs;
};

// The user presses "Annuler" while the import runs.
class CancellingPump : public ui::EventPump {
public:
    explicit CancellingPump(Fiche_ImportCsv& fiche) : fiche_(fiche) {}
    void yield() override {
        ++appels;
        EXPECT_TRUE(fiche_.en_cours);
        fiche_.Annuler_Click();
    }
    int appels = 0;

private:
    Fiche_ImportCsv& fiche_;
};

// Markets "Règlement mensuel" (RM: Acier 13000, Vallée 12007 with four days
// in March 2003) and "Second marché" (SM).
class FicheImportCsvTest : public quotes::testing::DossierApplication {
protected:
    void SetUp() override {
        DossierApplication::SetUp();
        fiche.set_jauge(&jauge);
        fiche.Form_Load();
    }

    fs::path ecrit(const std::string& nom, const std::string& contenu) {
        quotes::testing::ecrit_texte(app() / nom, contenu);
        return app() / nom;
    }
    std::vector<quotes::Cotation> jours(const std::string& code) {
        auto lus = quotes::lit_toutes_cotations(app(), code);
        return lus ? *lus : std::vector<quotes::Cotation>{};
    }

    ::kestrane::testing::RecordingMessageService messages;
    RecordingGauge jauge;
    Fiche_ImportCsv fiche{app(), messages};
};

TEST_F(FicheImportCsvTest, AFrenchFileBecomesANewStockThatThePickersShow) {
    EXPECT_EQ(fiche.txtMarche.elements, (std::vector<std::string>{"Règlement mensuel", "Second marché"}));
    EXPECT_EQ(fiche.txtCodeMarche, "RM");
    EXPECT_EQ(fiche.txtAction.elements, (std::vector<std::string>{"Acier", "Vallée"}));
    EXPECT_EQ(fiche.txtCodeAction, "13000");

    const fs::path fichier = ecrit("FR0001.csv",
                                   "\xEF\xBB\xBF" "Date;Ouverture;Plus haut;Plus bas;Clôture;Volume\r\n"
                                   "16/01/2024;1 238,75;1 250,00;1 236,00;1 249,10;9 800\r\n"
                                   "15/01/2024;1 234,50;1 240,00;1 230,25;1 238,75;12 500\r\n");
    ASSERT_TRUE(fiche.choisit_fichier(fichier));
    EXPECT_EQ(fiche.txtDetection,
              "séparateur « ; », décimale « , », dates jj/mm/aaaa, colonnes Date, Ouverture, Plus haut, Plus bas, "
              "Clôture, Volume, 2 lignes");
    EXPECT_EQ(fiche.apercu_colonnes.size(), 6u);
    EXPECT_EQ(fiche.apercu_colonnes[4], "Clôture");
    ASSERT_EQ(fiche.apercu.size(), 2u);
    EXPECT_EQ(fiche.apercu[0][4], "1 249,10");
    EXPECT_FALSE(fiche.ordre_date_a_choisir);
    EXPECT_EQ(fiche.txtNouveauCode, "FR0001") << "the file's name proposes the code";
    EXPECT_TRUE(messages.shown.empty()) << "nothing written, nothing asked before the import";
    EXPECT_FALSE(fs::exists(*quotes::chemin_cotations(app(), "FR0001")));

    // A new stock needs a name.
    fiche.mode = ModeImport::NouvelleAction;
    fiche.txtMarche.texte = "Second marché";
    fiche.txtMarche_Click();
    EXPECT_FALSE(fiche.Importer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].second, "une nouvelle action doit avoir un nom");

    fiche.txtNouveauNom = "  Française ";
    ASSERT_TRUE(fiche.Importer_Click());
    EXPECT_EQ(messages.shown.back().first, "Importation effectuée");
    EXPECT_EQ(messages.shown.back().second, "2 séances importées, 2 en tout");
    const auto lus = jours("FR0001");
    ASSERT_EQ(lus.size(), 2u);
    EXPECT_EQ(lus[0].DateJMA, "15/01/2024");
    EXPECT_DOUBLE_EQ(lus[1].dernierCours, 1249.10);
    EXPECT_EQ(lus[0].Volume, 12500);
    // Listed on its market: the pickers show it, chosen, and a second file merges into it.
    EXPECT_EQ(fiche.txtCodeMarche, "SM");
    EXPECT_NE(std::find(fiche.txtAction.elements.begin(), fiche.txtAction.elements.end(), "Française"),
              fiche.txtAction.elements.end());
    EXPECT_EQ(fiche.txtAction.texte, "Française");
    EXPECT_EQ(fiche.txtCodeAction, "FR0001");
    EXPECT_EQ(fiche.mode, ModeImport::Fusion);
    EXPECT_EQ(jauge.valeurs.back(), 4);
    auto sm = quotes::lit_actions_du_marche(app(), "SM");
    ASSERT_TRUE(sm.ok());
    EXPECT_TRUE(std::any_of(sm->begin(), sm->end(), [](const auto& a) { return a.CodeSicoVam == "FR0001"; }));
}

TEST_F(FicheImportCsvTest, AmbiguousDatesAreTheUsersChoiceAndMergeKeepsOtherDays) {
    const fs::path fichier = ecrit("us.csv", "Date,Close\n03/06/2003,30.5\n03/07/2003,31\n");
    ASSERT_TRUE(fiche.choisit_fichier(fichier));
    EXPECT_TRUE(fiche.ordre_date_a_choisir);
    EXPECT_NE(fiche.txtDetection.find("(ou mm/jj/aaaa : à choisir)"), std::string::npos);
    fiche.choisit_ordre_date(OrdreDate::MoisJourAnnee);
    EXPECT_NE(fiche.txtDetection.find("dates mm/jj/aaaa"), std::string::npos) << fiche.txtDetection;
    EXPECT_EQ(fiche.txtDetection.find("à choisir"), std::string::npos);

    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();
    ASSERT_EQ(fiche.txtCodeAction, "12007");
    ASSERT_TRUE(fiche.Importer_Click());
    const auto lus = jours("12007");
    ASSERT_EQ(lus.size(), 5u);
    EXPECT_EQ(lus[3].DateAMJ, 20030306);
    EXPECT_DOUBLE_EQ(lus[3].dernierCours, 30.5);
    EXPECT_EQ(lus[4].DateAMJ, 20030307);

    // Replacing asks first; "Non" keeps every day.
    fiche.mode = ModeImport::Remplacement;
    messages.answers = {false};
    EXPECT_FALSE(fiche.Importer_Click());
    EXPECT_EQ(messages.shown.back().first, "Confirmez vous le remplacement");
    EXPECT_EQ(messages.shown.back().second, "de toutes les cotations de Vallée ?");
    EXPECT_EQ(jours("12007").size(), 5u);
    messages.answers = {true};
    ASSERT_TRUE(fiche.Importer_Click());
    EXPECT_EQ(jours("12007").size(), 2u);
}

TEST_F(FicheImportCsvTest, ABadOrCancelledImportChangesNothing) {
    const auto avant = jours("12007");
    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();

    // Problems by line, all of them listed.
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("mauvais.csv", "Date,Close\n2003-03-10,10.5\n2003-03-11,abc\n2003-03-10,11\n")));
    EXPECT_FALSE(fiche.Importer_Click());
    ASSERT_EQ(fiche.problemes.size(), 2u);
    EXPECT_EQ(fiche.problemes[0].rfind("ligne 3", 0), 0u) << fiche.problemes[0];
    EXPECT_EQ(fiche.problemes[1].rfind("ligne 4", 0), 0u) << fiche.problemes[1];
    EXPECT_EQ(messages.shown.back().first, "Fichier incorrect, rien n'a été importé");
    EXPECT_EQ(jours("12007"), avant);

    // A file that is no CSV: said at once, and no import.
    EXPECT_FALSE(fiche.choisit_fichier(ecrit("vide.csv", "")));
    EXPECT_EQ(fiche.txtDetection, "format non reconnu : fichier vide");
    EXPECT_FALSE(fiche.Importer_Click());
    EXPECT_FALSE(fiche.choisit_fichier(app() / "absent.csv"));

    // "Annuler" during a long import.
    std::string long_fichier = "Date,Close\n";
    for (int i = 0; i < 600; ++i) long_fichier += std::to_string(19900101 + 10000 * (i / 300) + 100 * (i % 300 / 28) + i % 28 + 1) + ",1.5\n";
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("long.csv", long_fichier))) << fiche.txtDetection;
    CancellingPump pompe(fiche);
    fiche.set_pompe(&pompe);
    EXPECT_FALSE(fiche.Importer_Click());
    EXPECT_EQ(pompe.appels, 1);
    EXPECT_FALSE(fiche.en_cours);
    EXPECT_TRUE(fiche.dernier_bilan().annule);
    EXPECT_EQ(messages.shown.back().first, "Importation annulée");
    EXPECT_EQ(jours("12007"), avant);
}

}  // namespace
}  // namespace kestrane::setup
