/*
 * Tests dossier_application, which picks the application folder from an optional --app-dir value,
 * an environment reader and the program's own folder. The option wins, then KESTRANE_APP_DIR, then
 * an absolute, non-empty XDG_DATA_HOME plus kestrane, then HOME/.local/share/kestrane. An empty
 * option or variable is refused outright rather than skipped. The program's own folder is refused
 * under any spelling of its path, whether it comes from the option or the variable.
 */
#include "setup/app_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/temp_folder.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;

// One case: a label, the --app-dir value if any, the environment as a map, and either the folder
// expected or the refusal expected.
struct Cas {
    const char* what;
    std::optional<std::string> option;
    std::map<std::string, std::string> env;
    std::optional<std::string> expected;
    std::optional<RefusDossier> refus;
};

ChoixDossier choisit(const Cas& c, const fs::path& programme = {}) {
    // Acts as the environment reader: nullptr for an unset name, else the map's text, which stays
    // valid while the case lives.
    const auto lecture = [&](const char* nom) -> const char* {
        const auto it = c.env.find(nom);
        return it == c.env.end() ? nullptr : it->second.c_str();
    };
    return dossier_application(c.option, lecture, programme);
}

TEST(AppFolder, OptionThenVariableThenPerUserDataFolder) {
    const Cas cases[] = {
        {"--app-dir wins", "/opt/data", {{"KESTRANE_APP_DIR", "/srv/k"}, {"HOME", "/home/u"}}, "/opt/data", {}},
        {"then the variable", std::nullopt, {{"KESTRANE_APP_DIR", "/srv/k"}, {"HOME", "/home/u"}}, "/srv/k", {}},
        {"XDG data home",
         std::nullopt,
         {{"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}},
         "/home/u/data/kestrane",
         {}},
        {"a relative XDG data home is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/kestrane",
         {}},
        {"an empty XDG data home is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/kestrane",
         {}},
        // A script's empty variable must not lead to the user's real data.
        {"an empty --app-dir is refused",
         "",
         {{"KESTRANE_APP_DIR", "/srv/k"}, {"HOME", "/home/u"}},
         std::nullopt,
         RefusDossier::OptionVide},
        {"an empty variable is refused",
         std::nullopt,
         {{"KESTRANE_APP_DIR", ""}, {"HOME", "/home/u"}},
         std::nullopt,
         RefusDossier::VariableVide},
        {"nothing known", std::nullopt, {}, std::nullopt, RefusDossier::Inconnu},
    };
    for (const auto& c : cases) {
        const ChoixDossier choix = choisit(c);
        EXPECT_EQ(choix.refus, c.refus) << c.what;
        // A refused choice must leave dossier empty, hence the empty string when no folder is
        // expected.
        EXPECT_EQ(choix.dossier.string(), c.expected.value_or("")) << c.what;
    }
}

TEST(AppFolder, TheProgramsOwnFolderIsRefusedUnderAnyOfItsNames) {
    testing::TempFolder temp;
    const fs::path programme = temp.path() / "dist";
    fs::create_directories(programme / "sous");
    fs::create_directory_symlink(programme, temp.path() / "lien");
    // Four spellings of one folder: its plain path, a path through a child and back with .., a
    // symlink to it, and the path with a trailing separator.
    for (const fs::path& nom : {programme, programme / "sous" / "..", temp.path() / "lien", programme / ""}) {
        const ChoixDossier choix = choisit({"", nom.string(), {}, {}, {}}, programme);
        EXPECT_EQ(choix.refus, RefusDossier::DossierDuProgramme) << nom;
        EXPECT_TRUE(choix.dossier.empty()) << nom;
    }
    // Through the variable too, and a folder beside it is fine.
    EXPECT_EQ(choisit({"", std::nullopt, {{"KESTRANE_APP_DIR", programme.string()}}, {}, {}}, programme).refus,
              RefusDossier::DossierDuProgramme);
    // A sibling folder is accepted, with no refusal set.
    EXPECT_FALSE(choisit({"", (temp.path() / "donnees").string(), {}, {}, {}}, programme).refus);
}

}  // namespace
}  // namespace kestrane::setup
