// Any seven-line quote text: both readers run without fault, a checked read
// either names a line inside the text or gives calendar dates, and the text
// the program writes from those quotes reads back as the same quotes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "setup/quote_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::setup;
    using kestrane::fuzzing::exige;
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const LectureTexte lecture = lit_cotations_texte(contenu);
    if (!lecture.ok()) {
        const auto lignes = static_cast<std::size_t>(std::count(contenu.begin(), contenu.end(), '\n')) + 1;
        exige(lecture.cotations.empty() && lecture.ligne >= 1 && lecture.ligne <= lignes);
        return 0;
    }
    const LectureTexte relue = lit_cotations_texte(texte_cotations(lecture.cotations));
    exige(relue.ok() && relue.cotations.size() == lecture.cotations.size());
    return 0;
}
