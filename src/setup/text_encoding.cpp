/*
 * Converts text bytes to UTF-8. est_utf8 walks the bytes with ICU's U8_NEXT, and texte_utf8 drops
 * a UTF-8 byte-order mark. It returns well-formed UTF-8 unchanged and otherwise converts from
 * Windows-1252 with ucnv_convert.
 */
#include "setup/text_encoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <vector>

namespace kestrane::setup {

namespace {

constexpr std::string_view kMarqueUtf8 = "\xEF\xBB\xBF";

}  // namespace

bool est_utf8(std::string_view octets) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(octets.data());
    const auto n = static_cast<std::int32_t>(octets.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 point = 0;
        // U8_NEXT advances i past one sequence and gives a negative point when it is ill-formed;
        // empty input is well-formed.
        U8_NEXT(p, i, n, point);
        if (point < 0) return false;
    }
    return true;
}

std::string texte_utf8(std::string_view octets) {
    if (octets.starts_with(kMarqueUtf8)) octets.remove_prefix(kMarqueUtf8.size());
    if (est_utf8(octets)) return std::string(octets);
    UErrorCode statut = U_ZERO_ERROR;
    const auto n = static_cast<std::int32_t>(octets.size());
    // A Windows-1252 byte becomes at most three UTF-8 bytes, plus one for the terminator; 10 bytes
    // give a 31-byte buffer.
    std::vector<char> sortie(static_cast<std::size_t>(n) * 3 + 1);
    const std::int32_t ecrits = ucnv_convert("UTF-8", "windows-1252", sortie.data(),
                                             static_cast<std::int32_t>(sortie.size()), octets.data(), n, &statut);
    // ICU always carries this code page; without it the bytes stay as they are.
    if (U_FAILURE(statut)) return std::string(octets);
    return std::string(sortie.data(), static_cast<std::size_t>(ecrits));
}

}  // namespace kestrane::setup
