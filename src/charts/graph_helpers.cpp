/*
 * Converts day and price values to and from the 1110-unit chart coordinates, picks round axis
 * bounds from a number's leading digits, and finds a series' extremes. Abscisse_graphique and
 * Indice_graphique go opposite ways along x. Indice_graphique rounds on the written decimal form
 * of the ratio, so a value meant to be an exact .5 still rounds up. Minimum_serie and
 * Maximum_serie share one scan that skips entry 0.
 */
#include "charts/graph_helpers.h"

#include "base/text_trim.h"
#include "base/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrane::charts {

namespace {

// Chart width, and also the divisor that turns a position back into a slot.
constexpr double kLargeur = 1110.0;
// Prices fill 0..1100 of the 1110-unit height.
constexpr double kHauteurPrix = 1100.0;

// Number formed by the first k characters of the text.
double prefixe(std::string_view texte, std::size_t k) {
    return base::valeur_nombre(texte.substr(0, std::min(k, texte.size())));
}

}  // namespace

// Example: slot 5 of 10 sits at 1110 * 5 / 10 = 555.
double Abscisse_graphique(double n, double i) {
    if (n == 0.0) return 0.0;
    return kLargeur * i / n;
}

long long Indice_graphique(double n, double x) {
    // A position far off the chart counts as its nearest edge, still a whole
    // number a long long holds.
    constexpr double kBorne = 9.0e18;
    const double r = std::clamp(x * n / kLargeur, -kBorne, kBorne);
    // Infinities were already held to the bounds, so only NaN is not finite here; it gives slot 0.
    if (!std::isfinite(r)) return 0;
    // Decided on the written number, so that 50.4999999999999 computed for
    // 50.5 still rounds up.
    const std::string texte = base::texte_nombre(r);
    const std::size_t point = texte.find('.');
    // With no point, a leading point or the exponent form, the whole part is used as it stands:
    // ".5" gives 0.
    if (point == std::string::npos || point == 0 || base::est_forme_exposant(texte)) {
        return static_cast<long long>(std::trunc(r));
    }
    const long long entier = static_cast<long long>(base::valeur_nombre(texte.substr(0, point)));
    // Only the first decimal counts: "50.5" gives 51, "50.49" gives 50.
    const bool arrondi = point + 1 < texte.size() && texte[point + 1] >= '5';
    return entier + (arrondi ? 1 : 0);
}

double Ordonnee_graphique(double haut, double bas, double v) {
    if (haut == bas) return 0.0;
    return (v - bas) * kHauteurPrix / (haut - bas);
}

double Graduation_basse(std::string_view texte) {
    texte = base::sans_espaces(texte);
    const double v = base::valeur_nombre(texte);
    // Keeps the leading digits and zeroes the rest: "4567" gives 45 * 100 = 4500. Zero, negatives
    // and 100000 or more give 0.
    if (v > 0 && v < 10) return prefixe(texte, 1);
    if (v >= 10 && v < 100) return prefixe(texte, 1) * 10;
    if (v >= 100 && v < 1000) return prefixe(texte, 2) * 10;
    if (v >= 1000 && v < 10000) return prefixe(texte, 2) * 100;
    if (v >= 10000 && v < 100000) return prefixe(texte, 3) * 100;
    return 0.0;
}

double Graduation_haute(std::string_view texte) {
    texte = base::sans_espaces(texte);
    const double v = base::valeur_nombre(texte);
    // Raises the same leading digits by one: "4567" gives (45 + 1) * 100 = 4600, and "0" gives 1.
    // From 10000000 up the result is 0.
    if (v >= 0 && v < 10) return prefixe(texte, 1) + 1;
    if (v >= 10 && v < 100) return (prefixe(texte, 1) + 1) * 10;
    if (v >= 100 && v < 1000) return (prefixe(texte, 2) + 1) * 10;
    if (v >= 1000 && v < 10000) return (prefixe(texte, 2) + 1) * 100;
    if (v >= 10000 && v < 100000) return (prefixe(texte, 3) + 1) * 100;
    if (v >= 100000 && v < 1000000) return (prefixe(texte, 4) + 1) * 100;
    if (v >= 1000000 && v < 10000000) return (prefixe(texte, 4) + 1) * 1000;
    return 0.0;
}

int Compte_depassements(double x1, double x2, double x3, double x4, double x5, double s1, double s2, double s3,
                        double s4, double s5) {
    int compte = 0;
    // Each true comparison converts to 1 and is subtracted, so five thresholds all met give -5.
    compte -= x1 >= s1;
    compte -= x2 >= s2;
    compte -= x3 >= s3;
    compte -= x4 >= s4;
    compte -= x5 >= s5;
    return compte;
}

namespace {

template <typename Choisir>
double extreme_serie(std::span<const double> serie, long long n, Choisir choisir) {
    if (serie.size() < 2) return 0.0;
    // n below 1 scans entry 1 alone; n past the end stops at the last entry: size 11 with n 50
    // scans 1..10.
    const long long dernier = std::clamp<long long>(n, 1, static_cast<long long>(serie.size()) - 1);
    double resultat = serie[1];
    for (long long i = 2; i <= dernier; ++i) resultat = choisir(resultat, serie[static_cast<std::size_t>(i)]);
    return resultat;
}

}  // namespace

double Minimum_serie(std::span<const double> serie, long long n) {
    return extreme_serie(serie, n, [](double a, double b) { return b < a ? b : a; });
}

double Maximum_serie(std::span<const double> serie, long long n) {
    return extreme_serie(serie, n, [](double a, double b) { return b > a ? b : a; });
}

}  // namespace kestrane::charts
