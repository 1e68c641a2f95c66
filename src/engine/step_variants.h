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
// The builds this processor can run, the plain one first.
std::vector<VarianteCalcul> VariantesDisponibles();
// The build the program uses on this processor.
VarianteCalcul MeilleureVariante();
const char* NomVariante(VarianteCalcul variante);

// One per build, each defined in its own file compiled for its processor.
extern const NoyauxPas kNoyauxBase;
extern const NoyauxPas kNoyauxAvx2;
extern const NoyauxPas kNoyauxAvx512;

}  // namespace kestrane::engine
