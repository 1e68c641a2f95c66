#pragma once

// Independent tasks shared out over worker threads.

#include <cstddef>
#include <functional>

namespace kestrane::forecast {

// The worker threads for n tasks: `demandes`, or one per core when 0, and
// never more than the tasks (at least 1).
unsigned nombre_de_fils(unsigned demandes, std::size_t n);

// Runs tache(i, fil) for every i in 0..n-1 exactly once, on `fils` threads,
// the calling one among them; `fil` (0..fils-1) names the thread running it,
// so a task can use that thread's own things. Returns when every task is
// done, with the number of threads that ran (fewer when the system has no
// more to give).
unsigned repartit_taches(std::size_t n, unsigned fils, const std::function<void(std::size_t, unsigned)>& tache);

}  // namespace kestrane::forecast
