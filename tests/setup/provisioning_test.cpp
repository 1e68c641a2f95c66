/*
 * Checks how provisionne creates the application folder's tree and moves the delivered files lying
 * flat in it, or copies them from the program's folder when one is given, into their destination
 * folders. Its BilanProvisionnement counts folders created, files placed and files taken over, and
 * lists the paths it could not create together with the error. Ranger_fichier places one file and
 * keeps the source on the failures tested here: a missing destination folder, a folder in the
 * file's place, and a folder that cannot be written. The first-start marker is written only by
 * marque_provisionnement, which execute_demarrage calls after a run that placed everything. A run
 * with failures therefore leaves the next start a first start too.
 */
#include "setup/provisioning.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "setup/startup_configuration.h"
#include "support/temp_folder.h"
#include "base/process_settings.h"

namespace kestrane::setup {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Every entry below the folder with its kind and content: a picture of the tree.
std::map<std::string, std::string> tree(const fs::path& root) {
    // Maps each path relative to root, with forward slashes, to "<dir>" or to the file's bytes.
    // Two snapshots are equal only if no entry was added, removed or changed.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            entries[relative] = "<dir>";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            entries[relative] = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    return entries;
}

void deliver_all(const TempFolder& app) {
    // Lays each delivered and supplementary file flat in the folder with its own name as content.
    // After the run, reading a file shows that it is that file, wherever it ended up.
    for (const auto& fichier : fichiers_livres()) app.write(std::string(fichier.nom), std::string(fichier.nom));
    for (const auto& fichier : fichiers_livres_supplementaires()) {
        app.write(std::string(fichier.nom), std::string(fichier.nom));
    }
}

TEST(Provisioning, TheTreeAndTheDeliveredList) {
    // The tree has 32 folders and the list has 136 delivered files.
    EXPECT_EQ(dossiers_arborescence().size(), 32u);
    ASSERT_EQ(fichiers_livres().size(), 136u);
    // Counted per destination: the 13 steps go to these folders.
    std::map<std::string, int> per_folder;
    std::set<std::string> names;
    for (const auto& fichier : fichiers_livres()) {
        ++per_folder[std::string(fichier.destination)];
        // Names are compared in lower case, so two spellings of one file would count as a twin and
        // shrink the set below 136.
        std::string lower(fichier.nom);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(lower);
    }
    EXPECT_EQ(names.size(), 136u) << "no file is delivered twice";
    EXPECT_EQ(per_folder["gestn"], 47 + 4);
    EXPECT_EQ(per_folder["inters"], 11);
    EXPECT_EQ(per_folder["btns"], 9);
    EXPECT_EQ(per_folder["mod"], 3 + 3);
    EXPECT_EQ(per_folder["mod/conseils"], 5);
    EXPECT_EQ(per_folder["mod/flags"], 15);
    EXPECT_EQ(per_folder["ctns"], 5 + 1);
    EXPECT_EQ(per_folder["mod/logo"], 5);
    EXPECT_EQ(per_folder["graph"], 26);
    EXPECT_EQ(per_folder["arch"], 2);
    // Every destination is a folder of the tree.
    for (const auto& [folder, count] : per_folder) {
        const bool in_tree =
            std::any_of(dossiers_arborescence().begin(), dossiers_arborescence().end(), [&](std::string_view d) {
                std::string lower(d);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                return lower == folder;
            });
        EXPECT_TRUE(in_tree) << folder;
    }
}

TEST(Provisioning, MovesEveryDeliveredFileThenASecondRunChangesNothing) {
    TempFolder app;
    deliver_all(app);
    // A file that is not in the delivered list must stay untouched in the application folder.
    app.write("kestrane-cli", "program");  // not delivered data: stays

    const BilanProvisionnement bilan = provisionne(app.path());
    EXPECT_EQ(bilan.dossiers_crees, 32);
    // Every folder of the tree is created. Files placed are the 136, the second quote template
    // coursB.cgd going to ctns, and the twelve learning files going to ia.
    EXPECT_EQ(bilan.fichiers_ranges, 136 + 1 + 12)
        << "the delivered list, the second quote template and the demonstrations' learning files";
    for (const auto dossier : dossiers_arborescence()) EXPECT_TRUE(fs::is_directory(app.path() / dossier)) << dossier;
    for (const auto& fichier : fichiers_livres()) {
        // The inters destination is created with the tree's own spelling, Inters, in a new folder.
        const fs::path destination = app.path() / (fichier.destination == "inters" ? "Inters" : fichier.destination);
        EXPECT_FALSE(fs::exists(app.path() / fichier.nom)) << fichier.nom;
        EXPECT_EQ(app.read(destination / fichier.nom), fichier.nom) << fichier.nom;
    }
    EXPECT_EQ(app.read("ctns/coursB.cgd"), "coursB.cgd");
    EXPECT_FALSE(fs::exists(app.path() / "coursB.cgd"));
    EXPECT_EQ(app.read("ia/soleil.dat"), "soleil.dat");
    EXPECT_EQ(app.read("ia/CAC40.dat"), "CAC40.dat");
    EXPECT_EQ(app.read("kestrane-cli"), "program");

    const auto before = tree(app.path());
    // A second run finds nothing flat and every folder present, so it creates and places nothing,
    // and the snapshot is unchanged.
    const BilanProvisionnement again = provisionne(app.path());
    EXPECT_EQ(again.dossiers_crees, 0);
    EXPECT_EQ(again.fichiers_ranges, 0);
    EXPECT_EQ(tree(app.path()), before);
}

TEST(Provisioning, MovesOnlyTheFilesPresentAndReplacesOlderCopies) {
    TempFolder app;
    // The older copies live in GESTN, an upper-case spelling, and inters already exists in lower
    // case.
    app.write("GESTN/Monnaie.cgd", "old currencies");  // an older copy, spelt differently
    app.write("GESTN/dblistac.cgd", "old stocks");
    fs::create_directories(app.path() / "inters");  // made by another program of the family
    app.write("monnaie.cgd", "new currencies");
    app.write("13000.cgd", "quotes");
    app.write("acceuil.cd", "picture");

    // Three files are placed: monnaie.cgd, 13000.cgd into ctns and acceuil.cd into inters. GESTN
    // and inters are reused, so 30 folders are created instead of 32.
    const BilanProvisionnement bilan = provisionne(app.path());
    EXPECT_EQ(bilan.fichiers_ranges, 3);
    EXPECT_EQ(bilan.dossiers_crees, 32 - 2) << "GESTN and inters already exist under another spelling";
    EXPECT_FALSE(fs::exists(app.path() / "gestn")) << "no second folder beside GESTN";
    EXPECT_FALSE(fs::exists(app.path() / "Inters"));
    // The older Monnaie.cgd is overwritten under its existing spelling, and no lower-case twin
    // appears. dblistac.cgd is kept because nothing replaces it.
    EXPECT_EQ(app.read("GESTN/Monnaie.cgd"), "new currencies");
    EXPECT_FALSE(fs::exists(app.path() / "GESTN/monnaie.cgd")) << "replaced under its existing name";
    EXPECT_EQ(app.read("GESTN/dblistac.cgd"), "old stocks") << "not delivered this time";
    EXPECT_EQ(app.read("ctns/13000.cgd"), "quotes");
    EXPECT_EQ(app.read("inters/acceuil.cd"), "picture");
    EXPECT_FALSE(fs::exists(app.path() / "monnaie.cgd"));
}

TEST(Provisioning, ReadOnlyDeliveredFileArrivesWritable) {
    TempFolder app;
    app.write("param.cgd", "settings");
    // Both the delivered file and the older copy are read-only for the owner.
    fs::permissions(app.path() / "param.cgd", fs::perms::owner_read, fs::perm_options::replace);
    app.write("gestn/param.cgd", "old");
    fs::permissions(app.path() / "gestn/param.cgd", fs::perms::owner_read, fs::perm_options::replace);

    // The move still succeeds: the older copy takes the new content and becomes writable, and the
    // flat file is removed.
    EXPECT_TRUE(Ranger_fichier(app.path(), "param.cgd", "gestn"));
    const auto perms = fs::status(app.path() / "gestn/param.cgd").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(app.read("gestn/param.cgd"), "settings");
    EXPECT_FALSE(fs::exists(app.path() / "param.cgd"));
}

TEST(Provisioning, AFailedCopyKeepsTheDeliveredFile) {
    TempFolder app;
    app.write("typeS.cgd", "sectors");
    // Missing destination folder: nothing moves.
    EXPECT_FALSE(Ranger_fichier(app.path(), "typeS.cgd", "gestn"));
    // Without a gestn folder the file stays where it was, and false is returned.
    EXPECT_EQ(app.read("typeS.cgd"), "sectors");
    // A folder where the copy should go: nothing moves, nothing is removed.
    fs::create_directories(app.path() / "gestn/typeS.cgd");
    // A folder under the file's name blocks the copy. The source stays, and the folder is not
    // removed.
    EXPECT_FALSE(Ranger_fichier(app.path(), "typeS.cgd", "gestn"));
    EXPECT_EQ(app.read("typeS.cgd"), "sectors");
    EXPECT_TRUE(fs::is_directory(app.path() / "gestn/typeS.cgd"));
    // An absent file is skipped without a trace.
    EXPECT_FALSE(Ranger_fichier(app.path(), "typeM.cgd", "gestn"));
    EXPECT_FALSE(fs::exists(app.path() / "gestn/typeM.cgd"));
}

// A gestn folder without write permission must make the move fail with nothing changed.
TEST(Provisioning, ADestinationThatCannotBeWrittenLeavesEverythingInPlace) {
    TempFolder app;
    app.write("typeS.cgd", "sectors");
    fs::create_directories(app.path() / "gestn");
    fs::permissions(app.path() / "gestn", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    // A process running as root ignores these permissions, so the check would not hold and the
    // test is skipped.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    EXPECT_FALSE(Ranger_fichier(app.path(), "typeS.cgd", "gestn"));
    EXPECT_EQ(app.read("typeS.cgd"), "sectors");
    // Owner rights are restored first so the folder can be listed and later removed. It must then
    // be empty, with no partial copy left behind.
    fs::permissions(app.path() / "gestn", fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_TRUE(fs::is_empty(app.path() / "gestn")) << "no temporary file left behind";
}

// A build lays the delivered files in the program's folder; an installer may
// also leave them flat in the application folder. Neither may replace what
// the user changed once the first start is done.
TEST(Provisioning, DeliveredFilesLaidAgainNeverReplaceTheUsersFiles) {
    TempFolder program;
    TempFolder app;
    program.write("12007.cgd", "delivered quotes");
    program.write("selection.cgd", "delivered selections");
    program.write("main.cur", "cursor");
    base::ReglagesProcessus reglages;
    // The date is only passed through to the start-up here.
    const auto today = std::chrono::year{2024} / std::chrono::May / std::chrono::day{2};

    // The first start copies the delivered files from the program's folder into the tree. The
    // program's folder keeps its own copies.
    EXPECT_TRUE(execute_demarrage(app.path(), reglages, today, program.path()).provisionnement_effectue);
    EXPECT_EQ(app.read("ctns/12007.cgd"), "delivered quotes");
    EXPECT_EQ(program.read("12007.cgd"), "delivered quotes") << "copied, not moved out of the program's folder";

    // The user changes the quotes and selections and deletes the cursor file.
    app.write("ctns/12007.cgd", "delivered quotes + the user's quote");
    app.write("gestn/selection.cgd", "the user's selections");
    fs::remove(app.path() / "mod/main.cur");
    // Rebuilt, and delivered flat by an installer as well.
    for (const char* nom : {"12007.cgd", "selection.cgd"}) {
        // The program's folder is rebuilt with new content, and an installer also lays the same
        // names flat in the application folder.
        program.write(nom, std::string("rebuilt ") + nom);
        app.write(nom, std::string("installed ") + nom);
    }

    // The marker was written by the first start, so later starts do no provisioning.
    EXPECT_FALSE(execute_demarrage(app.path(), reglages, today, program.path()).provisionnement_effectue)
        << "nothing waits for an empty place";
    const BilanProvisionnement again = provisionne(app.path(), program.path());
    // An explicit run places only main.cur, which the user no longer has. It keeps the user's
    // quotes and selections and leaves the installer's flat files where they are.
    EXPECT_EQ(again.fichiers_ranges, 1) << "only the file the user no longer has";
    EXPECT_EQ(app.read("ctns/12007.cgd"), "delivered quotes + the user's quote");
    EXPECT_EQ(app.read("gestn/selection.cgd"), "the user's selections");
    EXPECT_EQ(app.read("mod/main.cur"), "cursor");
    EXPECT_EQ(app.read("12007.cgd"), "installed 12007.cgd") << "left where the installer put it";
}

// Earlier builds kept the data in the program's own folder: the first start
// of the new data folder carries them over instead of laying delivered copies.
TEST(Provisioning, AnEarlierBuildsDataComeAlongToTheNewFolder) {
    TempFolder program;
    TempFolder app;
    program.write("12007.cgd", "delivered quotes");
    program.write("selection.cgd", "delivered selections");
    program.write("ctns/12007.cgd", "the user's quotes");
    program.write("ia/13000.app", "the user's model");
    // This Kestrane.ini in the program's folder marks it as an earlier data folder whose ctns and
    // ia content is taken over.
    program.write("gestn/Kestrane.ini", "[Demarrage]\r\nProvisionnement=1\r\n");

    // Two files are taken over from ctns and ia, the rest is delivered as usual, and the program's
    // own files remain in place.
    const BilanProvisionnement bilan = provisionne(app.path(), program.path());
    EXPECT_EQ(bilan.fichiers_repris, 2);
    EXPECT_EQ(app.read("ctns/12007.cgd"), "the user's quotes");
    EXPECT_EQ(app.read("ia/13000.app"), "the user's model");
    EXPECT_EQ(app.read("gestn/selection.cgd"), "delivered selections") << "the rest is delivered as usual";
    EXPECT_FALSE(fs::exists(app.path() / "gestn/Kestrane.ini")) << "the new folder's first start is its own";
    EXPECT_EQ(program.read("ctns/12007.cgd"), "the user's quotes");

    // Once the new folder has started, the earlier data never come back over the user's.
    ASSERT_TRUE(marque_provisionnement(app.path()));
    // After the new folder is marked, a retrained model stays as it is. A deleted quote file gets
    // the delivered copy, not the earlier data.
    app.write("ia/13000.app", "trained again");
    fs::remove(app.path() / "ctns/12007.cgd");
    EXPECT_EQ(provisionne(app.path(), program.path()).fichiers_repris, 0);
    EXPECT_EQ(app.read("ia/13000.app"), "trained again");
    EXPECT_EQ(app.read("ctns/12007.cgd"), "delivered quotes");

    // A program's folder that never held data gives none.
    TempFolder neuf;
    // With an empty Kestrane.ini the program's folder counts as never holding data, so a fresh
    // folder receives only delivered copies.
    program.write("gestn/Kestrane.ini", "");
    EXPECT_EQ(provisionne(neuf.path(), program.path()).fichiers_repris, 0);
    EXPECT_EQ(neuf.read("ctns/12007.cgd"), "delivered quotes");
}

TEST(Provisioning, WhatCannotBePutInPlaceIsListedAndTheStartStaysAFirstStart) {
    TempFolder app;
    // A plain file named graph stands where the chart folder must go.
    app.write("graph", "a file where the chart folder goes");
    app.write("ecr1_c.bmp", "chart background");
    app.write("param.cgd", "settings");
    // The folder failure is listed with ENOTDIR. The chart background stays flat, and param.cgd is
    // still placed.
    const BilanProvisionnement bilan = provisionne(app.path());
    ASSERT_EQ(bilan.echecs.size(), 1U);
    EXPECT_EQ(bilan.echecs[0].chemin, app.path() / "graph");
    EXPECT_EQ(bilan.echecs[0].erreur, ENOTDIR);
    EXPECT_EQ(bilan.fichiers_ranges, 1);
    EXPECT_EQ(app.read("ecr1_c.bmp"), "chart background");

    // The start-up goes on to the home window, and tries again next time.
    base::ReglagesProcessus reglages;
    // The start-up carries on despite the failure but writes no marker, so the next start is still
    // a first start.
    execute_demarrage(app.path(), reglages, std::chrono::year{2024} / std::chrono::May / std::chrono::day{2});
    EXPECT_TRUE(premier_demarrage(app.path()));
    // With the blocking file gone, the next start places the background and marks the folder.
    fs::remove(app.path() / "graph");
    execute_demarrage(app.path(), reglages, std::chrono::year{2024} / std::chrono::May / std::chrono::day{2});
    EXPECT_EQ(app.read("graph/ecr1_c.bmp"), "chart background");
    EXPECT_FALSE(premier_demarrage(app.path()));
}

TEST(Provisioning, FirstStartMarker) {
    TempFolder app;
    EXPECT_TRUE(premier_demarrage(app.path()));
    // provisionne alone never writes the marker.
    provisionne(app.path());
    EXPECT_TRUE(premier_demarrage(app.path())) << "the marker is written by the start-up, after the run";
    // The marker ends the first start, until a delivered file such as Config.ini appears flat in
    // the folder again.
    EXPECT_TRUE(marque_provisionnement(app.path()));
    EXPECT_FALSE(premier_demarrage(app.path()));
    app.write("Config.ini", "[x]\r\n");
    EXPECT_TRUE(premier_demarrage(app.path())) << "a delivered file waits in the application folder";
}

}  // namespace
}  // namespace kestrane::setup
