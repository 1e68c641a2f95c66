#pragma once

// The six activation functions. Each guard compares the argument once rounded
// to float, as it is stored. Inline, so that the step's kernels, compiled once
// per processor build, take them into their loops.

#include <cmath>
#include <cstdint>

#include "engine/float_lanes.h"

namespace kestrane::engine::activation {

// Type 0: logistic, 0..1.
inline float logistique(float g, float x) {
    const float a = -g * x;
    if (a > 50.0F) return 0.0F;
    if (a < -50.0F) return 1.0F;
    if (a != a) return a;
    return 1.0F / (1.0F + voies::exp_borne(a));
}

// Type 1: threshold; the gain serves as the threshold.
inline float seuil(float g, float x) { return x > g ? 1.0F : 0.0F; }

// Type 2: bipolar logistic, -1..1.
inline float bipolaire(float g, float x) {
    const float a = -g * x;
    if (a > 50.0F) return -1.0F;
    if (a < -50.0F) return 1.0F;
    if (a != a) return a;
    return 2.0F / (1.0F + voies::exp_borne(a)) - 1.0F;
}

// Type 3: Gaussian.
inline float gaussienne(float g, float x) {
    const float a = -g * x * x;
    if (a > 50.0F) return 1.0F;
    if (a < -50.0F) return 0.0F;
    if (a != a) return a;
    return voies::exp_borne(a);
}

// Type 4: linear.
inline float lineaire(float g, float x) { return g * x; }

// Type 5: linear ramp from 0 to 1.
inline float rampe(float g, float x) {
    const float a = g * x;
    if (a < -0.25F) return 0.0F;
    if (a > 0.25F) return 1.0F;
    return static_cast<float>(0.5 + 2.0 * static_cast<double>(a));
}

// Any other type gives 0.
inline float fonction(std::int16_t type, float g, float x) {
    switch (type) {
        case 0: return logistique(g, x);
        case 1: return seuil(g, x);
        case 2: return bipolaire(g, x);
        case 3: return gaussienne(g, x);
        case 4: return lineaire(g, x);
        case 5: return rampe(g, x);
        default: return 0.0F;
    }
}

}  // namespace kestrane::engine::activation
