/*
 * Tests the CSV import form: picking a file shows its detected format and preview without writing
 * anything, and "Importer" then creates a new stock, merges into a chosen one or replaces its
 * days. The fixture gives a test application folder with two markets, a recording message service
 * that also answers the questions, and a recording gauge. Every test drives the form as a user
 * would: market and stock clicks, then `choisit_fichier`, then `Importer_Click`. Bad files,
 * unreadable stocks, a "Non" answer and a cancel must each leave the stored quotations byte for
 * byte or day for day as they were.
 */
#include "setup/fiche_import_csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "forecast/learning_data_builder.h"
#include "quotes/readers.h"
#include "quotes/store_fixture.h"
#include "support/recording.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// Keeps the maximum and every value set, so tests can check where the gauge ends.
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
    // Checks that the import is running when the form yields, then presses "Annuler", so the
    // cancel lands in the middle of the work.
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
    // The gauge is set before `Form_Load`, so any progress reported from loading onward is
    // recorded.
    void SetUp() override {
        DossierApplication::SetUp();
        fiche.set_jauge(&jauge);
        fiche.Form_Load();
    }

    fs::path ecrit(const std::string& nom, const std::string& contenu) {
        quotes::testing::ecrit_texte(app() / nom, contenu);
        return app() / nom;
    }
    // Raw bytes are used to check that a failed import leaves the file exactly as it was.
    static std::string octets(const fs::path& fichier) {
        std::ifstream lu(fichier, std::ios::binary);
        return {std::istreambuf_iterator<char>(lu), std::istreambuf_iterator<char>()};
    }
    std::vector<quotes::Cotation> jours(const std::string& code) {
        auto lus = quotes::lit_toutes_cotations(app(), code);
        // Returns an empty list when the stock cannot be read.
        return lus ? *lus : std::vector<quotes::Cotation>{};
    }

    ::kestrane::testing::RecordingMessageService messages;
    RecordingGauge jauge;
    // Members are built in declaration order, so `messages` and `jauge` exist before the form is
    // given `messages` here.
    Fiche_ImportCsv fiche{app(), messages};
};

TEST_F(FicheImportCsvTest, AFrenchFileBecomesANewStockThatThePickersShow) {
    EXPECT_EQ(fiche.txtMarche.elements, (std::vector<std::string>{"Règlement mensuel", "Second marché"}));
    EXPECT_EQ(fiche.txtCodeMarche, "RM");
    EXPECT_EQ(fiche.txtAction.elements, (std::vector<std::string>{"Acier", "Vallée"}));

    const fs::path fichier = ecrit("FR0001.csv",
                                   "\xEF\xBB\xBF"
                                   "Date;Ouverture;Plus haut;Plus bas;Clôture;Volume\r\n"
                                   "16/01/2024;1 238,75;1 250,00;1 236,00;1 249,10;9 800\r\n"
                                   "15/01/2024;1 234,50;1 240,00;1 230,25;1 238,75;12 500\r\n");
    // Picking the file only detects and previews it. The checks below show that no message and no
    // quotation file follow.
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

    // The surrounding spaces are trimmed: the stock is listed and picked as "Française".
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
    // After a new stock is created, the form switches to its market, selects the stock and moves
    // to `Fusion`, so the next file merges into it.
    EXPECT_EQ(fiche.txtAction.texte, "Française");
    EXPECT_EQ(fiche.txtCodeAction, "FR0001");
    EXPECT_EQ(fiche.mode, ModeImport::Fusion);
    EXPECT_EQ(jauge.valeurs.back(), 4);
    auto sm = quotes::lit_actions_du_marche(app(), "SM");
    ASSERT_TRUE(sm.ok());
    EXPECT_TRUE(std::any_of(sm->begin(), sm->end(), [](const auto& a) { return a.CodeSicoVam == "FR0001"; }));
}

