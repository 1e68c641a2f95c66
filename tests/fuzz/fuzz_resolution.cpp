// Any "resolution.txt": each scale factor is 0 or one a screen can use, and a
// factor that is not 0 is the leading number of its line; without a second
// line the vertical factor stays 1.25.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/leading_number.h"
#include "fuzz/fuzz_input.h"
#include "setup/startup_configuration.h"

namespace {

void verifie_facteur(double facteur, std::string_view ligne) {
    using namespace kestrane::setup;
    using kestrane::fuzzing::exige;
    if (facteur == 0.0) return;
    exige(facteur >= kEchelleMin && facteur <= kEchelleMax);
    exige(facteur == kestrane::base::nombre_en_tete(ligne));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;  // an empty file is never read
    const std::string_view debut(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
    const auto echelles = kestrane::setup::lit_echelles_texte(debut);
    const auto fin1 = debut.find('\n');
    verifie_facteur(echelles.EchelleX, debut.substr(0, fin1));
    if (fin1 == std::string_view::npos || fin1 + 1 == debut.size()) {
        kestrane::fuzzing::exige(echelles.EchelleY == 1.25);
    } else {
        const std::string_view reste = debut.substr(fin1 + 1);
        verifie_facteur(echelles.EchelleY, reste.substr(0, reste.find('\n')));
    }
    return 0;
}
