#pragma once

// Whole text files of the forecast as lines; they are written back through
// base::remplace_fichier.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/message_service.h"

namespace kestrane::forecast {

// Reads a whole file as bytes; false when it is absent, not a plain file,
// unreadable or above the size bound of files read whole.
bool lit_fichier(const std::filesystem::path& source, std::string& contenu);

// The lines of a text file, without their CR LF or LF ends; a last line
// without an end counts. An absent or unreadable file gives no lines; so does
// one above the size bound of files read whole, which `messages` (when given)
// is told about.
std::vector<std::string> lit_lignes(const std::filesystem::path& source, ui::MessageService* messages = nullptr);

// The same lines, but nothing (rather than no lines) for a file that is there
// and could not be read whole: its content must not be taken as empty.
std::optional<std::vector<std::string>> lit_lignes_existantes(const std::filesystem::path& source,
                                                              ui::MessageService* messages = nullptr);

// The lines of a text held in memory, cut as lit_lignes cuts a file.
std::vector<std::string> decoupe_lignes(std::string_view contenu);

// Joins lines, each ended by CR LF.
std::string joint_lignes_crlf(const std::vector<std::string>& lignes);

}  // namespace kestrane::forecast
