#include "cli/interruption.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

namespace kestrane::cli {
namespace {

std::atomic<int> appels_precedent{0};

extern "C" void gestionnaire_precedent(int) { appels_precedent.fetch_add(1); }

// The one Ctrl-C guard of the commands: the first Ctrl-C is a request seen by
// the guard and relayed to a run's own stop flag, the second would end the
// tool, and the handler that was there before comes back afterwards.
TEST(InterruptionDemandee, ACtrlCIsSeenRelayedThenTheFormerHandlerIsBack) {
    const auto avant = std::signal(SIGINT, gestionnaire_precedent);
    std::atomic<bool> arret{false};
    {
        const InterruptionDemandee interruption(arret);
        EXPECT_FALSE(interruption.demandee());
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_TRUE(interruption.demandee());
        EXPECT_TRUE(interruption.drapeau().load());
        EXPECT_TRUE(arret.load());
        // A second Ctrl-C would take the default action, ending the tool.
        const auto actuel = std::signal(SIGINT, SIG_IGN);
        EXPECT_EQ(actuel, SIG_DFL);
    }
    EXPECT_EQ(std::signal(SIGINT, gestionnaire_precedent), gestionnaire_precedent);
    ASSERT_EQ(std::raise(SIGINT), 0);
    EXPECT_EQ(appels_precedent.load(), 1);

    // A new guard starts without the old request, and relays to nothing it no longer owns.
    arret.store(false);
    {
        const InterruptionDemandee interruption;
        EXPECT_FALSE(interruption.demandee());
        ASSERT_EQ(std::raise(SIGINT), 0);
        EXPECT_TRUE(interruption.demandee());
    }
    EXPECT_FALSE(arret.load());
    std::signal(SIGINT, avant);
}

}  // namespace
}  // namespace kestrane::cli
