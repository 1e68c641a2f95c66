#pragma once

#include <filesystem>
#include <string_view>

namespace kestrane::ui {

// Writes the whole content to a temporary file beside the target, then renames
// it over the target, so a failure never leaves the target cut short.
// Returns false (and leaves the target as it was) when any step fails.
bool remplace_fichier(const std::filesystem::path& cible, std::string_view contenu);

// Copies `source` to a temporary file beside `cible`, gives it ordinary
// read-write permissions (files from a read-only medium arrive read-only) and
// renames it over `cible`. False, with `cible` as it was and no file left
// behind, when any step fails.
bool remplace_par_copie(const std::filesystem::path& source, const std::filesystem::path& cible);

}  // namespace kestrane::ui
