#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrane::quotes {

// One cell of a record set or one value handed to the store.
class Valeur {
public:
    Valeur() = default;
    Valeur(std::int64_t v) : contenu_(v) {}
    Valeur(int v) : contenu_(static_cast<std::int64_t>(v)) {}
    Valeur(double v) : contenu_(v) {}
    Valeur(std::string v) : contenu_(std::move(v)) {}
    Valeur(std::string_view v) : contenu_(std::string(v)) {}
    Valeur(const char* v) : contenu_(std::string(v)) {}

    bool est_nulle() const { return std::holds_alternative<std::monostate>(contenu_); }
    bool est_entier() const { return std::holds_alternative<std::int64_t>(contenu_); }
    bool est_reel() const { return std::holds_alternative<double>(contenu_); }
    bool est_texte() const { return std::holds_alternative<std::string>(contenu_); }

    // The value as text: numbers with "." as decimal point and up to 15
    // significant digits, an empty text for a null value.
    std::string texte() const;
    // The value as a number: a text gives its number when it reads as one
    // (decimal comma or point), otherwise 0; a null value gives 0.
    double nombre() const;
    // As nombre(), rounded to the nearest whole number.
    std::int64_t entier() const;
    // Booleans are stored as numbers: anything but 0 is true.
    bool booleen() const { return nombre() != 0.0; }

    const std::variant<std::monostate, std::int64_t, double, std::string>& brut() const { return contenu_; }

    friend bool operator==(const Valeur&, const Valeur&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string> contenu_;
};

// Reads a whole text as a number: optional blanks and sign, digits with a
// decimal comma or point, an optional exponent. nullopt when anything else
// is left over.
std::optional<double> lit_nombre(std::string_view texte);

}  // namespace kestrane::quotes
