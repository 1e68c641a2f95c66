/*
 * Unit tests for the result-accounting helpers. They cover how a TBilan builds up over learning
 * and prediction lines and how it is formatted into a report line under both decimal separators.
 * They also cover the first-failure counter for consecutive predictions, which iterations and
 * lines are reported, the save-or-restore decision for the weights, and the stagnation test on the
 * mean error. Each test feeds hand-picked values and checks exact results. The fixture puts the
 * decimal separator back to '.' around each test, so a ',' set inside one test cannot reach the
 * next.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/result_tally.h"
#include "engine/training_run.h"
#include "base/decimal_separator.h"

namespace kestrane::engine {
namespace {

class ResultTally : public ::testing::Test {
protected:
    void SetUp() override { base::set_separateur_decimal('.'); }
    // Resetting after the test as well as before keeps a ',' chosen inside a test body from
    // leaking into later tests that print numbers.
    void TearDown() override { base::set_separateur_decimal('.'); }
};

TEST_F(ResultTally, CumulerBilanKeepsLearningAndPredictionZonesApart) {
    TBilan appr;
    // Two learning lines: 1 of 1 correct with error 0.25, then 0 of 1 with error 0.75. That gives
    // 2 lines, 1 success out of 2 possible, a rate of 1/2 = 0.5 and a mean error of (0.25 + 0.75)
    // / 2 = 0.5.
    appr = CumulerBilan(1, 1, 0.25F, appr, false, false);
    appr = CumulerBilan(0, 1, 0.75F, appr, false, false);
    EXPECT_EQ(appr.lNbLignes, 2);
    EXPECT_EQ(appr.lNbSuccesAppr, 1);
    EXPECT_EQ(appr.lNbPossibles, 2);
    EXPECT_FLOAT_EQ(appr.rTauxResultat, 0.5F);
    EXPECT_FLOAT_EQ(appr.rErreurMoyenne, 0.5F);
    EXPECT_EQ(appr.lNbLignesPrev, 0);

    // The first prediction line starts a fresh count, mirrored in the learning fields.
    const TBilan prev = CumulerBilan(2, 2, 0.5F, appr, false, true);
    // Only the prediction line is counted here: 1 line, 2 successes out of 2 possible, so a rate
    // of 2/2 = 1.0. The two learning lines of appr are not carried over.
    EXPECT_EQ(prev.lNbLignesPrev, 1);
    EXPECT_EQ(prev.lNbSuccesPrev, 2);
    EXPECT_EQ(prev.lNbLignesAppr, 1);
    EXPECT_EQ(prev.lNbSuccesAppr, 2);
    EXPECT_EQ(prev.lNbLignes, 1);
    EXPECT_EQ(prev.lNbPossibles, 2);
    EXPECT_FLOAT_EQ(prev.rTauxResultat, 1.0F);

    // With the fifth argument set, the count starts from this line alone: one line, its 0.3
    // becomes the mean error, and the prediction count is back to 0 even though the sixth argument
    // is set.
    const TBilan seul = CumulerBilan(1, 1, 0.3F, prev, true, true);
    EXPECT_EQ(seul.lNbLignes, 1);
    EXPECT_EQ(seul.lNbSuccesAppr, 1);
    EXPECT_EQ(seul.lNbLignesPrev, 0);
    EXPECT_FLOAT_EQ(seul.rErreurMoyenne, 0.3F);

    // No significant output: nothing possible, a rate of 0 rather than a division by zero.
    const TBilan vide = CumulerBilan(3, 0, 0.1F, TBilan{}, false, false);
    EXPECT_EQ(vide.lNbPossibles, 0);
    EXPECT_EQ(vide.rTauxResultat, 0.0F);
}

// 95/120 = 0.79166, shown as 79.17%. The tolerance 0.49 is shown as 49%. The trailing value is
// 0.49 × (35.1 − 10) = 12.299, shown with one decimal as 12.3. The second call takes the
// prediction successes instead: 60/120 = 50.00%.
TEST_F(ResultTally, SFormaterBilanTexts) {
    TPrmPerceptron prm;
    prm.rToleranceErr = 0.49F;
    TEtatPerceptron etat;
    etat.rMinSortie = 10.0F;
    etat.rMaxSortie = 35.1F;
    TBilan b;
    b.lNbLignes = 120;
    b.lNbPossibles = 120;
    b.lNbSuccesAppr = 95;
    b.lNbSuccesPrev = 60;

    EXPECT_EQ(sFormaterBilan(prm, etat, b, false), "L120 : 95/120 soit 79.17% à 49% près = 12.3");
    EXPECT_EQ(sFormaterBilan(prm, etat, b, true), "L120 : 60/120 soit 50.00% à 49% près = 12.3");
    base::set_separateur_decimal(',');
    EXPECT_EQ(sFormaterBilan(prm, etat, b, false), "L120 : 95/120 soit 79,17% à 49% près = 12,3");
    base::set_separateur_decimal('.');
    // Independent normalisation drops the "= value" part. Lottery mode then also drops the
    // tolerance, leaving only the count and the rate.
    prm.bNormalisationIndep = true;
    EXPECT_EQ(sFormaterBilan(prm, etat, b, false), "L120 : 95/120 soit 79.17% à 49%");
    prm.bModeLoto = true;
    EXPECT_EQ(sFormaterBilan(prm, etat, b, false), "L120 : 95/120 soit 79.17%");
    EXPECT_EQ(sFormaterBilan(prm, etat, TBilan{}, false), "L0 : 0/0 soit 0.00%");
}

TEST_F(ResultTally, ConsecutiveCorrectPredictions) {
    struct Cas {
        std::vector<std::int16_t> succes;  // correct outputs of each predicted line
        std::int16_t sorties_signif;
        std::int32_t attendu;
    };
    const std::vector<Cas> cas = {
        {{1, 1, 1}, 1, -1},                          // none failed: still open
        {{0, 1, 1}, 1, 0},                           // the first one failed
        {{1, 1, 0, 1, 0}, 1, 2}, {{1, 0, 0}, 1, 1},  // only the first failure counts
        {{0, 0}, 2, -1},                             // several significant outputs: not counted
    };
    for (const Cas& c : cas) {
        // n starts at -1 for "no failure yet". The helper records the index of the first line with
        // no correct output, and later failures leave it unchanged, as the {1, 1, 0, 1, 0} case
        // shows with 2.
        std::int32_t n = -1;
        std::int32_t cumul = 0;
        for (std::size_t i = 0; i < c.succes.size(); ++i) {
            cumul += c.succes[i];
            CompterPrevisionsConsecutives(n, c.succes[i], cumul, static_cast<std::int32_t>(i), c.sorties_signif);
        }
        EXPECT_EQ(n, c.attendu) << ::testing::PrintToString(c.succes);
    }
}

TEST_F(ResultTally, ReportedIterations) {
    std::vector<std::int32_t> rapportees;
    // With 2000 iterations and a frequency of 10%, the step is 200, so iterations 0, 200, …, 2000
    // are reported: eleven in all, both ends included.
    for (std::int32_t i = 0; i <= 2000; ++i) {
        if (bIterationAffichee(i, 2000, 10.0F)) rapportees.push_back(i);
    }
    std::vector<std::int32_t> attendues;
    for (std::int32_t i = 0; i <= 2000; i += 200) attendues.push_back(i);
    EXPECT_EQ(rapportees, attendues);

    struct Cas {
        std::int32_t iteration, nb_iterations;
        float frequence;
        bool attendu;
    };
    const Cas cas[] = {
        {0, 4, 10.0F, false},                           // the step rounds to 0: nothing is reported
        {0, 1000, 0.0F, false},                         // no frequency
        {2, 25, 10.0F, true},                           // 2.5 rounds to the even 2
        {3, 25, 10.0F, false},  {3, 35, 10.0F, false},  // 3.5 rounds to 4
        {4, 35, 10.0F, true},   {600, 2000, 30.0F, true},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(bIterationAffichee(c.iteration, c.nb_iterations, c.frequence), c.attendu)
            << c.iteration << " " << c.nb_iterations << " " << c.frequence;
    }
}

// A fixed sample of line numbers is checked against the set expected to be shown, with close
// neighbours such as 21, 29, 101 and 110 that must not be.
TEST_F(ResultTally, SampledLines) {
    const std::set<std::int32_t> affichees = {1, 20, 30, 100, 200, 3000};
    for (std::int32_t n : {1, 20, 21, 29, 30, 100, 101, 110, 200, 250, 3000}) {
        EXPECT_EQ(bLigneAffichee(n), affichees.count(n) == 1) << n;
    }
}

TEST_F(ResultTally, WeightKeepingSavesRestoresOrLeavesAlone) {
    struct Cas {
        float erreur, meilleure;
        GardePoids attendu;
    };
    // An error below the best saves the weights. One well above it (0.13 against 0.10) restores
    // them. Values in between, an equal one included, leave the weights as they are.
    const Cas cas[] = {
        {0.09F, 0.10F, GardePoids::Sauvegarde},
        {0.13F, 0.10F, GardePoids::Restauration},
        {0.11F, 0.10F, GardePoids::Neutre},
        {0.12F, 0.10F, GardePoids::Neutre},  // 1.2 x 0.1 rounds above 0.12 as a float
        {0.10F, 0.10F, GardePoids::Neutre},
    };
    for (const Cas& c : cas) EXPECT_EQ(DeciderGardePoids(c.erreur, c.meilleure), c.attendu) << c.erreur;
}

TEST_F(ResultTally, StagnationComparesWithTheSingle00001) {
    struct Cas {
        float precedente, moyenne;
        bool stagne;
    };
    // A difference of 0 or 0.00005 counts as stagnation and a drop of 0.1 does not. The two 0.0001
    // rows sit on the threshold, one in each direction.
    const Cas cas[] = {
        {0.5F, 0.5F, true},
        {0.25F, 0.25F + 0.00005F, true},
        // 0.0001 as a single is just below 0.0001 as a double: not less than itself.
        {0.0001F, 0.0F, false},
        {0.0F, 0.0001F, false},
        {0.5F, 0.4F, false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(bErreurStagne(c.precedente, c.moyenne), c.stagne) << c.precedente << " " << c.moyenne;
}

}  // namespace
}  // namespace kestrane::engine
