/*
 * Spreads one forecast per stock over the worker pool. Each result is stored at its code's index,
 * so the order does not depend on which thread finishes first. The shared stop flag is checked
 * only before a stock begins. The started mark set after each attempt lets actions_non_commencees
 * name the stocks that never ran.
 */
#include "cli/forecast_batch.h"

#include <cstddef>
#include <exception>

#include "forecast/worker_pool.h"

namespace kestrane::cli {

std::vector<PrevisionAction> prevoit_actions(const std::vector<std::string>& codes, unsigned travailleurs,
                                             const std::atomic<bool>& arret,
                                             const std::function<PrevisionAction(const std::string&)>& prevoit_une) {
    std::vector<PrevisionAction> resultats(codes.size());
    forecast::repartit_taches(codes.size(), travailleurs, [&](std::size_t j, unsigned) {
        // A skipped stock keeps its default result, with commencee false.
        if (arret.load()) return;
        try {
            resultats[j] = prevoit_une(codes[j]);
        } catch (const std::exception& e) {
            resultats[j] = PrevisionAction{};
            resultats[j].erreurs = "kestrane-cli forecast: stock " + codes[j] + ": " + e.what() + "\n";
        }
        // Set after both success and exception, so only stocks skipped by the stop stay unmarked.
        resultats[j].commencee = true;
    });
    return resultats;
}

std::string actions_non_commencees(const std::vector<std::string>& codes,
                                   const std::vector<PrevisionAction>& resultats) {
    std::string liste;
    for (std::size_t j = 0; j < codes.size() && j < resultats.size(); ++j) {
        if (resultats[j].commencee) continue;
        if (!liste.empty()) liste += ", ";
        liste += codes[j];
    }
    return liste;
}

}  // namespace kestrane::cli
