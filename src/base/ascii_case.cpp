/*
 * Folds ASCII case only: just 'A' to 'Z' change, so every other byte, including UTF-8 sequences,
 * passes through unchanged. Texts of different lengths never compare equal.
 */
#include "base/ascii_case.h"

namespace kestrane::base {

char minuscule_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool egal_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (minuscule_ascii(a[i]) != minuscule_ascii(b[i])) return false;
    }
    return true;
}

std::string minuscules_ascii(std::string_view texte) {
    std::string petit(texte);
    for (char& c : petit) c = minuscule_ascii(c);
    return petit;
}

}  // namespace kestrane::base
