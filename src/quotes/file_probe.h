#pragma once

#include <filesystem>

namespace kestrane::quotes {

// A file counts as present only when it exists with a length above zero. A
// zero-length file is deleted. The probe never creates a file.
bool Fichier_present(const std::filesystem::path& chemin);

}  // namespace kestrane::quotes
