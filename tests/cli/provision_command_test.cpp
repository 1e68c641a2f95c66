/*
 * Runs the provision command in-process through CommandeProvision with string streams, so each
 * test sees its exit status and both outputs without starting the tool. The tests check that files
 * lying in the application folder, or in a separate program folder, are put into their subfolders
 * on the first run, and that a second run reports nothing left to do. They also check that a file
 * the user changed is never replaced while a missing one is put back. A step that cannot be done
 * is named while the other steps go on and the first start stays pending; extra arguments and a
 * folder that cannot be made are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "setup/provisioning.h"
#include "support/temp_folder.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// With an empty program path the delivered files are taken from the application folder itself, as
// the first test shows; the input stream is always empty here.
Outcome provision(const fs::path& app, const std::vector<std::string>& args = {}, const fs::path& program = {}) {
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in;
    CommandContext context{app, out, err, in, program};
    const int status = CommandeProvision().run(args, context);
    return {status, out.str(), err.str()};
}

TEST(ProvisionCommand, MovesTheDeliveredFilesThenHasNothingLeftToDo) {
    testing::TempFolder app;
    app.write("param.cgd", "settings");
    app.write("13000.cgd", "quotes");

    const Outcome first = provision(app.path());
    EXPECT_EQ(first.status, kExitOk);
    // A fresh folder gets 32 folders, and the count of moved files matches the two written above.
    EXPECT_EQ(first.out, "provision: 32 folders created, 2 files moved into place\n");
    EXPECT_EQ(app.read("gestn/param.cgd"), "settings");
    EXPECT_EQ(app.read("ctns/13000.cgd"), "quotes");
    EXPECT_FALSE(setup::premier_demarrage(app.path())) << "the desktop program's first start is done too";

    const Outcome second = provision(app.path());
    EXPECT_EQ(second.status, kExitOk);
    // Zero on both counts shows the command can be run again without changing anything.
    EXPECT_EQ(second.out, "provision: 0 folders created, 0 files moved into place\n");
}

TEST(ProvisionCommand, TakesTheDeliveredFilesFromTheToolsFolderAndNeverReplacesTheUsers) {
    testing::TempFolder program;
    program.write("param.cgd", "delivered settings");
    program.write("12007.cgd", "delivered quotes");
    testing::TempFolder parent;
    // This folder does not exist yet, so the command must create it along with its subfolders.
    const fs::path app = parent.path() / "data" / "kestrane";  // a per-user folder made on first use

    const Outcome first = provision(app, {}, program.path());
    EXPECT_EQ(first.status, kExitOk) << first.err;
    EXPECT_EQ(first.out, "provision: 32 folders created, 2 files moved into place\n");
    EXPECT_EQ(program.read("12007.cgd"), "delivered quotes") << "the program's folder is only read";

    {
        std::ofstream quotes(app / "ctns/12007.cgd", std::ios::binary | std::ios::trunc);
        quotes << "the user's quotes";
    }
    fs::remove(app / "gestn/param.cgd");
    program.write("12007.cgd", "rebuilt quotes");
    program.write("param.cgd", "rebuilt settings");
    const Outcome again = provision(app, {}, program.path());
    // Only param.cgd, which was removed, comes back: one file moved even though the program's
    // 12007.cgd changed too.
    EXPECT_EQ(again.out, "provision: 0 folders created, 1 files moved into place\n");
    std::ifstream quotes(app / "ctns/12007.cgd", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(quotes), {}), "the user's quotes");
    std::ifstream settings(app / "gestn/param.cgd", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "rebuilt settings")
        << "a missing file is put back";
}

TEST(ProvisionCommand, WhatCannotBePutInPlaceIsNamedAndTheFirstStartStaysToDo) {
    testing::TempFolder app;
    // A plain file named graph stands where the chart folder must be made, so ecr1_c.bmp cannot be
    // moved into graph/.
    app.write("graph", "a file where the chart folder goes");
    app.write("ecr1_c.bmp", "chart background");
    app.write("param.cgd", "settings");

    const Outcome blocked = provision(app.path());
    EXPECT_EQ(blocked.status, kExitFailure);
    EXPECT_NE(blocked.err.find("cannot put " + (app.path() / "graph").string() + " in place: Not a directory"),
              std::string::npos)
        << blocked.err;
    EXPECT_NE(blocked.err.find("1 items not put in place"), std::string::npos) << blocked.err;
    EXPECT_EQ(app.read("gestn/param.cgd"), "settings") << "the other steps went on";
    EXPECT_EQ(app.read("ecr1_c.bmp"), "chart background") << "a file not moved stays where it was";
    // While any item failed, Kestrane.ini is not written and premier_demarrage stays true.
    EXPECT_FALSE(fs::exists(app.path() / "gestn/Kestrane.ini"));
    EXPECT_TRUE(setup::premier_demarrage(app.path()));

    // Once the cause is mended, the next run finishes the work.
    fs::remove(app.path() / "graph");
    const Outcome mended = provision(app.path());
    EXPECT_EQ(mended.status, kExitOk) << mended.err;
    // One folder is now created (graph) and one file moved (ecr1_c.bmp); the rest was done by the
    // blocked run.
    EXPECT_EQ(mended.out, "provision: 1 folders created, 1 files moved into place\n");
    EXPECT_EQ(app.read("graph/ecr1_c.bmp"), "chart background");
    EXPECT_FALSE(setup::premier_demarrage(app.path()));
}

TEST(ProvisionCommand, RefusesArgumentsAndAFolderThatCannotBeMade) {
    testing::TempFolder app;
    const Outcome extra = provision(app.path(), {"--force"});
    EXPECT_EQ(extra.status, kExitUsage);
    EXPECT_NE(extra.err.find("usage: kestrane-cli [--app-dir DIR] provision"), std::string::npos);
    // The usage error comes before any folder is made, so the application folder stays empty.
    EXPECT_TRUE(fs::is_empty(app.path()));

    app.write("file", "not a folder");
    // The path goes through a regular file, so the application folder can never be created.
    const Outcome blocked = provision(app.path() / "file" / "kestrane");
    EXPECT_EQ(blocked.status, kExitFailure);
    EXPECT_NE(blocked.err.find("no application folder"), std::string::npos);
}

}  // namespace
}  // namespace kestrane::cli
