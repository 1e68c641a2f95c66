#include "setup/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, InstalledProgramReadsShareKestraneElseItsOwnFolder) {
    testing::TempFolder racine;
    const fs::path prefixe = racine.path() / "staging/usr";
    fs::create_directories(prefixe / "bin");
    fs::create_directories(racine.path() / "build/dist");

    // Without the installed folder (a "bin" of another kind), the executable's own folder.
    EXPECT_EQ(dossier_fichiers_livres(prefixe / "bin"), prefixe / "bin");
    fs::create_directories(prefixe / "share/kestrane");
    EXPECT_EQ(dossier_fichiers_livres(prefixe / "bin"), prefixe / "share/kestrane");
    // The build's distribution folder keeps its delivered files beside the executables.
    EXPECT_EQ(dossier_fichiers_livres(racine.path() / "build/dist"), racine.path() / "build/dist");
    // A file where the folder should be is not taken for it.
    fs::remove(prefixe / "share/kestrane");
    racine.write("staging/usr/share/kestrane", "x");
    EXPECT_EQ(dossier_fichiers_livres(prefixe / "bin"), prefixe / "bin");
}

}  // namespace
}  // namespace kestrane::setup
