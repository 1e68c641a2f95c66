#pragma once

#include <filesystem>
#include <string_view>

namespace kestrane::ui {

// Writes the whole content to a temporary file beside the target, then renames
// it over the target, so a failure never leaves the target cut short.
// Returns false (and leaves the target as it was) when any step fails.
bool remplace_fichier(const std::filesystem::path& cible, std::string_view contenu);

}  // namespace kestrane::ui
