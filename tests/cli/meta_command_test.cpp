// The settings search from the command line: where its files go, and the
// learning files it refuses to start on.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "support/temp_folder.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

class MetaCommand : public ::testing::Test {
protected:
    int lancer(std::vector<std::string> args) {
        out.str("");
        err.str("");
        CommandContext context{app, out, err, in, {}};
        return CommandeMeta().run(args, context);
    }

    testing::TempFolder dossier;
    fs::path app = dossier.path() / "app";
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
};

TEST_F(MetaCommand, ASearchOnAFileOfOnesOwnKeepsItsFilesBesideIt) {
    std::string closes;
    for (int i = 0; i < 90; ++i) closes += std::to_string(100 + 10 * std::sin(i / 4.0) + i % 3) + "\r\n";
    const fs::path a = dossier.write("serie/a.dat", closes);
    const fs::path b = dossier.write("serie/b.dat", closes);
    for (const fs::path& fichier : {a, b}) {
        ASSERT_EQ(lancer({"--file", fichier.string(), "--max-trials", "1", "--seed", "3"}), kExitOk) << err.str();
        const fs::path base = fichier.parent_path() / (fichier.stem().string() + "Meta");
        EXPECT_NE(out.str().find("Recherche : " + base.string() + ".*"), std::string::npos) << out.str();
        for (const char* suffixe : {"0.dat", ".dat", ".ini"}) {
            EXPECT_TRUE(fs::exists(base.string() + suffixe)) << base.string() + suffixe;
        }
    }
    // Nothing of either search in the laboratory's own search files.
    EXPECT_FALSE(fs::exists(app / "ia" / "MetaPrevision.dat"));
    EXPECT_FALSE(fs::exists(app / "ia" / "MetaPrevision.ini"));
}

// With no line to learn every trial would score 0 and the random trials
// would never end: the search is refused at once, with the file named.
TEST_F(MetaCommand, ALearningFileWithoutALineToLearnIsRefused) {
    // The narrowest window drawn is two closes: two lines give nothing to learn.
    for (const std::string contenu : {"", "' only a comment\r\n", "100\r\n101\r\n"}) {
        const fs::path fichier = dossier.write("vide.dat", contenu);
        EXPECT_EQ(lancer({"--file", fichier.string(), "--seed", "3"}), kExitFailure) << contenu;
        EXPECT_NE(err.str().find("Aucune ligne d'apprentissage utilisable dans le fichier :\n" + fichier.string()),
                  std::string::npos)
            << err.str();
        EXPECT_NE(out.str().find("Recherche non lancée : vide.dat sans ligne d'apprentissage"), std::string::npos)
            << out.str();
    }
}

}  // namespace
}  // namespace kestrane::cli
