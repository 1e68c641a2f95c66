/*
 * Finds by hand the longest prefix shaped like a decimal number and passes only that slice to
 * from_chars. Text after the number is ignored, so "12abc" gives 12.
 */
#include "base/leading_number.h"

#include <charconv>
#include <cmath>
#include <string>

namespace kestrane::base {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double nombre_en_tete(std::string_view texte) {
    std::size_t i = 0;
    while (i < texte.size() && (texte[i] == ' ' || texte[i] == '\t')) ++i;
    const std::size_t debut = i;
    // The sign must come directly after the blanks: "- 5" counts no digits and gives 0.
    if (i < texte.size() && (texte[i] == '+' || texte[i] == '-')) ++i;
    std::size_t chiffres = 0;
    while (i < texte.size() && is_digit(texte[i])) ++i, ++chiffres;
    if (i < texte.size() && texte[i] == '.') {
        ++i;
        while (i < texte.size() && is_digit(texte[i])) ++i, ++chiffres;
    }
    // A lone sign or point has no digits, so "-.x" gives 0 before from_chars is reached.
    if (chiffres == 0) return 0.0;
    // An exponent counts only when digits follow it.
    if (i < texte.size() && (texte[i] == 'e' || texte[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < texte.size() && (texte[j] == '+' || texte[j] == '-')) ++j;
        if (j < texte.size() && is_digit(texte[j])) {
            while (j < texte.size() && is_digit(texte[j])) ++j;
            // The slice ends before the 'e' unless digits follow it: "3e+" gives 3.
            i = j;
        }
    }
    std::string_view nombre = texte.substr(debut, i - debut);
    // from_chars takes no leading '+'.
    if (nombre.front() == '+') nombre.remove_prefix(1);
    double valeur = 0.0;
    const auto [fin, erreur] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    // A value out of range for a double is reported as an error, so "1e999" gives 0.
    if (erreur != std::errc{} || !std::isfinite(valeur)) return 0.0;
    (void)fin;
    return valeur;
}

}  // namespace kestrane::base
