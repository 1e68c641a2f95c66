#pragma once

// Counts calls of the global operator new while a CompteurAllocations lives
// (the test binary replaces operator new to feed it).

#include <cstddef>

namespace kestrane::testing {

class CompteurAllocations {
public:
    CompteurAllocations();
    ~CompteurAllocations();
    CompteurAllocations(const CompteurAllocations&) = delete;
    CompteurAllocations& operator=(const CompteurAllocations&) = delete;
    std::size_t nombre() const;
};

}  // namespace kestrane::testing
