#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace kestrane::base {

// The number text: the form in which numbers are written into the program's
// text files. "." as decimal point, at most 15 significant digits (7 for a
// float), no trailing zeros, no point for whole values, no 0 before the point
// below 1 (".75", "-.5"), exponent form ("1E-06", "1.5E+15") when the magnitude
// is below 0.00001 or at least 1E15 (1E7 for a float). Never a blank.
std::string texte_nombre(double v);
std::string texte_nombre(float v);
template <std::integral T>
std::string texte_nombre(T v) {
    return std::to_string(v);
}

// The general number form on screen: the shortest form with the screen's
// decimal separator and a 0 before it below 1 ("0,75" with a comma locale).
std::string texte_nombre_ecran(double v);
std::string texte_nombre_ecran(float v);
template <std::integral T>
std::string texte_nombre_ecran(T v) {
    return std::to_string(v);
}

// Reads the leading number of a text, "." as decimal point: blanks are skipped
// anywhere, reading stops at the first character that cannot continue the
// number, and a text without a number gives 0 ("12.5abc" -> 12.5, "x" -> 0).
double valeur_nombre(std::string_view texte);

// The leading number of a text as valeur_nombre reads it, cut toward zero and
// kept within the range of a long ("12.7" -> 12, "x" -> 0).
long valeur_entiere(std::string_view texte);

// True when the number text is in exponent form.
bool est_forme_exposant(std::string_view texte);

}  // namespace kestrane::base
