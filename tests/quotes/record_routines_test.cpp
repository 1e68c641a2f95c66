/*
 * Tests the record-screen routines: saving a row from texts into a named table of a file in a
 * subfolder, deleting a row after a confirmation, and checking that a stock exists by name. A
 * RecordingMessageService stands between the routines and the user: it records shown message pairs
 * with their question flag and error boxes, and it supplies scripted answers. Each test checks
 * both what was written and what the user was told. The Fiches fixture adds helpers on top of the
 * application folder.
 */
#include <gtest/gtest.h>

#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/record_routines.h"
#include "quotes/stock_check.h"
#include "store_fixture.h"
#include "support/recording.h"

namespace kestrane::quotes::testing {
namespace {

using kestrane::testing::RecordingMessageService;

// Values are given in this column order. The first value, the date text, is the key checked for
// blanks and used to find an existing row.
const std::vector<std::string> colonnes_fiche{"DateJMA",      "PremierCours", "PlusHaut", "PlusBas",
                                              "dernierCours", "Volume",       "DateAMJ",  "Division"};

class Fiches : public DossierApplication {
protected:
    bool enregistre(const std::vector<std::string>& valeurs, std::string_view code = "12007") {
        // The stock code names the file within the "ctns" subfolder, and the result says whether
        // the save went through.
        return Enregistre_fiche(app(), "ctns", code, "cotations", valeurs, colonnes_fiche, messages);
    }
    std::vector<Cotation> jour(std::int32_t amj) {
        // Equal bounds read exactly one day.
        auto lu = lit_cotations_periode(app(), "12007", amj, amj);
        EXPECT_TRUE(lu.ok());
        return lu.ok() ? *lu : std::vector<Cotation>{};
    }
    void attend_message(const std::string& l1, const std::string& l2) {
        ASSERT_FALSE(messages.shown.empty());
        EXPECT_EQ(messages.shown.back().first, l1);
        EXPECT_EQ(messages.shown.back().second, l2);
    }
    RecordingMessageService messages;
};

TEST_F(Fiches, NouvelleFicheAvecPointsDecimaux) {
    // Dot decimals are accepted; later cases use commas.
    ASSERT_TRUE(enregistre({"07/03/2003", "12.50", "13", "12.25", "12.75", "1500", "20030307", "1"}));
    attend_message("Enregistrement effectué", "      avec succés");
    EXPECT_TRUE(messages.boxes.empty());
    const auto lu = jour(20030307);
    ASSERT_EQ(lu.size(), 1u);
    EXPECT_EQ(lu[0], cotation(20030307, 12.5, 13.0, 12.25, 12.75, 1500));
}

TEST_F(Fiches, DateExistanteRecritLaLigne) {
    // The date typed without leading zeros still names the stored day.
    ASSERT_TRUE(enregistre({"5/3/2003", "1", "2", "0,5", "1,5", "42", "20030305", "3"}));
    const auto lu = jour(20030305);
    ASSERT_EQ(lu.size(), 1u);
    EXPECT_EQ(lu[0], cotation(20030305, 1, 2, 0.5, 1.5, 42, 3));
    auto toutes = lit_toutes_cotations(app(), "12007");
    ASSERT_TRUE(toutes.ok());
    EXPECT_EQ(toutes->size(), 4u);
}

TEST_F(Fiches, CleVideNEcritRien) {
    // An empty key and a key of spaces alike are refused with a message, and nothing is written.
    for (const std::string cle : {"", "   "}) {
        EXPECT_FALSE(enregistre({cle, "1", "2", "0.5", "1.5", "42", "20030310", "1"}));
        attend_message("Vous devez saisir", "    un nom.");
    }
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 4u);
}

TEST_F(Fiches, ApostropheDevientTypographique) {
    // Straight apostrophes are stored as U+2019, so a search typed with the straight one finds
    // nothing.
    ASSERT_TRUE(Enregistre_fiche(
        app(), "gestn", "dblistac", "ListesActions", std::vector<std::string>{"L'Oréal", "99999", "RM", "Soins d'été"},
        std::vector<std::string>{"NomAction", "CodeSicoVam", "CodeMarche", "Secteur"}, messages));
    auto simple = lit_actions_par_nom(app(), "L'Oréal");
    ASSERT_TRUE(simple.ok());
    EXPECT_TRUE(simple->empty());
    auto typographique = lit_actions_par_nom(app(), "L\u2019Oréal");
    ASSERT_TRUE(typographique.ok());
    ASSERT_EQ(typographique->size(), 1u);
    EXPECT_EQ(typographique->front().Secteur, "Soins d\u2019été");
}

TEST_F(Fiches, ValeurNonNumeriqueRefuseeSansRienEcrire) {
    struct Cas {
        std::vector<std::string> valeurs;
        std::string colonne;
    };
    // A word, a fraction in the integer Volume column and the impossible date 31/02 each give one
    // error box naming the column. No row is written.
    const Cas cas[] = {
        {{"07/03/2003", "douze", "13", "12", "12", "1", "20030307", "1"}, "PremierCours"},
        {{"07/03/2003", "12", "13", "12", "12", "15.5", "20030307", "1"}, "Volume"},
        {{"31/02/2003", "12", "13", "12", "12", "1", "20030231", "1"}, "DateJMA"},
    };
    for (const auto& c : cas) {
        messages.boxes.clear();
        EXPECT_FALSE(enregistre(c.valeurs));
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].title, "Fonction : Enregistre_fiche");
        EXPECT_NE(messages.boxes[0].text.find(c.colonne), std::string::npos) << messages.boxes[0].text;
    }
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 4u);
}

