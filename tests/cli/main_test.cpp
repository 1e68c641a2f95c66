// The tool as a careless user or script runs it: empty or missing arguments,
// an empty variable, the program's own folder, odd files in the data folder.
// Nothing may end on a signal, hang, or say it worked when it did not.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

struct Issue {
    int statut = -1;     // the exit status, or 128 + the signal
    std::string sortie;  // standard output and error
};

class ToolMain : public ::testing::Test {
protected:
    void SetUp() override {
        outil_ = testing::dist_dir() / "kestrane-cli";
        if (!fs::exists(outil_)) GTEST_SKIP() << "kestrane-cli is not built";
        racine_ = temporaire_.path();
        app_ = racine_ / "app";
        maison_ = racine_ / "maison";
        fs::create_directories(app_);
        fs::create_directories(maison_);
    }
    // Runs the tool with a HOME of its own, every run cut off after 20 s.
    Issue lance(const std::string& arguments, const std::string& environnement = "") {
        const fs::path fichier = racine_ / "sortie.txt";
        const std::string commande =
            "cd \"" + racine_.string() + "\" && env -u KESTRANE_APP_DIR -u XDG_DATA_HOME HOME=\"" + maison_.string() +
            "\" ASAN_OPTIONS=detect_leaks=0 " + environnement + " timeout 20 \"" + outil_.string() + "\" " + arguments +
            " > \"" + fichier.string() + "\" 2>&1 < /dev/null";
        const int statut = std::system(commande.c_str());
        std::ifstream lecture(fichier);
        Issue issue;
        issue.sortie.assign(std::istreambuf_iterator<char>(lecture), std::istreambuf_iterator<char>());
        issue.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
        return issue;
    }

    std::string app_dir() const { return "--app-dir \"" + app_.string() + "\" "; }

    fs::path outil_;
    kestrane::testing::TempFolder temporaire_;
    fs::path racine_;
    fs::path app_;
    fs::path maison_;
};

TEST_F(ToolMain, EmptyArgumentsEndInAMessageNeverASignalOrAHang) {
    struct Cas {
        const char* arguments;
        bool doit_echouer;  // cannot work, so must not exit 0
    };
    const Cas cas[] = {
        {"forecast --stock", true},
        {"forecast --stock ''", true},
        {"forecast --stock=", true},
        {"forecast --stock ,", true},
        {"view --stock ''", true},
        {"backtest --stock ''", true},
        {"chart --stock ''", true},
        {"new --stock '' --yes", true},
        {"export --stock ''", true},
        {"train /nonexistent.dat --layers 1,2,1", true},
        {"indicator RSI --stock ''", true},
        {"demo NoSuchDemo", true},
        {"demo CAC40", true},
        {"stocks --market ''", false},
        {"meta", true},
    };
    for (const Cas& c : cas) {
        const Issue issue = lance(app_dir() + c.arguments);
        EXPECT_LT(issue.statut, 124) << c.arguments << "\n" << issue.sortie;
        if (c.doit_echouer) {
            EXPECT_NE(issue.statut, 0) << c.arguments << "\n" << issue.sortie;
        }
        EXPECT_EQ(issue.sortie.find("terminate called"), std::string::npos) << c.arguments;
    }
    const Issue vide = lance(app_dir() + "forecast --stock ''");
    EXPECT_EQ(vide.statut, 2);
    EXPECT_NE(vide.sortie.find("--stock is empty"), std::string::npos) << vide.sortie;
}

TEST_F(ToolMain, AnEmptyOrTheProgramsOwnFolderIsRefusedBeforeAnythingChanges) {
    struct Cas {
        std::string arguments;
        std::string environnement;
        const char* message;
    };
    const std::string dist = testing::dist_dir().string();
    const Cas cas[] = {
        {"--app-dir '' provision", "", "--app-dir is empty"},
        {"--app-dir= provision", "", "--app-dir is empty"},
        {"provision", "KESTRANE_APP_DIR=", "KESTRANE_APP_DIR is set but empty"},
        {"--app-dir \"" + dist + "\" provision", "", "cannot be the program's own folder"},
        {"--app-dir \"" + dist + "/.\" new --stock 13000 --yes", "", "cannot be the program's own folder"},
        {"provision", "KESTRANE_APP_DIR=\"" + dist + "/\"", "cannot be the program's own folder"},
    };
    const auto livres = std::distance(fs::directory_iterator(dist), fs::directory_iterator());
    for (const Cas& c : cas) {
        const Issue issue = lance(c.arguments, c.environnement);
        EXPECT_EQ(issue.statut, 2) << c.arguments << "\n" << issue.sortie;
        EXPECT_NE(issue.sortie.find(c.message), std::string::npos) << issue.sortie;
        // The per-user folder is left alone, and so is the program's.
        EXPECT_TRUE(fs::is_empty(maison_)) << c.arguments;
        EXPECT_EQ(std::distance(fs::directory_iterator(dist), fs::directory_iterator()), livres) << c.arguments;
    }
}

TEST_F(ToolMain, OddFilesInTheDataFolderAreReportedAsFailures) {
    ASSERT_EQ(lance(app_dir() + "provision").statut, 0);
    // A weights file that is a named pipe would wait forever for a writer.
    ASSERT_EQ(::mkfifo((app_ / "ia" / "13000.app").c_str(), 0600), 0);
    // It is no model: the run says why it cannot load it, trains, and puts
    // real weights in its place.
    Issue issue = lance(app_dir() + "forecast --stock 13000");
    EXPECT_EQ(issue.statut, 0) << issue.sortie;
    EXPECT_NE(issue.sortie.find("Ce n'est pas un fichier ordinaire : " + (app_ / "ia" / "13000.app").string()),
              std::string::npos)
        << issue.sortie;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(app_ / "ia" / "13000.app")));

    // The search's learning file linked to itself is damaged, not a crash.
    fs::create_symlink("MetaPrevision.dat", app_ / "ia" / "MetaPrevision.dat");
    issue = lance(app_dir() + "meta --max-trials 1");
    EXPECT_EQ(issue.statut, 1) << issue.sortie;
    EXPECT_NE(issue.sortie.find("Fichier de la recherche endommagé"), std::string::npos) << issue.sortie;
    EXPECT_TRUE(fs::is_symlink(app_ / "ia" / "MetaPrevision.dat"));
}

TEST_F(ToolMain, TemporaryFilesOfCutShortWritesAreRemoved) {
    fs::create_directories(app_ / "ia");
    const fs::path vieux = app_ / "ia" / "13000.dat.tmp-0123456789";
    const fs::path jeune = app_ / "ia" / "12007.dat.tmp-abcdefghij";
    std::ofstream(vieux) << "cut short";
    std::ofstream(jeune) << "being written";
    fs::last_write_time(vieux, fs::file_time_type::clock::now() - std::chrono::hours(2));
    EXPECT_EQ(lance(app_dir() + "demo --list").statut, 0);
    EXPECT_FALSE(fs::exists(vieux));
    EXPECT_TRUE(fs::exists(jeune)) << "another run may still be writing it";
}

}  // namespace
}  // namespace kestrane::cli
