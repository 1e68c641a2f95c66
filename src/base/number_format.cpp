/*
 * Formats numbers by pattern. Named and empty patterns are resolved first, and non-finite values
 * skip the pattern. analyser splits the rest into a prefix, a suffix, placeholder counts, grouping
 * and a percent count. The decimal digits are rounded by arrondi_fixe, then padded, grouped and
 * joined. Percent scaling moves the decimal exponent rather than multiplying the double.
 */
#include "base/number_format.h"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.h"
#include "base/decimal_digits.h"
#include "base/number_text.h"

namespace kestrane::base {
namespace {

constexpr int kChiffresDouble = 15;
constexpr int kChiffresFloat = 7;

struct Modele {
    std::string prefixe;
    std::string suffixe;
    int zeros_entiers = 0;   // "0" placeholders before the point
    int zeros_decimaux = 0;  // "0" placeholders after the point
    int decimales = 0;       // all placeholders after the point
    bool groupes = false;
    int pourcents = 0;
};

// The prefix is the text before the first '0', '#' or '.', and the suffix is the text after the
// last one. zeros_decimaux is the position of the last forced decimal: "0.0#" gives 2 decimals and
// 1 forced.
Modele analyser(std::string_view pattern) {
    Modele m;
    const auto premier = pattern.find_first_of("0#.");
    if (premier == std::string_view::npos) {
        m.prefixe = std::string(pattern);
        return m;
    }
    const std::size_t dernier = pattern.find_last_of("0#.");
    m.prefixe = std::string(pattern.substr(0, premier));
    m.suffixe = std::string(pattern.substr(dernier + 1));
    bool apres_point = false;
    int placeholders_entiers = 0;
    for (std::size_t i = premier; i <= dernier; ++i) {
        const char c = pattern[i];
        if (c == '.') {
            apres_point = true;
        } else if (c == ',') {
            if (!apres_point && placeholders_entiers > 0) m.groupes = true;
        } else if (c == '0' || c == '#') {
            if (apres_point) {
                ++m.decimales;
                if (c == '0') m.zeros_decimaux = m.decimales;
            } else {
                ++placeholders_entiers;
                if (c == '0') ++m.zeros_entiers;
            }
        } else if (c == '%') {
            ++m.pourcents;
        }
    }
    for (const char c : m.prefixe) m.pourcents += c == '%';
    for (const char c : m.suffixe) m.pourcents += c == '%';
    return m;
}

std::string grouper(const std::string& entiere, std::string_view milliers) {
    std::string t;
    const std::size_t n = entiere.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes before a digit when the count of digits left is a multiple of three:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) t += milliers;
        t += entiere[i];
    }
    return t;
}

// The general number form with the given separator.
std::string forme_generale(double v, int chiffres_significatifs, char decimal) {
    // A float goes through the float overload, so its text keeps only float precision.
    std::string t = chiffres_significatifs == kChiffresFloat ? texte_nombre(static_cast<float>(v)) : texte_nombre(v);
    if (t.empty()) return t;
    const bool negatif = t[0] == '-';
    // A text that starts with the point gets a zero: "-.5" becomes "-0.5".
    if (t[negatif ? 1 : 0] == '.') t.insert(negatif ? 1 : 0, 1, '0');
    std::replace(t.begin(), t.end(), '.', decimal);
    return t;
}

std::string formater(detail::ChiffresDecimaux d, std::string_view pattern, char decimal, std::string_view milliers,
                     int chiffres_significatifs, double v) {
    if (pattern.empty() || egal_sans_casse(pattern, "General Number"))
        return forme_generale(v, chiffres_significatifs, decimal);
    if (egal_sans_casse(pattern, "Fixed"))
        pattern = "0.00";
    else if (egal_sans_casse(pattern, "Standard"))
        pattern = "#,##0.00";
    else if (egal_sans_casse(pattern, "Percent"))
        pattern = "0.00%";

    // This check comes after the general form, so "General Number" never takes this path.
    if (!d.fini) return d.nan ? "NaN" : (d.negatif ? "-Inf" : "Inf");

    const Modele m = analyser(pattern);
    // A pattern without placeholders, such as "abc", returns its text for every value.
    if (pattern.find_first_of("0#.") == std::string_view::npos) return m.prefixe;  // literal text only
    // Each '%' adds 2 to the exponent. 0.125 is 1.25×10^-1, so with "0.0%" the exponent becomes 1
    // and the value is written as 12.5. A zero has no digits and is left as it is.
    if (!d.chiffres.empty()) d.exposant += 2 * m.pourcents;

    detail::PartiesFixes p = detail::arrondi_fixe(d, m.decimales);
    // Optional decimals: drop trailing zeros beyond the forced ones.
    while (static_cast<int>(p.fraction.size()) > m.zeros_decimaux && !p.fraction.empty() && p.fraction.back() == '0')
        p.fraction.pop_back();
    std::string entiere = p.entiere;
    // For zero the integer part is empty, so "0.00" pads it to "0". "#.##" of 0.5 leaves it empty
    // and gives ".5".
    if (static_cast<int>(entiere.size()) < m.zeros_entiers)
        entiere.insert(0, static_cast<std::size_t>(m.zeros_entiers) - entiere.size(), '0');
    if (m.groupes) entiere = grouper(entiere, milliers);

    std::string t;
    // The sign is tested after rounding, so -0.004 with "0.00" is written "0.00". It goes before
    // the prefix: "-$1.00".
    if (d.negatif && !p.est_zero()) t += '-';
    t += m.prefixe;
    t += entiere;
    if (!p.fraction.empty()) {
        t += decimal;
        t += p.fraction;
    } else if (m.decimales > 0 && m.zeros_decimaux == 0) {
        // "0.##" of a whole value keeps its point, as the platform does.
        t += decimal;
    }
    t += m.suffixe;
    return t;
}

}  // namespace

std::string Format(double v, std::string_view pattern) {
    return formater(detail::chiffres_decimaux(v, kChiffresDouble), pattern, separateur_decimal(), separateur_milliers(),
                    kChiffresDouble, v);
}

std::string Format(float v, std::string_view pattern) {
    return formater(detail::chiffres_decimaux(static_cast<double>(v), kChiffresFloat), pattern, separateur_decimal(),
                    separateur_milliers(), kChiffresFloat, static_cast<double>(v));
}

std::string Format_avec_separateurs(double v, std::string_view pattern, char decimal, std::string_view milliers) {
    return formater(detail::chiffres_decimaux(v, kChiffresDouble), pattern, decimal, milliers, kChiffresDouble, v);
}

}  // namespace kestrane::base
