#pragma once

// One writer per stock across processes: the window and the command-line tool
// share the application folder. A writer of a stock's files (quotes, learning
// data, model) holds the stock's lock while they change; a reader that needs
// them whole (the backtest) holds it too. The lock is an advisory lock on
// "\ctns\" + code + ".lck": the system drops it with the process that held
// it, so a killed run never leaves the stock locked.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "quotes/store_result.h"

namespace kestrane::quotes {

// How long a second writer waits before it gives up.
inline constexpr std::chrono::milliseconds kAttenteVerrou{3000};

// The two lines shown when another run holds the stock.
inline constexpr std::string_view message_action_occupee_1 = "Action en cours d'utilisation";
inline constexpr std::string_view message_action_occupee_2 = "par un autre traitement : réessayez plus tard";

class VerrouAction {
public:
    // Takes the lock of `code`, waiting up to `attente`. Fails with
    // Nature::Verrouille when another run still holds it, or with the system's
    // reason when the lock file cannot be made. The thread that already holds
    // the stock's lock takes it again at once (nested writers of one run).
    static Resultat<VerrouAction> prend(const std::filesystem::path& dossier_application, std::string_view code,
                                        std::chrono::milliseconds attente = kAttenteVerrou);

    VerrouAction(VerrouAction&& autre) noexcept;
    VerrouAction& operator=(VerrouAction&&) = delete;
    VerrouAction(const VerrouAction&) = delete;
    ~VerrouAction();

    const std::string& code() const { return cle_; }

private:
    explicit VerrouAction(std::string cle) : cle_(std::move(cle)) {}
    std::string cle_;  // the lower-case code; empty once moved from
};

}  // namespace kestrane::quotes
