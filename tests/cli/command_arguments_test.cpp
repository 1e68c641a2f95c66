// Every command reads its arguments with the same rules and reports a problem
// in the same words, before it touches any file.

#include "cli/command_arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "support/temp_folder.h"

namespace kestrane::cli {
namespace {

struct Issue {
    int statut = -1;
    std::string out;
    std::string err;
};

// Runs a command on an application folder that does not exist yet: reading
// the arguments must not create it.
Issue lance(const Command& commande, const std::vector<std::string>& args, const std::filesystem::path& app) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    CommandContext context{app, out, err, in, {}};
    const int statut = commande.run(args, context);
    return {statut, out.str(), err.str()};
}

// The commands whose first word is theirs (a name, a file, an action).
bool prend_un_mot(const std::string& nom) {
    return nom == "arch" || nom == "demo" || nom == "import" || nom == "indicator" || nom == "train";
}

TEST(CommandArguments, EveryCommandRefusesAnUnknownOptionAndAStrayWordInTheSameWords) {
    testing::TempFolder dossier;
    const auto app = dossier.path() / "app";
    for (const Command& commande : commandes()) {
        std::vector<std::vector<std::string>> cas = {{"--no-such-option"}, {"--no-such-option=3"}};
        std::vector<std::string> attendus = {"unknown option \"--no-such-option\"",
                                             "unknown option \"--no-such-option\""};
        if (!prend_un_mot(commande.name)) {
            cas.push_back({"stray"});
            attendus.push_back("unexpected argument \"stray\"");
        }
        for (std::size_t i = 0; i < cas.size(); ++i) {
            const Issue issue = lance(commande, cas[i], app);
            EXPECT_EQ(issue.statut, kExitUsage) << commande.name << " " << cas[i][0];
            EXPECT_EQ(issue.err,
                      "kestrane-cli " + commande.name + ": " + attendus[i] + "\n" + usage_line(commande) + "\n")
                << commande.name;
            EXPECT_TRUE(issue.out.empty()) << commande.name << "\n" << issue.out;
        }
        EXPECT_FALSE(std::filesystem::exists(app)) << commande.name;
    }
}

TEST(CommandArguments, TheSeedIsOneRuleForEveryCommandThatTakesIt) {
    testing::TempFolder dossier;
    const auto app = dossier.path() / "app";
    const std::string limite = std::to_string(std::numeric_limits<std::int64_t>::max());
    for (const char* nom : {"demo", "forecast", "meta", "train"}) {
        const Command* commande = trouve_commande(nom);
        ASSERT_NE(commande, nullptr) << nom;
        for (const std::string graine : {"-1", "99999999999999999999", "9223372036854775808", "x", "1.5", ""}) {
            const Issue issue = lance(*commande, {"--seed", graine}, app);
            EXPECT_EQ(issue.statut, kExitUsage) << nom << " " << graine;
            EXPECT_EQ(issue.err.rfind("kestrane-cli " + std::string(nom) + ": --seed needs a whole number from 0 to " +
                                          limite + ", got \"" + graine + "\"\n",
                                      0),
                      0u)
                << issue.err;
        }
        const Issue sans_valeur = lance(*commande, {"--seed"}, app);
        EXPECT_EQ(sans_valeur.err.rfind("kestrane-cli " + std::string(nom) + ": --seed needs a value\n", 0), 0u)
            << sans_valeur.err;
    }
    EXPECT_FALSE(std::filesystem::exists(app));
}

TEST(CommandArguments, ValuesEitherFormTheLastOneWinsAndLimitsOfTheSeed) {
    struct Cas {
        std::vector<std::string> args;
        std::optional<std::uint64_t> graine;
        std::string action;
    };
    const Cas cas[] = {
        {{"--seed", "7", "--stock", "A"}, 7, "A"},
        {{"--seed=7", "--stock=A"}, 7, "A"},
        {{"--seed", "+7"}, 7, ""},
        {{"--seed", "0"}, 0, ""},
        {{"--seed", "9223372036854775807"}, std::numeric_limits<std::int64_t>::max(), ""},
        {{"--seed", "1", "--seed", "2", "--stock", "A", "--stock", "B"}, 2, "B"},
        // A value may begin with a dash: the command judges it.
        {{"--stock", "-A"}, std::nullopt, "-A"},
        {{}, std::nullopt, ""},
    };
    const Command commande{"essai", "", "", nullptr};
    for (const Cas& c : cas) {
        LecteurArguments lecteur;
        std::optional<std::uint64_t> graine;
        std::string action;
        lecteur.ajoute_graine(graine);
        lecteur.add_option("--stock", action);
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        CommandContext context{{}, out, err, in, {}};
        EXPECT_EQ(lecteur.lit(commande, c.args, context), std::nullopt)
            << ::testing::PrintToString(c.args) << err.str();
        EXPECT_EQ(graine, c.graine) << ::testing::PrintToString(c.args);
        EXPECT_EQ(action, c.action) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandArguments, AMissingArgumentOrValueIsNamed) {
    const Command commande{"essai", "", "FILE --stock CODE", nullptr};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cas = {
        {{"f.csv"}, "missing --stock"},
        {{"--stock", "A"}, "missing FILE"},
        {{"f.csv", "--stock"}, "--stock needs a value"},
        {{"f.csv", "--stock="}, "--stock needs a value"},
        {{"f.csv", "g.csv", "--stock", "A"}, "unexpected argument \"g.csv\""},
    };
    for (const auto& [args, probleme] : cas) {
        LecteurArguments lecteur;
        std::string fichier;
        std::string action;
        lecteur.add_option("FILE", fichier)->required();
        lecteur.add_option("--stock", action)->required();
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream in;
        CommandContext context{{}, out, err, in, {}};
        EXPECT_EQ(lecteur.lit(commande, args, context), kExitUsage) << ::testing::PrintToString(args);
        EXPECT_EQ(err.str(), "kestrane-cli essai: " + probleme +
                                 "\nusage: kestrane-cli [--app-dir DIR] essai FILE --stock CODE\n");
    }
}

TEST(CommandArguments, WholeNumbers) {
    struct Cas {
        const char* texte;
        bool lu;
        std::int64_t valeur;
    };
    for (const Cas& c : {Cas{"12", true, 12}, Cas{"+12", true, 12}, Cas{"0", true, 0}, Cas{"100", true, 100},
                         Cas{"101", false, 0}, Cas{"-1", false, 0}, Cas{"", false, 0}, Cas{"+", false, 0},
                         Cas{"1 ", false, 0}, Cas{"0x10", false, 0}, Cas{"1e2", false, 0}}) {
        std::int64_t valeur = -7;
        EXPECT_EQ(lit_entier(c.texte, 0, 100, valeur), c.lu) << c.texte;
        if (c.lu) {
            EXPECT_EQ(valeur, c.valeur) << c.texte;
        }
    }
}

}  // namespace
}  // namespace kestrane::cli
