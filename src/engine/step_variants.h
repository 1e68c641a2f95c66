#pragma once

// The learning step's inner loops exist in several builds, one per vector
// width the processor may offer; the program itself targets any x86-64, so
// the widest one the processor supports is chosen when the program runs.
// Every build gives the same floats bit for bit: the same operations in the
// same order, lane by lane, never fused.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrane::engine {

enum class VarianteCalcul { Base, Avx2, Avx512 };

// A layer as the inner loops see it: stored input-major, slot k of neuron
// j at k * pas + j, rows of `pas` floats (a multiple of the build's lanes).
struct VueCouche {
    int iNbNeurones;
    int iNbEntrees;  // n, the previous layer's size (0 for the input layer)
    std::size_t pas;
    float* signal;
    float* erreur;
    float* poids;
    float* delta;
};

// The inner loops of one build.
struct NoyauxPas {
    int voies;  // floats worked on at once
    // Forward pass from layer 1 to the last: sums in increasing k, then the
    // activation of the given type; a sum that is not finite gives 0.
    void (*propager)(VueCouche* couches, int nb_couches, std::int16_t type, float g);
    // Output error terms; with bApprentissage also back-propagation and the
    // weight update. cible holds a whole row of the output layer, the
    // padding neurons' targets 0. Returns the mean absolute output error.
    float (*apprendre)(VueCouche* couches, int nb_couches, const float* cible, float g, float eta, float alpha,
                       bool bApprentissage);
};

const NoyauxPas& Noyaux(VarianteCalcul variante);

// Networks of one shape (K inputs, H hidden neurons, one output, the
// logistic) stepped side by side, one per lane: every array holds `voies`
// values per weight or neuron, lane t for network t.
struct VueGroupe {
    int iNbEntrees;  // K
    int iNbCaches;   // H
    float* poids1;   // input k of hidden neuron h at (k * H + h) * voies + t
    float* deltas1;
    float* poids2;  // hidden neuron h into the output at h * voies + t
    float* deltas2;
    float* caches;   // the step's hidden signals, h * voies + t
    float* erreurs;  // the step's hidden error sums, h * voies + t
};

struct NoyauGroupe {
    int voies;  // networks stepped at once
    // One learning step of every network: x holds input k of lane t at
    // k * voies + t, cible the targets; the lanes whose `actif` is 0 keep
    // their weights. sortie gets each output as the plain step hands it to
    // its caller, erreur its mean absolute output error.
    void (*pas)(const VueGroupe& vue, const float* x, const float* cible, const std::int32_t* actif, float g, float eta,
                float alpha, float* sortie, float* erreur);
};

const NoyauGroupe& NoyauGroupeDe(VarianteCalcul variante);
// The builds this processor can run, the plain one first.
std::vector<VarianteCalcul> VariantesDisponibles();
// The build the program uses on this processor.
VarianteCalcul MeilleureVariante();
// The build for networks stepped side by side: the widest, since more lanes
// step more networks at once.
VarianteCalcul VarianteGroupe();
const char* NomVariante(VarianteCalcul variante);

// One per build, each defined in its own file compiled for its processor.
extern const NoyauxPas kNoyauxBase;
extern const NoyauxPas kNoyauxAvx2;
extern const NoyauxPas kNoyauxAvx512;
extern const NoyauGroupe kGroupeBase;
extern const NoyauGroupe kGroupeAvx2;
extern const NoyauGroupe kGroupeAvx512;

}  // namespace kestrane::engine
