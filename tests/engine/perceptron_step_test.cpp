/*
 * Checks the perceptron's one-pattern learning step, rSimuler, against Reference, a plain
 * per-neuron version of the same arithmetic. The comparison is bit for bit and runs on every
 * computation variant the processor offers. copie snapshots a network's parameters, signals,
 * errors, weights and steps into Reference, and both then run the same inputs and targets. The
 * step is a forward pass, output error terms, back-propagation down to layer 1, then a momentum
 * weight update. Further tests pin the overflow guards, the rule for silent inputs, short caller
 * arrays, and that a step allocates nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "allocation_counter.h"
#include "engine/activation.h"
#include "engine/perceptron.h"
#include "engine/random.h"
#include "perceptron_test_access.h"

namespace kestrane::engine {
namespace {

using Acces = PerceptronTestAccess;

// The variant is chosen before sizing. MeilleureVariante is the default.
ClsPerceptronMC reseau(const std::vector<std::int16_t>& tailles, VarianteCalcul variante = MeilleureVariante()) {
    ClsPerceptronMC p;
    p.Variante(variante);
    p.iNbCouches(static_cast<std::int16_t>(tailles.size()));
    for (std::size_t i = 0; i < tailles.size(); ++i) p.iNbNeuronesCouche(static_cast<std::int16_t>(i + 1), tailles[i]);
    p.InitialiserPerceptron();
    EXPECT_TRUE(p.DimensionnerReseau());
    return p;
}

// The output array is sized iNbSorties+1 and only the learning flag varies. The return value is
// the step's mean absolute output error.
float simuler(ClsPerceptronMC& p, std::vector<float> entree, std::vector<float> cible, std::vector<float>& sortie,
              bool apprentissage = true) {
    std::int16_t succes = 0;
    sortie.assign(static_cast<std::size_t>(p.EtatPerceptron().iNbSorties) + 1, 0.0F);
    return p.rSimuler(entree, sortie, cible, "", 0, succes, false, false, false, apprentissage, false);
}

// The one-pattern step written plainly, one weight array per neuron.
struct Reference {
    struct Neurone {
        float signal = 0, erreur = 0;
        std::vector<float> poids, delta;
    };
    std::vector<std::vector<Neurone>> couches;
    std::int16_t type = 0;
    float g = 1, eta = 0.25F, alpha = 0.9F;

    // The term g·y·(1−y)·e is computed in double. A result that is NaN, infinite or beyond the
    // float maximum becomes 1, because the negated comparison also fails on NaN.
    static float terme(float g, float y, float e) {
        const double v = static_cast<double>(g) * y * (1.0 - static_cast<double>(y)) * e;
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return 1.0F;
        return static_cast<float>(v);
    }

    // Layer 0 takes the inputs, and each sum uses slots 0 to n−1 only. A sum that is not finite
    // gives a signal of 0. Outputs are clamped only when copied out, while errors use the raw
    // signal. Hidden errors run from the last hidden layer down to layer 1.
    float pas(const std::vector<float>& x, const std::vector<float>& t, std::vector<float>& sortie) {
        for (std::size_t i = 0; i < couches[0].size(); ++i) couches[0][i].signal = x[i];
        for (std::size_t c = 1; c < couches.size(); ++c) {
            for (Neurone& n : couches[c]) {
                float s = 0;
                for (std::size_t k = 0; k < couches[c - 1].size(); ++k) s += n.poids[k] * couches[c - 1][k].signal;
                n.signal = std::isfinite(s) ? activation::fonction(type, g, s) : 0.0F;
            }
        }
        const auto& derniere = couches.back();
        sortie.clear();
        float somme = 0;
        for (std::size_t i = 0; i < derniere.size(); ++i) {
            float y = derniere[i].signal;
            // Outputs above 999999 are copied out as 1 and below −999999 as 0. Exactly ±999999
            // passes through.
            sortie.push_back(y > 999999.0F ? 1.0F : (y < -999999.0F ? 0.0F : y));
            const float e = t[i] - y;
            couches.back()[i].erreur = terme(g, y, e);
            // The returned error averages |t−y|, not the stored error terms.
            somme += std::fabs(e);
        }
        for (int c = static_cast<int>(couches.size()) - 2; c >= 1; --c) {
            auto& couche = couches[static_cast<std::size_t>(c)];
            for (std::size_t i = 0; i < couche.size(); ++i) {
                float s = 0;
                for (const Neurone& suivant : couches[static_cast<std::size_t>(c) + 1])
                    s += suivant.poids[i] * suivant.erreur;
                couche[i].erreur = terme(g, couche[i].signal, s);
            }
        }
        for (std::size_t c = 1; c < couches.size(); ++c) {
            for (Neurone& n : couches[c]) {
                for (std::size_t k = 0; k < couches[c - 1].size(); ++k) {
                    const float a = couches[c - 1][k].signal, d = n.erreur, p = n.delta[k];
                    // An error term outside ±999999 zeroes each weight it feeds and that weight's
                    // step.
                    if (d > 999999.0F || d < -999999.0F) {
                        n.poids[k] = 0;
                        n.delta[k] = 0;
                    } else if (a == 0 && p == 0) {
                        n.delta[k] = 0;
                    } else {
                        // The new weight adds η·a·d and the momentum α times the previous step.
                        // The stored step keeps only η·a·d.
                        n.poids[k] = n.poids[k] + eta * a * d + alpha * p;
                        n.delta[k] = eta * a * d;
                    }
                }
            }
        }
        return somme / static_cast<float>(derniere.size());
    }
};

// η comes from rCoeffSignalXErr and α from rCoeffAjustPoid. Neuron data is copied out through
// TCouche::Neurone.
Reference copie(ClsPerceptronMC& p) {
    Reference r;
    r.type = p.iTypeFctActivation();
    r.g = p.rGainSignal();
    r.eta = p.rCoeffSignalXErr();
    r.alpha = p.rCoeffAjustPoid();
    for (const TCouche& c : Acces::couches(p)) {
        r.couches.emplace_back();
        for (int j = 0; j < c.iNbNeurones; ++j) {
            const TNeurone n = c.Neurone(j);
            r.couches.back().push_back({n.rSignal, n.rErreur, n.arPoids, n.arDeltaPoids});
        }
    }
    return r;
}

// Every build of the inner loops this processor runs, not only the one the
// program picks.
class PerceptronStepBuild : public ::testing::TestWithParam<VarianteCalcul> {};

// One instance is created per variant VariantesDisponibles lists, and each is named by
// NomVariante.
INSTANTIATE_TEST_SUITE_P(Builds, PerceptronStepBuild, ::testing::ValuesIn(VariantesDisponibles()),
                         [](const ::testing::TestParamInfo<VarianteCalcul>& info) {
                             return std::string(NomVariante(info.param));
                         });

// Weights are drawn from seed 3 within [−1, 1], and data from seed 4, for 40 steps. Every seventh
// step, where pas%7==3, all inputs are zero. {6} has only an input layer. Gains of 40 push sums
// past the activation guards.
TEST_P(PerceptronStepBuild, MatchesThePlainPerNeuronStepBitForBit) {
    struct Cas {
        std::vector<std::int16_t> tailles;
        std::int16_t type;
        float gain;
    };
    const Cas cas[] = {
        {{1, 15, 1}, 0, 1},    {{3, 15, 1}, 0, 1},    {{15, 10, 1}, 0, 2},  {{14, 14, 98}, 0, 1},
        {{2, 9, 3, 1}, 0, 1},  {{4, 8, 16, 9}, 2, 1}, {{3, 5, 2}, 3, 0.5F}, {{3, 7, 2}, 5, 1},
        {{2, 3, 1}, 1, 0.2F},  {{5, 1}, 4, 0.3F},     {{6}, 0, 1},          {{20, 33, 17, 40}, 0, 3},
        {{9, 64, 2}, 0, 0.7F}, {{3, 12, 2}, 0, 40},   {{3, 12, 2}, 2, 40},  // sums beyond the guards
    };
    for (const Cas& c : cas) {
        ClsPerceptronMC p = reseau(c.tailles, GetParam());
        p.iTypeFctActivation(c.type);
        p.rGainSignal(c.gain);
        p.rInitPoidsMin(-1);
        p.Aleatoire().FixerGraine(3);
        Acces::InitialiserPoids(p);
        GenerateurAleatoire donnees;
        donnees.FixerGraine(4);
        Reference ref = copie(p);
        const std::size_t nb_e = static_cast<std::size_t>(c.tailles.front());
        const std::size_t nb_s = static_cast<std::size_t>(c.tailles.back());
        for (int pas = 0; pas < 40; ++pas) {
            std::vector<float> x(nb_e), t(nb_s), sortie, sortie_ref;
            for (float& v : x) v = pas % 7 == 3 ? 0.0F : donnees.rAleatoire(0, 1);  // some silent inputs
            for (float& v : t) v = donnees.rAleatoire(0, 1);
            const float e = simuler(p, x, t, sortie);
            const float e_ref = ref.pas(x, t, sortie_ref);
            ASSERT_EQ(e, e_ref) << "step " << pas;
            for (std::size_t i = 0; i < nb_s; ++i) ASSERT_EQ(sortie[i], sortie_ref[i]);
        }
        const Reference fin = copie(p);
        for (std::size_t l = 1; l < fin.couches.size(); ++l) {
            for (std::size_t j = 0; j < fin.couches[l].size(); ++j) {
                const auto& n = fin.couches[l][j];
                const auto& m = ref.couches[l][j];
                // The last slot is the extra one. Reference never holds it in a sum or update, so
                // it is skipped.
                for (std::size_t k = 0; k + 1 < n.poids.size(); ++k) {
                    ASSERT_EQ(n.poids[k], m.poids[k]) << "layer " << l << " neuron " << j << " slot " << k;
                    ASSERT_EQ(n.delta[k], m.delta[k]);
                }
            }
        }
    }
}

TEST(PerceptronStep, ForwardPassUsesSlotKForInputKAndNeverTheExtraSlot) {
    ClsPerceptronMC p = reseau({2, 2, 1});
    // The extra slots hold 100, which would change every sum if read. Hidden 0: 0.5·1 − 1·0.5 = 0,
    // giving 0.5. Hidden 1: 2 + 0.25·0.5 = 2.125. Output: logistic(0.5 − h1), with learning off.
    const float w[3][3] = {{0.5F, -1, 100}, {2, 0.25F, 100}, {1, -1, 100}};
    for (int k = 0; k < 3; ++k) {
        Acces::poids(p, 1, 0, k) = w[0][k];
        Acces::poids(p, 1, 1, k) = w[1][k];
        Acces::poids(p, 2, 0, k) = w[2][k];
    }
    std::vector<float> sortie;
    const float e = simuler(p, {1, 0.5F}, {1}, sortie, false);
    const double h1 = 1 / (1 + std::exp(-2.125));
    const double y = 1 / (1 + std::exp(-(0.5 - static_cast<float>(h1))));
    EXPECT_NEAR(sortie[0], y, 1e-6);
    EXPECT_NEAR(e, 1 - y, 1e-6);
    EXPECT_EQ(Acces::couches(p)[1].rSignal[0], 0.5F);
}

TEST_P(PerceptronStepBuild, OverflowRules) {
    // A forward sum beyond the float range gives a signal of 0.
    {
        ClsPerceptronMC p = reseau({2, 1, 1}, GetParam());
        p.iTypeFctActivation(4);
        // 3e38 + 3e38 overflows to infinity under the linear type, so the signal becomes 0.
        Acces::poids(p, 1, 0, 0) = 3e38F;
        Acces::poids(p, 1, 0, 1) = 3e38F;
        Acces::poids(p, 2, 0, 0) = 1;
        std::vector<float> sortie;
        simuler(p, {1, 1}, {0}, sortie, false);
        EXPECT_EQ(Acces::couches(p)[1].rSignal[0], 0.0F);
        EXPECT_EQ(sortie[0], 0.0F);
    }
    // Outputs beyond +-999999 are copied out as 1 and 0.
    for (const auto& [poids, attendu] :
         {std::pair{2e6F, 1.0F}, std::pair{-2e6F, 0.0F}, std::pair{999999.0F, 999999.0F}}) {
        ClsPerceptronMC p = reseau({1, 1}, GetParam());
        p.iTypeFctActivation(4);
        Acces::poids(p, 1, 0, 0) = poids;
        std::vector<float> sortie;
        simuler(p, {1}, {0}, sortie, false);
        EXPECT_EQ(sortie[0], attendu) << poids;
    }
    // An error term that overflows is 1.
    {
        ClsPerceptronMC p = reseau({1, 1}, GetParam());
        p.iTypeFctActivation(4);
        // With η and α at 0 the weights do not move. y = 1e30 and target 0 make y·(1−y)·e about
        // 1e90, beyond float, so the term becomes 1.
        p.rCoeffSignalXErr(0);
        p.rCoeffAjustPoid(0);
        Acces::poids(p, 1, 0, 0) = 1e30F;
        std::vector<float> sortie;
        simuler(p, {1}, {0}, sortie);
        EXPECT_EQ(Acces::couches(p)[1].rErreur[0], 1.0F);
    }
    // An error term beyond +-999999 zeroes the weights it feeds and their steps.
    {
        ClsPerceptronMC p = reseau({2, 1}, GetParam());
        p.iTypeFctActivation(4);
        // The linear output is 2000.5 and e = −2000.5. The term 2000.5·(1−2000.5)·(−2000.5) is
        // about 8e9, finite but beyond 999999, so both weights and the step are zeroed.
        Acces::poids(p, 1, 0, 0) = 2000;
        Acces::poids(p, 1, 0, 1) = 0.5F;
        Acces::couches(p)[1].arDeltaPoids[0] = 0.1F;
        std::vector<float> sortie;
        simuler(p, {1, 1}, {0}, sortie);
        EXPECT_GT(Acces::couches(p)[1].rErreur[0], 999999.0F);
        EXPECT_EQ(Acces::poids(p, 1, 0, 0), 0.0F);
        EXPECT_EQ(Acces::poids(p, 1, 0, 1), 0.0F);
        EXPECT_EQ(Acces::couches(p)[1].Neurone(0).arDeltaPoids[0], 0.0F);
    }
}

// Zero inputs and zero previous steps leave layer 1's weights unchanged. The hidden signals are
// non-zero, so the output layer's weights still move.
TEST_P(PerceptronStepBuild, SilentInputsWithNoLastStepLeaveTheWeightsAlone) {
    ClsPerceptronMC p = reseau({2, 2, 1}, GetParam());
    p.Aleatoire().FixerGraine(11);
    Acces::InitialiserPoids(p);
    const TNeurone avant0 = Acces::couches(p)[1].Neurone(0);
    const TNeurone avant1 = Acces::couches(p)[1].Neurone(1);
    const TNeurone sortie_avant = Acces::couches(p)[2].Neurone(0);
    std::vector<float> sortie;
    simuler(p, {0, 0}, {1}, sortie);
    EXPECT_EQ(Acces::couches(p)[1].Neurone(0).arPoids, avant0.arPoids);
    EXPECT_EQ(Acces::couches(p)[1].Neurone(1).arPoids, avant1.arPoids);
    EXPECT_NE(Acces::couches(p)[2].Neurone(0).arPoids, sortie_avant.arPoids);
    // The stored step leaves the momentum part out.
    const float a = Acces::couches(p)[1].rSignal[0];
    const float d = Acces::couches(p)[2].rErreur[0];
    // 0.25 is the default for rCoeffSignalXErr.
    EXPECT_EQ(Acces::couches(p)[2].Neurone(0).arDeltaPoids[0], 0.25F * a * d);
}

// The weights are copied into q before any step. A one-element input and target act like
// zero-padded arrays of the full length, and the one-element output receives output 0.
TEST(PerceptronStep, ShortCallerArraysReadAsZeros) {
    ClsPerceptronMC p = reseau({3, 4, 2});
    p.Aleatoire().FixerGraine(5);
    Acces::InitialiserPoids(p);
    ClsPerceptronMC q = p;
    std::int16_t succes = 0;
    const std::vector<float> entree_courte{0.3F}, cible_courte{1};
    std::vector<float> sortie_courte(1, -1.0F);
    const float e1 =
        p.rSimuler(entree_courte, sortie_courte, cible_courte, "", 0, succes, false, false, false, true, false);
    std::vector<float> sortie;
    const float e2 = simuler(q, {0.3F, 0, 0}, {1, 0}, sortie);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(sortie_courte[0], sortie[0]);
    EXPECT_EQ(Acces::couches(p)[1].arPoids, Acces::couches(q)[1].arPoids);
}

// A 14-14-98 network runs ten full-length and ten short-array steps. The allocation counter, made
// just before the loop, must then read zero.
TEST(PerceptronStep, ALearningStepAllocatesNothing) {
    ClsPerceptronMC p = reseau({14, 14, 98});
    p.Aleatoire().FixerGraine(9);
    Acces::InitialiserPoids(p);
    std::vector<float> entree(15, 0.5F), cible(99, 0.1F), sortie(99);
    const std::vector<float> courte(3, 0.5F);
    std::int16_t succes = 0;
    testing::CompteurAllocations compteur;
    for (int i = 0; i < 10; ++i) {
        p.rSimuler(entree, sortie, cible, "", 0, succes, false, false, false, true, false);
        p.rSimuler(courte, sortie, courte, "", 0, succes, false, false, false, true, false);
    }
    EXPECT_EQ(compteur.nombre(), 0U);
}

}  // namespace
}  // namespace kestrane::engine
