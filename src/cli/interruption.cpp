/*
 * Sets a process-wide flag from a SIGINT handler that each InterruptionDemandee installs for its
 * lifetime and its destructor puts back. The handler also sets a registered run's stop flag, then
 * restores the default action, so a second Ctrl-C ends the process. All objects share the same
 * flag and relay pointer, so making a new object clears any earlier Ctrl-C.
 */
#include "cli/interruption.h"

#include <csignal>

namespace kestrane::cli {

namespace {

// Lock-free atomics, safe to set from the handler.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free);

std::atomic<bool> interruption{false};
std::atomic<std::atomic<bool>*> arret_relaye{nullptr};

extern "C" void sur_interruption(int) {
    interruption.store(true);
    if (auto* arret = arret_relaye.load()) arret->store(true);
    // With the default action back in place, a second Ctrl-C terminates the process at once.
    std::signal(SIGINT, SIG_DFL);
}

}  // namespace

InterruptionDemandee::InterruptionDemandee() {
    interruption.store(false);
    arret_relaye.store(nullptr);
    ancien_ = std::signal(SIGINT, sur_interruption);
}

InterruptionDemandee::InterruptionDemandee(std::atomic<bool>& arret) {
    interruption.store(false);
    // Relayed from the first Ctrl-C on.
    arret_relaye.store(&arret);
    ancien_ = std::signal(SIGINT, sur_interruption);
}

InterruptionDemandee::~InterruptionDemandee() {
    // When installing the handler failed (SIG_ERR), the default action is put back instead.
    std::signal(SIGINT, ancien_ == SIG_ERR ? SIG_DFL : ancien_);
    // Clearing the relay stops a later signal from writing into a run flag that may no longer
    // exist.
    arret_relaye.store(nullptr);
}

bool InterruptionDemandee::demandee() const { return interruption.load(); }

const std::atomic<bool>& InterruptionDemandee::drapeau() const { return interruption; }

}  // namespace kestrane::cli
