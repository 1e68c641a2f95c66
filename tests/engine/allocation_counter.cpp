/*
 * Replaces the program-wide operator new and delete so that tests can count allocations or make
 * large ones fail. Every new form goes through allouer. It counts only while g_actif is set,
 * throws std::bad_alloc for sizes at or above a nonzero g_limite, and otherwise takes memory from
 * malloc. Every delete form frees with free. The two RAII classes below set and clear these shared
 * atomics.
 */
#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_actif{false};
std::atomic<std::size_t> g_nombre{0};
std::atomic<std::size_t> g_limite{0};  // 0: no limit

// The count is taken before the limit check, so a refused allocation is still counted. A zero size
// is raised to one so each call gets its own non-null pointer. With a limit of 1024, a 1024-byte
// request throws and a 1023-byte one succeeds.
void* allouer(std::size_t taille) {
    if (g_actif.load(std::memory_order_relaxed)) g_nombre.fetch_add(1, std::memory_order_relaxed);
    const std::size_t limite = g_limite.load(std::memory_order_relaxed);
    if (limite != 0 && taille >= limite) throw std::bad_alloc();
    if (void* p = std::malloc(taille == 0 ? 1 : taille)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t taille) { return allouer(taille); }
void* operator new[](std::size_t taille) { return allouer(taille); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The nothrow forms too (std::stable_sort's buffer uses them): left to the
// runtime, their memory would come from its own allocator and be freed here.
void* operator new(std::size_t taille, const std::nothrow_t&) noexcept {
    // Turns the throw from allouer into null, since the nothrow form must not throw.
    try {
        return allouer(taille);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t taille, const std::nothrow_t& n) noexcept { return operator new(taille, n); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace kestrane::testing {

// The count is shared: a second instance resets it to zero, and destroying either one stops
// counting.
CompteurAllocations::CompteurAllocations() {
    g_nombre = 0;
    g_actif = true;
}
CompteurAllocations::~CompteurAllocations() { g_actif = false; }
std::size_t CompteurAllocations::nombre() const { return g_nombre; }

// A limit of 0 means no limit, so the destructor's 0 turns the failure off.
EchecAllocationsAuDela::EchecAllocationsAuDela(std::size_t taille) { g_limite = taille; }
EchecAllocationsAuDela::~EchecAllocationsAuDela() { g_limite = 0; }

}  // namespace kestrane::testing
