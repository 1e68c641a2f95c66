#pragma once

#include <filesystem>
#include <string_view>

#include "quotes/schema.h"

namespace kestrane::quotes {

// Folder names below the application folder.
inline constexpr std::string_view dossier_cotations = "ctns";
inline constexpr std::string_view dossier_gestion = "gestn";
inline constexpr std::string_view dossier_ia = "ia";

// Quote templates in "\ctns\".
inline constexpr std::string_view modele_cours_a = "coursa.cgd";
inline constexpr std::string_view modele_cours_b = "coursB.cgd";

// "\gestn\" + the shared file of `type`.
std::filesystem::path chemin_base_reference(const std::filesystem::path& dossier_application, TypeBase type);

// "\ctns\coursA.cgd" and "\ctns\coursB.cgd".
std::filesystem::path chemin_modele_a(const std::filesystem::path& dossier_application);
std::filesystem::path chemin_modele_b(const std::filesystem::path& dossier_application);

}  // namespace kestrane::quotes
