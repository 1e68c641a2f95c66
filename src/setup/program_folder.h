#pragma once

// Where the program's delivered files (empty databases, sample stocks,
// pictures, demonstration files) are read from. Found from the executable's
// own location, so an installed program also runs from a staging folder.

#include <filesystem>

namespace kestrane::setup {

// The sub-folder of the installation prefix that holds the delivered files.
inline constexpr const char* kDossierFichiersLivres = "share/kestrane";

// "<prefix>/share/kestrane" for an executable installed in "<prefix>/bin"
// when that folder exists; else the executable's own folder, where the build
// lays the delivered files beside it.
std::filesystem::path dossier_fichiers_livres(const std::filesystem::path& dossier_executable);

}  // namespace kestrane::setup
