#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrane::forecast {

// What a scramble or unscramble did. The host acts on anything but Ok: the
// desktop program shows kMessageFormatNonReconnu and ends, the command-line
// tool exits with a failure status.
enum class ResultatCryptage {
    Ok,
    FormatNonReconnu,  // key check value differs, or not a scrambled file at all
    CleVide,           // a key of no characters cannot scramble anything
    ErreurFichier,     // source unreadable or target unwritable
};

inline constexpr std::string_view kMessageFormatNonReconnu = "Format non reconnu !";

// Size of the header: "69", "VLMFILE" and the 10-character key check value.
inline constexpr std::size_t kTailleEntete = 19;

// The key check value: the sum of the key's character codes.
unsigned somme_cle(std::string_view cle);

// In-memory forms, byte for byte the file forms.
std::string crypte_octets(std::string_view clair, std::string_view cle);
// False when the header's check value does not match the key.
bool decrypte_octets(std::string_view crypte, std::string_view cle, std::string& clair);

// File forms. The target is replaced atomically: it is either the complete
// result or left as it was.
ResultatCryptage crypte_fichier(const std::filesystem::path& source, const std::filesystem::path& cible,
                                std::string_view cle);
ResultatCryptage decrypte_fichier(const std::filesystem::path& source, const std::filesystem::path& cible,
                                  std::string_view cle);

}  // namespace kestrane::forecast
