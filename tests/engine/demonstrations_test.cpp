/*
 * Tests AppliquerDemo and NomsDemos against a ClsPerceptronMC built on a temporary application
 * folder, with report lines and message boxes captured by recording objects. One table lists, for
 * each demonstration, the layer sizes, file names, mode, limits and display settings its set-up
 * must leave. Further tests check that the description comes before the settings in the report,
 * what happens on an unknown name, the message for a missing file, and short full runs on the
 * delivered data files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/demonstrations.h"
#include "support/recording.h"
#include "support/test_paths.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"

namespace kestrane::engine {
namespace {

namespace fs = std::filesystem;
using Lignes = std::vector<std::string>;

// Matches a whole line exactly.
bool contient(const Lignes& lignes, const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
}

// A network of an application folder whose "\ia\" holds the delivered
// learning files, the current stock being 13000.
class DemonstrationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::set_separateur_decimal('.');
        // The "ia" folder stays empty until livrer copies the delivered files, so tests that never
        // call livrer see missing files.
        fs::create_directories(ia());
        // The host is given "13000" as the current stock; the CAC40 row expects its learning and
        // weights files to carry that name.
        rn = ClsPerceptronMC(PerceptronHost{dossier.path(), "13000", nullptr});
        rn.ControleAffichage(&liste);
        rn.ServiceMessages(&messages);
        // A fixed seed makes every run repeatable.
        rn.Aleatoire().FixerGraine(7);
    }
    fs::path ia() const { return dossier.path() / "ia"; }
    std::string chemin(const std::string& nom) const { return (ia() / nom).string(); }
    // Copies every file in the source tree's data/demos into ia, overwriting files of the same
    // name.
    void livrer() {
        for (const auto& f : fs::directory_iterator(testing::source_dir() / "data" / "demos")) {
            fs::copy_file(f.path(), ia() / f.path().filename(), fs::copy_options::overwrite_existing);
        }
    }

    testing::TempFolder dossier;
    testing::RecordingReportList liste;
    testing::RecordingMessageService messages;
    ClsPerceptronMC rn;
};

TEST_F(DemonstrationsTest, TheListHoldsTheFifteenNamesInOrder) {
    const auto noms = NomsDemos();
    EXPECT_EQ(std::vector<std::string>(noms.begin(), noms.end()),
              (std::vector<std::string>{"XOR", "Sinus", "Sinus2", "Sinus3", "OCR", "Sunspot", "Sunspot2", "CAC40",
                                        "CAC40 2", "Mini-loto", "Mini-loto2", "Loto Rnd", "Loto", "Loto2", "Loto Ch"}));
}

TEST_F(DemonstrationsTest, EachSetUpAppliesItsRowOfTheTable) {
    // e, c and s are the three layer sizes, and S is iNbSortiesSignif. max is
    // lNbLignesApprentissageMax, pred the lines to predict, and iter, tol, taux, err and att the
    // iteration count, tolerance, two rates and attempt count. fmt is sFormatSignal, and hauteur
    // is what AppliquerDemo returns.
    struct Ligne {
        const char* nom;
        const char* fichier;
        const char* poids;
        std::int16_t e, c, s, S;
        char mode;  // m pattern, f window, o OCR, l lottery
        std::int32_t max;
        std::int16_t pred;
        std::int32_t iter;
        float tol, taux, err;
        std::int16_t att;
        const char* fmt;
        int hauteur;
    };
    const Ligne table[] = {
        {"XOR", "xor.dat", "xor.app", 2, 2, 1, 1, 'm', 0, 0, 3000, 0.3F, 100, 0.25F, 5, "0", 2700},
        {"Sinus", "sin.dat", "sin.app", 1, 5, 1, 1, 'm', 0, 0, 20000, 0.1F, 75, 0.1F, 5, "0.00", 2700},
        {"Sinus2", "sin2.dat", "sin2.app", 4, 10, 1, 1, 'f', 12, 100, 1000, 0.1F, 90, 0.1F, 5, "0.00", 2700},
        {"Sinus3", "sin3.dat", "sin3.app", 15, 10, 1, 1, 'f', 100, 100, 200, 0.1F, 90, 0.1F, 5, "0.00", 2700},
        {"OCR", "ocr.dat", "ocr.app", 15, 15, 15, 15, 'o', 4, 5, 1000, 0.4F, 100, 0.1F, 5, "00", 5760},
        {"Sunspot", "soleil.dat", "soleil.app", 7, 10, 1, 1, 'f', 48, 75, 500, 0.1F, 70, 0.1F, 5, "0.0000", 2700},
        {"Sunspot2", "soleil.dat", "soleil2.app", 6, 6, 1, 1, 'f', 238, 36, 500, 0.2F, 75, 0.1F, 5, "0.0000", 2700},
        {"CAC40", "13000.dat", "13000.app", 3, 15, 1, 1, 'f', 10, 1, 2000, 0.05F, 60, 0.1F, 3, "0000", 2700},
        {"CAC40 2", "CAC40.dat", "CAC40_2.app", 3, 15, 1, 1, 'f', 300, 300, 300, 0.05F, 10, 0.1F, 3, "0000", 2700},
        {"Mini-loto", "miniloto.dat", "miniloto.app", 2, 10, 10, 1, 'l', 8, 1, 3000, 0.49F, 100, 0.15F, 5, "0", 2700},
        {"Mini-loto2", "miniloto2.dat", "miniloto2.app", 5, 10, 10, 1, 'l', 18, 1, 2000, 0.49F, 100, 0.08F, 3, "0",
         2700},
        {"Loto Rnd", "lotornd.dat", "lotornd.app", 15, 15, 2, 1, 'l', 40, 100, 200, 0.49F, 100, 0.2F, 3, "0", 2700},
        {"Loto", "loto.dat", "loto.app", 14, 14, 49, 7, 'l', 12, 3000, 1000, 0.49F, 90, 0.1F, 5, "00", 5760},
        {"Loto2", "loto.dat", "loto2.app", 14, 14, 98, 14, 'l', 20, 3000, 800, 0.49F, 75, 0.2F, 5, "00", 5760},
        {"Loto Ch", "lotoch.dat", "lotoch.app", 14, 14, 49, 7, 'l', 13, 3000, 1000, 0.49F, 90, 0.1F, 5, "00", 5760},
    };
    // Keeps the table as long as NomsDemos, so a name added to the list without a row fails here.
    ASSERT_EQ(std::size(table), NomsDemos().size());
    for (const Ligne& l : table) {
        SCOPED_TRACE(l.nom);
        rn.InitialiserPerceptron();
        // The network is reset and given 7 iterations first, so a value left by the previous row
        // cannot pass for this demo's own.
        rn.lNbIterations(7);  // anything the set-up must replace
        EXPECT_EQ(AppliquerDemo(rn, l.nom, false), l.hauteur);
        EXPECT_EQ(rn.iNbCouches(), 3);
        EXPECT_EQ(rn.iNbNeuronesCouche(1), l.e);
        EXPECT_EQ(rn.iNbNeuronesCouche(2), l.c);
        EXPECT_EQ(rn.iNbNeuronesCouche(3), l.s);
        EXPECT_EQ(rn.EtatPerceptron().iNbSorties, l.s);
        EXPECT_EQ(rn.iNbSortiesSignif(), l.S);
        EXPECT_EQ(rn.sCheminFichier(), chemin(l.fichier));
        EXPECT_EQ(rn.sCheminFichierPoids(), chemin(l.poids));
        // Mode letters map to three flags. 'f' and 'l' both set the sliding window, only 'l' sets
        // lottery mode, only 'o' sets OCR mode, and 'm' sets none of them.
        EXPECT_EQ(rn.bFenetreGlissante(), l.mode == 'f' || l.mode == 'l');
        EXPECT_EQ(rn.bModeLoto(), l.mode == 'l');
        EXPECT_EQ(rn.bModeOCR(), l.mode == 'o');
        EXPECT_EQ(rn.lNbLignesApprentissageMax(), l.max);
        EXPECT_EQ(rn.iNbLignesAPredire(), l.pred);
        // bPrevision is on exactly when at least one line is to be predicted: XOR with 0 has it
        // off, and CAC40 with 1 has it on.
        EXPECT_EQ(rn.EtatPerceptron().bPrevision, l.pred > 0);
        EXPECT_EQ(rn.lNbIterations(), l.iter);
        EXPECT_FLOAT_EQ(rn.rToleranceErr(), l.tol);
        EXPECT_FLOAT_EQ(rn.rTauxResultatMin(), l.taux);
        EXPECT_FLOAT_EQ(rn.rTauxErreurMax(), l.err);
        EXPECT_EQ(rn.iNbTentativesMax(), l.att);
        EXPECT_EQ(rn.iNbTentativesMin(), 1);
        EXPECT_EQ(rn.sFormatSignal(), l.fmt);
        // rFreqAffichagePourcent is 5 for OCR only and 10 for every other demo; only "Sinus" sets
        // bTracerSortieFctEntree.
        EXPECT_FLOAT_EQ(rn.rFreqAffichagePourcent(), l.mode == 'o' ? 5.0F : 10.0F);
        EXPECT_EQ(rn.bTracerSortieFctEntree(), std::string(l.nom) == "Sinus");
        EXPECT_EQ(rn.iNbLignesAIgnorerAuDebut(), 0);
        if (l.mode == 'o') {
            EXPECT_EQ(rn.iNbPixelsLarg(), 3);
            EXPECT_EQ(rn.iNbPixelsHaut(), 5);
        }
    }
}

// With true as the third argument, the description's four lines come first, then the settings
// listing starting "Nombre de couches : 3". The set-up also turns bReinitialiserPoids on.
TEST_F(DemonstrationsTest, TheDescriptionComesBeforeTheSettingsAndInitSurvivesTheReset) {
    AppliquerDemo(rn, "Sunspot2", true);
    ASSERT_GE(liste.lines.size(), 5u);
    EXPECT_EQ(Lignes(liste.lines.begin(), liste.lines.begin() + 5),
              (Lignes{"Prévision annuelle des tâches solaires", " utilisation d'une fenêtre glissante sur 6 ans",
                      "(échantillon plus large)", "", "Nombre de couches : 3"}));
    EXPECT_TRUE(contient(liste.lines, "Fenêtre glissante sur 6 entrées"));
    EXPECT_TRUE(rn.bReinitialiserPoids());

    liste.lines.clear();
    // An unknown name returns kHauteurListeNormale and applies no demo's settings, so the weights
    // path stays the one Sunspot2 set. bReinitialiserPoids is still cleared, and the settings
    // listing is still written, with one line before the layer count instead of the description.
    EXPECT_EQ(AppliquerDemo(rn, "Pas une démo", false), kHauteurListeNormale);
    EXPECT_FALSE(rn.bReinitialiserPoids());
    EXPECT_EQ(rn.sCheminFichierPoids(), chemin("soleil2.app"));  // nothing else applied
    ASSERT_FALSE(liste.lines.empty());
    EXPECT_EQ(liste.lines[1], "Nombre de couches : 3");
}

TEST_F(DemonstrationsTest, AMissingDemonstrationFileGivesTheReadersMessage) {
    AppliquerDemo(rn, "XOR", true);
    // Without livrer the ia folder is empty, so starting XOR shows exactly one message box, naming
    // xor.dat.
    rn.Demarrer();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_NE(messages.boxes[0].text.find("xor.dat"), std::string::npos) << messages.boxes[0].text;
}

// Every demonstration reads its delivered file in the layout its settings
// imply and runs to its end; short runs, fixed seed.
TEST_F(DemonstrationsTest, EveryDemonstrationRunsOnItsDeliveredFile) {
    livrer();
    // The current stock's learning file for "CAC40": one close per line.
    {
        std::string closes;
        // Forty closes that cycle through 100 to 112. Because 7 and 13 share no factor, i*7 mod 13
        // visits every residue once in each 13 lines; i=0, 1 and 2 give 100, 107 and 101.
        for (int i = 0; i < 40; ++i) closes += std::to_string(100 + (i * 7) % 13) + "\n";
        std::ofstream(ia() / "13000.dat") << closes;
    }
    for (std::string_view nom : NomsDemos()) {
        SCOPED_TRACE(std::string(nom));
        liste.lines.clear();
        AppliquerDemo(rn, nom, true);
        // These are set after AppliquerDemo because it replaces them. They cut every demo to 10
        // iterations and one attempt, with rTauxResultatMin 0 and rTauxErreurMax 1.
        rn.lNbIterations(10);
        rn.iNbTentativesMax(1);
        rn.rTauxResultatMin(0);
        rn.rTauxErreurMax(1);
        rn.Demarrer();
        EXPECT_TRUE(messages.boxes.empty()) << (messages.boxes.empty() ? "" : messages.boxes.back().text);
        EXPECT_FALSE(contient(liste.lines, "Nombre de lignes insuffisant"));
        EXPECT_TRUE(contient(liste.lines, "Bilan final :"));
        ASSERT_GE(liste.lines.size(), 2u);
        // The next-to-last report line must be "Fin.", so exactly one line follows it.
        EXPECT_EQ(liste.lines[liste.lines.size() - 2], "Fin.");
        const bool loto = rn.bModeLoto();
        const bool analyse = std::any_of(liste.lines.begin(), liste.lines.end(),
                                         [](const std::string& l) { return l.rfind("Analyse des ", 0) == 0; });
        // An "Analyse des " line appears exactly when lottery mode is on. The final-draw forecast
        // line is required only for lottery demos with at least 7 significant outputs: Loto, Loto2
        // and Loto Ch in the table.
        EXPECT_EQ(analyse, loto);
        if (loto && rn.iNbSortiesSignif() >= 7) {
            EXPECT_TRUE(contient(liste.lines, "Prévision finale du prochain tirage : "));
        }
    }
}

}  // namespace
}  // namespace kestrane::engine
