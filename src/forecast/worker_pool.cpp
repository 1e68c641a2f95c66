/*
 * Picks a thread count, then hands out task indices from one shared atomic counter, so a thread
 * that finishes early simply takes the next index.
 */
#include "forecast/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kestrane::forecast {

unsigned nombre_de_fils(unsigned demandes, std::size_t n) {
    const unsigned fils = demandes != 0 ? demandes : std::max(1U, std::thread::hardware_concurrency());
    // Clamped to 1..n: 8 requested for 3 tasks gives 3, and n = 0 still gives 1.
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(fils, n)));
}

unsigned repartit_taches(std::size_t n, unsigned fils, const std::function<void(std::size_t, unsigned)>& tache) {
    std::atomic<std::size_t> suivante{0};
    auto travail = [&](unsigned fil) {
        // Each fetch_add returns a distinct index, so every task runs once; a thread stops at its
        // first index past n - 1.
        for (std::size_t i = suivante.fetch_add(1); i < n; i = suivante.fetch_add(1)) tache(i, fil);
    };
    std::vector<std::thread> autres;
    try {
        for (unsigned fil = 1; fil < fils; ++fil) autres.emplace_back(travail, fil);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones started and this one do the work.
    }
    // The calling thread works as thread 0 before joining the others, and it is counted in the
    // result.
    travail(0);
    for (auto& fil : autres) fil.join();
    return static_cast<unsigned>(autres.size()) + 1;
}

}  // namespace kestrane::forecast
