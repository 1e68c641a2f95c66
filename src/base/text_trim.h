#pragma once

#include <string_view>

namespace kestrane::base {

// The text without the spaces and tabs at either end.
std::string_view sans_blancs(std::string_view texte);

// The text without the spaces at either end, tabs kept: how a number typed in
// a box is read, where a tab is not a blank.
std::string_view sans_espaces(std::string_view texte);

}  // namespace kestrane::base