TEST_F(Fiches, FichierAbsentSignaleEtNonCree) {
    // A missing stock file is reported in an error box and is not created.
    EXPECT_FALSE(enregistre({"07/03/2003", "1", "1", "1", "1", "1", "20030307", "1"}, "55555"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : Enregistre_fiche");
    EXPECT_FALSE(fs::exists(app() / "ctns" / "55555.cgd"));
}

// The quote window's path for a new stock: the probe says absent, the file is
// copied from the template, the save adds the first row.
TEST_F(Fiches, PremiereCotationDepuisLeModele) {
    // An empty file counts as absent and is removed by the probe, so copy_file can then create it;
    // copy_file fails when the target exists. After the save, the template itself stays empty.
    const fs::path fichier = *chemin_cotations(app(), "55555");
    ecrit_texte(fichier, "");
    EXPECT_FALSE(Fichier_present(fichier));
    fs::copy_file(chemin_modele_b(app()), fichier);
    ASSERT_TRUE(enregistre({"07/03/2003", "1", "1", "1", "1", "1", "20030307", "1"}, "55555"));
    EXPECT_EQ(lit_toutes_cotations(app(), "55555")->size(), 1u);
    auto modele = lit_cotations_fichier(chemin_modele_b(app()), 0, 99999999);
    ASSERT_TRUE(modele.ok());
    EXPECT_TRUE(modele->empty());
}

TEST_F(Fiches, SuppressionSelonLaReponse) {
    // A scripted "no" deletes nothing and returns 0. A "yes" deletes the day's row and returns 1.
    messages.answers = {false};
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", "cotations", "05/03/2003", "DateJMA", messages), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].question);
    EXPECT_EQ(messages.shown[0].first, "Voulez vous vraiment supprimer");
    EXPECT_EQ(messages.shown[0].second, "    La fiche en cours ?");
    EXPECT_EQ(jour(20030305).size(), 1u);

    messages.answers = {true};
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", "cotations", "05/03/2003", "DateJMA", messages), 1);
    EXPECT_TRUE(jour(20030305).empty());
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 3u);

    // Nothing left of that day: nothing deleted, result 0.
    messages.answers = {true};
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", "cotations", "05/03/2003", "DateJMA", messages), 0);
    // When no row matches, the result is 0 and no error box is shown.
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Fiches, SuppressionSansCle) {
    // A blank key gets a plain message, not a question, so no confirmation is asked.
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", "cotations", "  ", "DateJMA", messages), 0);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.shown[0].question);
    attend_message("   Impossible de supprimer", "une fiche qui n'est pas saisie");

    // A key that cannot be a date is refused before any question.
    EXPECT_EQ(Supprime_fiche(app(), "ctns", "12007", "cotations", "31/02/2003", "DateJMA", messages), 0);
    // The impossible date gives an error box, and the shown-message count stays at 1.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : Supprime_fiche");
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(lit_toutes_cotations(app(), "12007")->size(), 4u);
}

TEST_F(Fiches, ActionExiste) {
    // A known name shows nothing; an unknown one shows a warning.
    EXPECT_TRUE(Action_existe(app(), "Acier", messages));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(Action_existe(app(), "Inconnue", messages));
    attend_message("Attention cette action", "n'existe pas");
}

TEST_F(Fiches, ActionExisteSansLaListe) {
    // Without the stock list file, the answer is false and comes with an error box rather than the
    // warning.
    fs::remove(chemin_base_reference(app(), TypeBase::ListesActions));
    EXPECT_FALSE(Action_existe(app(), "Acier", messages));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : Action_existe");
}

}  // namespace
}  // namespace kestrane::quotes::testing
