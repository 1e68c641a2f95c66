#pragma once

// Whole-file operations on ".cgd" databases that must go through SQLite
// itself: a plain byte copy of a database that another writer left with an
// unfinished transaction would take that transaction for committed.

#include <cstddef>
#include <filesystem>

#include "quotes/store_result.h"

namespace kestrane::quotes {

// Copies the committed content of `source` into `cible` (an empty or new file)
// with SQLite's online backup. The source is opened for writing, so that an
// unfinished transaction a killed writer left beside it is rolled back first.
Statut copie_base(const std::filesystem::path& source, const std::filesystem::path& cible);

// Runs SQLite's integrity check on the file and counts the rows of its
// `cotations` table; an error when the check finds anything.
Resultat<std::size_t> verifie_base_cotations(const std::filesystem::path& fichier);

}  // namespace kestrane::quotes
