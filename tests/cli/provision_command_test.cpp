#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/provision_command.h"
#include "setup/temp_app_folder.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome provision(const fs::path& app, const std::vector<std::string>& args = {}) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    CommandContext context{app, out, err, in};
    const int status = CommandeProvision().run(args, context);
    return {status, out.str(), err.str()};
}

TEST(ProvisionCommand, MovesTheDeliveredFilesThenHasNothingLeftToDo) {
    testing::TempAppFolder app;
    app.write("param.cgd", "settings");
    app.write("13000.cgd", "quotes");

    const Outcome first = provision(app.path());
    EXPECT_EQ(first.status, kExitOk);
    EXPECT_EQ(first.out, "provision: 32 folders created, 2 files moved into place\n");
    EXPECT_EQ(app.read("gestn/param.cgd"), "settings");
    EXPECT_EQ(app.read("ctns/13000.cgd"), "quotes");
    EXPECT_FALSE(setup::premier_demarrage(app.path())) << "the desktop program's first start is done too";

    const Outcome second = provision(app.path());
    EXPECT_EQ(second.status, kExitOk);
    EXPECT_EQ(second.out, "provision: 0 folders created, 0 files moved into place\n");
}

TEST(ProvisionCommand, RefusesArgumentsAndAMissingFolder) {
    testing::TempAppFolder app;
    const Outcome extra = provision(app.path(), {"--force"});
    EXPECT_EQ(extra.status, kExitUsage);
    EXPECT_NE(extra.err.find("usage: kestrane-cli [--app-dir DIR] provision"), std::string::npos);
    EXPECT_TRUE(fs::is_empty(app.path()));

    const Outcome missing = provision(app.path() / "absent");
    EXPECT_EQ(missing.status, kExitFailure);
    EXPECT_FALSE(fs::exists(app.path() / "absent"));
}

}  // namespace
}  // namespace kestrane::cli
