/*
 * Splits a double into its significant decimal digits and a power-of-ten exponent, then rounds
 * those digits half up to a fixed number of decimals as separate integer and fraction strings.
 * Digit strings carry no trailing zeros. Zero has no digits, and a NaN or an infinity is flagged
 * as not finite.
 */
#include "base/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace kestrane::base::detail {

ChiffresDecimaux chiffres_decimaux(double v, int chiffres_significatifs) {
    ChiffresDecimaux d;
    if (std::isnan(v)) {
        d.fini = false;
        d.nan = true;
        return d;
    }
    // A negative zero is not reported as negative.
    d.negatif = std::signbit(v) && v != 0.0;
    if (std::isinf(v)) {
        d.fini = false;
        return d;
    }
    if (v == 0.0) return d;
    // to_chars does not depend on the C locale, which a windowing toolkit may change.
    char tampon[64];
    // Scientific format with a precision of n-1 gives n significant digits: 1234.5 at 3 digits is
    // written "1.23e+03".
    const auto r = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(v), std::chars_format::scientific,
                                 chiffres_significatifs - 1);
    const std::string texte(tampon, r.ptr);
    const auto e = texte.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (texte[i] != '.') d.chiffres += texte[i];
    }
    const char* exposant = texte.c_str() + e + 1;
    // from_chars does not accept a leading '+', so that sign is skipped.
    if (*exposant == '+') ++exposant;
    std::from_chars(exposant, texte.c_str() + texte.size(), d.exposant);
    while (!d.chiffres.empty() && d.chiffres.back() == '0') d.chiffres.pop_back();
    return d;
}

bool PartiesFixes::est_zero() const {
    if (!entiere.empty()) return false;
    return fraction.find_first_not_of('0') == std::string::npos;
}

PartiesFixes arrondi_fixe(const ChiffresDecimaux& d, int decimales) {
    PartiesFixes p;
    if (decimales < 0) decimales = 0;
    if (d.chiffres.empty()) {
        p.fraction.assign(static_cast<std::size_t>(decimales), '0');
        return p;
    }
    std::string s = d.chiffres;
    // For example, digits "125" with exponent -1 (0.125) and 2 decimals give entiers 0; one '0' is
    // put in front to make "0125" with entiers 1. Then gardes is 3, s[3] is '5' so the value
    // rounds up, and "012" becomes "013".
    long entiers = static_cast<long>(d.exposant) + 1;  // digits before the point
    if (entiers < 1) {
        s.insert(0, static_cast<std::size_t>(1 - entiers), '0');
        entiers = 1;
    }
    const std::size_t gardes = static_cast<std::size_t>(entiers) + static_cast<std::size_t>(decimales);
    if (s.size() < gardes + 1) s.append(gardes + 1 - s.size(), '0');
    const bool monte = s[gardes] >= '5';
    s.resize(gardes);
    if (monte) {
        std::size_t i = s.size();
        while (i > 0) {
            --i;
            if (s[i] == '9') {
                s[i] = '0';
            } else {
                ++s[i];
                break;
            }
            // A carry out of the leading digit adds a '1' in front, so "99" becomes "100" with one
            // more integer digit.
            if (i == 0) {
                s.insert(0, 1, '1');
                ++entiers;
            }
        }
    }
    p.entiere = s.substr(0, static_cast<std::size_t>(entiers));
    p.fraction = s.substr(static_cast<std::size_t>(entiers));
    const auto premier = p.entiere.find_first_not_of('0');
    // Leading zeros are removed and a zero integer part becomes empty, which est_zero relies on:
    // the example above ends with an empty integer part and the fraction "13".
    p.entiere = premier == std::string::npos ? std::string() : p.entiere.substr(premier);
    return p;
}

}  // namespace kestrane::base::detail
