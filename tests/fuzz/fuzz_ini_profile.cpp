// Any profile text, any section and key: reading never fails, a value is never
// longer than the longest value, and a value written reads back as written.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "base/ini_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::base;
    using kestrane::fuzzing::exige;
    kestrane::fuzzing::Entree e(data, size);
    const std::string_view section = e.partie();
    const std::string_view cle = e.partie();
    const std::string_view valeur = e.partie();
    const std::string_view contenu = e.texte();

    if (const auto lue = find_profile_value(contenu, section, cle)) exige(lue->size() <= kMaxProfileValue);

    const auto ecrit = set_profile_value(contenu, section, cle, valeur);
    if (!ecrit) return 0;
    // The value as the reader gives it back: blanks around it and one pair of
    // quotes taken off, cut to the longest value.
    const auto relue = find_profile_value(*ecrit, section, cle);
    exige(relue.has_value());
    std::string_view attendue = valeur;
    const auto debut = attendue.find_first_not_of(" \t");
    attendue = debut == std::string_view::npos ? std::string_view() : attendue.substr(debut);
    attendue = attendue.substr(0, attendue.find_last_not_of(" \t") + 1);
    if (attendue.size() >= 2 && (attendue.front() == '"' || attendue.front() == '\'') &&
        attendue.back() == attendue.front()) {
        attendue = attendue.substr(1, attendue.size() - 2);
    }
    if (attendue.size() <= kMaxProfileValue) exige(*relue == attendue);
    // Writing the same value again changes nothing.
    exige(set_profile_value(*ecrit, section, cle, valeur) == ecrit);
    return 0;
}
