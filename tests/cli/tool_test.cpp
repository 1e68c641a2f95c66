// The tool's own options and the command table, in the process: what
// "kestrane-cli", "--help", "--version", an unknown command and a command's
// "--help" print, on which stream, with which exit status.

#include "cli/tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "support/temp_folder.h"

namespace kestrane::cli {
namespace {

// Checks that each entry has a summary and a callable run, and that names strictly increase, so
// the table is sorted and holds no duplicate. It also checks that trouve_commande returns the
// address of the table entry itself. The lookup is exact: an empty name and a name differing only
// in case both give null.
TEST(CommandTable, NamesAreSortedOnceEachAndFound) {
    const auto& table = commandes();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Command& commande = table[i];
        EXPECT_FALSE(commande.summary.empty()) << commande.name;
        EXPECT_TRUE(static_cast<bool>(commande.run)) << commande.name;
        if (i > 0) {
            EXPECT_LT(table[i - 1].name, commande.name);
        }
        EXPECT_EQ(trouve_commande(commande.name), &commande);
    }
    // Every command listed here must be found by name; the table may hold others besides.
    for (const char* nom : {"arch", "backtest", "demo", "export", "forecast", "import", "indicator", "meta", "new",
                            "provision", "train", "view"}) {
        EXPECT_NE(trouve_commande(nom), nullptr) << nom;
    }
    EXPECT_EQ(trouve_commande("missing"), nullptr);
    EXPECT_EQ(trouve_commande(""), nullptr);
    EXPECT_EQ(trouve_commande("Forecast"), nullptr);
}

// Runs lance_outil on a table of argument lists, each with the exact status, standard output and
// standard error it must produce.
TEST(Tool, OwnOptionsAnUnknownCommandAndTheHelpOfACommand) {
    testing::TempFolder dossier;
    const auto app = dossier.path() / "app";
    // The expected listing is rebuilt here: two spaces, then the name padded to a 12-character
    // field, then the summary. For "arch" that means 8 spaces of padding, so its summary starts in
    // column 14.
    std::string liste = "usage: kestrane-cli [--app-dir DIR] COMMAND [ARGUMENTS...]\n\ncommands:\n";
    for (const Command& commande : commandes()) {
        liste += "  " + commande.name + std::string(12 - commande.name.size(), ' ') + commande.summary + "\n";
    }
    const Command& forecast = *trouve_commande("forecast");
    // A single command's help is its usage line, a blank line, then its summary.
    const std::string aide_forecast = usage_line(forecast) + "\n\n" + forecast.summary + "\n";
    struct Cas {
        std::vector<std::string> args;
        int statut;
        std::string out;
        std::string err;
    };
    // Help that is asked for goes to standard output with kExitOk. A usage mistake prints its
    // message, if any, then the listing, to standard error with kExitUsage. "-h" or "--help" after
    // a command name shows that command's help even after other options. An empty --app-dir value
    // gets its own message and no listing.
    const Cas cas[] = {
        {{}, kExitUsage, "", liste},
        {{"--help"}, kExitOk, liste, ""},
        {{"-h"}, kExitOk, liste, ""},
        {{"--app-dir", app.string(), "--help"}, kExitOk, liste, ""},
        {{"--app-dir"}, kExitUsage, "", "kestrane-cli: --app-dir needs a folder\n" + liste},
        {{"frobnicate"}, kExitUsage, "", "kestrane-cli: unknown command \"frobnicate\"\n" + liste},
        {{"--app-dir=" + app.string(), "--stock"},
         kExitUsage,
         "",
         "kestrane-cli: unknown command \"--stock\"\n" + liste},
        {{"forecast", "--help"}, kExitOk, aide_forecast, ""},
        {{"forecast", "--stock", "13000", "-h"}, kExitOk, aide_forecast, ""},
        {{"--app-dir", "", "forecast", "--stock", "13000"},
         kExitUsage,
         "",
         "kestrane-cli: --app-dir is empty: give the data folder\n"},
    };
    // Fresh streams are made for each case, so one case's text never reaches the next comparison.
    for (const Cas& c : cas) {
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        EXPECT_EQ(lance_outil(c.args, dossier.path() / "programme", out, err, in), c.statut)
            << ::testing::PrintToString(c.args);
        EXPECT_EQ(out.str(), c.out) << ::testing::PrintToString(c.args);
        EXPECT_EQ(err.str(), c.err) << ::testing::PrintToString(c.args);
    }
    // Nothing above runs a command: the data folder is never made.
    EXPECT_FALSE(std::filesystem::exists(app));

    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    // --version prints one line starting with "kestrane-cli " on standard output; the rest of that
    // line is not pinned down.
    EXPECT_EQ(lance_outil({"--version"}, dossier.path(), out, err, in), kExitOk);
    EXPECT_EQ(out.str().rfind("kestrane-cli ", 0), 0u) << out.str();
    EXPECT_EQ(out.str().back(), '\n');
}

// Once provision has run on the folder given by --app-dir, that folder holds an "ia" subfolder. An
// option the view command does not know then gives kExitUsage, with the command's name in the
// message.
TEST(Tool, ACommandRunsOnTheChosenFolderAndItsFailuresAreStatuses) {
    testing::TempFolder dossier;
    const auto app = dossier.path() / "app";
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    EXPECT_EQ(lance_outil({"--app-dir", app.string(), "provision"}, dossier.path() / "programme", out, err, in),
              kExitOk)
        << err.str();
    EXPECT_TRUE(std::filesystem::is_directory(app / "ia"));
    // out and err are reused without being cleared, so the check below searches err with find
    // rather than comparing the whole text.
    EXPECT_EQ(lance_outil({"--app-dir=" + app.string(), "view", "--stock", "13000", "--colour"},
                          dossier.path() / "programme", out, err, in),
              kExitUsage);
    EXPECT_NE(err.str().find("kestrane-cli view: unknown option \"--colour\""), std::string::npos) << err.str();
}

}  // namespace
}  // namespace kestrane::cli
