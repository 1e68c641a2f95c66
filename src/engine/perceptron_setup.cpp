// Properties, reset, dimensioning and weight initialisation of the perceptron.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string>

#include "engine/perceptron.h"
#include "ui/message_service.h"

namespace kestrane::engine {
namespace {

// Beyond this many weight slots in all (three arrays of them) the network
// would take gigabytes: refuse it instead of letting the allocation fail.
constexpr std::int64_t kNbPoidsMax = std::int64_t{1} << 27;

// Rounds the size up to a multiple of the variant's lanes. For example, 10 neurons with 8 lanes
// give (10 + 7) / 8 * 8 = 16.
std::int32_t pas_couche(std::int32_t nb_neurones, VarianteCalcul variante) {
    const int voies = Noyaux(variante).voies;
    return (nb_neurones + voies - 1) / voies * voies;
}

// A stock code names a file inside "ia": it may not name a folder or climb out.
bool code_est_nom_simple(const std::string& code) {
    // Rejects any code that contains a slash or backslash, and the two dot names, so that the code
    // can only name a file directly inside the folder.
    return code.find_first_of("/\\") == std::string::npos && code != "." && code != "..";
}

}  // namespace

// Returns an empty neuron for an index outside 0..iNbNeurones-1. For the input layer, which has no
// weights, only the signal and error are copied. Otherwise all n + 1 slots of the neuron are
// gathered from the strided arrays.
TNeurone TCouche::Neurone(int j) const {
    TNeurone n;
    if (j < 0 || j >= iNbNeurones) return n;
    n.rSignal = rSignal[static_cast<std::size_t>(j)];
    n.rErreur = rErreur[static_cast<std::size_t>(j)];
    if (arPoids.empty()) return n;
    for (int k = 0; k <= iNbEntreesNeurone; ++k) {
        n.arPoids.push_back(arPoids[Indice(j, k)]);
        n.arDeltaPoids.push_back(arDeltaPoids[Indice(j, k)]);
        n.arPoidsSauves.push_back(arPoidsSauves[Indice(j, k)]);
    }
    return n;
}

void ClsPerceptronMC::iNbCouches(std::int16_t valeur) {
    prm_.iNbCouches = valeur;
    // A negative count leaves the size list empty, so a later DimensionnerReseau refuses the
    // network.
    prm_.iNbNeuronesCouche.assign(static_cast<std::size_t>(std::max<std::int16_t>(valeur, 0)), 0);
}

std::int16_t ClsPerceptronMC::iNbNeuronesCouche(std::int16_t iIndiceCouche) const {
    // Layer indices are 1-based here but 0-based in the vector.
    if (iIndiceCouche < 1 || iIndiceCouche > static_cast<int>(prm_.iNbNeuronesCouche.size())) return 0;
    return prm_.iNbNeuronesCouche[static_cast<std::size_t>(iIndiceCouche - 1)];
}

void ClsPerceptronMC::iNbNeuronesCouche(std::int16_t iIndiceCouche, std::int16_t valeur) {
    if (iIndiceCouche < 1 || iIndiceCouche > static_cast<int>(prm_.iNbNeuronesCouche.size())) return;
    prm_.iNbNeuronesCouche[static_cast<std::size_t>(iIndiceCouche - 1)] = valeur;
}

void ClsPerceptronMC::iNbLignesAPredire(std::int16_t valeur) {
    prm_.iNbLignesAPredire = valeur;
    // Keeps the prediction flag in step with the setting, so it has to be set through this setter.
    etat_.bPrevision = valeur > 0;
}

// Resets the settings to their defaults. It leaves the layer count and sizes, the controls and the
// services untouched, and derives both file paths from the host.
void ClsPerceptronMC::InitialiserPerceptron() {
    prm_.bReinitialiserPoids = false;
    prm_.bNormalisationIndep = false;
    prm_.bGraphique = false;
    prm_.bModeLoto = false;
    prm_.bModeOCR = false;
    prm_.bTracerSortieFctEntree = false;
    prm_.iNbLignesAPredire = 0;
    prm_.iNbLignesAIgnorerAuDebut = 0;
    prm_.bFenetreGlissante = false;
    prm_.bStop = false;
    prm_.bPause = false;
    prm_.bModeRapide = false;
    prm_.rFreqAffichagePourcent = 10.0F;
    prm_.rToleranceErr = 0.49F;
    prm_.lNbIterations = 1000;
    prm_.rTauxResultatMin = 0.0F;
    prm_.rTauxErreurMax = 1.0F;
    prm_.iTypeFctActivation = 0;
    prm_.iNbTentativesMin = 1;
    prm_.iNbTentativesMax = 1;
    prm_.rCoeffAjustPoid = 0.9F;
    prm_.rCoeffSignalXErr = 0.25F;
    prm_.rGainSignal = 1.0F;
    prm_.rInitPoidsMin = 0.0F;
    prm_.rInitPoidsMax = 1.0F;
    prm_.sFormatSignal = "00";
    prm_.lNbLignesApprentissageMax = 0;

    etat_.bPrevision = false;
    etat_.iLargeurFenetre = 0;
    etat_.iTentative = 0;
    etat_.rMinSortie = 0.0F;
    etat_.rMaxSortie = 1.0F;

    // For code "ABC" this gives <application folder>/ia/ABC.dat, and the weights path swaps the
    // last 4 characters (".dat") for ".app", giving ABC.app.
    if (code_est_nom_simple(hote_.code_action)) {
        const std::filesystem::path chemin = hote_.dossier_application / "ia" / (hote_.code_action + ".dat");
        prm_.sCheminFichier = chemin.string();
        prm_.sCheminFichierPoids = prm_.sCheminFichier.substr(0, prm_.sCheminFichier.size() - 4) + ".app";
    } else {
        // When the code is rejected, both paths are cleared rather than left at the previous
        // stock's files.
        prm_.sCheminFichier.clear();
        prm_.sCheminFichierPoids.clear();
    }
}

// Counts the padded weight slots of each layer as its padded size times (previous size + 1). For
// sizes {3, 10} with 8 lanes that is 16 × 4 = 64. Sizes cannot exceed 32767 because they are
// 16-bit values.
std::string refus_topologie(std::span<const std::int16_t> tailles, VarianteCalcul variante) {
    if (tailles.empty()) {
        return "Nombre de couches incorrect : 0 (de 1 à " + std::to_string(kTailleMaxCouche) + ")";
    }
    std::int64_t nb_poids = 0;
    for (std::size_t c = 0; c < tailles.size(); ++c) {
        const int taille = tailles[c];
        if (taille < 1) {
            return "Nombre de neurones de la couche " + std::to_string(c + 1) +
                   " incorrect : " + std::to_string(taille) + " (de 1 à " + std::to_string(kTailleMaxCouche) + ")";
        }
        // The input layer holds no weights, so counting starts at layer 1.
        if (c > 0) nb_poids += std::int64_t{pas_couche(taille, variante)} * (tailles[c - 1] + 1);
    }
    if (nb_poids > kNbPoidsMax) return "Réseau trop grand : " + std::to_string(nb_poids) + " poids";
    return {};
}

bool ClsPerceptronMC::DimensionnerReseau() {
    const int nb_couches = prm_.iNbCouches;
    std::string refus;
    // The size list must match the count; setting iNbCouches guarantees that, but a count set to a
    // negative value does not.
    if (nb_couches < 1 || static_cast<int>(prm_.iNbNeuronesCouche.size()) != nb_couches) {
        refus = "Nombre de couches incorrect : " + std::to_string(nb_couches) + " (de 1 à " +
                std::to_string(kTailleMaxCouche) + ")";
    } else {
        refus = refus_topologie(prm_.iNbNeuronesCouche, variante_);
    }
    if (!refus.empty()) {
        // A refusal also drops any previously built layers and zeroes the input and output counts.
        arCouches_.clear();
        etat_.iNbEntrees = 0;
        etat_.iNbSorties = 0;
        AfficherErreurFichier(refus, "DimensionnerReseau");
        return false;
    }

    try {
        // Everything is built into locals first, so a bad_alloc leaves the previous layers,
        // buffers and kernels untouched.
        std::vector<TCouche> couches(static_cast<std::size_t>(nb_couches));
        int taille_max = 0;
        for (int c = 0; c < nb_couches; ++c) {
            TCouche& couche = couches[static_cast<std::size_t>(c)];
            couche.iNbNeurones = prm_.iNbNeuronesCouche[static_cast<std::size_t>(c)];
            couche.iPas = pas_couche(couche.iNbNeurones, variante_);
            couche.rSignal.assign(static_cast<std::size_t>(couche.iPas), 0.0F);
            couche.rErreur.assign(static_cast<std::size_t>(couche.iPas), 0.0F);
            taille_max = std::max<int>(taille_max, couche.iNbNeurones);
            if (c == 0) continue;
            // Each neuron takes one input per neuron of the previous layer, plus one extra slot.
            couche.iNbEntreesNeurone = couches[static_cast<std::size_t>(c - 1)].iNbNeurones;
            const auto slots =
                static_cast<std::size_t>(couche.iNbEntreesNeurone + 1) * static_cast<std::size_t>(couche.iPas);
            couche.arPoids.assign(slots, 0.0F);
            couche.arDeltaPoids.assign(slots, 0.0F);
            couche.arPoidsSauves.assign(slots, 0.0F);
        }
        std::vector<float> entree(static_cast<std::size_t>(taille_max) + 1, 0.0F);
        // At least a whole row of the output layer: the step reads it so.
        std::vector<float> cible(std::max<std::size_t>(static_cast<std::size_t>(taille_max) + 1,
                                                       static_cast<std::size_t>(couches.back().iPas)),
                                 0.0F);
        std::vector<float> sortie(static_cast<std::size_t>(taille_max) + 1, 0.0F);
        std::vector<VueCouche> vues(static_cast<std::size_t>(nb_couches), VueCouche{});
        // Everything is allocated: nothing below can fail.
        tamponEntree_ = std::move(entree);
        tamponCible_ = std::move(cible);
        tamponSortie_ = std::move(sortie);
        vues_ = std::move(vues);
        arCouches_ = std::move(couches);
        // The kernels are fixed here to the variant the layers were padded for, so a later
        // Variante change cannot mismatch iPas.
        noyaux_ = &Noyaux(variante_);
    } catch (const std::bad_alloc&) {
        AfficherErreurFichier("Mémoire insuffisante pour le réseau", "DimensionnerReseau");
        return false;
    }
    // The input and output counts follow the first and last layer sizes.
    etat_.iNbEntrees = arCouches_.front().iNbNeurones;
    etat_.iNbSorties = arCouches_.back().iNbNeurones;
    return true;
}

void ClsPerceptronMC::InitialiserPoids() {
    const float rMin = prm_.rInitPoidsMin;
    const float rMax = prm_.rInitPoidsMax;
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        TCouche& couche = arCouches_[c];
        // Drawn neuron by neuron, then input by input.
        for (int j = 0; j < couche.iNbNeurones; ++j) {
            for (int k = 0; k < couche.iNbEntreesNeurone; ++k) {
                const std::size_t i = couche.Indice(j, k);
                // With a given seed, this loop order decides which weight gets which draw, so
                // changing it changes the initial network. Only slots k < n are drawn; the slot at
                // k = n and the padding neurons keep what dimensioning put there.
                couche.arPoids[i] = alea_.rAleatoire(rMin, rMax);
                couche.arDeltaPoids[i] = 0.0F;
                couche.arPoidsSauves[i] = 0.0F;
            }
        }
    }
}

