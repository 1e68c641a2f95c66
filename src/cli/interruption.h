#pragma once

// Ctrl-C while a command writes: the first one asks the work to stop at its
// next safe point (files whole, temporary files removed); a second one ends
// the tool at once.

namespace kestrane::cli {

class InterruptionDemandee {
public:
    // Installs the handler for the life of the object.
    InterruptionDemandee();
    ~InterruptionDemandee();
    InterruptionDemandee(const InterruptionDemandee&) = delete;
    InterruptionDemandee& operator=(const InterruptionDemandee&) = delete;

    // A Ctrl-C came since the object was made.
    bool demandee() const;

private:
    void (*ancien_)(int);
};

}  // namespace kestrane::cli
