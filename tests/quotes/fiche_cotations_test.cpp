/*
 * Drives Fiche_Cotations, the quote entry window, by calling its event handlers (load, drop-downs,
 * clicks, buttons, grid choice, close request) in the order a user would, then reading its boxes,
 * its grid and the store. Each test fixes the day's date at 05/03/2003 and the decimal separator
 * at ',' and restores both afterwards, so grid text shows commas while boxes keep full stops.
 * Questions are answered from the queued replies of the recording service. choisit loads the
 * window and picks the market and a stock, saisit fills the entry boxes, and jours reads back what
 * is stored for a code.
 */
#include "quotes/fiche_cotations.h"

#include <gtest/gtest.h>

#include "quotes/readers.h"
#include "store_fixture.h"
#include "support/recording.h"
#include "base/decimal_separator.h"
#include "base/process_settings.h"

namespace kestrane::quotes {
namespace {

namespace fs = std::filesystem;
using testing::ajoute_lignes;
using testing::DossierApplication;

class FicheCotationsTest : public DossierApplication {
protected:
    void SetUp() override {
        // The base SetUp builds the folder first. Settings are then reset before the date is set,
        // so no earlier test's value leaks in.
        DossierApplication::SetUp();
        base::reinitialise_reglages_processus();
        base::reglages_processus().DateDuJour = "05/03/2003";
        // The separator is process-wide state, so its previous value is kept here and put back in
        // TearDown for the tests that follow.
        separateur_ = base::separateur_decimal();
        base::set_separateur_decimal(',');
    }
    void TearDown() override {
        base::set_separateur_decimal(separateur_);
        base::reinitialise_reglages_processus();
    }

    // The window loaded, with the market "Règlement mensuel" and a stock of it chosen.
    Fiche_Cotations& choisit(const std::string& nom_action) {
        // Each drop-down is opened before its text is set and clicked, as the user would do it.
        // The shown list is then cleared so tests count only their own messages.
        fiche.Form_Load();
        fiche.txtMarche_DropDown();
        fiche.txtMarche.texte = "Règlement mensuel";
        fiche.txtMarche_Click();
        fiche.txtNomAction_DropDown();
        fiche.txtNomAction.texte = nom_action;
        fiche.txtNomAction_Click();
        messages.shown.clear();
        return fiche;
    }

    void saisit(const std::string& date, const std::string& ouverture, const std::string& haut, const std::string& bas,
                const std::string& cloture, const std::string& volume, const std::string& division) {
        fiche.txtDate = date;
        fiche.txtPremierCours = ouverture;
        fiche.txtPlusHaut = haut;
        fiche.txtPlusBas = bas;
        fiche.txtdernierCours = cloture;
        fiche.txtVolume = volume;
        fiche.txtdivision = division;
    }

    // A failed read is recorded as a test failure and gives an empty list, so later size checks
    // fail instead of reading through an error.
    std::vector<Cotation> jours(const std::string& code) {
        auto lus = lit_toutes_cotations(app(), code);
        EXPECT_TRUE(lus.ok());
        return lus ? *lus : std::vector<Cotation>{};
    }

