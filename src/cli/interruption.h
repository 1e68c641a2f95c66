#pragma once

// Ctrl-C while a command works: the first one asks the work to stop at its
// next safe point (files whole, temporary files removed); a second one ends
// the tool at once.

#include <atomic>

namespace kestrane::cli {

class InterruptionDemandee {
public:
    // Installs the handler for the life of the object.
    InterruptionDemandee();
    // The same, a Ctrl-C also setting `arret`, a run's own stop flag.
    explicit InterruptionDemandee(std::atomic<bool>& arret);
    ~InterruptionDemandee();
    InterruptionDemandee(const InterruptionDemandee&) = delete;
    InterruptionDemandee& operator=(const InterruptionDemandee&) = delete;

    // A Ctrl-C came since the object was made.
    bool demandee() const;
    // The flag a Ctrl-C sets, for work that watches a flag of its own.
    const std::atomic<bool>& drapeau() const;

private:
    void (*ancien_)(int);
};

}  // namespace kestrane::cli
