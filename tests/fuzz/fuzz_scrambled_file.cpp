// Any scrambled file and any key: unscrambling runs without fault, and what is
// scrambled with a key unscrambles with it to the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "forecast/scrambler.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::forecast;
    using kestrane::fuzzing::exige;
    kestrane::fuzzing::Entree e(data, size);
    const std::string_view cle = e.partie();
    const std::string_view contenu = e.texte();

    std::string clair;
    (void)decrypte_octets(contenu, cle, clair);
    if (cle.empty()) return 0;
    const std::string crypte = crypte_octets(contenu, cle);
    std::string retour;
    exige(decrypte_octets(crypte, cle, retour) && retour == contenu);
    return 0;
}
