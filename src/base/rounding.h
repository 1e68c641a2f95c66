#pragma once

#include <string>
#include <string_view>

namespace kestrane::base {

// R: rounds to two decimals on the number text of x, deciding on its third
// decimal digit alone (5 or more: 0.01 away from zero, with carry; less: cut).
// Whole values, values with one or two decimals and values in exponent form are
// returned unchanged. R(2.345) = 2.35, R(2.3449) = 2.34, R(-1.295) = -1.3.
double Arrondi_texte(double x);

// x formatted with "#0.00" (halves away from zero) and read back.
double Arrondi_deux_decimales(double x);

// Cuts a number text to two decimals without rounding: "12.349" -> "12.34",
// ".5" -> "0.50", "-.5" -> "-.50", "7" -> "7". Texts in exponent form are
// returned trimmed, as whole texts are.
std::string Tronque_texte(std::string_view texte);

// Percentage change from a to b, both number texts: R((b - a) * 100 / a);
// 0 when a is 0 or when the change is so small that its text is in exponent form.
double Variation_pourcent(std::string_view a, std::string_view b);

}  // namespace kestrane::base
