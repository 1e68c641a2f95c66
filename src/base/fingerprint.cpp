/*
 * Folds each byte into a 64-bit value by xor and then multiply, and writes that value as
 * fixed-width hexadecimal.
 */
#include "base/fingerprint.h"

#include <cstdint>

namespace kestrane::base {

std::string empreinte(std::string_view octets) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : octets) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string texte(16, '0');
    // Digits are filled from the right, low nibble first, so leading zeros stay and the text is
    // always 16 characters.
    for (int i = 15; i >= 0; --i) {
        texte[static_cast<std::size_t>(i)] = kHex[h & 0xF];
        h >>= 4;
    }
    return texte;
}

}  // namespace kestrane::base
