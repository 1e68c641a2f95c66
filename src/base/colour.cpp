/*
 * Packs a colour with red in bits 0 to 7, green in 8 to 15 and blue in 16 to 23; for example r 1,
 * g 2, b 3 gives 0x030201.
 */
#include "base/colour.h"

namespace kestrane::base {

Colour couleur_stockee(std::int64_t valeur) {
    return Colour{static_cast<std::uint8_t>(valeur & 0xFF), static_cast<std::uint8_t>((valeur >> 8) & 0xFF),
                  static_cast<std::uint8_t>((valeur >> 16) & 0xFF)};
}

std::int64_t valeur_couleur(Colour couleur) {
    return static_cast<std::int64_t>(couleur.r) | (static_cast<std::int64_t>(couleur.g) << 8) |
           (static_cast<std::int64_t>(couleur.b) << 16);
}

}  // namespace kestrane::base
