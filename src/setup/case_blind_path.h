#pragma once

#include <filesystem>
#include <string_view>

namespace kestrane::setup {

// The entry of `dossier` named `nom` without regard to ASCII case: the exact
// spelling when it exists, else the first entry that matches, else `nom` as given.
std::filesystem::path entree_sans_casse(const std::filesystem::path& dossier, std::string_view nom);

// A path below `base` written with '/' ("mod/conseils"), each part matched as above.
std::filesystem::path chemin_sans_casse(const std::filesystem::path& base, std::string_view relatif);

}  // namespace kestrane::setup
