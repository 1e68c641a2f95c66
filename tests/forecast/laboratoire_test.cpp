/*
 * Tests the neural-network laboratory built over a forecasting window model whose "ia" folder
 * holds copies of the demonstration files. Runs happen synchronously inside the click handlers and
 * yield to an event pump. The scenario pump lets a test act at a chosen yield, as a user clicking
 * mid-run would. The tests cover choosing a demonstration, running, stopping, pausing, the
 * progress caption, and the parameter search with its error messages. They also check that
 * destroying the laboratory hands the window's display controls back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "forecast/laboratoire.h"
#include "support/recording.h"
#include "support/test_paths.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"

namespace kestrane::forecast {
namespace {

namespace fs = std::filesystem;
using Lignes = std::vector<std::string>;

// A linear search for a line that matches exactly.
bool contient(const Lignes& lignes, const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
}

// Lets the test act at the n-th yield of a run, as a user clicking meanwhile.
class PompeScenario : public ui::EventPump {
public:
    // Counts the yields and passes the new count to the action, so the first yield is number 1.
    void yield() override {
        ++cedes;
        if (action) action(cedes);
    }
    int cedes = 0;
    std::function<void(int)> action;
};

// A forecasting window model on a folder whose "\ia\" holds the delivered
// demonstration files, and the laboratory over it.
class LaboratoireTest : public ::testing::Test {
protected:
    // Fixing '.' as the decimal separator keeps the number formats in the expected lines
    // independent of the machine's locale.
    void SetUp() override {
        base::set_separateur_decimal('.');
        fs::create_directories(dossier.path() / "ia");
        for (const auto& f : fs::directory_iterator(testing::source_dir() / "data" / "demos")) {
            fs::copy_file(f.path(), dossier.path() / "ia" / f.path().filename());
        }
        ContexteFiche contexte;
        contexte.dossier_application = dossier.path();
        contexte.messages = &messages;
        contexte.pompe = &pompe;
        // A fixed seed makes each run's random start repeatable.
        contexte.graine_aleatoire = 21;
        fiche = std::make_unique<Fiche_IA>(contexte);
        fiche->txtCodeSicovam.set_texte("13000");
        labo = std::make_unique<Laboratoire>(*fiche, liste, avancement, surface);
        // Form_Load applies the default demonstration, which the first test shows to be XOR.
        labo->Form_Load();
    }
    // Short runs: the chosen set-up with fewer iterations.
    void raccourcir(std::int32_t iterations) {
        engine::ClsPerceptronMC& rn = fiche->perceptron();
        rn.lNbIterations(iterations);
        rn.iNbTentativesMax(1);
        rn.rTauxResultatMin(0);
        rn.rTauxErreurMax(1);
        // Resets the yield count so that action numbers are counted from this run's start.
        pompe.cedes = 0;
    }

    testing::TempFolder dossier;
    testing::RecordingMessageService messages;
    PompeScenario pompe;
    testing::RecordingReportList liste;
    testing::RecordingProgressLabel avancement;
    testing::RecordingCanvas surface;
    std::unique_ptr<Fiche_IA> fiche;
    std::unique_ptr<Laboratoire> labo;
};

TEST_F(LaboratoireTest, LoadAppliesXorAndAChoiceClearsThenDescribes) {
    EXPECT_EQ(labo->demo_choisie(), "XOR");
    ASSERT_FALSE(liste.lines.empty());
    EXPECT_EQ(liste.lines.front(), "Apprentissage d'une porte logique XOR");
    EXPECT_EQ(labo->hauteur_ListResultats(), 2700);
    EXPECT_EQ(labo->legende_ReseauxNeuronnes(), "Reseaux de neurones");

    // Clears the recorded canvas calls first, so the count below sees only the clear caused by the
    // choice.
    surface.calls.clear();
    labo->ListDemo_Click("OCR");
    EXPECT_EQ(liste.lines.front(), "Apprentissage et reconnaissance de caractères simples (OCR)");
    EXPECT_EQ(labo->hauteur_ListResultats(), 5760);
    EXPECT_EQ(surface.count(testing::DrawCall::Kind::Clear), 1u);
    // Choosing a demonstration points the window's perceptron at that demonstration's data file in
    // "ia".
    EXPECT_EQ(fiche->perceptron().sCheminFichier(), (dossier.path() / "ia" / "ocr.dat").string());
}

TEST_F(LaboratoireTest, ARunTakesTheBusyFlagAndEndsWithTheLotteryAnalysis) {
    labo->set_CheckReinitialiser(true);
    labo->ListDemo_Click("Mini-loto");
    raccourcir(60);
    bool occupee = false;
    std::string legende;
    // Samples the busy flag and the run button's caption while the run is in progress; after the
    // run, only the final state is visible.
    pompe.action = [&](int) {
        occupee = occupee || fiche->bCalculEnCours();
        legende = labo->legende_ReseauxNeuronnes();
    };
    labo->ReseauxNeuronnes_Click();
    EXPECT_TRUE(occupee);
    EXPECT_EQ(legende, "Arrêter");
    EXPECT_FALSE(fiche->bCalculEnCours());
    EXPECT_FALSE(labo->en_cours());
    EXPECT_TRUE(contient(liste.lines, "Analyse des 1 tirage(s) en prédiction ponctuelle :"));
    // The last line comes after "Fin.", which is checked as the second-to-last line.
    EXPECT_EQ(liste.lines[liste.lines.size() - 2], "Fin.");
    EXPECT_TRUE(fs::exists(dossier.path() / "ia" / "miniloto.app"));
    EXPECT_GT(surface.count(testing::DrawCall::Kind::Line), 0u);
}

TEST_F(LaboratoireTest, TheRunButtonOrAListClickDuringARunStopsIt) {
    // Both stopping routes run in one fixture, so each pass sets the demonstration and the run
    // length again.
    for (const bool par_la_liste : {false, true}) {
        SCOPED_TRACE(par_la_liste);
        labo->set_CheckReinitialiser(true);
        labo->ListDemo_Click("Sunspot");
        raccourcir(5000);
        // Both clicks arrive from inside the running handler, at its thirtieth yield.
        pompe.action = [&](int n) {
            if (n != 30) return;
            if (par_la_liste) {
                labo->ListDemo_Click("Loto");
            } else {
                labo->ReseauxNeuronnes_Click();
            }
        };
        labo->ReseauxNeuronnes_Click();
        // Cleared so the action cannot fire on a later run in the next pass.
        pompe.action = nullptr;
        EXPECT_TRUE(contient(liste.lines, "Interruption de l'utilisateur"));
        EXPECT_FALSE(labo->en_cours());
        // The click stopped the run and changed no setting.
        EXPECT_EQ(labo->demo_choisie(), "Sunspot");
        EXPECT_EQ(fiche->perceptron().sCheminFichier(), (dossier.path() / "ia" / "soleil.dat").string());
    }
}

TEST_F(LaboratoireTest, PauseHoldsTheRunUntilPressedAgain) {
    labo->set_CheckReinitialiser(true);
    labo->ListDemo_Click("XOR");
    raccourcir(100);
    int pendant_la_pause = 0;
    // Pauses at the fifth yield, then resumes on the fiftieth yield seen while paused; this shows
    // that the paused run keeps yielding.
    pompe.action = [&](int n) {
        if (n == 5) labo->Pause_Click();
        if (labo->en_pause()) {
            EXPECT_EQ(labo->legende_Pause(), "Reprendre");
            if (++pendant_la_pause == 50) labo->Pause_Click();
        }
    };
    labo->ReseauxNeuronnes_Click();
    // Exactly 50 confirms that the pause loop yielded and that resuming took effect on the next
    // check.
    EXPECT_EQ(pendant_la_pause, 50);
    EXPECT_FALSE(labo->en_pause());
    EXPECT_FALSE(contient(liste.lines, "Interruption de l'utilisateur"));
    EXPECT_EQ(liste.lines[liste.lines.size() - 2], "Fin.");
}

// The attempt number and the percentage of a progress caption
// ("1 / 5  Avancement : 45%  Résultat : ...").
struct Avancement {
    int tentative = -1;
    int pourcent = -1;
};

// Reads the leading integer as the attempt and the integer after the marker as the percentage,
// e.g. "1 / 5  Avancement : 45%" gives 1 and 45; from_chars stops at the "%".
Avancement lit_avancement(const std::string& legende) {
    Avancement a;
    const auto entier = [&](std::size_t debut, int& valeur) {
        const char* fin = legende.data() + legende.size();
        // The length check rejects a marker that ends the caption, leaving no number to parse.
        return debut < legende.size() && std::from_chars(legende.data() + debut, fin, valeur).ec == std::errc{};
    };
    const std::string marque = "  Avancement : ";
    const std::size_t p = legende.find(marque);
    // Any caption that fails to parse yields both fields at -1, which the test's lower bound then
    // rejects.
    if (!entier(0, a.tentative) || p == std::string::npos || !entier(p + marque.size(), a.pourcent)) return {};
    return a;
}

// Sunspot forecasts 75 lines after its training. Those lines are no training
// iterations: the caption counts the training's passes only, within 0..100%,
// never going back within an attempt, and a complete training ends at 100%.
// A run on the saved weights trains nothing and stays at 0%.
TEST_F(LaboratoireTest, TheProgressCaptionCountsTrainingPassesOnly) {
    // 20 iterations, fewer than the forecast lines; 0: the demonstration's own 500.
    for (const std::int32_t iterations : {20, 0}) {
        SCOPED_TRACE(iterations);
        // The order of the two passes matters: the run without reinitialising uses the weights
        // saved by the reinitialising run just before it.
        for (const bool init : {true, false}) {
            SCOPED_TRACE(init);
            labo->set_CheckReinitialiser(init);
            labo->ListDemo_Click("Sunspot");
            // With 0 the demonstration keeps its own iteration count, since the run is not
            // shortened.
            if (iterations > 0) raccourcir(iterations);
            avancement.captions.clear();
            labo->ReseauxNeuronnes_Click();

            ASSERT_TRUE(contient(liste.lines, "Test de prévision à moyen terme"));
            // A run cut short by the stalled-error stop would not reach 100%, so that case is
            // excluded up front.
            ASSERT_FALSE(contient(liste.lines, " -> L'erreur ne diminue plus, fin de cette tentative"));
            ASSERT_FALSE(avancement.captions.empty());
            // Starts at -1 for both fields, so the first caption is never compared against a
            // previous one.
            Avancement precedent;
            for (const std::string& legende : avancement.captions) {
                const Avancement a = lit_avancement(legende);
                ASSERT_GE(a.pourcent, 0) << legende;
                EXPECT_LE(a.pourcent, 100) << legende;
                // A new attempt may start lower; the percentage must not drop only within the same
                // attempt.
                if (a.tentative == precedent.tentative) {
                    EXPECT_GE(a.pourcent, precedent.pourcent) << legende;
                }
                precedent = a;
            }
            EXPECT_EQ(precedent.pourcent, init ? 100 : 0) << avancement.captions.back();
        }
    }
}

TEST_F(LaboratoireTest, TheSearchRunsOnItsOwnNetworksAndReachesItsObjective) {
    // A short series of closes keeps each trial quick.
    {
        // Eighty rising closes (1800 to 1879) are written as the search's learning file.
        std::ofstream f(dossier.path() / "ia" / "CAC40.dat");
        for (int i = 0; i < 80; ++i) f << 1800 + i << "\n";
    }
    // Seeds the three random generators used by the search, so the trials and their scores are
    // repeatable.
    labo->meta().Aleatoire().FixerGraine(3);
    labo->reseau_cible().Aleatoire().FixerGraine(4);
    labo->reseau_meta().Aleatoire().FixerGraine(5);
    // An objective score of 1 within 40 trials; the test expects that objective to be reached.
    labo->set_score_objectif(1);
    labo->set_essais_max(40);
    bool occupee = false;
    // Records only the yields where the window is busy and the laboratory is in its search state.
    pompe.action = [&](int) { occupee = occupee || (fiche->bCalculEnCours() && labo->etat() == EtatLabo::Recherche); };
    labo->Recherche_Click();
    EXPECT_TRUE(occupee);
    EXPECT_FALSE(labo->en_cours());
    EXPECT_TRUE(contient(liste.lines, "Objectif atteint.")) << liste.lines.size();
    EXPECT_TRUE(std::any_of(liste.lines.begin(), liste.lines.end(),
                            [](const std::string& l) { return l.rfind("Score Objectif        : 1", 0) == 0; }));
    EXPECT_TRUE(fs::exists(dossier.path() / "ia" / "MetaPrevision.ini"));
    // The demonstrations' network was not touched.
    EXPECT_EQ(fiche->perceptron().sCheminFichier(), (dossier.path() / "ia" / "xor.dat").string());
}

TEST_F(LaboratoireTest, TheSearchWithoutItsLearningFileSaysSo) {
    // The search needs this learning file, so it refuses to start and reports the missing file.
    fs::remove(dossier.path() / "ia" / "CAC40.dat");
    labo->Recherche_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Fichier d'apprentissage absent :");
    EXPECT_FALSE(labo->en_cours());
}

TEST_F(LaboratoireTest, ASearchBaseFileThatCannotBeWrittenSaysWhy) {
    // A short learning file, so that the search gets as far as writing its base file.
    std::ofstream(dossier.path() / "ia" / "CAC40.dat") << "1\r\n2\r\n3\r\n";
    // A folder stands where the search's base file goes.
    const fs::path base = dossier.path() / "ia" / "MetaPrevision0.dat";
    // A subfolder makes the path a non-empty directory, so the write fails and the reason is
    // reported.
    fs::create_directories(base / "dedans");
    labo->Recherche_Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Impossible d'écrire le fichier :");
    EXPECT_EQ(messages.shown[0].second, "Le chemin désigne un dossier : " + base.string());
    EXPECT_FALSE(labo->en_cours());
}

TEST_F(LaboratoireTest, LeavingGivesTheForecastingWindowItsControlsBack) {
    // Destroying the laboratory must restore the window's own results list and picture box as the
    // perceptron's output controls.
    labo.reset();
    EXPECT_EQ(fiche->perceptron().ControleAffichage(), &fiche->ListResultats());
    EXPECT_EQ(fiche->perceptron().ControleGraphique(), &fiche->PicboxGraphique());
}

}  // namespace
}  // namespace kestrane::forecast