    ::kestrane::testing::RecordingMessageService messages;
    // Members are built in declaration order, so messages already exists when fiche receives it.
    Fiche_Cotations fiche{app(), messages};

private:
    char separateur_ = '.';
};

// Load lists the markets in table order, with SM first. Opening the drop-down sorts them by name
// and selects the first, while the grid starts empty with no current row (-1).
TEST_F(FicheCotationsTest, LoadListsMarketsInTableOrderAndStartsOnTheEmptyTemplate) {
    fiche.Form_Load();
    EXPECT_EQ(fiche.txtMarche.elements, (std::vector<std::string>{"Second marché", "Règlement mensuel"}));
    EXPECT_EQ(fiche.txtMarche.texte, "Second marché");
    EXPECT_EQ(fiche.txtCodeMarche, "SM");
    EXPECT_EQ(fiche.txtDate, "05/03/2003");
    EXPECT_TRUE(fiche.DBGrid1().empty());
    EXPECT_EQ(fiche.ligne_courante(), -1);
    // The drop-down lists them by name and chooses the first.
    fiche.txtMarche_DropDown();
    EXPECT_EQ(fiche.txtMarche.elements, (std::vector<std::string>{"Règlement mensuel", "Second marché"}));
    EXPECT_EQ(fiche.txtMarche.texte, "Règlement mensuel");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FicheCotationsTest, ChoosingAStockShowsItsQuotesOldestFirstWithTheDayOfTheDateBox) {
    choisit("Vallée");
    EXPECT_EQ(fiche.txtNomAction.elements, (std::vector<std::string>{"Acier", "Vallée"}));
    EXPECT_EQ(fiche.txtCodeMarche, "RM");
    EXPECT_EQ(fiche.txtCodeSicoVam, "12007");
    // Vallée (12007, RM) has 4 quotes from 03/03 to 06/03. Row 2, oldest first, is the row whose
    // date matches the date box, 05/03/2003.
    ASSERT_EQ(fiche.DBGrid1().size(), 4u);
    EXPECT_EQ(fiche.DBGrid1().front().DateJMA, "03/03/2003");
    EXPECT_EQ(fiche.DBGrid1().back().DateJMA, "06/03/2003");
    EXPECT_EQ(fiche.ligne_courante(), 2);
    // The boxes show a full stop, as the user types and the store keeps;
    // the grid follows the system's separator.
    EXPECT_EQ(fiche.txtdernierCours, "10.5");
    EXPECT_EQ(fiche.txtVolume, "1000");
    EXPECT_EQ(fiche.txtdivision, "1");
    // textes_ligne gives the grid's text for a row, so 21.5 shows as "21,5" under the comma
    // separator.
    EXPECT_EQ(Fiche_Cotations::textes_ligne(fiche.DBGrid1()[3]),
              (std::array<std::string, 7>{"06/03/2003", "21,5", "21", "22", "20", "500", "2"}));

    // A row chosen in the grid brings its date with its values.
    fiche.choisit_ligne(0);
    EXPECT_EQ(fiche.txtDate, "03/03/2003");
    EXPECT_EQ(fiche.txtPremierCours, "9");
    EXPECT_EQ(fiche.txtPlusBas, "8.5");

    // A stock without a quote file shows no rows, not the last stock's.
    fiche.txtNomAction.texte = "Acier";
    // Acier has no quote file, so the grid and the boxes are cleared instead of keeping Vallée's
    // values.
    fiche.txtNomAction_Click();
    EXPECT_EQ(fiche.txtCodeSicoVam, "13000");
    EXPECT_TRUE(fiche.DBGrid1().empty());
    EXPECT_TRUE(fiche.txtPremierCours.empty());

    // An unknown name is refused and changes nothing.
    fiche.txtNomAction.texte = "Inconnue";
    fiche.txtNomAction_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Attention cette action");
    EXPECT_EQ(messages.shown[0].second, "n'existe pas");
    EXPECT_EQ(fiche.txtCodeSicoVam, "13000");
}

TEST_F(FicheCotationsTest, SaveWritesTheDayThenRewritesItWithoutASecondRow) {
    choisit("Vallée");
    saisit("07/03/2003", "12,5", "13", "12", "12,75", "", "");
    // Typed with commas and stored as 12.5 and 12.75. The second save on the same date leaves 5
    // rows and replaces the day's values, and no longer counts as typing in progress.
    ASSERT_TRUE(fiche.Bouton_Enregistrer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Enregistrement effectué");
    EXPECT_EQ(messages.shown[0].second, "      avec succés");
    auto lus = jours("12007");
    ASSERT_EQ(lus.size(), 5u);
    EXPECT_EQ(lus.back().DateAMJ, 20030307);
    EXPECT_DOUBLE_EQ(lus.back().PremierCours, 12.5);
    EXPECT_DOUBLE_EQ(lus.back().dernierCours, 12.75);
    // Empty volume and division are stored as 0 and 1.
    EXPECT_EQ(lus.back().Volume, 0);
    EXPECT_EQ(lus.back().Division, 1);
    // The grid follows, with the saved day current; its boxes show the
    // stored values as they were typed, with a full stop.
    EXPECT_EQ(fiche.DBGrid1().size(), 5u);
    EXPECT_EQ(fiche.ligne_courante(), 4);
    EXPECT_EQ(fiche.txtPremierCours, "12.5");
    EXPECT_EQ(fiche.txtdernierCours, "12.75");
    EXPECT_FALSE(fiche.saisie_en_cours());

    saisit("07/03/2003", "12.5", "13", "12", "14", "300", "1");
    ASSERT_TRUE(fiche.Bouton_Enregistrer_Click());
    lus = jours("12007");
    ASSERT_EQ(lus.size(), 5u);
    EXPECT_DOUBLE_EQ(lus.back().dernierCours, 14);
    EXPECT_EQ(lus.back().Volume, 300);
}

TEST_F(FicheCotationsTest, FirstQuoteOfAStockCreatesItsFileFromTheTemplate) {
    // The first save for Acier creates 13000's file from the template. The template read over the
    // range 0 to 99999999 (every date) must still be empty.
    choisit("Acier");
    const auto fichier = *chemin_cotations(app(), "13000");
    ASSERT_FALSE(fs::exists(fichier));
    saisit("05/03/2003", "20", "21", "19", "20,5", "42", "");
    ASSERT_TRUE(fiche.Bouton_Enregistrer_Click());
    const auto lus = jours("13000");
    ASSERT_EQ(lus.size(), 1u);
    EXPECT_EQ(lus[0].DateJMA, "05/03/2003");
    EXPECT_DOUBLE_EQ(lus[0].dernierCours, 20.5);
    EXPECT_EQ(fiche.DBGrid1().size(), 1u);
    // The template stays empty.
    auto modele = lit_cotations_fichier(chemin_modele_b(app()), 0, 99999999);
    ASSERT_TRUE(modele.ok());
    EXPECT_TRUE(modele->empty());
}

// Two stocks whose names differ only by their accents: each name shows and
// saves the quotes of its own stock.
TEST_F(FicheCotationsTest, NamesThatDifferOnlyByAccentsKeepTheirOwnQuotes) {
    // Two stocks are added whose names differ only by their accents. Each gets its own file with
    // one quote on 05/03 and a different close. Each is then chosen, shows its own close, and
    // saves a second day typed with a comma, and both files end with 2 rows of their own values.
    ajoute_lignes(chemin_base_reference(app(), TypeBase::ListesActions), "ListesActions",
                  {{{"CodeSicoVam", "13001"}, {"NomAction", "Société Générale"}, {"CodeMarche", "RM"}},
                   {{"CodeSicoVam", "13002"}, {"NomAction", "Societe Generale"}, {"CodeMarche", "RM"}}});
    struct Cas {
        std::string nom, code;
        double cloture;
        std::string affichee, saisie;
        double enregistree;
    };
    const Cas cas[] = {{"Société Générale", "13001", 40.5, "40.5", "41,25", 41.25},
                       {"Societe Generale", "13002", 4.5, "4.5", "4,25", 4.25}};
    for (const auto& c : cas) {
        const auto fichier = *chemin_cotations(app(), c.code);
        ASSERT_TRUE(cree_modele_cotations(fichier).ok());
        const std::vector<Cotation> jour{testing::cotation(20030305, 1, 1, 1, c.cloture, 100)};
        ASSERT_TRUE(ecrit_cotations(fichier, jour).ok());
    }
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        choisit(c.nom);
        EXPECT_EQ(fiche.txtCodeSicoVam, c.code);
        ASSERT_EQ(fiche.DBGrid1().size(), 1u);
        EXPECT_EQ(fiche.txtdernierCours, c.affichee);
        saisit("06/03/2003", "1", "1", "1", c.saisie, "10", "");
        ASSERT_TRUE(fiche.Bouton_Enregistrer_Click());
    }
    for (const auto& c : cas) {
        const auto lus = jours(c.code);
        ASSERT_EQ(lus.size(), 2u) << c.nom;
        EXPECT_DOUBLE_EQ(lus.front().dernierCours, c.cloture) << c.nom;
        EXPECT_DOUBLE_EQ(lus.back().dernierCours, c.enregistree) << c.nom;
    }
}

TEST_F(FicheCotationsTest, RefusedSavesShowTheirMessageAndWriteNothing) {
    struct Cas {
        std::string nom_action, code_marche, date, ouverture, haut, volume;
        std::string ligne1, ligne2;
    };
    // Each case breaks one field of an otherwise valid save: an unknown stock, an impossible date,
    // an unpadded date, a bad opening, a bad high in two forms, a bad volume, and a blank market
    // code. The expected two-line message is checked and 12007 keeps its 4 rows.
    const Cas cas[] = {
        {"Inconnue", "RM", "05/03/2003", "1", "2", "3", "Attention cette action", "n'existe pas"},
        {"Vallée", "RM", "31/02/2003", "1", "2", "3", "Format de date", "incorrect"},
        {"Vallée", "RM", "5/3/2003", "1", "2", "3", "Format de date", "incorrect"},
        {"Vallée", "RM", "08/03/2003", "1a", "2", "3", "Erreur, de format", "dans le premier cours"},
        {"Vallée", "RM", "08/03/2003", "1", "2.5.1", "3", "Erreur, de format", "dans le cours le plus haut"},
        {"Vallée", "RM", "08/03/2003", "1", "--2", "3", "Erreur, de format", "dans le cours le plus haut"},
        {"Vallée", "RM", "08/03/2003", "1", "2", "3x", "Erreur, de format", "dans le volume"},
        {"Vallée", " ", "08/03/2003", "1", "2", "3", "Impossible, vous devez", "sélectionner le marché"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne2 + " " + c.date);
        choisit("Vallée");
        // The name is changed after choisit, so the unknown stock is caught by the save itself,
        // not by the name click.
        fiche.txtNomAction.texte = c.nom_action;
        fiche.txtCodeMarche = c.code_marche;
        saisit(c.date, c.ouverture, c.haut, "1", "1", c.volume, "");
        EXPECT_FALSE(fiche.Bouton_Enregistrer_Click());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].first, c.ligne1);
        EXPECT_EQ(messages.shown[0].second, c.ligne2);
        EXPECT_EQ(jours("12007").size(), 4u);
    }
}

