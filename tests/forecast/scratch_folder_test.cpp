#include "forecast/scratch_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace kestrane::forecast {
namespace {

namespace fs = std::filesystem;

// The folder a run made before it was killed: made in a child process that
// ends without cleaning up, as a kill leaves it.
fs::path dossier_d_un_processus_tue(const fs::path& base) {
    int tube[2];
    if (::pipe(tube) != 0) return {};
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        ::close(tube[0]);
        const auto* dossier = new DossierTravail(base);
        const std::string chemin = dossier->pret() ? dossier->chemin().string() : "";
        [[maybe_unused]] const auto ecrit = ::write(tube[1], chemin.data(), chemin.size());
        ::_exit(0);
    }
    ::close(tube[1]);
    std::string chemin;
    char tampon[256];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;)
        chemin.append(tampon, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    return chemin;
}

TEST(ScratchFolder, EachIsFreshPrivateAndGoneAfterUse) {
    testing::TempFolder base;
    fs::path premier;
    {
        DossierTravail a(base.path());
        DossierTravail b(base.path());
        ASSERT_TRUE(a.pret());
        ASSERT_TRUE(b.pret());
        EXPECT_NE(a.chemin(), b.chemin());
        EXPECT_TRUE(a.chemin().filename().string().starts_with(kPrefixeDossierTravail));
        EXPECT_TRUE(fs::is_directory(a.chemin() / "ia"));
        EXPECT_EQ(fs::status(a.chemin()).permissions(), fs::perms::owner_all);
        premier = a.chemin();
    }
    EXPECT_FALSE(fs::exists(premier));
    EXPECT_TRUE(fs::is_empty(base.path()));
    // Without a place to make it, the folder says so.
    EXPECT_FALSE(DossierTravail(base.path() / "absent").pret());
}

TEST(ScratchFolder, OnlyTheFoldersOfKilledRunsAreRemoved) {
    testing::TempFolder base;
    const fs::path abandonne = dossier_d_un_processus_tue(base.path());
    ASSERT_FALSE(abandonne.empty());
    ASSERT_TRUE(fs::is_directory(abandonne / "ia"));
    DossierTravail vivant(base.path());
    ASSERT_TRUE(vivant.pret());

    // Without a lock file (an earlier build's folder, or one being made):
    // spared while young, removed once old.
    const fs::path jeune = base.path() / (std::string(kPrefixeDossierTravail) + "jeune");
    const fs::path vieux = base.path() / (std::string(kPrefixeDossierTravail) + "123456789-0");
    fs::create_directories(jeune / "ia");
    fs::create_directories(vieux / "ia");
    fs::last_write_time(vieux, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // Neither a link nor another program's folder is touched.
    const fs::path autre = base.path() / "autre-programme";
    fs::create_directories(autre);
    fs::create_directory_symlink(autre, base.path() / (std::string(kPrefixeDossierTravail) + "lien"));

    EXPECT_EQ(supprime_dossiers_travail_abandonnes(base.path()), 2U);
    EXPECT_FALSE(fs::exists(abandonne));
    EXPECT_FALSE(fs::exists(vieux));
    EXPECT_TRUE(fs::is_directory(vivant.chemin() / "ia"));
    EXPECT_TRUE(fs::is_directory(jeune));
    EXPECT_TRUE(fs::is_directory(autre));
    EXPECT_TRUE(fs::is_symlink(base.path() / (std::string(kPrefixeDossierTravail) + "lien")));
}

}  // namespace
}  // namespace kestrane::forecast
