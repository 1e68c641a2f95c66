#pragma once

struct sqlite3;

namespace kestrane::quotes {

// The collation that the queries name to compare and sort the names of
// stocks, markets, sectors, selections and currencies as a French reader
// does: case and accents folded ("SOCIÉTÉ" equals "société", "Éramet"
// sorts among the E). The files keep their own column collations.
inline constexpr const char* kCollationFrancaise = "FRANCAIS";

// Registers it on an open connection; false when SQLite refuses it.
bool enregistre_collation_francaise(sqlite3* base);

}  // namespace kestrane::quotes
