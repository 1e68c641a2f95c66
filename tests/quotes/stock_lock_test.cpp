/*
 * Tests VerrouAction::prend, which takes a lock for one stock code inside a folder and waits up to
 * an optional limit to get it. Contention is checked from other threads and from a forked process.
 * A second taker is refused with Verrouille after its wait, and a different spelling of the code's
 * case meets the same lock. The holding thread may take it again, and only its outermost release
 * frees it. A killed holder leaves the stock free, and a malformed code takes nothing.
 */
#include "quotes/stock_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

#include "quotes/store_fixture.h"

namespace kestrane::quotes {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using kestrane::testing::TempFolder;

// Takes the lock on another thread and tells whether it got it.
bool prise_ailleurs(const fs::path& dossier, std::string_view code, std::chrono::milliseconds attente) {
    // The lock returned inside the lambda is dropped there, so the probe gives back whatever it
    // took before get() returns.
    return std::async(std::launch::async, [&] { return VerrouAction::prend(dossier, code, attente).ok(); }).get();
}

TEST(VerrouActionTest, ASecondWriterWaitsThenIsToldTheStockIsInUse) {
    TempFolder dossier;
    auto verrou = VerrouAction::prend(dossier.path(), "13000");
    ASSERT_TRUE(verrou.ok()) << verrou.erreur().texte;

    const auto debut = std::chrono::steady_clock::now();
    auto second =
        std::async(std::launch::async, [&] { return VerrouAction::prend(dossier.path(), "13000", 100ms); }).get();
    // At least 100 ms elapsed shows the second taker waited its whole limit rather than failing at
    // once.
    EXPECT_GE(std::chrono::steady_clock::now() - debut, 100ms);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.erreur().nature, ErreurBase::Nature::Verrouille);
    // The refusal text names the stock code.
    EXPECT_NE(second.erreur().texte.find("13000"), std::string::npos);

    // Another stock stays free.
    EXPECT_TRUE(prise_ailleurs(dossier.path(), "12040", 0ms));
}

TEST(VerrouActionTest, CaseOfTheCodeDoesNotMakeAnotherLock) {
    TempFolder dossier;
    auto verrou = VerrouAction::prend(dossier.path(), "coursA");
    ASSERT_TRUE(verrou.ok());
    // The upper-case spelling meets the lower-case holder's lock and is kept out.
    EXPECT_FALSE(prise_ailleurs(dossier.path(), "COURSA", 0ms));
}

TEST(VerrouActionTest, TheHoldingThreadTakesItAgainAndTheLastReleaseFreesIt) {
    TempFolder dossier;
    {
        auto exterieur = VerrouAction::prend(dossier.path(), "13000");
        ASSERT_TRUE(exterieur.ok());
        {
            // The holding thread takes the same stock again even with no wait.
            auto interieur = VerrouAction::prend(dossier.path(), "13000", 0ms);
            ASSERT_TRUE(interieur.ok());
        }
        // Once the inner holder is released, another thread is still kept out, so that release did
        // not free the stock.
        EXPECT_FALSE(prise_ailleurs(dossier.path(), "13000", 0ms));
    }
    // Only when the outer holder leaves its scope is the stock free.
    EXPECT_TRUE(prise_ailleurs(dossier.path(), "13000", 0ms));
}

TEST(VerrouActionTest, AnotherProcessIsKeptOutAndAKilledHolderFreesTheStock) {
    TempFolder dossier;
    // The pipe makes the parent wait until the child reports whether it took the lock.
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
        auto verrou = VerrouAction::prend(dossier.path(), "13000");
        const char pret = verrou.ok() ? 'o' : 'n';
        (void)!::write(tube[1], &pret, 1);
        ::pause();  // killed below while holding the lock
        ::_exit(0);
    }
    char pret = 0;
    // The read blocks until the child writes its one byte.
    ASSERT_EQ(::read(tube[0], &pret, 1), 1);
    ASSERT_EQ(pret, 'o');
    // The parent, a different process, is refused within 50 ms while the child holds the lock.
    EXPECT_FALSE(VerrouAction::prend(dossier.path(), "13000", 50ms).ok());
    ::kill(enfant, SIGKILL);
    ::waitpid(enfant, nullptr, 0);
    // The killed child ran no release code, yet the stock is free with no wait once it is reaped.
    EXPECT_TRUE(VerrouAction::prend(dossier.path(), "13000", 0ms).ok());
    ::close(tube[0]);
    ::close(tube[1]);
}

TEST(VerrouActionTest, ARefusedCodeTakesNoLock) {
    TempFolder dossier;
    // An empty code, a parent-folder path and a code with a space are each refused with
    // CodeRefuse.
    for (const char* code : {"", "../x", "a b"}) {
        auto verrou = VerrouAction::prend(dossier.path(), code, 0ms);
        ASSERT_FALSE(verrou.ok()) << code;
        EXPECT_EQ(verrou.erreur().nature, ErreurBase::Nature::CodeRefuse);
    }
}

}  // namespace
}  // namespace kestrane::quotes
