#pragma once

// Cuts a CSV text into lines and a line into fields.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::setup {

// A line without its end, with its number counted from 1.
struct LigneCsv {
    std::size_t numero = 0;
    std::string_view texte;
};

// The text without a leading UTF-8 byte order mark.
std::string_view sans_bom(std::string_view contenu);

// The non-blank lines of a text (a BOM skipped; LF, CR LF or a lone CR end a line).
std::vector<LigneCsv> lignes_non_vides(std::string_view contenu);

// The fields of a line at `separateur`. A field in double quotes may hold the
// separator, and "" inside it stands for one quote; blanks around fields are dropped.
std::vector<std::string> champs_csv(std::string_view ligne, char separateur);

}  // namespace kestrane::setup
