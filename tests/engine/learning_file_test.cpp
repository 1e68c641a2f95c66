/*
 * Checks the number scanner and the learning-file reader of the multilayer perceptron. nombres()
 * drains a LecteurNombres until it stops returning a number, so each scanner case compares every
 * value read from a text. The LearningFile fixture builds a three-layer network whose learning
 * file is written into a temporary folder, with error boxes recorded instead of shown. Each test
 * sets reading options, calls bLireApprentissage, then inspects the stored lines through
 * PerceptronTestAccess and the counters and bounds from EtatPerceptron.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/number_scanner.h"
#include "engine/perceptron.h"
#include "perceptron_test_access.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"

namespace kestrane::engine {
namespace {

using Acces = PerceptronTestAccess;
using Resultat = LecteurNombres::Resultat;

// Reading stops at the first result other than Nombre, so the end of text and an overflow both end
// the list; x is pushed only on Nombre.
std::vector<float> nombres(const std::string& texte) {
    LecteurNombres lecteur{std::string_view(texte)};
    std::vector<float> v;
    float x = 0;
    while (lecteur.bLireNombre(x) == Resultat::Nombre) v.push_back(x);
    return v;
}

TEST(NumberScanner, RunsSeparatorsCommentsAndEnds) {
    struct Cas {
        std::string texte;
        std::vector<float> attendu;
    };
    // 254 zeros then "12" make a 256-character run, which is cut after 255 characters: the zeros
    // and the 1 give 1, and the 2 starts a new number.
    const std::string zeros254(254, '0');
    // Each run of digits, dots and minus signs gives one number read from its start, so "1.2.3"
    // gives 1.2, "5-3" gives 5, and a lone "-", "." or "--" gives 0; "1E3" is 1 then 3. An
    // apostrophe comments to the end of the line and also swallows the line break (CR alone
    // counts), so "12" and "34" join into 1234. A NUL ends the text, values too small for a float
    // become zero, and the largest finite float reads exactly.
    const std::vector<Cas> cas = {
        {"0.5;0,5", {0.5F, 0, 5}},
        {".75 -.5 1.2.3 5-3", {0.75F, -0.5F, 1.2F, 5}},
        {"- . -- 5. -x7", {0, 0, 0, 5, 0, 7}},
        {"1E3 12abc34\t7\r\n8", {1, 3, 12, 34, 7, 8}},
        {"12'note 99\n34 5", {1234, 5}},
        {"12 'note\r\n 5 'end", {12, 5}},
        {"1'a\r2", {12}},
        {std::string("1 2\0 3", 6), {1, 2}},
        {"4 5'x\0 6", {4, 5}},
        {"7", {7}},
        {"", {}},
        {zeros254 + "12", {1, 2}},
        {"0." + std::string(80, '0') + "1 -0." + std::string(80, '0') + "1", {0, -0.0F}},
        {"340282346638528859811704183484516925440", {3.4028234663852886e38F}},
    };
    for (const Cas& c : cas) EXPECT_EQ(nombres(c.texte), c.attendu) << c.texte;
}

// 10^39 and about 5×10^40 lie past the float range, so each must give Depassement rather than a
// number.
TEST(NumberScanner, ANumberBeyondTheFloatRangeIsAnOverflow) {
    for (const std::string& texte : {"1" + std::string(39, '0'), "-4" + std::string(40, '9')}) {
        LecteurNombres lecteur{std::string_view(texte)};
        float x = 0;
        EXPECT_EQ(lecteur.bLireNombre(x), Resultat::Depassement) << texte;
    }
}

// Each test gets its own temporary folder and message recorder, so boxes counts only that test's
// error boxes.
class LearningFile : public ::testing::Test {
protected:
    // The learning files here write decimals with '.', so the shared separator is fixed to '.'
    // before each test.
    void SetUp() override { base::set_separateur_decimal('.'); }

    // Builds an entrees-3-sorties network and sizes it, failing the test if sizing fails. It then
    // routes errors to messages and points the network at essai.dat holding contenu. The empty
    // weights path lets the reader derive one, as the pattern test checks.
    ClsPerceptronMC reseau(std::int16_t entrees, std::int16_t sorties, const std::string& contenu) {
        ClsPerceptronMC p;
        p.iNbCouches(3);
        p.iNbNeuronesCouche(1, entrees);
        p.iNbNeuronesCouche(2, 3);
        p.iNbNeuronesCouche(3, sorties);
        p.InitialiserPerceptron();
        EXPECT_TRUE(p.DimensionnerReseau());
        p.ServiceMessages(&messages);
        p.sCheminFichier(dossier.write("essai.dat", contenu));
        p.sCheminFichierPoids("");
        return p;
    }

    // Only the first n inputs are compared because arEntree can be longer than the input count: a
    // one-input pattern line holds two values, the second 0.
    static std::vector<float> entrees(ClsPerceptronMC& p, std::size_t ligne, std::size_t n) {
        const auto& l = Acces::lignes(p).at(ligne).arEntree;
        return {l.begin(), l.begin() + static_cast<std::ptrdiff_t>(n)};
    }

    testing::TempFolder dossier;
    testing::RecordingMessageService messages;
};

TEST_F(LearningFile, PatternModeGroupsInputsThenTargetsAndLabelsTheTargets) {
    // The pairs (1,2) and (3,4) make two lines; the lone trailing 5 is incomplete and is neither
    // stored nor counted.
    ClsPerceptronMC p = reseau(1, 1, "1 2\n3 4\n5");
    p.iNbSortiesSignif(1);
    ASSERT_TRUE(p.bLireApprentissage(false));
    const auto& lignes = Acces::lignes(p);
    ASSERT_EQ(lignes.size(), 2U);
    // Labels keep the raw target text, each value followed by a space.
    EXPECT_EQ(lignes[0].sLigneCible, "2 ");
    EXPECT_EQ(lignes[1].sLigneCible, "4 ");
    // Inputs scale over 1..3 and targets over 2..4, so 1→0, 3→1, 2→0, 4→1; the second slot of each
    // array stays 0.
    EXPECT_EQ(lignes[0].arEntree, (std::vector<float>{0, 0}));
    EXPECT_EQ(lignes[1].arEntree, (std::vector<float>{1, 0}));
    EXPECT_EQ(lignes[0].arCible, (std::vector<float>{0, 0}));
    EXPECT_EQ(lignes[1].arCible, (std::vector<float>{1, 0}));
    const TEtatPerceptron etat = p.EtatPerceptron();
    EXPECT_EQ(etat.iNbLignesLues, 2);
    EXPECT_EQ(etat.iNbLignesAppr, 2);
    EXPECT_EQ(etat.rMinEntree, 1);
    EXPECT_EQ(etat.rMaxEntree, 3);
    EXPECT_EQ(etat.rMinSortie, 2);
    EXPECT_EQ(etat.rMaxSortie, 4);
    EXPECT_TRUE(messages.boxes.empty());
    // The weights file name defaults to the learning file's with ".pds".
    EXPECT_EQ(p.sCheminFichierPoids(), (dossier.path() / "essai.pds").string());
}

TEST_F(LearningFile, ReadOnlyModeKeepsRawValuesAndSkipDropsLeadingNumbers) {
    ClsPerceptronMC p = reseau(2, 1, "100 200 1 2 3 4 5 6");
    p.iNbLignesAIgnorerAuDebut(2);
    ASSERT_TRUE(p.bLireApprentissage(true));
    ASSERT_EQ(Acces::lignes(p).size(), 2U);
    EXPECT_EQ(entrees(p, 0, 2), (std::vector<float>{1, 2}));
    EXPECT_EQ(Acces::lignes(p)[0].arCible[0], 3);
    EXPECT_EQ(entrees(p, 1, 2), (std::vector<float>{4, 5}));
    EXPECT_EQ(p.EtatPerceptron().iNbLignesAppr, 0);
}

TEST_F(LearningFile, RangesSharedOrPerColumnAndConstantColumnsStayRaw) {
    // Columns: 0..10, constant 7; targets 5 and 15.
    const std::string contenu = "0 7 5\n10 7 15\n";
    {
        ClsPerceptronMC p = reseau(2, 1, contenu);
        p.iNbSortiesSignif(1);
        ASSERT_TRUE(p.bLireApprentissage(false));
        // One range for all inputs: 0..10.
        EXPECT_EQ(entrees(p, 0, 2), (std::vector<float>{0, 0.7F}));
        EXPECT_EQ(entrees(p, 1, 2), (std::vector<float>{1, 0.7F}));
        EXPECT_EQ(Acces::lignes(p)[1].arCible[0], 1);
    }
    {
        ClsPerceptronMC p = reseau(2, 1, contenu);
        p.iNbSortiesSignif(1);
        // With per-column ranges, column 0 scales over 0..10, while column 1 has min = max = 7, a
        // zero-width range, and is left at 7; its bounds still read 7..7.
        p.bNormalisationIndep(true);
        ASSERT_TRUE(p.bLireApprentissage(false));
        EXPECT_EQ(entrees(p, 0, 2), (std::vector<float>{0, 7}));
        EXPECT_EQ(entrees(p, 1, 2), (std::vector<float>{1, 7}));
        const TEtatPerceptron etat = p.EtatPerceptron();
        EXPECT_EQ(etat.arBornesEntree[1].rMin, 7);
        EXPECT_EQ(etat.arBornesEntree[1].rMax, 7);
        EXPECT_EQ(etat.arBornesSortie[0].rMin, 5);
        EXPECT_EQ(etat.arBornesSortie[0].rMax, 15);
    }
    {
        // Targets beyond the significant outputs stay raw.
        ClsPerceptronMC p = reseau(1, 2, "1 50 60\n2 70 80\n");
        // Only target 0 is scaled (50..70, so 70→1); target 1 keeps its raw 80, and its lower
        // bound still reads 999999, never lowered by a value.
        p.iNbSortiesSignif(1);
        ASSERT_TRUE(p.bLireApprentissage(false));
        EXPECT_EQ(Acces::lignes(p)[1].arCible[0], 1);
        EXPECT_EQ(Acces::lignes(p)[1].arCible[1], 80);
        EXPECT_EQ(p.EtatPerceptron().arBornesSortie[1].rMin, 999999);
    }
}

TEST_F(LearningFile, SlidingWindowOverOneSeries) {
    // Five values with three inputs make the windows (10,20,30)→40 and (20,30,40)→50: lines read
    // counts series values, and learning lines counts windows.
    ClsPerceptronMC p = reseau(3, 1, "10\n20\n30\n40\n50\n");
    p.bFenetreGlissante(true);
    p.iNbSortiesSignif(1);
    ASSERT_TRUE(p.bLireApprentissage(false));
    const TEtatPerceptron etat = p.EtatPerceptron();
    EXPECT_EQ(etat.iLargeurFenetre, 3);
    EXPECT_EQ(etat.iNbLignesLues, 5);
    EXPECT_EQ(etat.iNbLignesAppr, 2);
    EXPECT_EQ(etat.rMinSortie, 10);
    EXPECT_EQ(etat.rMaxSortie, 50);
    // All values share the range 10..50, so x maps to (x−10)/40: 20→0.25, 40→0.75, 50→1.
    EXPECT_EQ(entrees(p, 0, 3), (std::vector<float>{0, 0.25F, 0.5F}));
    EXPECT_EQ(entrees(p, 1, 3), (std::vector<float>{0.25F, 0.5F, 0.75F}));
    EXPECT_EQ(Acces::lignes(p)[0].arCible[0], 0.75F);
    EXPECT_EQ(Acces::lignes(p)[1].arCible[0], 1.0F);
    EXPECT_EQ(Acces::lignes(p)[0].sLigneCible, "40 ");
    EXPECT_EQ(Acces::lignes(p)[1].sLigneCible, "50 ");
}

TEST_F(LearningFile, WindowOfTwoValuesPerStepTakesPartOfTheNextStep) {
    // S = 2 and 5 inputs: W = round(2.5) = 2, the fifth input is the first
    // value of the step after the window.
    ClsPerceptronMC p = reseau(5, 2, "1 2\n3 4\n5 6\n7 8\n");
    // With two values per step and W = 2, window 0 takes steps (1,2) and (3,4) plus 5, and its
    // target is the following step (5,6); window 1 starts one step later at 3.
    p.bFenetreGlissante(true);
    p.iNbSortiesSignif(2);
    p.bNormalisationIndep(true);
    ASSERT_TRUE(p.bLireApprentissage(true));
    p.bNormalisationIndep(false);
    ASSERT_TRUE(p.bLireApprentissage(false));
    EXPECT_EQ(p.EtatPerceptron().iLargeurFenetre, 2);
    const auto v = [](float x) { return (x - 1) / 7; };
    EXPECT_EQ(entrees(p, 0, 5), (std::vector<float>{v(1), v(2), v(3), v(4), v(5)}));
    EXPECT_EQ(entrees(p, 1, 5), (std::vector<float>{v(3), v(4), v(5), v(6), v(7)}));
    EXPECT_EQ(Acces::lignes(p)[0].arCible[0], v(5));
    EXPECT_EQ(Acces::lignes(p)[0].arCible[1], v(6));
    EXPECT_EQ(Acces::lignes(p)[0].sLigneCible, "05 06 ");
}

TEST_F(LearningFile, LineCountsAndTheReadingLimit) {
    std::string cent, deux_cents;
    for (int i = 1; i <= 200; ++i) (i <= 100 ? cent : deux_cents) += std::to_string(i) + "\n";
    deux_cents = cent + deux_cents;
    struct Cas {
        const std::string* contenu;
        std::int32_t max;
        std::int16_t a_predire;
        std::int16_t lues, appr, predites;
    };
    // Ten inputs make a ten-value window, so 100 values give 90 windows. The rows fit this
    // pattern: a maximum above the window leaves maximum − window learning lines (12 → 2), a
    // smaller maximum leaves one, and no maximum leaves all but the predicted lines. Predictions
    // are cut to the windows left over, for example 90 − 2 = 88.
    const Cas cas[] = {
        {&cent, 12, 100, 100, 2, 88},         // the 122-line limit is never reached
        {&deux_cents, 12, 100, 122, 2, 100},  // reading stops at 12 + 100 + 10 lines
        {&cent, 0, 5, 100, 85, 5},            // no maximum: all but the lines to predict
        {&cent, 0, 200, 100, 1, 89},          // too many to predict: one learning line is kept
        {&cent, 5, 0, 15, 1, 0},              // a maximum below the window keeps one line
        {&cent, -4, 0, 100, 90, 0},           // a negative maximum counts as none
    };
    for (const Cas& c : cas) {
        ClsPerceptronMC p = reseau(10, 1, *c.contenu);
        p.bFenetreGlissante(true);
        p.iNbSortiesSignif(1);
        p.lNbLignesApprentissageMax(c.max);
        p.iNbLignesAPredire(c.a_predire);
        ASSERT_TRUE(p.bLireApprentissage(false));
        EXPECT_EQ(p.EtatPerceptron().iNbLignesLues, c.lues) << c.max << " " << c.a_predire;
        EXPECT_EQ(p.EtatPerceptron().iNbLignesAppr, c.appr) << c.max << " " << c.a_predire;
        EXPECT_EQ(p.iNbLignesAPredire(), c.predites) << c.max << " " << c.a_predire;
        // Lowering the setting keeps the prediction flag.
        EXPECT_EQ(p.EtatPerceptron().bPrevision, c.a_predire > 0);
    }
}

TEST_F(LearningFile, EmptyFilesAndFilesShorterThanTheWindowGiveNoLine) {
    {
        // An empty file is not an error: the read succeeds with nothing counted.
        ClsPerceptronMC p = reseau(1, 1, "");
        ASSERT_TRUE(p.bLireApprentissage(false));
        EXPECT_EQ(p.EtatPerceptron().iNbLignesLues, 0);
        EXPECT_EQ(p.EtatPerceptron().iNbLignesAppr, 0);
    }
    {
        // Three values cannot fill a ten-value window, so no line is made and the four requested
        // predictions drop to 0.
        ClsPerceptronMC p = reseau(10, 1, "1 2 3");
        p.bFenetreGlissante(true);
        p.iNbSortiesSignif(1);
        p.iNbLignesAPredire(4);
        ASSERT_TRUE(p.bLireApprentissage(false));
        EXPECT_EQ(p.EtatPerceptron().iNbLignesLues, 3);
        EXPECT_EQ(p.EtatPerceptron().iNbLignesAppr, 0);
        EXPECT_EQ(p.iNbLignesAPredire(), 0);
    }
}

TEST_F(LearningFile, CharacterRecognitionLabelsAndTargets) {
    // Three 2×2 images, with at most two learning lines and one to predict: the learning lines are
    // labelled A and B in order, and the predicted one ?1.
    ClsPerceptronMC p = reseau(4, 4, "1 0 0 1\n0 1 1 0\n1 1 1 1\n");
    p.bModeOCR(true);
    p.iNbPixelsLarg(2);
    p.iNbPixelsHaut(2);
    p.lNbLignesApprentissageMax(2);
    p.iNbLignesAPredire(1);
    ASSERT_TRUE(p.bLireApprentissage(false));
    const auto& lignes = Acces::lignes(p);
    ASSERT_EQ(lignes.size(), 3U);
    EXPECT_EQ(lignes[0].sLigneCible, "A");
    EXPECT_EQ(lignes[1].sLigneCible, "B");
    EXPECT_EQ(lignes[2].sLigneCible, "?1");
    EXPECT_EQ(lignes[1].arCible, (std::vector<float>{0, 1, 1, 0, 0}));
}

TEST_F(LearningFile, LotteryDrawsLightTheirNumbersAndAddTheDrawToCome) {
    // Seven numbers per draw and 49 outputs: each one-draw window predicts the next draw, and a
    // fourth line follows the three draws.
    ClsPerceptronMC p = reseau(7, 49, "1 2 3 4 5 6 7\n10 20 30 40 41 42 49\n8 9 11 12 13 14 15\n");
    p.bFenetreGlissante(true);
    p.bModeLoto(true);
    p.iNbSortiesSignif(7);
    ASSERT_TRUE(p.bLireApprentissage(false));
    const auto& lignes = Acces::lignes(p);
    ASSERT_EQ(lignes.size(), 4U);  // three draws and the one to come
    const TEtatPerceptron etat = p.EtatPerceptron();
    EXPECT_EQ(etat.iLargeurFenetre, 1);
    EXPECT_EQ(etat.rMinSortie, 1);
    EXPECT_EQ(etat.rMaxSortie, 49);
    // Window 0 predicts the second draw: numbers N light output N - 1.
    std::vector<float> attendu(50, 0.0F);
    // The vector has 50 entries, the 49 outputs plus one trailing slot left at 0.
    for (int n : {10, 20, 30, 40, 41, 42, 49}) attendu[static_cast<std::size_t>(n - 1)] = 1;
    EXPECT_EQ(lignes[0].arCible, attendu);
    EXPECT_EQ(lignes[0].sLigneCible, "10 20 30 40 41 42 49 ");
    // The third window's label holds "$$" in place of each number.
    EXPECT_EQ(lignes[2].sLigneCible, "$$ $$ $$ $$ $$ $$ $$ ");
    EXPECT_EQ(lignes[3].arCible[0], 1.0F);
    EXPECT_EQ(lignes[3].arCible[7], 0.0F);
}

TEST_F(LearningFile, ErrorsGoThroughTheMessageServiceAndReturnFalse) {
    struct Cas {
        const char* nom;
        std::string contenu;
        bool fenetre;
        std::int16_t s_signif;
    };
    // Each case must fail with exactly one error box from bLireApprentissage and leave no line: a
    // number past the float range, a window with S = 0, and a window with S = 3 above the two
    // inputs.
    const Cas cas[] = {
        {"overflow", "1 2 3 " + std::string(60, '9') + " 4", false, 1},
        {"window needs S >= 1", "1 2 3", true, 0},
        {"window needs S <= inputs", "1 2 3", true, 3},
    };
    for (const Cas& c : cas) {
        messages.boxes.clear();
        ClsPerceptronMC p = reseau(2, 1, c.contenu);
        p.bFenetreGlissante(c.fenetre);
        p.iNbSortiesSignif(c.s_signif);
        EXPECT_FALSE(p.bLireApprentissage(false)) << c.nom;
        ASSERT_EQ(messages.boxes.size(), 1U) << c.nom;
        EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireApprentissage");
        EXPECT_EQ(messages.boxes[0].icon, ui::IconeBoite::Erreur);
        EXPECT_TRUE(Acces::lignes(p).empty()) << c.nom;
    }
    messages.boxes.clear();
    ClsPerceptronMC p = reseau(1, 1, "");
    // A path to a file not on disk fails too, and the box text names that file.
    p.sCheminFichier((dossier.path() / "absent.dat").string());
    EXPECT_FALSE(p.bLireApprentissage(false));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireApprentissage");
    EXPECT_NE(messages.boxes[0].text.find("absent.dat"), std::string::npos);
}

TEST_F(LearningFile, MoreLinesThanA16BitCountIsAnError) {
    std::string contenu;
    // 32768 lines exceed the largest 16-bit count, 32767; dropping the last "1\n" leaves exactly
    // 32767 lines, which read successfully.
    for (int i = 0; i < 32768; ++i) contenu += "1\n";
    ClsPerceptronMC p = reseau(1, 1, contenu);
    p.bFenetreGlissante(true);
    p.iNbSortiesSignif(1);
    EXPECT_FALSE(p.bLireApprentissage(false));
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireApprentissage");

    contenu.resize(contenu.size() - 2);
    ClsPerceptronMC q = reseau(1, 1, contenu);
    q.bFenetreGlissante(true);
    q.iNbSortiesSignif(1);
    EXPECT_TRUE(q.bLireApprentissage(false));
    EXPECT_EQ(q.EtatPerceptron().iNbLignesLues, 32767);
}

}  // namespace
}  // namespace kestrane::engine
