#pragma once

// Text files from spreadsheets come in UTF-8 (with or without a byte-order
// mark) or, on French systems, in Windows-1252 ("Clôture" as the byte F4,
// "€" as 80). The readers work on UTF-8 only.

#include <string>
#include <string_view>

namespace kestrane::setup {

// True when the bytes are well-formed UTF-8.
bool est_utf8(std::string_view octets);

// The text in UTF-8: UTF-8 as it is, without its byte-order mark; anything
// else read as Windows-1252.
std::string texte_utf8(std::string_view octets);

}  // namespace kestrane::setup