TEST_F(FicheCotationsTest, AFormatErrorKeepsTheBoxesWithTheirCommasTurnedToPoints) {
    choisit("Vallée");
    saisit("08/03/2003", "12,5", "x", "1", "1", "", "");
    // Even on refusal the boxes keep their text with commas turned to points: "12,5" becomes
    // "12.5" while "x" is left as it is.
    EXPECT_FALSE(fiche.Bouton_Enregistrer_Click());
    EXPECT_EQ(fiche.txtPremierCours, "12.5");
    EXPECT_EQ(fiche.txtPlusHaut, "x");
}

TEST_F(FicheCotationsTest, AValueThatIsNoNumberPassesTheCheckButTheStoreRefusesIt) {
    choisit("Vallée");
    // "1-2" passes the window's own format check, so no message line appears. The store refuses it
    // with a box titled Enregistre_fiche, and the box keeps the typed text.
    saisit("08/03/2003", "1-2", "2", "1", "1", "", "");
    EXPECT_FALSE(fiche.Bouton_Enregistrer_Click());
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : Enregistre_fiche");
    EXPECT_EQ(jours("12007").size(), 4u);
    EXPECT_EQ(fiche.txtPremierCours, "1-2");
}

TEST_F(FicheCotationsTest, DeleteAsksThenRemovesTheDayOfTheDateBox) {
    choisit("Vallée");
    fiche.txtDate = "04/03/2003";
    // Answering no deletes nothing. Answering yes deletes, and the question checked is shown[1]
    // because the first attempt asked shown[0]. After the delete the grid has 3 rows and no
    // current row.
    messages.answers = {false};
    EXPECT_FALSE(fiche.Bouton_Supprimer_Click());
    EXPECT_EQ(jours("12007").size(), 4u);
    messages.answers = {true};
    EXPECT_TRUE(fiche.Bouton_Supprimer_Click());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, "Voulez vous vraiment supprimer");
    EXPECT_EQ(messages.shown[1].second, "    La fiche en cours ?");
    EXPECT_TRUE(messages.shown[1].question);
    EXPECT_EQ(jours("12007").size(), 3u);
    EXPECT_EQ(fiche.DBGrid1().size(), 3u);
    EXPECT_EQ(fiche.ligne_courante(), -1);

    // A date without a row: asked, nothing deleted.
    messages.shown.clear();
    fiche.txtDate = "01/01/2000";
    // A date without a row still asks, then returns false and deletes nothing.
    EXPECT_FALSE(fiche.Bouton_Supprimer_Click());
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(jours("12007").size(), 3u);

    // An empty (masked) date box.
    messages.shown.clear();
    // A masked but empty date, and then an empty code, are each refused before any question is
    // asked.
    fiche.txtDate = "  /  /    ";
    EXPECT_FALSE(fiche.Bouton_Supprimer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "   Impossible de supprimer");
    EXPECT_EQ(messages.shown[0].second, "une fiche qui n'est pas saisie");

    // No stock chosen.
    messages.shown.clear();
    fiche.txtCodeSicoVam = "";
    EXPECT_FALSE(fiche.Bouton_Supprimer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Impossible de supprimer la fiche");
    EXPECT_EQ(messages.shown[0].second, "Vous devez en sélectionner une");
}

