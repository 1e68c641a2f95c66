#pragma once

// The program's one shared random generator.

#include <cstdint>

namespace kestrane::engine {

// rMin when rMin = rMax, else rMin + u * (rMax - rMin), u uniform in [0, 1).
float rAleatoire(float rMin, float rMax);
// iMin when iMin = iMax, else iMin + floor(u * (iMax - iMin + 1)).
std::int16_t iAleatoire(std::int16_t iMin, std::int16_t iMax);

// A uniform value in [0, 1).
float rUniforme();

// Reseeds before an attempt or a test: from the clock, or, after
// FixerGraineAleatoire, from that seed and the number of reseeds so far, so
// a whole run repeats exactly.
void ReinitialiserAleatoire();
// Seeds the generator now and makes every later reseed deterministic.
void FixerGraineAleatoire(std::uint64_t graine);
// Back to reseeding from the clock.
void GraineAleatoireHorloge();

}  // namespace kestrane::engine
