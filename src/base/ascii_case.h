#pragma once

#include <string>
#include <string_view>

namespace kestrane::base {

// Names of tables, columns, files, folders, keys and formats compare without
// regard to ASCII case, whatever the process locale.
bool egal_sans_casse(std::string_view a, std::string_view b);

// The text with its ASCII capitals made small: one spelling for a name that
// compares without regard to case.
std::string minuscules_ascii(std::string_view texte);

// One ASCII character made small.
char minuscule_ascii(char c);

}  // namespace kestrane::base
