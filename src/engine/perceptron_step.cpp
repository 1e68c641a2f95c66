// One pattern step: forward pass, output error, back-propagation, update.
//
// Each layer keeps its weights input-major (slot k of every neuron side by
// side), so the inner loops run across the neurons of a layer over padded,
// contiguous rows, in the widest vector build the processor runs
// (step_variants.h), while each neuron's sum still adds its inputs one by
// one in increasing k.

#include <algorithm>

#include "engine/perceptron.h"

namespace kestrane::engine {

namespace {
constexpr float kLimiteValeur = 999999.0F;
}  // namespace

float ClsPerceptronMC::rSimuler(std::span<const float> arEntree, std::span<float> arSortie,
                                std::span<const float> arCible, const std::string& sLigneCible, std::int16_t iNumLigne,
                                std::int16_t& iNbSucces, bool bModePrevision, bool bAfficherRes, bool bCalculerRes,
                                bool bApprentissage, bool bDerniereLigne) {
    if (arCouches_.empty()) return 0.0F;
    const auto nb_entrees = static_cast<std::size_t>(etat_.iNbEntrees);
    const auto nb_sorties = static_cast<std::size_t>(etat_.iNbSorties);

    // Callers' arrays shorter than the layers are read as if padded with 0.
    if (arEntree.size() < nb_entrees) {
        std::fill(tamponEntree_.begin(), tamponEntree_.end(), 0.0F);
        std::copy(arEntree.begin(), arEntree.end(), tamponEntree_.begin());
        arEntree = std::span<const float>(tamponEntree_.data(), nb_entrees);
    }
    // The targets go into a whole row of the output layer, padding at 0, so
    // the error terms are computed a row at a time.
    if (arCible.size() < nb_sorties) {
        std::fill(tamponCible_.begin(), tamponCible_.end(), 0.0F);
        std::copy(arCible.begin(), arCible.end(), tamponCible_.begin());
    } else {
        std::copy_n(arCible.begin(), nb_sorties, tamponCible_.begin());
    }
    arCible = std::span<const float>(tamponCible_.data(), nb_sorties);
    const std::span<float> sortie_appelant = arSortie;
    const bool sortie_courte = arSortie.size() < nb_sorties;
    if (sortie_courte) arSortie = std::span<float>(tamponSortie_.data(), nb_sorties);

    // FixerEntrees, then PropagerSignal. The views are taken again when the
    // layers are not those they were taken from (a copied object has its
    // own; dimensioning leaves them empty).
    std::copy_n(arEntree.begin(), nb_entrees, arCouches_.front().rSignal.begin());
    if (vues_.front().signal != arCouches_.front().rSignal.data()) {
        for (std::size_t c = 0; c < arCouches_.size(); ++c) {
            TCouche& couche = arCouches_[c];
            vues_[c] =
                VueCouche{couche.iNbNeurones,        couche.iNbEntreesNeurone, static_cast<std::size_t>(couche.iPas),
                          couche.rSignal.data(),     couche.rErreur.data(),    couche.arPoids.data(),
                          couche.arDeltaPoids.data()};
        }
    }
    const int nb_couches = static_cast<int>(arCouches_.size());
    noyaux_->propager(vues_.data(), nb_couches, prm_.iTypeFctActivation, prm_.rGainSignal);

    // LireSorties
    const float* y = arCouches_.back().rSignal.data();
    for (std::size_t i = 0; i < nb_sorties; ++i) {
        float v = y[i];
        if (v > kLimiteValeur)
            v = 1.0F;
        else if (v < -kLimiteValeur)
            v = 0.0F;
        arSortie[i] = v;
    }
    if (bCalculerRes) {
        iNbSucces = 0;
        CalculerResultat(arEntree, arSortie, arCible, sLigneCible, iNumLigne, iNbSucces, bModePrevision, bAfficherRes,
                         bApprentissage, bDerniereLigne);
    }
    if (sortie_courte) std::copy_n(arSortie.begin(), sortie_appelant.size(), sortie_appelant.begin());

    // rCalculerErreurSortie, then RetropropagerErreur and AjusterPoids.
    return noyaux_->apprendre(vues_.data(), nb_couches, arCible.data(), prm_.rGainSignal, prm_.rCoeffSignalXErr,
                              prm_.rCoeffAjustPoid, bApprentissage);
}

}  // namespace kestrane::engine