// Values typed and then left for another row of the grid: the user is asked
// whether to save them; "Oui" saves then moves, "Non" moves and drops them,
// a save refused by its checks stays on the row with the typed values.
TEST_F(FicheCotationsTest, PickingAnotherRowAsksWhetherToSaveTheTypedValues) {
    struct Cas {
        const char* cloture;
        bool reponse;
        bool deplace;
        double stockee;  // close stored for 05/03/2003 afterwards
    };
    // Non moves on and keeps the stored 10.5. Oui with "1a" fails the check and stays on row 2
    // with the typed close. Oui with "11.25" saves, then moves. This last case changes the store,
    // so it comes last.
    const Cas cas[] = {{"11,25", false, true, 10.5}, {"1a", true, false, 10.5}, {"11.25", true, true, 11.25}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cloture);
        choisit("Vallée");
        ASSERT_EQ(fiche.ligne_courante(), 2);
        EXPECT_FALSE(fiche.saisie_en_cours());
        // Moving without typing asks nothing.
        fiche.DBGrid1_choisit(1);
        fiche.DBGrid1_choisit(2);
        EXPECT_TRUE(messages.shown.empty());

        fiche.txtdernierCours = c.cloture;
        messages.answers = {c.reponse};
        fiche.DBGrid1_choisit(0);
        // At least one line is shown, because a refused or accepted save adds its own message
        // after the question.
        ASSERT_GE(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].question);
        EXPECT_EQ(messages.shown[0].first, "Voulez vous enregistrer");
        EXPECT_EQ(messages.shown[0].second, "les valeurs saisies ?");
        EXPECT_EQ(fiche.ligne_courante(), c.deplace ? 0 : 2);
        EXPECT_EQ(fiche.txtDate, c.deplace ? "03/03/2003" : "05/03/2003");
        if (!c.deplace) {
            EXPECT_EQ(fiche.txtdernierCours, c.cloture);
        }
        EXPECT_DOUBLE_EQ(jours("12007")[2].dernierCours, c.stockee);
    }
}

