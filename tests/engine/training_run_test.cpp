/*
 * End-to-end tests of ClsPerceptronMC. Each test builds a network over a learning file written
 * into a temporary folder, wires it to a recording report list, progress label, canvas, message
 * service and event pump, and runs Demarrer. It then checks the report lines, the state left
 * behind and the weights file. The random seed is fixed at 11, so runs repeat and exact lines and
 * counts can be compared. Small helpers count, find and select report lines by prefix. Derived
 * fixtures run a short forecast on a sine-shaped series, or call rSimuler directly on single lines
 * with weights set by hand through PerceptronTestAccess.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "allocation_counter.h"
#include "engine/random.h"
#include "perceptron_test_access.h"
#include "support/recording.h"
#include "support/temp_folder.h"
#include "base/decimal_separator.h"
#include "base/number_text.h"
#include "base/percentages.h"
#include "base/rounding.h"

namespace kestrane::engine {
namespace {

using testing::DrawCall;
using Lignes = std::vector<std::string>;

// Keeps the last values the run writes to the forecasting window's fields, so tests can read back
// the forecast, its change and the picture chosen.
class ChampsEnregistres : public ForecastWindowFields {
public:
    void set_txtCoursPrev(const std::string& text) override { cours = text; }
    std::string txtCoursPrev() const override { return cours; }
    void set_txtTauxpredit(const std::string& caption) override { taux = caption; }
    void set_ImVariation2(const std::filesystem::path& picture) override { image = picture; }
    std::string cours;
    std::string taux;
    std::filesystem::path image;
};

// Four lines of two inputs and one output, in which the output always equals the first input.
const char* const kCopie = "0 0 0\n0 1 0\n1 0 1\n1 1 1\n";

// rfind(debut, 0) == 0 is a prefix test: it only looks for debut at position 0.
std::size_t compter(const Lignes& lignes, const std::string& debut) {
    return static_cast<std::size_t>(
        std::count_if(lignes.begin(), lignes.end(), [&](const std::string& l) { return l.rfind(debut, 0) == 0; }));
}

bool contient(const Lignes& lignes, const std::string& ligne) {
    return std::find(lignes.begin(), lignes.end(), ligne) != lignes.end();
}

Lignes commencant_par(const Lignes& lignes, const std::string& debut) {
    Lignes r;
    for (const auto& l : lignes) {
        if (l.rfind(debut, 0) == 0) r.push_back(l);
    }
    return r;
}

// A perceptron wired to recording controls, on a learning file of a temporary folder.
class TrainingRunTest : public ::testing::Test {
protected:
    void SetUp() override { base::set_separateur_decimal('.'); }

    // Each call replaces the list and the perceptron, so a test may call it again to start over in
    // the same folder. The list capacity defaults to a million lines and can be lowered to make
    // the list overflow.
    ClsPerceptronMC& configurer(std::vector<std::int16_t> couches, const std::string& contenu,
                                std::size_t capacite = 1000000) {
        liste = testing::RecordingReportList(capacite);
        p = ClsPerceptronMC(PerceptronHost{dossier.path(), "13000", &champs});
        p.Aleatoire().FixerGraine(11);
        p.iNbCouches(static_cast<std::int16_t>(couches.size()));
        for (std::size_t c = 0; c < couches.size(); ++c) {
            p.iNbNeuronesCouche(static_cast<std::int16_t>(c + 1), couches[c]);
        }
        p.InitialiserPerceptron();
        EXPECT_TRUE(p.DimensionnerReseau());
        p.ControleAffichage(&liste);
        p.ControleAvancement(&avancement);
        p.ControleGraphique(&surface);
        p.ServiceMessages(&messages);
        p.PompeEvenements(&pompe);
        p.iNbSortiesSignif(1);
        p.bReinitialiserPoids(true);
        p.sCheminFichier(dossier.write("appr.dat", contenu));
        p.sCheminFichierPoids((dossier.path() / "appr.app").string());
        return p;
    }

    // The weights file is at a fixed place in the folder, so its existence tells whether a run
    // saved weights.
    bool poids_ecrits() const { return std::filesystem::exists(dossier.path() / "appr.app"); }

    testing::TempFolder dossier;
    testing::RecordingReportList liste;
    testing::RecordingProgressLabel avancement;
    testing::RecordingCanvas surface{1000, 1000};
    testing::RecordingMessageService messages;
    testing::CountingEventPump pompe;
    ChampsEnregistres champs;
    ClsPerceptronMC p;
};

TEST_F(TrainingRunTest, ReportsEveryTenthOfTheIterationsAndWritesTheWeights) {
    configurer({2, 2, 1}, kCopie).lNbIterations(2000);
    p.Demarrer();
    const Lignes& l = liste.lines;

    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(Lignes(l.begin(), l.begin() + 9),
              (Lignes{"Valeur min. en entrée : 0", "Valeur max. en entrée : 1", "Valeur min. en sortie : 0",
                      "Valeur max. en sortie : 1", "Nombre de lignes max. du fichier : 4", "", "",
                      "Tentative d'apprentissage n°1 / 1", ""}));
    Lignes attendues;
    // Iterations 0 to 2000 are run and shown from 1, so reporting every 200th pass gives Itération
    // 1, 201, …, 2001, each out of 2001.
    for (int i = 1; i <= 2001; i += 200) attendues.push_back("Itération " + std::to_string(i) + "/2001 :");
    EXPECT_EQ(commencant_par(l, "Itération "), attendues);
    EXPECT_EQ(compter(l, "Sauvegardes des poids : "), 1u);
    EXPECT_EQ(compter(l, "Temps de calcul de l'apprentissage : "), 1u);
    EXPECT_EQ(compter(l, "Objectif atteint :"), 0u);  // no objective was set
    EXPECT_TRUE(contient(l, "Test de l'apprentissage"));
    EXPECT_TRUE(contient(l, "Bilan final :"));
    EXPECT_TRUE(contient(l, "L4 : 4/4 soit 100.00% à 49% près = 0.5"));
    EXPECT_EQ(compter(l, "Nbre d'itérations min.: "), 1u);
    EXPECT_EQ(Lignes(l.end() - 2, l.end()), (Lignes{"Fin.", ""}));
    EXPECT_EQ(compter(l, "Légende"), 0u);  // no forecast: no medium-term part

    const TEtatPerceptron etat = p.EtatPerceptron();
    // The iteration counter is back to 0 once the run is over, while the attempt counts and the
    // rate stay.
    EXPECT_EQ(etat.lIteration, 0);
    EXPECT_EQ(etat.iNbTentativesReussies, 1);
    EXPECT_EQ(etat.Moyennes.iNbTentatives, 1);
    EXPECT_FLOAT_EQ(etat.rTauxResultat, 1.0F);
    EXPECT_EQ(std::filesystem::file_size(dossier.path() / "appr.app"), 48u);
    EXPECT_EQ(avancement.caption().rfind("1 / 1  Avancement : ", 0), 0u);
    EXPECT_GT(surface.count(DrawCall::Kind::Clear), 0u);
    EXPECT_GT(pompe.yields, 0);
}

// The attempt's first-output rate is that of its last pass, reported or not:
// 803 iterations report every 80th pass and end on one that is not reported.
TEST_F(TrainingRunTest, TheFirstOutputRateIsMeasuredOnTheLastPassWhateverTheReportingStep) {
    for (const std::int32_t iterations : {800, 803}) {
        configurer({2, 2, 1}, kCopie).lNbIterations(iterations);
        p.Demarrer();
        const TEtatPerceptron etat = p.EtatPerceptron();
        ASSERT_EQ(etat.Moyennes.iNbTentatives, 1) << iterations;
        // A rate above 0.8 in both runs, and equal to its average over the one attempt, shows it
        // is taken from the final pass even when that pass is not reported.
        EXPECT_GT(etat.rTauxPremiereSortie, 0.8F) << iterations;
        EXPECT_FLOAT_EQ(etat.Moyennes.rTauxPremiereSortie, etat.rTauxPremiereSortie) << iterations;
        // The last pass is measured, not reported.
        const std::string derniere = iterations == 800 ? "Itération 801/801 :" : "Itération 801/804 :";
        EXPECT_EQ(commencant_par(liste.lines, "Itération ").back(), derniere);
    }
}

TEST_F(TrainingRunTest, AnErrorThatNoLongerFallsEndsTheAttempt) {
    configurer({2, 2, 1}, kCopie);
    p.lNbIterations(30);
    p.rCoeffSignalXErr(0);  // no learning: the error stays where it is
    p.rCoeffAjustPoid(0);
    p.Demarrer();
    const Lignes& l = liste.lines;
    EXPECT_EQ(compter(l, " -> L'erreur ne diminue plus, fin de cette tentative"), 1u);
    // 30 iterations at 10% report every 3rd pass (shown as 1, 4, 7, 10). The error stops falling
    // early and the attempt ends after ten passes: the first one saves the weights and the nine
    // others are neutral.
    EXPECT_EQ(commencant_par(l, "Itération ").back(), "Itération 10/31 :");
    EXPECT_TRUE(contient(l, "Sauvegardes des poids : 1 / 10 : 10.00%"));
    EXPECT_TRUE(contient(l, "Restaurations des poids : 0 / 10 : 0.00%"));
    EXPECT_TRUE(contient(l, "Itérations neutres : 9 / 10 : 90.00%"));
}

TEST_F(TrainingRunTest, RunsTheMinimumOfAttemptsEvenAfterASuccess) {
    configurer({2, 2, 1}, kCopie);
    p.lNbIterations(200);
    p.iNbTentativesMin(2);
    p.iNbTentativesMax(3);
    p.Demarrer();
    const Lignes& l = liste.lines;
    // Although the first attempt succeeds, a second one runs to reach the minimum of 2, and the
    // third allowed attempt is never started.
    EXPECT_EQ(commencant_par(l, "Tentative d'apprentissage n°"),
              (Lignes{"Tentative d'apprentissage n°1 / 3", "Tentative d'apprentissage n°2 / 3"}));
    EXPECT_TRUE(contient(l, "Test de l'apprentissage"));
    EXPECT_TRUE(contient(l, "Nbre de tentatives réussies : 2 / 2"));
    EXPECT_TRUE(contient(l, "Moyenne des tentatives :"));
    EXPECT_EQ(compter(l, "Taux Resultat  : "), 1u);
    EXPECT_EQ(compter(l, "Taux Erreur    : "), 1u);
    EXPECT_EQ(compter(l, "Itérations Min.: "), 1u);
    EXPECT_EQ(p.EtatPerceptron().Moyennes.iNbTentatives, 2);
    EXPECT_TRUE(poids_ecrits());
}

TEST_F(TrainingRunTest, FailsAfterTheMaximumOfAttemptsWithoutTestOrWeights) {
    configurer({2, 2, 1}, kCopie);
    p.lNbIterations(50);
    p.iNbTentativesMax(3);
    p.rTauxErreurMax(0);  // out of reach
    p.Demarrer();
    const Lignes& l = liste.lines;
    EXPECT_EQ(compter(l, "Tentative d'apprentissage n°"), 3u);
    // An error objective of 0 is never met. Each reported pass prints its mean error against "/
    // 0", all three attempts fail, and neither the test nor the weights file follows.
    EXPECT_EQ(compter(l, "Erreur moyenne = "), compter(l, "Itération "));
    for (const auto& ligne : commencant_par(l, "Erreur moyenne = ")) {
        EXPECT_NE(ligne.find(" / 0)"), std::string::npos) << ligne;
    }
    EXPECT_TRUE(contient(l, "Echec de l'apprentissage"));
    EXPECT_FALSE(contient(l, "Test de l'apprentissage"));
    EXPECT_EQ(l[l.size() - 2], "Fin.");
    EXPECT_FALSE(poids_ecrits());
    EXPECT_EQ(p.EtatPerceptron().Moyennes.iNbTentatives, 0);
}

TEST_F(TrainingRunTest, ShowsTheObjectiveWhenOneIsSet) {
    configurer({2, 2, 1}, kCopie);
    p.lNbIterations(1000);
    p.rTauxResultatMin(50);
    p.rTauxErreurMax(0.9F);
    p.Demarrer();
    const Lignes& l = liste.lines;
    // The objective block is the title, a result line ending ">= 50%", an error line ending "<
    // 0.9" and an empty line.
    const auto it = std::find(l.begin(), l.end(), "Objectif atteint :");
    ASSERT_NE(it, l.end());
    ASSERT_LT(it + 3, l.end());
    EXPECT_EQ(it[1].rfind("Taux de résultat : ", 0), 0u);
    EXPECT_EQ(it[1].substr(it[1].size() - 7), " >= 50%");
    EXPECT_EQ(it[2].rfind("Taux d'erreur    : 0.", 0), 0u);
    EXPECT_EQ(it[2].substr(it[2].size() - 7), " <  0.9");
    EXPECT_EQ(it[3], "");
    EXPECT_EQ(compter(l, "Taux Résultat final : "), compter(l, "Itération "));
    EXPECT_NE(commencant_par(l, "Taux Résultat final : ").front().find(" / 50%)"), std::string::npos);
}

TEST_F(TrainingRunTest, StopsEarlyOnUnusableFiles) {
    // An empty file stops the run at once with a single report line.
    configurer({2, 2, 1}, "");
    p.Demarrer();
    EXPECT_EQ(liste.lines, Lignes{"Nombre de lignes insuffisant"});

    configurer({2, 2, 1}, kCopie);
    // A missing file puts nothing in the list and shows one box naming bLireApprentissage.
    p.sCheminFichier((dossier.path() / "absent.dat").string());
    p.Demarrer();
    EXPECT_TRUE(liste.lines.empty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireApprentissage");
}

TEST_F(TrainingRunTest, ASavedNetworkSkipsTrainingAndTestsTheSame) {
    configurer({2, 2, 1}, kCopie).lNbIterations(300);
    p.Demarrer();
    const Lignes premier = liste.lines;
    ASSERT_TRUE(poids_ecrits());

    // Without reinitialisation, the second run reads the weights saved by the first and goes
    // straight to the test, so no attempt or iteration lines appear.
    configurer({2, 2, 1}, kCopie).bReinitialiserPoids(false);
    p.Demarrer();
    const Lignes& second = liste.lines;
    EXPECT_EQ(compter(second, "Tentative d'apprentissage"), 0u);
    EXPECT_EQ(compter(second, "Itération "), 0u);
    EXPECT_EQ(compter(second, "Nbre d'itérations min.: "), 0u);
    const auto bilan = [](const Lignes& l) {
        // From the test title to the last of the four final tallies.
        const auto debut = std::find(l.begin(), l.end(), "Test de l'apprentissage");
        const auto bilan_final = std::find(debut, l.end(), "Bilan final :");
        // bilan_final + 5 takes the "Bilan final :" line and the four tally lines that follow it.
        // An empty result when they are missing makes the last check fail.
        return bilan_final + 5 <= l.end() ? Lignes(debut, bilan_final + 5) : Lignes{};
    };
    EXPECT_EQ(bilan(second), bilan(premier));
    EXPECT_FALSE(bilan(second).empty());
}

TEST_F(TrainingRunTest, AStockNeverTrainedTrainsWithoutAnErrorBox) {
    configurer({2, 2, 1}, kCopie).lNbIterations(50);
    // No weights file exists yet, so the run trains from the start and shows no box.
    p.bReinitialiserPoids(false);
    p.Demarrer();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(compter(liste.lines, "Tentative d'apprentissage n°1"), 1u);

    // A weights file that exists but is cut short is still reported.
    std::filesystem::resize_file(dossier.path() / "appr.app", 10);
    configurer({2, 2, 1}, kCopie).lNbIterations(50);
    p.bReinitialiserPoids(false);
    p.Demarrer();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : bLireFichierPoids");
}

TEST_F(TrainingRunTest, AFullReportListStopsTheRun) {
    // A list of 40 lines fills up during the 2000 iterations. The run then stops before the test
    // and before saving weights, and ends with the interruption line.
    configurer({2, 2, 1}, kCopie, 40).lNbIterations(2000);
    p.Demarrer();
    const Lignes& l = liste.lines;
    EXPECT_TRUE(contient(l, "Liste pleine, diminuez la fréquence d'affichage"));
    EXPECT_TRUE(p.bStop());
    EXPECT_FALSE(contient(l, "Test de l'apprentissage"));
    EXPECT_FALSE(poids_ecrits());
    EXPECT_EQ(Lignes(l.end() - 3, l.end()), (Lignes{"Interruption de l'utilisateur", "Fin.", ""}));
}

TEST_F(TrainingRunTest, AMiniLotteryRunEndsWithTheCountOfGoodNumbers) {
    configurer({2, 10, 10}, "1\n2\n3\n5\n8\n3\n1\n4\n5\n9\n4\n");
    p.bFenetreGlissante(true);
    p.bModeLoto(true);
    p.lNbLignesApprentissageMax(8);
    p.iNbLignesAPredire(1);
    p.lNbIterations(50);
    p.sFormatSignal("0");
    p.Demarrer();
    const Lignes& l = liste.lines;
    EXPECT_EQ(compter(l, "Loto : Résultats Ligne : "), 7u);  // learnt lines and the first predicted one
    // Every "Sortie : " line has a matching "Succès ligne : " line.
    EXPECT_EQ(compter(l, "Sortie : "), compter(l, "Succès ligne : "));
    const auto analyse = std::find(l.begin(), l.end(), "Analyse des 1 tirage(s) en prédiction ponctuelle :");
    ASSERT_NE(analyse, l.end());
    ASSERT_LT(analyse + 2, l.end());
    EXPECT_EQ(analyse[1].rfind("1 bon(s) numéro(s) : ", 0), 0u);
    EXPECT_EQ(analyse[2].rfind("0 bon(s) numéro(s) : ", 0), 0u);
    EXPECT_EQ(l[l.size() - 2], "Fin.");
}

TEST_F(TrainingRunTest, ADrawOfSevenRunEndsWithTheAnalysisAndTheNextBet) {
    std::string tirages;
    const int numeros[][7] = {{3, 8, 15, 22, 31, 40, 47},
                              {1, 9, 17, 25, 33, 41, 49},
                              {2, 10, 18, 26, 34, 42, 5},
                              {4, 11, 19, 27, 35, 43, 6},
                              {7, 12, 20, 28, 36, 44, 13}};
    // Sixteen draws cycle through the five rows, each written as seven numbers on one line.
    for (int t = 0; t < 16; ++t) {
        for (int n : numeros[t % 5]) tirages += std::to_string(n) + " ";
        tirages += "\n";
    }
    configurer({14, 14, 49}, tirages);
    p.iNbSortiesSignif(7);
    p.bFenetreGlissante(true);
    p.bModeLoto(true);
    p.lNbLignesApprentissageMax(12);
    p.iNbLignesAPredire(3000);
    p.lNbIterations(20);
    p.Demarrer();
    const Lignes& l = liste.lines;
    // 16 draws and the next one: 15 windows, 10 learnt, 5 predicted.
    EXPECT_TRUE(contient(l, "Analyse des 5 tirages en prédiction ponctuelle :"));
    EXPECT_TRUE(contient(l, "Intégrité des résultats : 6 / 6"));
    EXPECT_TRUE(contient(l, "Intégrité des résultats avec 2T : 4 / 4"));
    EXPECT_TRUE(contient(l, "Intégrité des résultats avec rnd : 10 / 10"));
    const auto prevision = std::find(l.begin(), l.end(), "Prévision finale du prochain tirage : ");
    ASSERT_NE(prevision, l.end());
    EXPECT_EQ(prevision[1].rfind("Sortie : ", 0), 0u);
    EXPECT_TRUE(contient(l, "Cible  : $$ $$ $$ $$ $$ $$ $$ "));
}

TEST_F(TrainingRunTest, PassesThatAreNotReportedAllocateNothing) {
    // Reported only at the first and the last pass in both runs: any allocation
    // made by the other passes would show as a difference.
    const auto allocations = [&](std::int32_t iterations) {
        configurer({2, 2, 1}, kCopie);
        // One attempt whose objective is always met, so both runs take the same path.
        p.iNbTentativesMin(1);
        p.iNbTentativesMax(1);
        p.rTauxResultatMin(0);
        p.rTauxErreurMax(1);
        p.bModeRapide(true);
        p.rFreqAffichagePourcent(100);
        p.lNbIterations(iterations);
        // The counter is created just before Demarrer, so only the run's own allocations are
        // counted, not those of configuration.
        testing::CompteurAllocations compteur;
        p.Demarrer();
        return compteur.nombre();
    };
    allocations(10);  // the first run creates the weights file; later runs rewrite it
    const std::size_t courte = allocations(100);
    EXPECT_EQ(allocations(1000), courte);
}

// Forty values follow a sine wave with a slow upward drift, read through a window of 3 with 4
// lines to forecast.
class ForecastRunTest : public TrainingRunTest {
protected:
    static std::string serie() {
        std::string s;
        for (int t = 0; t < 40; ++t) s += base::texte_nombre(100.0 + 10.0 * std::sin(t / 3.0) + t * 0.5) + "\n";
        return s;
    }
    void SetUp() override {
        TrainingRunTest::SetUp();
        configurer({3, 6, 1}, serie());
        p.bFenetreGlissante(true);
        p.iNbLignesAPredire(4);
        p.lNbIterations(300);
        p.rToleranceErr(0.05F);
        p.sFormatSignal("0.00");
        p.Demarrer();
    }
};

TEST_F(ForecastRunTest, ReportsPointAndMediumTermForecasts) {
    const Lignes& l = liste.lines;
    for (const char* ligne : {"Prévision ponctuelle (à partir des données exactes)",
                              "Prédiction ponctuelle :", "Test de prévision à moyen terme", "Légende",
                              "La cible magenta marque la fin de la zone d'apprentissage"}) {
        EXPECT_TRUE(contient(l, ligne)) << ligne;
    }
    EXPECT_EQ(compter(l, "Prév. ponct. cumul. L"), 4u);
    EXPECT_EQ(compter(l, "Prév. L"), 4u);
    EXPECT_EQ(compter(l, "Bilan final :"), 2u);
    EXPECT_EQ(compter(l, "Nombre de prévisions ponctuelles consécutives correctes : "), 2u);
    EXPECT_EQ(compter(l, "Nombre de prévisions cumulées consécutives correctes : "), 1u);
    EXPECT_EQ(compter(l, "Total : L4 : "), 2u);
    EXPECT_EQ(compter(l, "à 5% près = "), 1u);
    // With one step the medium-term window is still exact data: same result as the point forecast.
    const std::string ponctuel = commencant_par(l, "Prév. ponct. cumul. L1 : ").front();
    EXPECT_EQ("Prév. " + ponctuel.substr(std::string("Prév. ponct. cumul. ").size()),
              commencant_par(l, "Prév. L1 : ").front());
}

TEST_F(ForecastRunTest, EachForecastFeedsTheNextWindow) {
    const TEtatPerceptron etat = p.EtatPerceptron();
    const auto lignes = p.LignesApprentissage();
    const std::int32_t W = etat.iLargeurFenetre;
    const std::int32_t A = etat.iNbLignesAppr;
    ASSERT_EQ(W, 3);
    // 40 lines with a window of 3 give 37 windows; keeping 4 to forecast leaves 33 learnt.
    ASSERT_EQ(A, 33);
    const auto brut_sortie = [&](float v) { return etat.rMinSortie + v * (etat.rMaxSortie - etat.rMinSortie); };
    const auto brut_entree = [&](float v) { return etat.rMinEntree + v * (etat.rMaxEntree - etat.rMinEntree); };

    // The test repeats the run's forecast chain from the first forecast window. Each output
    // becomes a percentage change from the previous output; that change is applied to the last raw
    // input, normalised, and becomes the window's new last value in place of its oldest.
    std::vector<float> x(lignes[static_cast<std::size_t>(A)].arEntree);
    float precedente = lignes[static_cast<std::size_t>(A + W - 1)].rSortie;
    double variation = 0;
    for (std::int32_t i = 0; i < 4; ++i) {
        const std::int32_t j = A + i;
        std::vector<float> sortie(2);
        std::int16_t succes = 0;
        p.rSimuler(x, sortie, {}, "", static_cast<std::int16_t>(j), succes, true, false, false, false, false);
        // The learning line W rows ahead has taken the forecast as its output.
        EXPECT_FLOAT_EQ(lignes[static_cast<std::size_t>(j + W)].rSortie, sortie[0]) << i;
        variation = base::Ecart_pourcent(brut_sortie(sortie[0]), brut_sortie(precedente));
        const double ancre = brut_entree(lignes[static_cast<std::size_t>(j + W - 1)].arEntree[0]);
        const double z =
            variation >= 0 ? base::Applique_pourcent(ancre, variation) : base::Retire_pourcent(ancre, -variation);
        x.erase(x.begin());
        x.insert(x.begin() + 2, static_cast<float>((z - etat.rMinEntree) / (etat.rMaxEntree - etat.rMinEntree)));
        precedente = sortie[0];
    }

    // The last forecast and its change end in the forecasting window's fields.
    EXPECT_EQ(champs.cours, base::texte_nombre(brut_sortie(precedente)));
    EXPECT_EQ(champs.taux, base::Tronque_texte(base::texte_nombre(variation)));
    // The picture is chosen by the sign of the last change, in the "mod" folder of the host
    // folder.
    EXPECT_EQ(champs.image, dossier.path() / "mod" / (variation >= 0 ? "haut.bmp" : "bas.bmp"));
}

TEST_F(ForecastRunTest, DrawsTheCurvesWithTheEndOfLearningMarked) {
    // T = 40 lines, F = A + W - 1 = 35; the area is 773 units wide after the margins.
    const double x_f = 113.4 + std::nearbyint(773.0 * 35 / 39);
    std::size_t verticales = 0;
    std::size_t rouges = 0;
    for (const DrawCall& c : surface.calls) {
        if (c.kind != DrawCall::Kind::Line) continue;
        if (c.colour == base::Colour{255, 0, 255} && c.x1 == c.x2) {
            EXPECT_DOUBLE_EQ(c.x1, x_f);
            ++verticales;
        }
        if (c.colour == base::Colour{255, 0, 0}) ++rouges;
    }
    EXPECT_GT(verticales, 0u);
    EXPECT_EQ(rouges, 4u);  // the medium-term continuation after F
}

// Results of single lines, through rSimuler with weights set by hand.
class LineResultTest : public TrainingRunTest {};

TEST_F(LineResultTest, ShowsTargetOutputAndInputsOfALine) {
    configurer({3, 1}, "10 20 30 5\n40 50 60 15\n");
    // Outputs are scaled back over 5 to 15, so an output of 0 shows as S1=5.0 against a target of
    // 15.0, and the line fails.
    p.iTypeFctActivation(4);  // linear: zero weights give an output of 0
    p.sFormatSignal("0.0");
    ASSERT_TRUE(p.bLireApprentissage(false));
    auto lignes = p.LignesApprentissage();
    std::vector<float> sortie(2);
    std::int16_t succes = -1;
    liste.clear();
    p.rSimuler(lignes[1].arEntree, sortie, lignes[1].arCible, lignes[1].sLigneCible, 1, succes, false, true, true,
               false, false);
    EXPECT_EQ(succes, 0);
    EXPECT_EQ(liste.lines, Lignes{" C1=15.0 S1=5.0 Ok=0/1 E1=40.0 E2=50.0... (2)"});

    // With independent normalisation, a title line comes first, the tolerance part reads 0.49 ×
    // (15 − 5) = 4.9, and the inputs are given a line of their own.
    p.bNormalisationIndep(true);
    ASSERT_TRUE(p.bLireApprentissage(false));
    lignes = p.LignesApprentissage();
    liste.clear();
    p.rSimuler(lignes[0].arEntree, sortie, lignes[0].arCible, lignes[0].sLigneCible, 0, succes, false, true, true,
               false, false);
    EXPECT_EQ(succes, 1);
    EXPECT_EQ(liste.lines,
              (Lignes{"Ligne n°1 :", " C0=5.0 S0=5.0 Ok=1/1 à 49% près = 4.9", " E1=10.0 E2=20.0 E3=30.0"}));
    // Not displayed: counted all the same, nothing printed.
    liste.clear();
    // With the display flag cleared, the line is still scored (0 correct) but nothing is printed.
    p.rSimuler(lignes[1].arEntree, sortie, lignes[1].arCible, lignes[1].sLigneCible, 1, succes, false, false, true,
               false, false);
    EXPECT_EQ(succes, 0);
    EXPECT_TRUE(liste.lines.empty());
}

TEST_F(LineResultTest, RecognisesTheClosestLearntCharacter) {
    const std::string A = "0 1 0 1 0 1 1 1 1 1 0 1 1 0 1\n";
    const std::string B = "1 1 0 1 0 1 1 1 0 1 0 1 1 1 0\n";
    const std::string C = "0 1 1 1 0 0 1 0 0 1 0 0 0 1 1\n";
    const std::string D = "1 1 0 1 0 1 1 0 1 1 0 1 1 1 0\n";
    const std::string presque_B = "1 1 0 1 0 1 1 1 0 1 0 1 1 1 1\n";
    configurer({15, 15}, A + B + C + D + presque_B);
    p.bModeOCR(true);
    p.iNbPixelsLarg(3);
    p.iNbPixelsHaut(5);
    p.lNbLignesApprentissageMax(4);
    p.iNbLignesAPredire(1);
    // Threshold at 0.5 and an identity network: the output repeats the input.
    p.iTypeFctActivation(1);
    p.rGainSignal(0.5F);
    p.rToleranceErr(0.4F);
    for (int j = 0; j < 15; ++j) PerceptronTestAccess::poids(p, 1, j, j) = 1.0F;
    ASSERT_TRUE(p.bLireApprentissage(false));
    const auto lignes = p.LignesApprentissage();
    ASSERT_EQ(lignes.size(), 5u);
    std::vector<float> sortie(16);
    std::int16_t succes = 0;
    liste.clear();
    p.rSimuler(lignes[4].arEntree, sortie, lignes[4].arCible, lignes[4].sLigneCible, 4, succes, true, true, true, false,
               true);
    // The last character differs from B by its final pixel, so 14 of 15 outputs fall within the
    // 0.4 tolerance.
    EXPECT_EQ(succes, 14);
    // Each row of 3 pixels is drawn as '*' for 1 and '-' for 0, twice side by side, both the same
    // since the output repeats the input. The last line scores the pixels matching each learnt
    // character, and B is the closest at 14 of 15.
    EXPECT_EQ(liste.lines, (Lignes{"Caractère : ?1", "**-  **-", "*-*  *-*", "**-  **-", "*-*  *-*", "***  ***",
                                   "A(12/15=80.0%) B(14/15=93.3%) C(9/15=60.0%) D(12/15=80.0%) "}));
}

}  // namespace
}  // namespace kestrane::engine
