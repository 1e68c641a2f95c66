#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace kestrane::base {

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

// A plain file stands at this path itself, not through a link: what the
// program may copy, replace or list as a file of its own.
bool fichier_ordinaire(const std::filesystem::path& chemin);

// Opens a plain file for binary reading without ever waiting: a named pipe,
// a device or a folder in a file's place is refused, since opening or reading
// a pipe would block until some other program writes to it. Returns the
// stream to close with fclose, or nullptr with errno set (EISDIR for a
// folder, ENODEV for anything else that is not a plain file).
std::FILE* ouvre_fichier_ordinaire(const std::filesystem::path& source);

// Reads a plain file whole, its size checked before anything is read.
LectureEntiere lit_fichier_entier(const std::filesystem::path& source, std::string& contenu,
                                  std::uintmax_t limite = kTailleMaxFichierLu);

// The text shown for a file above the bound.
std::string texte_fichier_trop_grand(const std::filesystem::path& source, std::uintmax_t limite = kTailleMaxFichierLu);

}  // namespace kestrane::base