// Closing with typed values asks the same question: "Non" closes and drops
// them, "Oui" saves then closes; a save refused by its checks or by the store
// says why and keeps the window open with the values.
TEST_F(FicheCotationsTest, ClosingWithTypedValuesAsksWhetherToSaveThem) {
    struct Cas {
        const char* ouverture;  // "": nothing typed
        bool reponse;
        bool ferme;
        double stockee;       // open stored for 05/03/2003 afterwards
        const char* message;  // shown after the question ("": none; "boîte": the store's error box)
    };
    // The last case stores 11.5 for 05/03. It must stay last, because every pass asserts that the
    // stored opening is still 10.0 before it starts.
    const Cas cas[] = {
        {"", true, true, 10.0, ""},
        {"11,5", false, true, 10.0, ""},
        {"1a", true, false, 10.0, "Erreur, de format"},
        {"1-2", true, false, 10.0, "boîte"},
        {"11,5", true, true, 11.5, "Enregistrement effectué"},  // last: it changes the day
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ouverture);
        choisit("Vallée");
        messages.boxes.clear();
        ASSERT_DOUBLE_EQ(jours("12007")[2].PremierCours, 10.0);
        const bool saisie = *c.ouverture != '\0';
        if (saisie) fiche.txtPremierCours = c.ouverture;
        messages.answers = {c.reponse};

        // demande_fermeture returns whether the window may close. With the "boîte" case the
        // store's refusal adds a box but no second line.
        EXPECT_EQ(fiche.demande_fermeture(), c.ferme);
        if (!saisie) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_GE(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].question);
            EXPECT_EQ(messages.shown[0].first, "Voulez vous enregistrer");
            EXPECT_EQ(messages.shown[0].second, "les valeurs saisies ?");
        }
        const std::string message = c.message;
        if (message == "boîte") {
            EXPECT_EQ(messages.shown.size(), 1u);
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].title, "Fonction : Enregistre_fiche");
        } else if (message.empty()) {
            EXPECT_LE(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.boxes.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 2u);
            EXPECT_EQ(messages.shown[1].first, message);
        }
        // A window that stays open still shows what was typed.
        if (!c.ferme) {
            EXPECT_EQ(fiche.txtPremierCours, c.ouverture);
        }
        const auto lus = jours("12007");
        ASSERT_EQ(lus.size(), 4u);
        EXPECT_DOUBLE_EQ(lus[2].PremierCours, c.stockee);
    }
}

