/*
 * Rounds and cuts numbers by working on their number text, then reads the result back with
 * valeur_nombre.
 */
#include "base/rounding.h"

#include <cmath>

#include "base/text_trim.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::base {
namespace {

// Adds one unit of the last digit to a string of digits.
void incrementer(std::string& chiffres) {
    // Carries from the right: "129" becomes "130", "99" becomes "100".
    for (std::size_t i = chiffres.size(); i > 0; --i) {
        if (chiffres[i - 1] != '9') {
            ++chiffres[i - 1];
            return;
        }
        chiffres[i - 1] = '0';
    }
    chiffres.insert(0, 1, '1');
}

}  // namespace

double Arrondi_texte(double x) {
    const std::string t = texte_nombre(x);
    const auto point = t.find('.');
    if (point == std::string::npos || est_forme_exposant(t)) return x;
    // One or two decimals need no rounding.
    if (t.size() - point - 1 <= 2) return x;
    const bool negatif = t[0] == '-';
    // entiere is empty for texts like ".999". Then centiemes "99" becomes "100", which gives
    // "1.00" and so 1.
    std::string entiere = t.substr(negatif ? 1 : 0, point - (negatif ? 1 : 0));
    // Two decimals as a whole number of hundredths.
    std::string centiemes = entiere + t.substr(point + 1, 2);
    // t[point + 3] exists because there are at least three decimals.
    if (t[point + 3] >= '5') incrementer(centiemes);
    // Pads to at least three digits so that an integer digit remains: ".004" gives "00", then
    // "000", then "0.00".
    if (centiemes.size() < 3) centiemes.insert(0, 3 - centiemes.size(), '0');
    std::string arrondi = negatif ? "-" : "";
    arrondi += centiemes.substr(0, centiemes.size() - 2);
    arrondi += '.';
    arrondi += centiemes.substr(centiemes.size() - 2);
    return valeur_nombre(arrondi);
}

double Arrondi_deux_decimales(double x) {
    // Read back with "." whatever the screen separator, so a comma locale does not cut the decimals.
    return valeur_nombre(Format_avec_separateurs(x, "#0.00", '.', ""));
}

std::string Tronque_texte(std::string_view texte) {
    std::string t(sans_espaces(texte));
    if (est_forme_exposant(t)) return t;
    // Only an unsigned leading point gets its 0; "-.5" is kept as it is.
    if (!t.empty() && t[0] == '.') t.insert(0, 1, '0');
    const auto point = t.find('.');
    if (point == std::string::npos) return t;
    const std::size_t decimales = t.size() - point - 1;
    if (decimales == 1) return t + "0";
    if (decimales == 0) return t + "00";
    // Cuts without rounding: "12.349" gives "12.34".
    return t.substr(0, point + 3);
}

double Variation_pourcent(std::string_view a, std::string_view b) {
    const double va = valeur_nombre(a);
    if (va == 0.0) return 0.0;
    const double p = (valeur_nombre(b) - va) * 100.0 / va;
    // An exponent text here means |p| is below 1E-5 or at least 1E15; both give 0.
    if (!std::isfinite(p) || est_forme_exposant(texte_nombre(p))) return 0.0;
    return Arrondi_texte(p);
}

}  // namespace kestrane::base
