#pragma once

#include <string>
#include <string_view>

namespace kestrane::quotes {

// Names of tables, columns, files and folders compare without regard to ASCII case.
inline bool egal_sans_casse(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The text with its ASCII capitals made small: one spelling for a name that
// compares without regard to case.
inline std::string minuscules_ascii(std::string_view texte) {
    std::string petit(texte);
    for (char& c : petit) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return petit;
}

}  // namespace kestrane::quotes