TEST_F(FicheImportCsvTest, AmbiguousDatesAreTheUsersChoiceAndMergeKeepsOtherDays) {
    // Both days are 12 or below (03/06 and 03/07), so the order is left to the user. Month-first
    // gives 6 and 7 March. The 6th already exists in Vallée and is overwritten with 30.5, and the
    // 7th is added, so there are 5 days.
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
    ASSERT_TRUE(
        fiche.choisit_fichier(ecrit("mauvais.csv", "Date,Close\n2003-03-10,10.5\n2003-03-11,abc\n2003-03-10,11\n")));
    EXPECT_FALSE(fiche.Importer_Click());
    ASSERT_EQ(fiche.problemes.size(), 2u);
    EXPECT_EQ(fiche.problemes[0].rfind("ligne 3", 0), 0u) << fiche.problemes[0];
    EXPECT_EQ(fiche.problemes[1].rfind("ligne 4", 0), 0u) << fiche.problemes[1];
    EXPECT_EQ(messages.shown.back().first, "Fichier incorrect, rien n'a été importé");
    EXPECT_TRUE(std::none_of(messages.shown.begin(), messages.shown.end(), [](const auto& m) { return m.question; }))
        << "a merge is asked about only once the file read well";
    EXPECT_EQ(jours("12007"), avant);

    // A file that is no CSV: said at once, and no import.
    EXPECT_FALSE(fiche.choisit_fichier(ecrit("vide.csv", "")));
    EXPECT_EQ(fiche.txtDetection, "format non reconnu : fichier vide");
    EXPECT_FALSE(fiche.Importer_Click());
    EXPECT_FALSE(fiche.choisit_fichier(app() / "absent.csv"));

    // "Annuler" during a long import.
    std::string long_fichier = "Date,Close\n";
    // This builds 600 distinct valid dates over two years: `i / 300` chooses the year, `i % 300 /
    // 28` the month (0 to 10), and `i % 28 + 1` the day (1 to 28). For example, i = 299 gives
    // 19901120 and i = 300 gives 19910101.
    for (int i = 0; i < 600; ++i)
        long_fichier += std::to_string(19900101 + 10000 * (i / 300) + 100 * (i % 300 / 28) + i % 28 + 1) + ",1.5\n";
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("long.csv", long_fichier))) << fiche.txtDetection;
    CancellingPump pompe(fiche);
    fiche.set_pompe(&pompe);
    EXPECT_FALSE(fiche.Importer_Click());
    // One yield was enough: the cancel stops the import, clears `en_cours` and marks the result as
    // cancelled, and the stock keeps its days.
    EXPECT_EQ(pompe.appels, 1);
    EXPECT_FALSE(fiche.en_cours);
    EXPECT_TRUE(fiche.dernier_bilan().annule);
    EXPECT_EQ(messages.shown.back().first, "Importation annulée");
    EXPECT_EQ(jours("12007"), avant);
}

// Loading or switching market lists the stocks but selects none. Choosing the same market again
// keeps the stock picked, and another market clears it.
TEST_F(FicheImportCsvTest, NoStockIsChosenUntilTheUserPicksOne) {
    // At load, and after another market: listed, none chosen.
    EXPECT_EQ(fiche.txtAction.elements, (std::vector<std::string>{"Acier", "Vallée"}));
    EXPECT_EQ(fiche.txtAction.texte, "");
    EXPECT_EQ(fiche.txtCodeAction, "");
    fiche.txtMarche.texte = "Second marché";
    fiche.txtMarche_Click();
    EXPECT_EQ(fiche.txtAction.elements, (std::vector<std::string>{"Banque du Nord"}));
    EXPECT_EQ(fiche.txtAction.texte, "");
    EXPECT_EQ(fiche.txtCodeAction, "");

    // A stock picked stays picked while its market is chosen again, not on another market.
    fiche.txtMarche.texte = "Règlement mensuel";
    fiche.txtMarche_Click();
    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();
    fiche.txtMarche_Click();
    EXPECT_EQ(fiche.txtAction.texte, "Vallée");
    EXPECT_EQ(fiche.txtCodeAction, "12007");
    fiche.txtMarche.texte = "Second marché";
    fiche.txtMarche_Click();
    EXPECT_EQ(fiche.txtCodeAction, "");

    // "Importer" with a good file and no stock: said, nothing written or asked.
    const auto avant = jours("12007");
    fiche.txtMarche.texte = "Règlement mensuel";
    fiche.txtMarche_Click();
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("jours.csv", "Date,Close\n2003-03-07,31\n")));
    // Without a stock, the refusal is a plain message, not a question, and the stock file is left
    // as it was.
    EXPECT_FALSE(fiche.Importer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Impossible, vous devez");
    EXPECT_EQ(messages.shown[0].second, "sélectionner une action");
    EXPECT_FALSE(messages.shown[0].question);
    EXPECT_EQ(jours("12007"), avant);
}

