#include "base/percentages.h"

#include <cmath>

namespace kestrane::base {

double Ecart_pourcent(double a, double b) { return (a / b - 1.0) * 100.0; }

double Retire_pourcent(double a, double p) { return a / (p / 100.0 + 1.0); }

double Applique_pourcent(double a, double p) { return a * (p / 100.0 + 1.0); }

double Puissance(double x, std::int32_t n) {
    double r = 1.0;
    for (std::int32_t i = 0; i < n; ++i) {
        r *= x;
        // Once 0, infinite, NaN or of magnitude 1 the product keeps its
        // magnitude: only the sign of the remaining factors is left to apply.
        if (r == 0.0 || !std::isfinite(r) || x == 1.0 || x == -1.0) {
            if (x < 0.0 && (n - 1 - i) % 2 != 0) r = -r;
            break;
        }
    }
    return r;
}

}  // namespace kestrane::base
