// The learning step's inner loops built for processors with AVX2.

#include "engine/activation.h"
#include "engine/float_lanes.h"
#include "engine/step_variants.h"

// Only what follows is compiled for AVX2: the headers above are not.
#pragma GCC target("avx2")

namespace kestrane::engine {
namespace {
constexpr int kVoies = 8;
}  // namespace
}  // namespace kestrane::engine

#include "engine/step_kernels.inc"
#include "engine/group_kernels.inc"

namespace kestrane::engine {

const NoyauxPas kNoyauxAvx2 = noyaux();
const NoyauGroupe kGroupeAvx2{kVoies, &pas_groupe};

}  // namespace kestrane::engine
