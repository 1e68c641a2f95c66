// Any "resolution.txt": the two scale factors are read without fault.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "setup/startup_configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto echelles = kestrane::setup::lit_echelles_texte(
        std::string_view(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096)));
    kestrane::fuzzing::exige(echelles.EchelleX == echelles.EchelleX && echelles.EchelleY == echelles.EchelleY);
    return 0;
}
