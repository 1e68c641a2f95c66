// One pattern step: forward pass, output error, back-propagation, update.
//
// Each layer keeps its weights input-major (slot k of every neuron side by
// side), so the inner loops run across the neurons of a layer over padded,
// contiguous rows and vectorise, while each neuron's sum still adds its
// inputs one by one in increasing k.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/activation.h"
#include "engine/float_lanes.h"
#include "engine/perceptron.h"

namespace kestrane::engine {
namespace {

constexpr float kLimiteValeur = 999999.0F;

// g * y * (1 - y) * e rounded to float, or 1 when that overflows.
float terme_erreur(float g, float y, float e) {
    const double v = static_cast<double>(g) * y * (1.0 - static_cast<double>(y)) * e;
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) return 1.0F;
    return static_cast<float>(v);
}

template <typename Fonction>
void activer(float* __restrict s, int nb, Fonction f) {
    for (int j = 0; j < nb; ++j) {
        s[j] = std::isfinite(s[j]) ? f(s[j]) : 0.0F;
    }
}

}  // namespace

float ClsPerceptronMC::rSimuler(std::span<const float> arEntree, std::span<float> arSortie,
                                std::span<const float> arCible, const std::string& sLigneCible,
                                std::int16_t iNumLigne, std::int16_t& iNbSucces, bool bModePrevision,
                                bool bAfficherRes, bool bCalculerRes, bool bApprentissage, bool bDerniereLigne) {
    if (arCouches_.empty()) return 0.0F;
    const auto nb_entrees = static_cast<std::size_t>(etat_.iNbEntrees);
    const auto nb_sorties = static_cast<std::size_t>(etat_.iNbSorties);

    // Callers' arrays shorter than the layers are read as if padded with 0.
    if (arEntree.size() < nb_entrees) {
        std::fill(tamponEntree_.begin(), tamponEntree_.end(), 0.0F);
        std::copy(arEntree.begin(), arEntree.end(), tamponEntree_.begin());
        arEntree = std::span<const float>(tamponEntree_.data(), nb_entrees);
    }
    if (arCible.size() < nb_sorties) {
        std::fill(tamponCible_.begin(), tamponCible_.end(), 0.0F);
        std::copy(arCible.begin(), arCible.end(), tamponCible_.begin());
        arCible = std::span<const float>(tamponCible_.data(), nb_sorties);
    }
    const std::span<float> sortie_appelant = arSortie;
    const bool sortie_courte = arSortie.size() < nb_sorties;
    if (sortie_courte) arSortie = std::span<float>(tamponSortie_.data(), nb_sorties);

    // FixerEntrees
    std::copy_n(arEntree.begin(), nb_entrees, arCouches_.front().rSignal.begin());
    PropagerSignal();

    // LireSorties
    const float* y = arCouches_.back().rSignal.data();
    for (std::size_t i = 0; i < nb_sorties; ++i) {
        float v = y[i];
        if (v > kLimiteValeur) v = 1.0F;
        else if (v < -kLimiteValeur) v = 0.0F;
        arSortie[i] = v;
    }
    if (sortie_courte) std::copy_n(arSortie.begin(), sortie_appelant.size(), sortie_appelant.begin());

    if (bCalculerRes) {
        iNbSucces = 0;
        CalculerResultat(arEntree, arSortie, arCible, sLigneCible, iNumLigne, iNbSucces, bModePrevision,
                         bAfficherRes, bDerniereLigne);
    }

    const float erreur = rCalculerErreurSortie(arCible.data());
    if (bApprentissage) {
        RetropropagerErreur();
        AjusterPoids();
    }
    return erreur;
}

void ClsPerceptronMC::PropagerSignal() {
    using namespace voies;
    const std::int16_t type = prm_.iTypeFctActivation;
    const float g = prm_.rGainSignal;
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        const TCouche& precedente = arCouches_[c - 1];
        TCouche& couche = arCouches_[c];
        const int n = couche.iNbEntreesNeurone;
        const std::size_t pas = static_cast<std::size_t>(couche.iPas);
        float* __restrict s = couche.rSignal.data();
        const float* __restrict x = precedente.rSignal.data();
        const float* __restrict w = couche.arPoids.data();

        // Four blocks of neurons at a time keep four independent sums in
        // registers; each neuron still adds its inputs in increasing k.
        std::size_t jb = 0;
        for (; jb + 4 * kVoies <= pas; jb += 4 * kVoies) {
            v4f s0{}, s1{}, s2{}, s3{};
            for (int k = 0; k < n; ++k) {
                const v4f xk = diffuser(x[k]);
                const float* wk = w + static_cast<std::size_t>(k) * pas + jb;
                s0 += charger(wk) * xk;
                s1 += charger(wk + kVoies) * xk;
                s2 += charger(wk + 2 * kVoies) * xk;
                s3 += charger(wk + 3 * kVoies) * xk;
            }
            ranger(s + jb, s0);
            ranger(s + jb + kVoies, s1);
            ranger(s + jb + 2 * kVoies, s2);
            ranger(s + jb + 3 * kVoies, s3);
        }
        for (; jb < pas; jb += kVoies) {
            v4f s0{};
            for (int k = 0; k < n; ++k) s0 += charger(w + static_cast<std::size_t>(k) * pas + jb) * diffuser(x[k]);
            ranger(s + jb, s0);
        }

        // The activation is chosen once per layer, not once per neuron.
        const int nb = couche.iNbNeurones;
        switch (type) {
            case 0:
                for (std::size_t j = 0; j < pas; j += kVoies) ranger(s + j, activation::logistique(g, charger(s + j)));
                break;
            case 1: activer(s, nb, [g](float v) { return activation::seuil(g, v); }); break;
            case 2: activer(s, nb, [g](float v) { return activation::bipolaire(g, v); }); break;
            case 3: activer(s, nb, [g](float v) { return activation::gaussienne(g, v); }); break;
            case 4: activer(s, nb, [g](float v) { return activation::lineaire(g, v); }); break;
            case 5: activer(s, nb, [g](float v) { return activation::rampe(g, v); }); break;
            default: activer(s, nb, [](float) { return 0.0F; }); break;
        }
    }
}

