#pragma once

// Several stocks forecast side by side, each by one worker only, and stopped
// cleanly on request: a stock already under way finishes (its files end whole
// and new), a stock not yet started is left as it was and named as such.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "cli/command.h"

namespace kestrane::cli {

// What one stock's forecast printed and how it ended.
struct PrevisionAction {
    std::string sortie;
    std::string erreurs;
    int statut = kExitFailure;
    // False when the stop came before the stock's turn.
    bool commencee = false;
};

// Runs `prevoit_une` for every code on `travailleurs` threads, the results in
// the order of the codes. Once `arret` is true no other stock starts; an
// exception ends its own stock only, as a failure with its reason.
std::vector<PrevisionAction> prevoit_actions(const std::vector<std::string>& codes, unsigned travailleurs,
                                             const std::atomic<bool>& arret,
                                             const std::function<PrevisionAction(const std::string&)>& prevoit_une);

// The stocks a stop left untouched, "A, B, C"; empty when every stock started.
std::string actions_non_commencees(const std::vector<std::string>& codes,
                                   const std::vector<PrevisionAction>& resultats);

}  // namespace kestrane::cli
