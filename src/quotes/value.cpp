#include "quotes/value.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrane::quotes {

namespace {

bool est_blanc(char c) { return c == ' ' || c == '\t'; }
bool est_chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string Valeur::texte() const {
    if (const auto* t = std::get_if<std::string>(&contenu_)) return *t;
    if (const auto* e = std::get_if<std::int64_t>(&contenu_)) return std::to_string(*e);
    if (const auto* r = std::get_if<double>(&contenu_)) {
        char tampon[64];
        auto fin = std::to_chars(tampon, tampon + sizeof tampon, *r, std::chars_format::general, 15);
        return std::string(tampon, fin.ptr);
    }
    return {};
}

double Valeur::nombre() const {
    if (const auto* e = std::get_if<std::int64_t>(&contenu_)) return static_cast<double>(*e);
    if (const auto* r = std::get_if<double>(&contenu_)) return *r;
    if (const auto* t = std::get_if<std::string>(&contenu_)) return lit_nombre(*t).value_or(0.0);
    return 0.0;
}

std::int64_t Valeur::entier() const {
    if (const auto* e = std::get_if<std::int64_t>(&contenu_)) return *e;
    const double v = nombre();
    if (!std::isfinite(v)) return 0;
    constexpr double limite = 9.2e18;
    if (v >= limite) return std::numeric_limits<std::int64_t>::max();
    if (v <= -limite) return std::numeric_limits<std::int64_t>::min();
    return std::llround(v);
}

std::optional<double> lit_nombre(std::string_view texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    while (debut < fin && est_blanc(texte[debut])) ++debut;
    while (fin > debut && est_blanc(texte[fin - 1])) --fin;
    std::string nombre;
    std::size_t i = debut;
    if (i < fin && (texte[i] == '+' || texte[i] == '-')) {
        if (texte[i] == '-') nombre += '-';
        ++i;
    }
    std::size_t chiffres = 0;
    while (i < fin && est_chiffre(texte[i])) {
        nombre += texte[i++];
        ++chiffres;
    }
    if (i < fin && (texte[i] == ',' || texte[i] == '.')) {
        nombre += '.';
        ++i;
        while (i < fin && est_chiffre(texte[i])) {
            nombre += texte[i++];
            ++chiffres;
        }
    }
    if (chiffres == 0) return std::nullopt;
    if (i < fin && (texte[i] == 'e' || texte[i] == 'E')) {
        nombre += 'e';
        ++i;
        if (i < fin && (texte[i] == '+' || texte[i] == '-')) nombre += texte[i++];
        std::size_t exposant = 0;
        while (i < fin && est_chiffre(texte[i])) {
            nombre += texte[i++];
            ++exposant;
        }
        if (exposant == 0) return std::nullopt;
    }
    if (i != fin) return std::nullopt;
    double valeur = 0.0;
    const auto r = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    if (r.ec != std::errc() || r.ptr != nombre.data() + nombre.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

}  // namespace kestrane::quotes
