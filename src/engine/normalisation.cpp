/*
 * Maps raw learning-file values into 0..1 using each column's stored input bounds, and maps
 * network outputs back through the output bounds. Both methods only read etat_ and change nothing.
 */
#include "engine/perceptron.h"

namespace kestrane::engine {

// An unknown column leaves the value as it is.
float ClsPerceptronMC::rNormaliserEntree(float rVal, std::int16_t iIndiceColonne) const {
    if (iIndiceColonne < 0 || iIndiceColonne >= static_cast<int>(etat_.arBornesEntree.size())) return rVal;
    const TBornes& b = etat_.arBornesEntree[static_cast<std::size_t>(iIndiceColonne)];
    // When min equals max, dividing would be by zero, so such a column passes its value through
    // unchanged.
    if (b.rMax - b.rMin == 0.0F) return rVal;
    return static_cast<float>((static_cast<double>(rVal) - b.rMin) / (static_cast<double>(b.rMax) - b.rMin));
}

float ClsPerceptronMC::rDeNormaliserSortie(float rVal, std::int16_t iIndiceColonne) const {
    if (iIndiceColonne < 0 || iIndiceColonne >= static_cast<int>(etat_.arBornesSortie.size())) return rVal;
    const TBornes& b = etat_.arBornesSortie[static_cast<std::size_t>(iIndiceColonne)];
    return static_cast<float>(b.rMin + static_cast<double>(rVal) * (static_cast<double>(b.rMax) - b.rMin));
}

}  // namespace kestrane::engine