// Vallée (12007) holds 3 to 6 March 2003, the 5th closing at 10.5.
TEST_F(FicheImportCsvTest, AMergeFirstAsksWithTheStockAndItsCounts) {
    // The counts in each merge question for Vallée's four days. Case 1: the 5th is the same, the
    // 6th changes and the 7th is new, giving 5 days. Case 2: the 4th changes and the 7th and 10th
    // are new, giving 6. Case 3: the 3rd and 4th change and nothing is new, giving 4.
    struct Cas {
        const char* fichier;
        const char* ligne_2;
        std::size_t jours_apres;
    } cas[] = {
        {"Date,Close\n2003-03-05,10.5\n2003-03-06,21\n2003-03-07,31\n", "1 séance nouvelle, 1 modifiée, 1 inchangée ?",
         5},
        {"Date,Close\n2003-03-04,10.2\n2003-03-07,31\n2003-03-10,32\n", "2 séances nouvelles, 1 modifiée ?", 6},
        {"Date,Close\n2003-03-03,9\n2003-03-04,9.8\n", "0 séance nouvelle, 2 modifiées ?", 4},
    };
    const std::string base_initiale = octets(fichier_stock);
    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        // The stock file is restored before each case, so every case starts from the same four
        // days.
        quotes::testing::ecrit_texte(fichier_stock, base_initiale);
        const auto avant = jours("12007");
        ASSERT_EQ(avant.size(), 4u);
        ASSERT_TRUE(fiche.choisit_fichier(ecrit("jours.csv", c.fichier)));
        messages.shown.clear();

        // "Non": asked once, nothing else said, the stock as it was.
        messages.answers = {false};
        EXPECT_FALSE(fiche.Importer_Click());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].question);
        EXPECT_EQ(messages.shown[0].first, "Fusionner dans Vallée (12007) :");
        EXPECT_EQ(messages.shown[0].second, c.ligne_2);
        EXPECT_EQ(jours("12007"), avant);
        EXPECT_FALSE(fiche.en_cours);
        // After "Non", the gauge goes back to 0.
        EXPECT_EQ(jauge.valeurs.back(), 0) << "the gauge does not stay half full";

        // "Oui": merged, the other days kept.
        messages.answers = {true};
        ASSERT_TRUE(fiche.Importer_Click());
        EXPECT_EQ(messages.shown.back().first, "Importation effectuée");
        const auto apres = jours("12007");
        EXPECT_EQ(apres.size(), c.jours_apres);
        EXPECT_EQ(apres.front().DateAMJ, 20030303);
    }
}

// When the stock cannot be read, no counts exist to ask about. The form reports the failure with
// the stock's code and leaves the bytes unchanged.
TEST_F(FicheImportCsvTest, AMergeIntoAnUnreadableStockSaysWhyAndWritesNothing) {
    quotes::testing::ecrit_texte(fichier_stock, "pas une base de cotations");
    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("jours.csv", "Date,Close\n2003-03-07,31\n")));
    EXPECT_FALSE(fiche.Importer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.shown[0].question) << "no counts, so no question";
    EXPECT_EQ(messages.shown[0].first, "Importation impossible");
    EXPECT_NE(messages.shown[0].second.find("12007"), std::string::npos) << messages.shown[0].second;
    EXPECT_FALSE(fiche.en_cours);
    EXPECT_EQ(octets(fichier_stock), "pas une base de cotations");
}

// The closes as the program shows them (learning data, view, chart), oldest first.
std::vector<double> clotures_montrees(const std::vector<quotes::Cotation>& jours_croissants) {
    // The days are passed newest first. The series is read from index 1 to the day count and comes
    // out oldest first, as the expectations show.
    std::vector<quotes::Cotation> jours(jours_croissants.rbegin(), jours_croissants.rend());
    forecast::SeriesJours series;
    forecast::remplit_series_jours(jours, series);
    std::vector<double> v;
    for (std::size_t i = 1; i <= jours.size(); ++i) v.push_back(series.Serie_dernier[i]);
    return v;
}

TEST_F(FicheImportCsvTest, TheFrancsChoiceDecidesHowOldPricesAreStored) {
    const std::string fichier =
        "Date,Open,High,Low,Close,Volume\n"
        "1998-12-30,5.2,5.3,5.1,5.25,100\n"
        "1999-01-04,33.5,34,33,33.64,100\n";
    EXPECT_FALSE(fiche.prix_en_francs) << "euros unless the user says otherwise";
    struct Cas {
        bool francs;
        double stockee;
        std::vector<double> montrees;
    } cas[] = {
        {false, 5.25 * 6.55957, {5.25, 33.64}},  // euros: shown as the file gives them
        {true, 5.25, {0.8, 33.64}},              // francs: kept as given, shown in euros
    };
    fiche.txtAction.texte = "Vallée";
    fiche.txtAction_Click();
    ASSERT_TRUE(fiche.choisit_fichier(ecrit("anciens.csv", fichier)));
    fiche.mode = ModeImport::Remplacement;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.francs ? "francs" : "euros");
        fiche.prix_en_francs = c.francs;
        ASSERT_TRUE(fiche.Importer_Click()) << messages.shown.back().second;
        const auto lus = jours("12007");
        ASSERT_EQ(lus.size(), 2u);
        EXPECT_DOUBLE_EQ(lus[0].dernierCours, c.stockee);
        EXPECT_DOUBLE_EQ(lus[1].dernierCours, 33.64);
        EXPECT_EQ(clotures_montrees(lus), c.montrees);
    }
}

}  // namespace
}  // namespace kestrane::setup
