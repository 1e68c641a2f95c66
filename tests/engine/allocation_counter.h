#pragma once

// Counts calls of the global operator new while a CompteurAllocations lives,
// or makes large ones fail (the test binary replaces operator new for both).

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

// While one lives, every allocation of at least `taille` bytes throws
// std::bad_alloc, as when memory runs out.
class EchecAllocationsAuDela {
public:
    explicit EchecAllocationsAuDela(std::size_t taille);
    ~EchecAllocationsAuDela();
    EchecAllocationsAuDela(const EchecAllocationsAuDela&) = delete;
    EchecAllocationsAuDela& operator=(const EchecAllocationsAuDela&) = delete;
};

}  // namespace kestrane::testing
