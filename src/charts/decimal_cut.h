#pragma once

#include <string>

namespace kestrane::charts {

// The number text of v with its decimals cut (not rounded) after `decimales`
// digits; whole numbers stay whole, ".5" keeps its form. Magnitudes below the
// exponent threshold read as 0, so no mantissa is ever cut.
std::string texte_coupe(double v, int decimales);

// The text of v cut to 1 decimal above 3 and to 2 decimals at 3 or less: the
// form of the price scale labels and of the cursor price.
std::string texte_prix_coupe(double v);

// v rounded to 1 decimal on screen, with the screen's decimal separator ("#0.0").
std::string formate_une_decimale(double v);

}  // namespace kestrane::charts
