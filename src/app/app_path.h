#pragma once

#include <filesystem>
#include <string_view>

namespace kestrane::app {

// The file of the application folder written as "\mod\main.cur": each part of
// the path is matched without regard to case against what exists, so
// "\inters\" finds a folder created as "Inters". Parts not found are kept as written.
std::filesystem::path chemin_application(const std::filesystem::path& dossier, std::string_view relatif);

}  // namespace kestrane::app
