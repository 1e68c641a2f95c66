#pragma once

#include <string_view>

struct sqlite3;

namespace kestrane::quotes {

// The collation that the queries name to sort the names of stocks, markets,
// sectors, selections and currencies as a French reader does: case and
// accents folded ("Éramet" sorts among the E). The files keep their own
// column collations.
inline constexpr const char* kCollationFrancaise = "FRANCAIS";

// The collation that the queries name to find a row by its name: case folded,
// accents kept ("SOCIÉTÉ" finds "Société" but not "Societe"), so two names
// that differ only by their accents stay two names.
inline constexpr const char* kCollationFrancaiseEgalite = "FRANCAIS_EGAL";

// Registers both on an open connection; false when SQLite refuses one.
bool enregistre_collation_francaise(sqlite3* base);

// Orders two UTF-8 texts as the lists of names are sorted (the first
// collation), the bytes deciding between texts that it holds equal, so that
// the order is total: < 0, 0 or > 0.
int compare_en_francais(std::string_view a, std::string_view b);

// Whether two UTF-8 texts are one name as a search by name finds it (the
// second collation): "SOCIÉTÉ" and "Société" are, "Societe" is another.
bool meme_nom(std::string_view a, std::string_view b);

}  // namespace kestrane::quotes
