#pragma once

#include <cstdint>

namespace kestrane::base {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// A colour as the store keeps it: red in the low byte, then green, then blue;
// the bits above are ignored.
Colour couleur_stockee(std::int64_t valeur);
std::int64_t valeur_couleur(Colour couleur);

}  // namespace kestrane::base
