#pragma once

#include <span>
#include <string_view>

namespace kestrane::charts {

// Chart coordinate helpers: charts are 1110 units wide and tall; prices use
// the lower 1100 units of the height.

// Horizontal position of slot i of n; 0 when n is 0.
double Abscisse_graphique(double n, double i);

// Slot under the horizontal position x on a chart of n slots: x * n / 1110,
// rounded half up on its first decimal; 0 below 1.
long long Indice_graphique(double n, double x);

// Vertical position of v on a chart whose range is bas to haut; 0 when haut = bas.
double Ordonnee_graphique(double haut, double bas, double v);

// Lower and upper bound of a chart axis for a number text (in practice a whole number).
double Graduation_basse(std::string_view texte);
double Graduation_haute(std::string_view texte);

// Minus the number of i in 1..5 for which x_i >= s_i (0 to -5).
int Compte_depassements(double x1, double x2, double x3, double x4, double x5, double s1, double s2, double s3,
                        double s4, double s5);

// Smallest / largest of entries 1..n of a series whose entry 0 is unused
// (entry 1 when n < 1). n is held to the size of the series.
double Minimum_serie(std::span<const double> serie, long long n);
double Maximum_serie(std::span<const double> serie, long long n);

}  // namespace kestrane::charts
