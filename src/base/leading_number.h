#pragma once

#include <string_view>

namespace kestrane::base {

// The number a text starts with, "." as the decimal point: leading blanks,
// an optional sign, digits with an optional fraction, an optional exponent.
// 0 when the text does not start with a number, and for a number too large
// for a double.
double nombre_en_tete(std::string_view texte);

}  // namespace kestrane::base
