/*
 * Writes doubles and floats as number text and reads such text back as numbers. ecrire lays out
 * the sign, digit string and decimal exponent produced by detail::chiffres_decimaux in either
 * fixed or exponent form. The four public writers differ only in digit count, exponent limit and
 * Style. valeur_nombre gathers the leading number into a compact string without blanks and
 * converts it with from_chars. valeur_entiere builds on valeur_nombre by truncating its result and
 * clamping it to the range of a long.
 */
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/decimal_digits.h"
#include "base/decimal_separator.h"

namespace kestrane::base {
namespace {

// Significant digits requested from chiffres_decimaux; the writers pass the same 15 and 7 as the
// exponent limit, so a value needing more integer digits than are kept switches to exponent form.
constexpr int kChiffresDouble = 15;
constexpr int kChiffresFloat = 7;

// separateur is written between the integer and decimal digits; zero_avant_point adds a "0" before
// it for magnitudes below 1.
struct Style {
    char separateur;
    bool zero_avant_point;
};

std::string texte_non_fini(const detail::ChiffresDecimaux& d) {
    if (d.nan) return "NaN";
    return d.negatif ? "-Inf" : "Inf";
}

// exposant is the power of ten of the first digit, so the value has exposant + 1 integer digits.
// With digits "15": exposant 15 and limit 15 gives "1.5E+15", exposant 2 gives "150", exposant 0
// gives "1.5", exposant -1 gives ".15".
std::string ecrire(const detail::ChiffresDecimaux& d, int exposant_max, Style style) {
    if (!d.fini) return texte_non_fini(d);
    if (d.est_zero()) return "0";
    std::string t = d.negatif ? "-" : "";
    // Exponent form below 1E-5 or from 10^exposant_max up; digits "1" with exposant -6 give
    // "1E-06".
    if (d.exposant < -5 || d.exposant >= exposant_max) {
        t += d.chiffres[0];
        if (d.chiffres.size() > 1) {
            t += style.separateur;
            t.append(d.chiffres, 1);
        }
        t += 'E';
        // The exponent always carries a sign and at least two digits: "E+15", "E-06", "E+123".
        t += d.exposant < 0 ? '-' : '+';
        const int e = d.exposant < 0 ? -d.exposant : d.exposant;
        if (e < 10) t += '0';
        t += std::to_string(e);
        return t;
    }
    // Below 1: -exposant - 1 zeros follow the separator, so 0.005 (digits "5", exposant -3) gives
    // ".005".
    if (d.exposant < 0) {
        if (style.zero_avant_point) t += '0';
        t += style.separateur;
        t.append(static_cast<std::size_t>(-d.exposant - 1), '0');
        t += d.chiffres;
        return t;
    }
    const auto entiers = static_cast<std::size_t>(d.exposant) + 1;
    // All digits are integer digits: pad with zeros and write no separator.
    if (d.chiffres.size() <= entiers) {
        t += d.chiffres;
        t.append(entiers - d.chiffres.size(), '0');
        return t;
    }
    t.append(d.chiffres, 0, entiers);
    t += style.separateur;
    t.append(d.chiffres, entiers);
    return t;
}

// Only space, tab, CR and LF count as blanks, and only ASCII digits count as digits.
bool est_blanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// File form: "." as separator and no leading 0, whatever the screen's locale.
std::string texte_nombre(double v) { return ecrire(detail::chiffres_decimaux(v, kChiffresDouble), 15, {'.', false}); }

std::string texte_nombre(float v) {
    return ecrire(detail::chiffres_decimaux(static_cast<double>(v), kChiffresFloat), 7, {'.', false});
}

// Screen form: the separator comes from separateur_decimal() and a 0 is written before it below 1.
std::string texte_nombre_ecran(double v) {
    return ecrire(detail::chiffres_decimaux(v, kChiffresDouble), 15, {separateur_decimal(), true});
}

std::string texte_nombre_ecran(float v) {
    return ecrire(detail::chiffres_decimaux(static_cast<double>(v), kChiffresFloat), 7, {separateur_decimal(), true});
}

double valeur_nombre(std::string_view texte) {
    // Collect the characters of the leading number without blanks, then convert
    // with from_chars, which ignores the C locale.
    std::string nombre;
    std::size_t i = 0;
    // Skips the blanks at position i and returns the next character, or '\0' at the end, without
    // consuming it. Each caller advances i past the characters it keeps, so "1 2.5" reads as 12.5.
    auto suivant = [&]() -> char {
        while (i < texte.size() && est_blanc(texte[i])) ++i;
        return i < texte.size() ? texte[i] : '\0';
    };
    char c = suivant();
    // At most one sign is read; "+" adds nothing to the collected text.
    if (c == '-' || c == '+') {
        if (c == '-') nombre += '-';
        ++i;
        c = suivant();
    }
    // Set by any digit before or after the point, so ".5" and "5." count as numbers while "-", "."
    // and "-." give 0.
    bool chiffres = false;
    while (est_chiffre(c)) {
        nombre += c;
        chiffres = true;
        ++i;
        c = suivant();
    }
    if (c == '.') {
        nombre += '.';
        ++i;
        c = suivant();
        while (est_chiffre(c)) {
            nombre += c;
            chiffres = true;
            ++i;
            c = suivant();
        }
    }
    if (!chiffres) return 0.0;
    // "D" and "d" are read as exponent letters as well, written as "e". The exponent is kept only
    // if it has digits, so "2E" and "2E+" both give 2.
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        std::string exposant = "e";
        ++i;
        c = suivant();
        if (c == '-' || c == '+') {
            exposant += c;
            ++i;
            c = suivant();
        }
        bool chiffres_exposant = false;
        while (est_chiffre(c)) {
            exposant += c;
            chiffres_exposant = true;
            ++i;
            c = suivant();
        }
        if (chiffres_exposant) nombre += exposant;
    }
    // The sign is left out of the conversion and applied once at the end, so the overflow and
    // underflow results below get it too.
    const char* debut = nombre.data();
    if (*debut == '-') ++debut;
    double v = 0.0;
    const auto r = std::from_chars(debut, nombre.data() + nombre.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        // Too large overflows to infinity, too small underflows to zero.
        const auto e = nombre.find('e');
        // A negative exponent means underflow: "1e-400" gives 0, "1e400" and a run of hundreds of
        // digits give infinity, "-1e400" gives -infinity. The exponent has at least one digit, so
        // nombre[e + 1] exists.
        const bool petit = e != std::string::npos && nombre[e + 1] == '-';
        v = petit ? 0.0 : std::numeric_limits<double>::infinity();
    }
    // nombre is not empty here, since a text without digits returned earlier.
    return nombre[0] == '-' ? -v : v;
}

// -kMin is one above the largest long and is exactly representable. nextafter toward 0 gives the
// largest double below it, so any v above kMax would overflow the cast.
long valeur_entiere(std::string_view texte) {
    const double v = std::trunc(valeur_nombre(texte));
    constexpr auto kMin = static_cast<double>(std::numeric_limits<long>::min());
    // The largest double below 2^63: the maximum long itself does not convert exactly.
    const double kMax = std::nextafter(-kMin, 0.0);
    // Written as !(v >= kMin) so that a NaN also goes to the minimum.
    if (!(v >= kMin)) return std::numeric_limits<long>::min();
    if (v > kMax) return std::numeric_limits<long>::max();
    return static_cast<long>(v);
}

// Any 'E' or 'e' anywhere in the text counts, not only an exponent after digits.
bool est_forme_exposant(std::string_view texte) { return texte.find_first_of("Ee") != std::string_view::npos; }

}  // namespace kestrane::base
