#pragma once

#include <string>

namespace kestrane::base::detail {

// A number as its decimal digits, rounded to a number of significant digits:
// value = d1.d2d3... x 10^exposant. Every formatter of the program rounds from
// this text, not from the binary value, so 2.345 rounds like the written 2.345.
struct ChiffresDecimaux {
    bool negatif = false;
    std::string chiffres;  // significant digits, no trailing zeros; empty for zero
    int exposant = 0;
    bool fini = true;  // false for NaN and infinities
    bool nan = false;

    bool est_zero() const { return fini && chiffres.empty(); }
};

ChiffresDecimaux chiffres_decimaux(double v, int chiffres_significatifs);

// Rounds to a fixed number of decimals, halves away from zero. The integer part
// has no leading zeros (empty when zero); the fraction has exactly `decimales` digits.
struct PartiesFixes {
    std::string entiere;
    std::string fraction;
    bool est_zero() const;
};
PartiesFixes arrondi_fixe(const ChiffresDecimaux& d, int decimales);

}  // namespace kestrane::base::detail
