// The learning step's inner loops built for processors with AVX512F.

#include "engine/activation.h"
#include "engine/float_lanes.h"
#include "engine/step_variants.h"

// Only what follows is compiled for AVX512F: the headers above are not.
#pragma GCC target("avx512f")

namespace kestrane::engine {
namespace {
constexpr int kVoies = 16;
}  // namespace
}  // namespace kestrane::engine

#include "engine/step_kernels.inc"
#include "engine/group_kernels.inc"

namespace kestrane::engine {

const NoyauxPas kNoyauxAvx512 = noyaux();
const NoyauGroupe kGroupeAvx512{kVoies, &pas_groupe};

}  // namespace kestrane::engine
