/*
 * Runs the built kestrane-cli executable as a child process through the shell, on a temporary
 * application folder whose ia folder holds the Mini-loto learning file, and skips each test when
 * the executable is absent. lance sends standard output and error into one file, reads it back
 * into sortie and returns the exit status. The tests check the list of demonstrations, that a
 * fixed seed repeats a run apart from its timing lines, and the statuses for an unknown name and
 * for a missing learning file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <string>

#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

// The built tool on an application folder holding the delivered "Mini-loto" file.
class DemoCommand : public ::testing::Test {
protected:
    void SetUp() override {
        outil_ = testing::dist_dir() / "kestrane-cli";
        if (!fs::exists(outil_)) GTEST_SKIP() << "kestrane-cli is not built";
        app_ = temporaire_.path();
        fs::create_directories(app_ / "ia");
        fs::copy_file(testing::source_dir() / "data" / "demos" / "miniloto.dat", app_ / "ia" / "miniloto.dat");
    }
    // Runs the tool; its exit status, standard output in `sortie`.
    int lance(const std::string& arguments) {
        const fs::path fichier = app_ / "sortie.txt";
        // Leak detection of AddressSanitizer is turned off for the child, and 2>&1 puts its errors
        // in the same file, so error messages are searched in sortie too.
        const std::string commande = "ASAN_OPTIONS=detect_leaks=0 \"" + outil_.string() + "\" --app-dir \"" +
                                     app_.string() + "\" demo " + arguments + " > \"" + fichier.string() + "\" 2>&1";
        const int statut = std::system(commande.c_str());
        std::ifstream lecture(fichier);
        sortie.assign(std::istreambuf_iterator<char>(lecture), std::istreambuf_iterator<char>());
        // A child that did not exit normally, for instance one ended by a signal, yields -1, which
        // matches none of the expected statuses.
        return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
    }

    fs::path outil_;
    kestrane::testing::TempFolder temporaire_;
    fs::path app_;
    std::string sortie;
};

TEST_F(DemoCommand, ListsTheFifteenNames) {
    ASSERT_EQ(lance("--list"), 0);
    EXPECT_EQ(sortie,
              "XOR\nSinus\nSinus2\nSinus3\nOCR\nSunspot\nSunspot2\nCAC40\nCAC40 2\nMini-loto\nMini-loto2\nLoto Rnd\n"
              "Loto\nLoto2\nLoto Ch\n");
}

TEST_F(DemoCommand, RunsADemonstrationAsTheLaboratoryDoes) {
    ASSERT_EQ(lance("Mini-loto --seed 4 --init"), 0) << sortie;
    EXPECT_EQ(sortie.rfind("Apprentissage de 6 tirages parmi 8\n", 0), 0u) << sortie.substr(0, 200);
    EXPECT_NE(sortie.find("\nMode Loto\n"), std::string::npos);
    EXPECT_NE(sortie.find("\nAnalyse des 1 tirage(s) en prédiction ponctuelle :\n"), std::string::npos);
    EXPECT_NE(sortie.find("\nFin.\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(app_ / "ia" / "miniloto.app"));

    // Kept aside because the next lance overwrites sortie.
    const std::string premiere = sortie;
    ASSERT_EQ(lance("Mini-loto --seed 4 --init"), 0);
    // The timings aside, a fixed seed repeats the run.
    const auto sans_temps = [](std::string t) {
        std::string r;
        for (std::size_t debut = 0; debut < t.size();) {
            const std::size_t fin = t.find('\n', debut);
            const std::string ligne = t.substr(debut, fin - debut);
            // Lines starting with "Temps de calcul" are dropped; every other line is kept with its
            // newline, so two runs differing only in timings compare equal.
            if (ligne.rfind("Temps de calcul", 0) != 0) r += ligne + "\n";
            if (fin == std::string::npos) break;
            debut = fin + 1;
        }
        return r;
    };
    EXPECT_EQ(sans_temps(sortie), sans_temps(premiere));
}

TEST_F(DemoCommand, RefusesAnUnknownNameAndSaysWhatIsMissing) {
    // Status 2 for a name the tool does not know; status 1 below when the demonstration runs but
    // learns nothing.
    EXPECT_EQ(lance("Tarot"), 2);
    EXPECT_NE(sortie.find("demo --list"), std::string::npos);
    // Without its learning file nothing is learnt: a failure, not a success.
    ASSERT_EQ(lance("Sunspot --init"), 1);
    EXPECT_NE(sortie.find("Fichier introuvable : " + (app_ / "ia" / "soleil.dat").string()), std::string::npos)
        << sortie;
    EXPECT_NE(sortie.find("kestrane-cli demo: nothing learnt"), std::string::npos) << sortie;
}

}  // namespace
}  // namespace kestrane::cli
