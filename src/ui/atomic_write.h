#pragma once

// The program's one way of replacing a file: the new content goes to a
// temporary file of a unique name in the target's folder, is flushed to the
// disk, and is renamed over the target; the folder is flushed after the
// rename. A crash at any moment leaves either the old or the new whole file.

#include <filesystem>
#include <string_view>

namespace kestrane::ui {

// Writes the whole content and renames it over the target. Returns false (and
// leaves the target as it was, with no temporary file behind) when a write,
// the flush, the close or the rename fails; errno then tells why.
bool remplace_fichier(const std::filesystem::path& cible, std::string_view contenu);

// The same for a copy of `source`; the copy gets ordinary read-write
// permissions (files from a read-only medium arrive read-only).
bool remplace_par_copie(const std::filesystem::path& source, const std::filesystem::path& cible);

}  // namespace kestrane::ui
