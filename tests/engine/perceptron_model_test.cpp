/*
 * Tests the perceptron's settings, network sizing, activation functions, normalisation, random
 * generator and weight initialisation, saving and restoring. Each test builds a ClsPerceptronMC,
 * either directly or through reseau. Setting the layer count clears the layer sizes, so the count
 * must come first, then the sizes, then InitialiserPerceptron, then DimensionnerReseau.
 * PerceptronTestAccess reads and writes layers, weights and state that have no public accessor.
 * RecordingMessageService records the message boxes a refused sizing raises.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/perceptron.h"
#include "engine/random.h"
#include "perceptron_test_access.h"
#include "support/recording.h"

namespace kestrane::engine {
namespace {

using Acces = PerceptronTestAccess;

// Builds and sizes a network from layer sizes listed input layer first, with layers numbered from
// 1. The order of calls matters: the count is set before the sizes because setting the count
// clears them, and InitialiserPerceptron runs before DimensionnerReseau.
ClsPerceptronMC reseau(std::initializer_list<std::int16_t> tailles) {
    ClsPerceptronMC p;
    p.iNbCouches(static_cast<std::int16_t>(tailles.size()));
    std::int16_t i = 1;
    for (std::int16_t t : tailles) p.iNbNeuronesCouche(i++, t);
    p.InitialiserPerceptron();
    EXPECT_TRUE(p.DimensionnerReseau());
    return p;
}

// InitialiserPerceptron restores the training, display and prediction settings to their defaults.
// The layer topology, pixel dimensions and significant output count stay as set. The host's root
// and code build the two file paths.
TEST(PerceptronSettings, ResetGivesTheDefaultsAndKeepsTheOthers) {
    ClsPerceptronMC p(PerceptronHost{"/app", "13000", nullptr});
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 10);
    p.iNbPixelsLarg(5);
    p.iNbPixelsHaut(7);
    p.iNbSortiesSignif(4);
    p.lNbIterations(5);
    p.bStop(true);
    p.bModeLoto(true);
    p.sFormatSignal("0.0");
    p.iNbLignesAPredire(12);
    p.InitialiserPerceptron();

    // Kept.
    EXPECT_EQ(p.iNbCouches(), 3);
    EXPECT_EQ(p.iNbNeuronesCouche(1), 10);
    EXPECT_EQ(p.iNbPixelsLarg(), 5);
    EXPECT_EQ(p.iNbPixelsHaut(), 7);
    EXPECT_EQ(p.iNbSortiesSignif(), 4);
    // Reset.
    EXPECT_EQ(p.lNbIterations(), 1000);
    EXPECT_FALSE(p.bStop());
    EXPECT_FALSE(p.bModeLoto());
    EXPECT_EQ(p.sFormatSignal(), "00");
    EXPECT_EQ(p.iNbLignesAPredire(), 0);
    EXPECT_FALSE(p.EtatPerceptron().bPrevision);
    EXPECT_EQ(p.rFreqAffichagePourcent(), 10.0F);
    // Both values are widened to double so the test checks the exact float stored, not a rounded
    // literal.
    EXPECT_EQ(static_cast<double>(p.rToleranceErr()), 0.49000000953674316);
    EXPECT_EQ(static_cast<double>(p.rCoeffAjustPoid()), 0.8999999761581421);
    EXPECT_EQ(p.rCoeffSignalXErr(), 0.25F);
    EXPECT_EQ(p.rGainSignal(), 1.0F);
    EXPECT_EQ(p.rTauxResultatMin(), 0.0F);
    EXPECT_EQ(p.rTauxErreurMax(), 1.0F);
    EXPECT_EQ(p.iTypeFctActivation(), 0);
    EXPECT_EQ(p.iNbTentativesMin(), 1);
    EXPECT_EQ(p.iNbTentativesMax(), 1);
    EXPECT_EQ(p.rInitPoidsMin(), 0.0F);
    EXPECT_EQ(p.rInitPoidsMax(), 1.0F);
    EXPECT_EQ(p.lNbLignesApprentissageMax(), 0);
    EXPECT_EQ(p.EtatPerceptron().rMinSortie, 0.0F);
    EXPECT_EQ(p.EtatPerceptron().rMaxSortie, 1.0F);

    // The expected paths are root, then "ia", then the code with .dat or .app. Building them with
    // std::filesystem gives the platform's separators.
    const std::filesystem::path dat = std::filesystem::path("/app") / "ia" / "13000.dat";
    const std::filesystem::path app = std::filesystem::path("/app") / "ia" / "13000.app";
    EXPECT_EQ(p.sCheminFichier(), dat.string());
    EXPECT_EQ(p.sCheminFichierPoids(), app.string());
}

// A code with a forward or back separator, or a parent-directory reference, leaves both paths
// empty instead of joining it to the root.
TEST(PerceptronSettings, AStockCodeThatIsNotAPlainNameGivesNoPath) {
    for (const char* code : {"../13000", "a/b", "a\\b", ".."}) {
        ClsPerceptronMC p(PerceptronHost{"/app", code, nullptr});
        p.InitialiserPerceptron();
        EXPECT_EQ(p.sCheminFichier(), "") << code;
        EXPECT_EQ(p.sCheminFichierPoids(), "") << code;
    }
}

// Valid layer indices run from 1 to the count. Reads outside that range return 0 and writes
// outside it are dropped.
TEST(PerceptronSettings, LayerSizesFollowTheLayerCount) {
    ClsPerceptronMC p;
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 4);
    p.iNbNeuronesCouche(3, 2);
    EXPECT_EQ(p.iNbNeuronesCouche(1), 4);
    EXPECT_EQ(p.iNbNeuronesCouche(3), 2);
    for (std::int16_t bad : {0, 4, -1}) EXPECT_EQ(p.iNbNeuronesCouche(bad), 0) << bad;
    p.iNbNeuronesCouche(9, 5);  // ignored

    // Setting the layer count afterwards loses the sizes.
    p.iNbCouches(3);
    EXPECT_EQ(p.iNbNeuronesCouche(1), 0);
    EXPECT_EQ(p.iNbNeuronesCouche(3), 0);
}

// bPrevision is true exactly when the number of lines to predict is non-zero, and it follows each
// later change.
TEST(PerceptronSettings, PredictedLinesSetThePredictionFlag) {
    ClsPerceptronMC p;
    p.iNbLignesAPredire(3);
    EXPECT_TRUE(p.EtatPerceptron().bPrevision);
    p.iNbLignesAPredire(0);
    EXPECT_FALSE(p.EtatPerceptron().bPrevision);
}

// Each neuron after the input layer has one weight per neuron of the previous layer, plus one
// extra slot. For 2-2-1 that gives 2×(2+1) + 1×(2+1) = 9. Weights, steps and saved weights all
// start at zero.
TEST(PerceptronDimensioning, A221NetworkHasNineWeightSlotsAllZero) {
    ClsPerceptronMC p = reseau({2, 2, 1});
    EXPECT_EQ(p.EtatPerceptron().iNbEntrees, 2);
    EXPECT_EQ(p.EtatPerceptron().iNbSorties, 1);
    const auto& couches = Acces::couches(p);
    ASSERT_EQ(couches.size(), 3U);
    EXPECT_EQ(couches[0].Neurone(0).arPoids.size(), 0U);  // input neurons have no weights
    std::size_t slots = 0;
    for (std::size_t c = 1; c < couches.size(); ++c) {
        for (int j = 0; j < couches[c].iNbNeurones; ++j) {
            const TNeurone n = couches[c].Neurone(j);
            EXPECT_EQ(n.arPoids.size(), static_cast<std::size_t>(couches[c - 1].iNbNeurones) + 1);
            slots += n.arPoids.size();
            for (float w : n.arPoids) EXPECT_EQ(w, 0.0F);
            for (float w : n.arDeltaPoids) EXPECT_EQ(w, 0.0F);
            for (float w : n.arPoidsSauves) EXPECT_EQ(w, 0.0F);
        }
    }
    EXPECT_EQ(slots, 9U);
}

TEST(PerceptronDimensioning, SizesOutsideTheRangeAreRefusedAndNothingIsBuilt) {
    struct Cas {
        std::int16_t couches;
        std::vector<std::int16_t> tailles;
    };
    // The cases are a zero count, a negative count, a zero size, a negative size and the int16
    // minimum.
    const Cas cas[] = {{0, {}}, {-2, {}}, {3, {2, 0, 1}}, {2, {-5, 1}}, {2, {3, -32768}}};
    for (const Cas& c : cas) {
        testing::RecordingMessageService messages;
        // Starting from a network that is already built shows that a refusal also discards the
        // existing layers and the input count.
        ClsPerceptronMC p = reseau({2, 2, 1});
        p.ServiceMessages(&messages);
        p.iNbCouches(c.couches);
        for (std::size_t i = 0; i < c.tailles.size(); ++i) {
            p.iNbNeuronesCouche(static_cast<std::int16_t>(i + 1), c.tailles[i]);
        }
        EXPECT_FALSE(p.DimensionnerReseau());
        ASSERT_EQ(messages.boxes.size(), 1U);
        EXPECT_EQ(messages.boxes[0].title, "Fonction : DimensionnerReseau");
        EXPECT_TRUE(Acces::couches(p).empty());
        EXPECT_EQ(p.EtatPerceptron().iNbEntrees, 0);
        // A step on no network does nothing.
        float sortie[2] = {7, 7};
        std::int16_t succes = 0;
        const float entree[2] = {1, 1};
        // With no layers, rSimuler returns 0 and leaves the caller's output array untouched.
        EXPECT_EQ(p.rSimuler(entree, sortie, entree, "", 0, succes, false, false, false, true, false), 0.0F);
        EXPECT_EQ(sortie[0], 7.0F);
    }
}

// Three layers of 32767 neurons would need 32767×32768 slots per array for each of the two
// weighted layers. Sizing is refused with one message box instead.
TEST(PerceptronDimensioning, ANetworkTooLargeForMemoryIsRefused) {
    testing::RecordingMessageService messages;
    ClsPerceptronMC p;
    p.ServiceMessages(&messages);
    p.iNbCouches(3);
    for (std::int16_t i = 1; i <= 3; ++i) p.iNbNeuronesCouche(i, 32767);
    EXPECT_FALSE(p.DimensionnerReseau());
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : DimensionnerReseau");
}

// The gain set on the perceptron enters each function. Type 0 is the logistic of gain×x, exactly 1
// or 0 at ±60 and 50. Type 1 is 0 at x equal to the gain and 1 above it. Type 2 is twice the
// logistic minus 1. Type 3 is exp(−g·x²), reaching 0 at 8, and gives 1 for a negative gain. Type 4
// is g·x. Type 5 is 0.5+2x clipped to [0,1]. Types 6 and −1 give 0.
TEST(ActivationFunctions, ValuesAndGuards) {
    struct Cas {
        std::int16_t type;
        float gain;
        float x;
        double attendu;
        double tolerance = 0;  // relative; 0 = exact
    };
    const double e = 1e-7;
    const Cas cas[] = {
        {0, 1, 0, 0.5},
        {0, 1, 60, 1},
        {0, 1, -60, 0},
        {0, 1, 50, 1},
        {0, 2, 1, 1 / (1 + std::exp(-2.0)), e},
        {0, 1, -3, 1 / (1 + std::exp(3.0)), e},
        {0, 0.5F, -99, 1 / (1 + std::exp(49.5)), e},
        {1, 1, 1, 0},
        {1, 1, 1.01F, 1},
        {1, 0.5F, 0.6F, 1},
        {2, 1, 0, 0},
        {2, 1, 60, 1},
        {2, 1, -60, -1},
        {2, 1, 1, 2 / (1 + std::exp(-1.0)) - 1, e},
        {3, 1, 0, 1},
        {3, 1, 8, 0},
        {3, 1, 1, std::exp(-1.0), e},
        {3, 2, 4.9F, std::exp(static_cast<double>(-2.0F * 4.9F * 4.9F)), e},
        {3, -1, 8, 1},
        {4, 2, 3, 6},
        {4, 1, -7.5F, -7.5F},
        {5, 1, -0.25F, 0},
        {5, 1, 0.25F, 1},
        {5, 1, 0.1F, 0.7F},
        {5, 1, -0.3F, 0},
        {5, 1, 0.3F, 1},
        {5, 1, 0, 0.5},
        {6, 1, 1, 0},
        {-1, 1, 1, 0},
    };
    for (const Cas& c : cas) {
        ClsPerceptronMC p;
        p.rGainSignal(c.gain);
        const float y = p.rFctActivation(c.type, c.x);
        // A zero tolerance means bit-exact equality. Otherwise the allowed gap is the tolerance
        // times the expected magnitude.
        if (c.tolerance == 0) {
            EXPECT_EQ(y, static_cast<float>(c.attendu)) << "type " << c.type << " x " << c.x;
        } else {
            EXPECT_NEAR(y, c.attendu, c.tolerance * std::fabs(c.attendu)) << "type " << c.type << " x " << c.x;
        }
    }
}

TEST(ActivationFunctions, TheLayerPathMatchesTheFunctionOverItsWholeRange) {
    // The logistic over a layer works four neurons at a time: same values.
    ClsPerceptronMC p;
    p.iNbCouches(2);
    p.iNbNeuronesCouche(1, 1);
    p.iNbNeuronesCouche(2, 4);
    p.InitialiserPerceptron();
    ASSERT_TRUE(p.DimensionnerReseau());
    // Slot 0 is set to 1 on all four neurons, so each neuron's sum is exactly x. Their extra slots
    // stay 0.
    for (int j = 0; j < 4; ++j) PerceptronTestAccess::poids(p, 1, j, 0) = 1.0F;
    std::vector<float> sortie(5);
    std::int16_t succes = 0;
    // Steps of 0.37 from −60 to 60 cover both saturated ends and the middle. Neurons 0 and 3 are
    // the first and last of the group of four.
    for (float x = -60.0F; x <= 60.0F; x += 0.37F) {
        const std::vector<float> entree{x};
        p.rSimuler(entree, sortie, entree, "", 0, succes, false, false, false, false, false);
        ASSERT_EQ(sortie[0], p.rFctActivation(0, x)) << x;
        ASSERT_EQ(sortie[3], p.rFctActivation(0, x)) << x;
    }
}

// A column's value is mapped through its (min, max) pair, so (20−10)/(50−10) = 0.25, and
// denormalising gives 10 + 0.75×40 = 40. A column whose min equals its max, or an index past the
// bounds array, returns the value unchanged.
TEST(PerceptronNormalisation, ConstantColumnAndUnknownColumnKeepTheValue) {
    ClsPerceptronMC p;
    Acces::etat(p).arBornesEntree = {{10, 50}, {3, 3}};
    Acces::etat(p).arBornesSortie = {{10, 50}};
    EXPECT_EQ(p.rNormaliserEntree(20, 0), 0.25F);
    EXPECT_EQ(p.rNormaliserEntree(20, 1), 20.0F);
    EXPECT_EQ(p.rNormaliserEntree(20, 2), 20.0F);
    EXPECT_EQ(p.rDeNormaliserSortie(0.75F, 0), 40.0F);
    EXPECT_EQ(p.rDeNormaliserSortie(0.75F, 5), 0.75F);
}

// Equal bounds return the bound itself. rAleatoire stays in [min, max) and iAleatoire in [min,
// max]. The replay after reseeding calls iAleatoire after each float draw, so it consumes the
// sequence in the same order as the first pass. Reinitialiser gives the same next draw each time
// it is called.
TEST(RandomGenerator, BoundsAndRepeatability) {
    GenerateurAleatoire g;
    EXPECT_EQ(g.rAleatoire(3.5F, 3.5F), 3.5F);
    EXPECT_EQ(g.iAleatoire(4, 4), 4);
    g.FixerGraine(42);
    std::vector<float> premiers;
    for (int i = 0; i < 1000; ++i) {
        const float r = g.rAleatoire(-2, 3);
        EXPECT_GE(r, -2.0F);
        EXPECT_LT(r, 3.0F);
        const std::int16_t n = g.iAleatoire(1, 6);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 6);
        if (i < 5) premiers.push_back(r);
    }
    g.Reinitialiser();
    const float apres_reinit = g.rAleatoire(0, 1);
    g.FixerGraine(42);
    for (float r : premiers) {
        EXPECT_EQ(g.rAleatoire(-2, 3), r);
        g.iAleatoire(1, 6);
    }
    g.Reinitialiser();
    EXPECT_EQ(g.rAleatoire(0, 1), apres_reinit);
}

// Aleatoire returns a generator owned by each network. Ten draws on a leave b's first draw equal
// to that of a fresh generator seeded 7.
TEST(RandomGenerator, EachNetworkDrawsFromItsOwn) {
    ClsPerceptronMC a = reseau({3, 4, 2});
    ClsPerceptronMC b = reseau({3, 4, 2});
    a.Aleatoire().FixerGraine(7);
    b.Aleatoire().FixerGraine(7);
    // Draws on one network leave the other's sequence where it was.
    for (int i = 0; i < 10; ++i) a.Aleatoire().rUniforme();
    GenerateurAleatoire reference;
    reference.FixerGraine(7);
    EXPECT_EQ(b.Aleatoire().rUniforme(), reference.rUniforme());
}

// poids(p, c, j, k) is layer c, neuron j, slot k. In layer 1 the previous layer has 3 neurons, so
// slot 3 is the extra slot. InitialiserPoids leaves it alone and clears the steps.
TEST(PerceptronWeights, InitialisationSaveAndRestore) {
    ClsPerceptronMC p = reseau({3, 4, 2});
    p.rInitPoidsMin(-0.5F);
    p.rInitPoidsMax(0.5F);
    Acces::poids(p, 1, 2, 3) = 9.0F;  // the extra slot keeps its value
    Acces::couches(p)[2].arDeltaPoids[0] = 1.0F;
    p.Aleatoire().FixerGraine(7);
    Acces::InitialiserPoids(p);
    EXPECT_EQ(Acces::poids(p, 1, 2, 3), 9.0F);
    EXPECT_EQ(Acces::couches(p)[2].arDeltaPoids[0], 0.0F);

    // Drawn neuron by neuron, input by input.
    GenerateurAleatoire tirage;
    tirage.FixerGraine(7);
    for (int c = 1; c <= 2; ++c) {
        const int n = Acces::couches(p)[static_cast<std::size_t>(c - 1)].iNbNeurones;
        for (int j = 0; j < Acces::couches(p)[static_cast<std::size_t>(c)].iNbNeurones; ++j) {
            for (int k = 0; k < n; ++k) EXPECT_EQ(Acces::poids(p, c, j, k), tirage.rAleatoire(-0.5F, 0.5F));
        }
    }

    // Layer 2 neurons have 4+1 slots. Saving and restoring copy only slots 0 to 3, so the saved
    // slot 4 stays 0 and the 6 written after the save survives the restore.
    const float avant = Acces::poids(p, 2, 1, 0);
    Acces::SauverPoids(p);
    Acces::poids(p, 2, 1, 0) = 5.0F;
    Acces::poids(p, 2, 1, 4) = 6.0F;  // extra slot: not part of the copy
    Acces::RestaurerPoids(p);
    EXPECT_EQ(Acces::poids(p, 2, 1, 0), avant);
    EXPECT_EQ(Acces::poids(p, 2, 1, 4), 6.0F);
    EXPECT_EQ(Acces::couches(p)[2].Neurone(1).arPoidsSauves[4], 0.0F);
}

}  // namespace
}  // namespace kestrane::engine