// A new day typed after "Nouveau" under a new date is saved before the move,
// and the row picked is found again in the grown grid.
TEST_F(FicheCotationsTest, ANewDayTypedIsSavedBeforeMovingToTheRowPicked) {
    choisit("Vallée");
    // After Nouveau, a day earlier than every row is typed and Oui is given. Grid row 3
    // (06/03/2003) becomes index 4 once the new row sorts first, so the row picked is found again
    // by its date, not by its old index.
    fiche.Bouton_Nouveau_Click();
    EXPECT_FALSE(fiche.saisie_en_cours());
    saisit("04/02/2003", "7", "8", "6", "7.5", "20", "1");
    messages.answers = {true};
    fiche.DBGrid1_choisit(3);
    const auto lus = jours("12007");
    ASSERT_EQ(lus.size(), 5u);
    EXPECT_EQ(lus.front().DateJMA, "04/02/2003");
    EXPECT_EQ(fiche.txtDate, "06/03/2003");
    EXPECT_EQ(fiche.ligne_courante(), 4);
}

TEST_F(FicheCotationsTest, NouveauEmptiesThePricesAndVolumeOnly) {
    choisit("Vallée");
    // Nouveau keeps the date, the division and the stock code, and clears only the prices and the
    // volume.
    fiche.Bouton_Nouveau_Click();
    EXPECT_EQ(fiche.txtDate, "05/03/2003");
    EXPECT_EQ(fiche.txtdivision, "1");
    EXPECT_EQ(fiche.txtCodeSicoVam, "12007");
    for (const auto* boite :
         {&fiche.txtPremierCours, &fiche.txtPlusHaut, &fiche.txtPlusBas, &fiche.txtdernierCours, &fiche.txtVolume})
        EXPECT_TRUE(boite->empty());
}

TEST_F(FicheCotationsTest, AStockCodeThatIsNoPlainFileNameNamesNoFile) {
    // A listed stock whose code climbs out of the folder is refused with the invalid-code message
    // on save, and no file is created next to the folder.
    ajoute_lignes(chemin_base_reference(app(), TypeBase::ListesActions), "ListesActions",
                  {{{"CodeSicoVam", "../evasion"}, {"NomAction", "Evasion"}, {"CodeMarche", "RM"}}});
    choisit("Evasion");
    saisit("05/03/2003", "1", "1", "1", "1", "1", "1");
    EXPECT_FALSE(fiche.Bouton_Enregistrer_Click());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Code d'action non valide");
    EXPECT_FALSE(fs::exists(app() / "evasion.cgd"));
}

TEST(FicheCotationsTouches, KeyFiltersLetThroughWhatEachBoxTakes) {
    // The market box's filter gives 8 for both a letter and a digit. The price filter lets the
    // listed codes through unchanged and gives 0 for letters, space, plus, colon and E. The volume
    // filter lets digits through and gives 8 for anything else.
    EXPECT_EQ(Fiche_Cotations::touche_marche('a'), 8);
    EXPECT_EQ(Fiche_Cotations::touche_marche('1'), 8);
    for (int c : {44, 45, 46, 47, 48, 57, 8}) EXPECT_EQ(Fiche_Cotations::touche_prix(c), c) << c;
    for (int c : {'a', ' ', '+', ':', 'E'}) EXPECT_EQ(Fiche_Cotations::touche_prix(c), 0) << c;
    for (int c : {'0', '5', '9'}) EXPECT_EQ(Fiche_Cotations::touche_volume(c), c);
    for (int c : {'a', ',', '.', '-'}) EXPECT_EQ(Fiche_Cotations::touche_volume(c), 8) << c;
}

}  // namespace
}  // namespace kestrane::quotes
