// Any seven-line quote text: both readers run without fault, a refused text
// gives no quote and names a line inside it (0 for the text as a whole), and
// the text the program writes from the quotes it read reads back as the same
// days, with the same volumes and divisions.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "setup/quote_text_file.h"

namespace {

// The days without their prices (written to 15 significant digits), in one order.
std::vector<kestrane::quotes::Cotation> sans_prix(std::vector<kestrane::quotes::Cotation> cotations) {
    for (auto& c : cotations) c.PremierCours = c.PlusHaut = c.PlusBas = c.dernierCours = 0.0;
    // Days of one date may come in either order.
    std::sort(cotations.begin(), cotations.end(), [](const auto& a, const auto& b) {
        return std::tie(b.DateAMJ, a.Volume, a.Division) < std::tie(a.DateAMJ, b.Volume, b.Division);
    });
    return cotations;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::setup;
    using kestrane::fuzzing::exige;
    const std::string_view contenu(reinterpret_cast<const char*>(data), size);
    const LectureTexte lecture = lit_cotations_texte(contenu);
    if (!lecture.ok()) {
        // Lines end with CR LF, LF or a lone CR.
        std::size_t lignes = 1;
        for (std::size_t i = 0; i < contenu.size(); ++i) {
            if (contenu[i] == '\n' || (contenu[i] == '\r' && (i + 1 == contenu.size() || contenu[i + 1] != '\n'))) {
                ++lignes;
            }
        }
        exige(lecture.cotations.empty() && lecture.ligne <= lignes);
        return 0;
    }
    const LectureTexte relue = lit_cotations_texte(texte_cotations(lecture.cotations));
    exige(relue.ok() && sans_prix(relue.cotations) == sans_prix(lecture.cotations));
    return 0;
}
