#pragma once

#include <cstdint>

namespace kestrane::base {

// (a / b - 1) x 100; a zero b is the caller's to avoid.
double Ecart_pourcent(double a, double b);
// a / (p / 100 + 1): the value before a rise of p percent; p = -100 is the caller's to avoid.
double Retire_pourcent(double a, double p);
// a x (p / 100 + 1)
double Applique_pourcent(double a, double p);
// The product of n factors x, multiplied in turn; 1 when n < 1.
double Puissance(double x, std::int32_t n);

}  // namespace kestrane::base
