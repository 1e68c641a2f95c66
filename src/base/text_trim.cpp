/*
 * Trims a chosen character set from both ends of a view. The result points into the caller's text
 * and must not outlive it. A text made only of those characters gives an empty view.
 */
#include "base/text_trim.h"

namespace kestrane::base {
namespace {

std::string_view sans(std::string_view texte, std::string_view blancs) {
    const auto debut = texte.find_first_not_of(blancs);
    if (debut == std::string_view::npos) return {};
    const auto fin = texte.find_last_not_of(blancs);
    return texte.substr(debut, fin - debut + 1);
}

}  // namespace

std::string_view sans_blancs(std::string_view texte) { return sans(texte, " \t"); }

std::string_view sans_espaces(std::string_view texte) { return sans(texte, " "); }

}  // namespace kestrane::base
