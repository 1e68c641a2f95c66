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

        std::fill(s, s + pas, 0.0F);
        for (int k = 0; k < n; ++k) {
            const float xk = x[k];
            const float* __restrict wk = w + static_cast<std::size_t>(k) * pas;
            for (std::size_t bloc = 0; bloc < pas; bloc += TCouche::kBloc) {
                for (std::size_t j = bloc; j < bloc + TCouche::kBloc; ++j) s[j] += wk[j] * xk;
            }
        }

        // The activation is chosen once per layer, not once per neuron.
        const int nb = couche.iNbNeurones;
        switch (type) {
            case 0: activer(s, nb, [g](float v) { return activation::logistique(g, v); }); break;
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
void ClsPerceptronMC::RetropropagerErreur() {
    const float g = prm_.rGainSignal;
    for (std::size_t c = arCouches_.size() - 1; c >= 2; --c) {
        const TCouche& suivante = arCouches_[c];
        TCouche& couche = arCouches_[c - 1];
        const int nb_suivante = suivante.iNbNeurones;
        const float* __restrict err = suivante.rErreur.data();
        for (int i = 0; i < couche.iNbNeurones; ++i) {
            const float* __restrict wi = suivante.arPoids.data() + suivante.Indice(0, i);
            float s = 0.0F;
            for (int j = 0; j < nb_suivante; ++j) s += wi[j] * err[j];
            couche.rErreur[static_cast<std::size_t>(i)] = terme_erreur(g, couche.rSignal[static_cast<std::size_t>(i)], s);
        }
    }
}

void ClsPerceptronMC::AjusterPoids() {
    const float eta = prm_.rCoeffSignalXErr;
    const float alpha = prm_.rCoeffAjustPoid;
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        const TCouche& precedente = arCouches_[c - 1];
        TCouche& couche = arCouches_[c];
        const int n = couche.iNbEntreesNeurone;
        const std::size_t pas = static_cast<std::size_t>(couche.iPas);
        const float* __restrict x = precedente.rSignal.data();
        const float* __restrict d = couche.rErreur.data();
        float* __restrict w = couche.arPoids.data();
        float* __restrict dw = couche.arDeltaPoids.data();

        for (int k = 0; k < n; ++k) {
            const float a = x[k];
            const float ea = eta * a;
            const bool a_nul = a == 0.0F;
            float* __restrict wk = w + static_cast<std::size_t>(k) * pas;
            float* __restrict dwk = dw + static_cast<std::size_t>(k) * pas;
            for (std::size_t bloc = 0; bloc < pas; bloc += TCouche::kBloc) {
                for (std::size_t j = bloc; j < bloc + TCouche::kBloc; ++j) {
                    const float dj = d[j];
                    const float p = dwk[j];
                    const float pas_gradient = ea * dj;
                    const float nouveau = wk[j] + pas_gradient + alpha * p;
                    // An error term out of range zeroes the weight; a silent
                    // input with no previous step leaves it untouched.
                    const bool hors_limite = (dj > kLimiteValeur) | (dj < -kLimiteValeur);
                    const bool immobile = a_nul & (p == 0.0F);
                    wk[j] = hors_limite ? 0.0F : (immobile ? wk[j] : nouveau);
                    dwk[j] = (hors_limite | immobile) ? 0.0F : pas_gradient;
                }
            }
        }
    }
}

}  // namespace kestrane::engine
