#include "cli/interruption.h"

#include <csignal>

namespace kestrane::cli {

namespace {

volatile std::sig_atomic_t interruption = 0;

extern "C" void sur_interruption_ecriture(int) {
    interruption = 1;
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

InterruptionDemandee::InterruptionDemandee() {
    interruption = 0;
    ancien_ = std::signal(SIGINT, sur_interruption_ecriture);
}

InterruptionDemandee::~InterruptionDemandee() { std::signal(SIGINT, ancien_ == SIG_ERR ? SIG_DFL : ancien_); }

bool InterruptionDemandee::demandee() const { return interruption != 0; }

}  // namespace kestrane::cli
