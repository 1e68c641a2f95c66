/*
 * Turns numbers into label text: a cut, not rounded, decimal form for the price scale and the
 * cursor price, and a one-decimal rounded form for indicator values.
 */
#include "charts/decimal_cut.h"

#include <cmath>

#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::charts {

std::string texte_coupe(double v, int decimales) {
    std::string texte = base::texte_nombre(v);
    if (base::est_forme_exposant(texte)) return std::fabs(v) < 1.0 ? "0" : texte;
    const auto point = texte.find('.');
    if (point == std::string::npos) return texte;
    const auto garde = point + 1 + static_cast<std::size_t>(decimales);
    if (texte.size() > garde) texte.resize(garde);
    // With 0 or fewer decimals the point goes too: 12.7 cut at 0 keeps "12." and then becomes
    // "12".
    if (decimales <= 0) texte.resize(point);
    // A text such as ".5" or "-.5" cut at 0 decimals is left as "" or "-", both read as 0.
    if (texte.empty() || texte == "-") return "0";
    return texte;
}

std::string texte_prix_coupe(double v) { return texte_coupe(v, v > 3 ? 1 : 2); }

std::string formate_une_decimale(double v) { return base::Format(v, "#0.0"); }

}  // namespace kestrane::charts
