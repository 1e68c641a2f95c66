#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kestrane::ui {

// The files the program reads whole (learning, dates and parameter files,
// settings, quote text files) are small. One above this bound is damaged or
// not the program's: reading it all would only exhaust memory.
inline constexpr std::uintmax_t kTailleMaxFichierLu = std::uintmax_t{64} * 1024 * 1024;

enum class LectureEntiere {
    Lu,
    Absent,     // no such file
    Illisible,  // not a plain file, or a read error
    TropGrand,  // larger than the bound: nothing read
};

// Reads a plain file whole, its size checked before anything is read.
LectureEntiere lit_fichier_entier(const std::filesystem::path& source, std::string& contenu,
                                  std::uintmax_t limite = kTailleMaxFichierLu);

// The text shown for a file above the bound.
std::string texte_fichier_trop_grand(const std::filesystem::path& source, std::uintmax_t limite = kTailleMaxFichierLu);

}  // namespace kestrane::ui
