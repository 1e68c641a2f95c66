// Any range file: refused whole or read into results that keep the reader's
// promises (a known horizon, days 1, 2, ... up to it, each with enough
// errors and a low factor above 0 and not above the high), and that write
// back into a text that reads and writes again as itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "forecast/range_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrane::fuzzing::exige;
    namespace f = kestrane::forecast;
    const std::string_view texte(reinterpret_cast<const char*>(data), size);
    const auto lues = f::lit_texte_fourchettes(texte);
    if (!lues) return 0;
    for (const f::FourchetteGardee& g : *lues) {
        exige(g.horizon == 1 || g.horizon == 5 || g.horizon == 15 || g.horizon == 30);
        exige(!g.jours.empty() && g.jours.size() <= static_cast<std::size_t>(g.horizon));
        for (std::size_t i = 0; i < g.jours.size(); ++i) {
            const f::JourFourchette& j = g.jours[i];
            exige(j.jour == static_cast<int>(i) + 1);
            exige(j.n >= f::kErreursMin && j.facteurs.bas > 0.0 && j.facteurs.bas <= j.facteurs.haut);
            exige(j.couverture.dedans <= j.couverture.n && j.couverture.n <= j.n);
            exige(j.passe.dedans <= j.passe.n && j.passe.n <= j.n);
        }
    }
    const std::string ecrit = f::texte_fourchettes(*lues);
    const auto relues = f::lit_texte_fourchettes(ecrit);
    exige(relues && relues->size() == lues->size() && f::texte_fourchettes(*relues) == ecrit);
    return 0;
}