// Rows 0 .. n - 1 of a layer are contiguous; row n is the extra slot, left alone.
void ClsPerceptronMC::SauverPoids() {
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        TCouche& couche = arCouches_[c];
        // Indice(0, n) = n × iPas is the start of row n, so rows 0..n-1 are copied together with
        // their padding columns. For n = 3 and iPas = 8, that is 24 floats.
        const auto fin = static_cast<std::ptrdiff_t>(couche.Indice(0, couche.iNbEntreesNeurone));
        std::copy(couche.arPoids.begin(), couche.arPoids.begin() + fin, couche.arPoidsSauves.begin());
    }
}

void ClsPerceptronMC::RestaurerPoids() {
    for (std::size_t c = 1; c < arCouches_.size(); ++c) {
        TCouche& couche = arCouches_[c];
        const auto fin = static_cast<std::ptrdiff_t>(couche.Indice(0, couche.iNbEntreesNeurone));
        // Mirrors SauverPoids over the same range, so row n is never restored.
        std::copy(couche.arPoidsSauves.begin(), couche.arPoidsSauves.begin() + fin, couche.arPoids.begin());
    }
}

void ClsPerceptronMC::AfficherErreurFichier(const std::string& texte, const std::string& fonction) const {
    // Without a message service the error is not shown, but callers such as DimensionnerReseau
    // still return false.
    if (prm_.ServiceMessages != nullptr) {
        prm_.ServiceMessages->affiche_boite_message(texte, "Fonction : " + fonction, ui::IconeBoite::Erreur);
    }
}

}  // namespace kestrane::engine
