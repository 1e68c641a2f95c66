/*
 * Converts a stored cell between its kinds. texte, nombre, entier and brut switch on the recorded
 * kind, and a text turns into a number only through lit_nombre, which accepts a decimal comma as
 * well as a point.
 */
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
    switch (sorte_) {
        case Sorte::Texte: return texte_;
        case Sorte::Entier: return std::to_string(entier_);
        case Sorte::Reel: {
            char tampon[64];
            // General format with 15 significant digits: 0.1 + 0.2, stored as 0.30000000000000004,
            // comes out as "0.3". The 64-byte buffer holds any such output.
            auto fin = std::to_chars(tampon, tampon + sizeof tampon, reel_, std::chars_format::general, 15);
            return std::string(tampon, fin.ptr);
        }
        case Sorte::Nulle: break;
    }
    return {};
}

double Valeur::nombre() const {
    switch (sorte_) {
        case Sorte::Entier: return static_cast<double>(entier_);
        case Sorte::Reel: return reel_;
        case Sorte::Texte: return lit_nombre(texte_).value_or(0.0);
        case Sorte::Nulle: break;
    }
    return 0.0;
}

std::int64_t Valeur::entier() const {
    if (sorte_ == Sorte::Entier) return entier_;
    const double v = nombre();
    if (!std::isfinite(v)) return 0;
    // 9.2e18 is just under the int64 limit, so llround never leaves its range and larger values
    // saturate. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    constexpr double limite = 9.2e18;
    if (v >= limite) return std::numeric_limits<std::int64_t>::max();
    if (v <= -limite) return std::numeric_limits<std::int64_t>::min();
    return std::llround(v);
}

std::variant<std::monostate, std::int64_t, double, std::string> Valeur::brut() const {
    switch (sorte_) {
        case Sorte::Entier: return entier_;
        case Sorte::Reel: return reel_;
        case Sorte::Texte: return texte_;
        case Sorte::Nulle: break;
    }
    return std::monostate{};
}

std::optional<double> lit_nombre(std::string_view texte) {
    std::size_t debut = 0;
    std::size_t fin = texte.size();
    while (debut < fin && est_blanc(texte[debut])) ++debut;
    while (fin > debut && est_blanc(texte[fin - 1])) --fin;
    std::string nombre;
    std::size_t i = debut;
    // A '+' is dropped because std::from_chars accepts no leading plus sign.
    if (i < fin && (texte[i] == '+' || texte[i] == '-')) {
        if (texte[i] == '-') nombre += '-';
        ++i;
    }
    std::size_t chiffres = 0;
    while (i < fin && est_chiffre(texte[i])) {
        nombre += texte[i++];
        ++chiffres;
    }
    // Digits after the separator count too, so ",5" reads as 0.5, while "," or "-" alone gives
    // nullopt.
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
    // Anything left over fails the whole text: " 12,5 " reads as 12.5, but "12,5 €" gives nullopt.
    if (i != fin) return std::nullopt;
    double valeur = 0.0;
    const auto r = std::from_chars(nombre.data(), nombre.data() + nombre.size(), valeur);
    // An out-of-range exponent such as "1e999" makes from_chars fail, so it gives nullopt, not
    // infinity.
    if (r.ec != std::errc() || r.ptr != nombre.data() + nombre.size() || !std::isfinite(valeur)) return std::nullopt;
    return valeur;
}

}  // namespace kestrane::quotes
