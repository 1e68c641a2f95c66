// The learning step's inner loops built for any x86-64 (128-bit lanes).

#include "engine/activation.h"
#include "engine/float_lanes.h"
#include "engine/step_variants.h"

namespace kestrane::engine {
namespace {
constexpr int kVoies = 4;
}  // namespace
}  // namespace kestrane::engine

#include "engine/step_kernels.inc"
#include "engine/group_kernels.inc"

namespace kestrane::engine {

const NoyauxPas kNoyauxBase = noyaux();
const NoyauGroupe kGroupeBase{kVoies, &pas_groupe};

}  // namespace kestrane::engine
