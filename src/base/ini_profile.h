#pragma once

// INI files read and written the way the family's programs expect of the
// platform's profile functions: "[Section]" headers and "Key=Value" lines,
// section and key names compared without regard to ASCII case, the first
// matching section and key win, blanks around names and values ignored, and a
// value wrapped in matching quotes is given without them. Lines that begin
// with ';' are comments. A write changes one line (or adds it) and keeps every
// other line of the file as it was.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::base {

// Longest value a read returns, in bytes (never cutting a UTF-8 character).
inline constexpr std::size_t kMaxProfileValue = 255;

// The value of the key in the section, or nothing when the file cannot be
// read or has no such section or key. A key present with an empty value
// gives an empty text.
std::optional<std::string> find_profile_string(const std::filesystem::path& file, std::string_view section,
                                               std::string_view key);

// The value of the key, or the default when it is absent (also cut to the
// longest value).
std::string read_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                std::string_view default_value);

// The same two over the text of a profile held in memory.
std::optional<std::string> find_profile_value(std::string_view content, std::string_view section, std::string_view key);
// The text with the key set as write_profile_string would leave the file;
// nothing when write_profile_string refuses the names or the value.
std::optional<std::string> set_profile_value(std::string_view content, std::string_view section, std::string_view key,
                                             std::string_view value);

// Sets the key of the section to the value, adding the section and the key
// when they are missing and creating the file when it does not exist (its
// folder must exist). The file is replaced as a whole through a temporary
// file, so a failed write leaves the old file intact. Returns false when the
// file cannot be read or written, or when a name or the value holds a line
// break, or a name is empty or would not read back as itself.
bool write_profile_string(const std::filesystem::path& file, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace kestrane::base
