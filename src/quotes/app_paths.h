#pragma once

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "quotes/schema.h"

namespace kestrane::quotes {

// Folder names below the application folder.
inline constexpr std::string_view dossier_cotations = "ctns";
inline constexpr std::string_view dossier_gestion = "gestn";
inline constexpr std::string_view dossier_ia = "ia";

// Quote templates in "\ctns\".
inline constexpr std::string_view modele_cours_a = "coursa.cgd";
inline constexpr std::string_view modele_cours_b = "coursB.cgd";

// Joins the components below `base`, matching each one without regard to
// ASCII case: the exact spelling when it exists, else an existing entry spelt
// differently ("GESTN", "Monnaie.cgd") as it is on disk; a component with no
// match is kept as given.
std::filesystem::path chemin_sans_casse(const std::filesystem::path& base,
                                        std::span<const std::string_view> composants);
std::filesystem::path chemin_sans_casse(const std::filesystem::path& base,
                                        std::initializer_list<std::string_view> composants);

// The parts of a relative path written with '/' or '\' ("mod/conseils",
// "\inters\fm2.cd"), empty parts left out.
std::vector<std::string_view> parties_chemin(std::string_view relatif);

// "\gestn\" + the shared file of `type`.
std::filesystem::path chemin_base_reference(const std::filesystem::path& dossier_application, TypeBase type);

// "\ctns\coursA.cgd" and "\ctns\coursB.cgd".
std::filesystem::path chemin_modele_a(const std::filesystem::path& dossier_application);
std::filesystem::path chemin_modele_b(const std::filesystem::path& dossier_application);

}  // namespace kestrane::quotes