float ClsPerceptronMC::rCalculerErreurSortie(const float* arCible) {
    TCouche& sortie = arCouches_.back();
    const float g = prm_.rGainSignal;
    const int nb = sortie.iNbNeurones;
    float somme = 0.0F;
    for (int i = 0; i < nb; ++i) {
        const float y = sortie.rSignal[static_cast<std::size_t>(i)];
        const float e = arCible[i] - y;
        sortie.rErreur[static_cast<std::size_t>(i)] = terme_erreur(g, y, e);
        somme += std::fabs(e);
    }
    return somme / static_cast<float>(nb);
}

// The input layer's error terms feed no weight, so they are not computed.
// Four neurons are summed side by side, each over j in increasing order.
void ClsPerceptronMC::RetropropagerErreur() {
    const float g = prm_.rGainSignal;
    for (std::size_t c = arCouches_.size() - 1; c >= 2; --c) {
        const TCouche& suivante = arCouches_[c];
        TCouche& couche = arCouches_[c - 1];
        const int nb_suivante = suivante.iNbNeurones;
        const float* __restrict err = suivante.rErreur.data();
        const float* __restrict w = suivante.arPoids.data();
        const float* __restrict y = couche.rSignal.data();
        float* __restrict d = couche.rErreur.data();
        const int nb = couche.iNbNeurones;
        int i = 0;
        for (; i + 4 <= nb; i += 4) {
            const float* w0 = w + suivante.Indice(0, i);
            const float* w1 = w + suivante.Indice(0, i + 1);
            const float* w2 = w + suivante.Indice(0, i + 2);
            const float* w3 = w + suivante.Indice(0, i + 3);
            float s0 = 0.0F, s1 = 0.0F, s2 = 0.0F, s3 = 0.0F;
            for (int j = 0; j < nb_suivante; ++j) {
                const float e = err[j];
                s0 += w0[j] * e;
                s1 += w1[j] * e;
                s2 += w2[j] * e;
                s3 += w3[j] * e;
            }
            d[i] = terme_erreur(g, y[i], s0);
            d[i + 1] = terme_erreur(g, y[i + 1], s1);
            d[i + 2] = terme_erreur(g, y[i + 2], s2);
            d[i + 3] = terme_erreur(g, y[i + 3], s3);
        }
        for (; i < nb; ++i) {
            const float* wi = w + suivante.Indice(0, i);
            float s = 0.0F;
            for (int j = 0; j < nb_suivante; ++j) s += wi[j] * err[j];
            d[i] = terme_erreur(g, y[i], s);
        }
    }
}

void ClsPerceptronMC::AjusterPoids() {
    using namespace voies;
    const v4f eta = diffuser(prm_.rCoeffSignalXErr);
    const v4f alpha = diffuser(prm_.rCoeffAjustPoid);
    const v4f zero{};
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        const TCouche& precedente = arCouches_[c - 1];
        TCouche& couche = arCouches_[c];
        const int n = couche.iNbEntreesNeurone;
        const std::size_t pas = static_cast<std::size_t>(couche.iPas);
        const float* __restrict x = precedente.rSignal.data();
        const float* __restrict d = couche.rErreur.data();
        float* __restrict w = couche.arPoids.data();
        float* __restrict dw = couche.arDeltaPoids.data();

        for (std::size_t jb = 0; jb < pas; jb += kVoies) {
            const v4f dj = charger(d + jb);
            // An error term out of range zeroes the weights it feeds.
            const v4i hors_limite = (dj > kLimiteValeur) | (dj < -kLimiteValeur);
            for (int k = 0; k < n; ++k) {
                const float a = x[k];
                const v4f av = diffuser(a);
                float* wk = w + static_cast<std::size_t>(k) * pas + jb;
                float* dwk = dw + static_cast<std::size_t>(k) * pas + jb;
                const v4f p = charger(dwk);
                const v4f poids = charger(wk);
                const v4f pas_gradient = eta * av * dj;
                const v4f nouveau = poids + pas_gradient + alpha * p;
                // A silent input with no previous step leaves the weight alone.
                const v4i immobile = (av == zero) & (p == zero);
                ranger(wk, choisir(hors_limite, zero, choisir(immobile, poids, nouveau)));
                ranger(dwk, choisir(hors_limite | immobile, zero, pas_gradient));
            }
        }
    }
}

}  // namespace kestrane::engine
