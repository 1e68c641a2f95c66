#pragma once

#include <filesystem>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace kestrane::base {

// Joins the components below `racine`, matching each one without regard to
// ASCII case: the exact spelling when it exists, else an existing entry spelt
// differently ("GESTN", "Monnaie.cgd") as it is on disk; a component with no
// match is kept as given.
std::filesystem::path chemin_sans_casse(const std::filesystem::path& racine,
                                        std::span<const std::string_view> composants);
std::filesystem::path chemin_sans_casse(const std::filesystem::path& racine,
                                        std::initializer_list<std::string_view> composants);

// The parts of a relative path written with '/' or '\' ("mod/conseils",
// "\inters\fm2.cd"), empty parts left out.
std::vector<std::string_view> parties_chemin(std::string_view relatif);

}  // namespace kestrane::base
