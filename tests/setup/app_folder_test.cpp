#include "setup/app_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrane::setup {
namespace {

TEST(AppFolder, OptionThenVariableThenPerUserDataFolder) {
    struct Case {
        const char* what;
        std::optional<std::string> option;
        std::map<std::string, std::string> env;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"--app-dir wins", "/opt/data", {{"KESTRANE_APP_DIR", "/srv/k"}, {"HOME", "/home/u"}}, "/opt/data"},
        {"then the variable", std::nullopt, {{"KESTRANE_APP_DIR", "/srv/k"}, {"HOME", "/home/u"}}, "/srv/k"},
        {"empty option and variable count as unset", "", {{"KESTRANE_APP_DIR", ""}, {"HOME", "/home/u"}},
         "/home/u/.local/share/kestrane"},
        {"XDG data home", std::nullopt, {{"XDG_DATA_HOME", "/home/u/data"}, {"HOME", "/home/u"}},
         "/home/u/data/kestrane"},
        {"a relative XDG data home is ignored", std::nullopt, {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/u"}},
         "/home/u/.local/share/kestrane"},
        {"nothing known", std::nullopt, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto lecture = [&](const char* nom) -> const char* {
            const auto it = c.env.find(nom);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const auto dossier = dossier_application(c.option, lecture);
        ASSERT_EQ(dossier.has_value(), c.expected.has_value()) << c.what;
        if (dossier) {
            EXPECT_EQ(dossier->string(), *c.expected) << c.what;
        }
    }
}

}  // namespace
}  // namespace kestrane::setup
