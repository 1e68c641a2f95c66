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
    Valeur(std::int64_t v) : sorte_(Sorte::Entier), entier_(v) {}
    Valeur(int v) : sorte_(Sorte::Entier), entier_(v) {}
    Valeur(double v) : sorte_(Sorte::Reel), reel_(v) {}
    Valeur(std::string v) : sorte_(Sorte::Texte), texte_(std::move(v)) {}
    Valeur(std::string_view v) : sorte_(Sorte::Texte), texte_(v) {}
    Valeur(const char* v) : sorte_(Sorte::Texte), texte_(v) {}

    bool est_nulle() const { return sorte_ == Sorte::Nulle; }
    bool est_entier() const { return sorte_ == Sorte::Entier; }
    bool est_reel() const { return sorte_ == Sorte::Reel; }
    bool est_texte() const { return sorte_ == Sorte::Texte; }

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

    std::variant<std::monostate, std::int64_t, double, std::string> brut() const;

    friend bool operator==(const Valeur&, const Valeur&) = default;

private:
    // A plain tagged record rather than a variant: every member is always
    // initialised, which keeps copies simple for the compiler's checks.
    enum class Sorte { Nulle, Entier, Reel, Texte };
    Sorte sorte_ = Sorte::Nulle;
    std::int64_t entier_ = 0;
    double reel_ = 0.0;
    std::string texte_;
};

// Reads a whole text as a number: optional blanks and sign, digits with a
// decimal comma or point, an optional exponent. nullopt when anything else
// is left over.
std::optional<double> lit_nombre(std::string_view texte);

}  // namespace kestrane::quotes
