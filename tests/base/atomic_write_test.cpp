/*
 * Checks, against real files in a throwaway folder, how remplace_fichier and remplace_par_copie
 * replace a file's whole content through a temporary file renamed over the target, and how
 * supprime_temporaires_abandonnes clears old temporaries of that kind. Each test reads results
 * back byte for byte and counts the folder's entries, so a temporary left beside the target shows
 * up as an extra entry. A SansSynchronisation object in scope turns synchronisation_active off for
 * its own thread alone, and writes made under it must still be whole replacements. Two threads
 * writing the same file must each succeed and leave one complete content.
 */
#include "base/atomic_write.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace kestrane::base {
namespace {

namespace fs = std::filesystem;

// Each test gets its own TempFolder, so folder_ starts empty and the entry counts below start from
// zero.
class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = temporary_.path();
    }
    // Reads in binary mode so CR LF pairs, NUL and high bytes come back unchanged for exact
    // comparison.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Counts only the folder's direct entries, not those inside subfolders; after one target is
    // written the expected count is 1, and anything more is a leftover temporary file.
    int entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++n;
        return n;
    }
    testing::TempFolder temporary_;
    fs::path folder_;
};

TEST_F(AtomicWriteTest, WritesOrReplacesTheWholeContent) {
    const fs::path file = folder_ / "a.dat";
    // The second content is built with an explicit length of 7 because a C string would stop at
    // its leading NUL; the empty string comes last to check that a replacement can also shrink a
    // file to nothing.
    const std::string contents[] = {"first\r\n", std::string("\0bytes\xFF", 7), ""};
    for (const auto& content : contents) {
        ASSERT_TRUE(remplace_fichier(file, content));
        EXPECT_EQ(read(file), content);
        EXPECT_EQ(entries(), 1) << "no temporary file is left beside the target";
    }
}

TEST_F(AtomicWriteTest, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    // A folder in the target's place cannot be renamed over.
    const fs::path busy = folder_ / "busy";
    // The child entry makes the folder non-empty, so renaming a file over it must fail rather than
    // replace it.
    fs::create_directories(busy / "inside");
    EXPECT_FALSE(remplace_fichier(busy, "x"));
    // The folder and its child must survive the failed write, with no temporary file beside them.
    EXPECT_TRUE(fs::is_directory(busy / "inside"));
    EXPECT_EQ(entries(), 1);

    // A missing parent folder must make the write fail; the count stays 1, only busy, so nothing
    // was created along the way.
    EXPECT_FALSE(remplace_fichier(folder_ / "absent" / "a.dat", "x"));
    EXPECT_EQ(entries(), 1);
}

// The window and the command-line tool may rewrite the same file at once:
// each writer needs its own temporary file, or one renames the other's half.
TEST_F(AtomicWriteTest, AReplacedFileKeepsItsPermissions) {
    const fs::path file = folder_ / "prive.ini";
    const fs::path copie = folder_ / "copie.cgd";
    const fs::path source = folder_ / "source.cgd";
    ASSERT_TRUE(remplace_fichier(source, "s"));
    struct Cas {
        fs::perms avant;
        fs::perms apres_copie;  // a copy is always read-write for its owner
    };
    using P = fs::perms;
    // Each case sets the same mode on file and copie before rewriting them: a rewrite keeps the
    // mode exactly, while a copy keeps it but adds owner write when missing, as in the read-only
    // third case.
    for (const Cas& c :
         {Cas{P::owner_read | P::owner_write, P::owner_read | P::owner_write},
          Cas{P::owner_read | P::owner_write | P::group_read, P::owner_read | P::owner_write | P::group_read},
          Cas{P::owner_read, P::owner_read | P::owner_write},
          Cas{P::owner_all | P::group_read | P::others_read, P::owner_all | P::group_read | P::others_read}}) {
        for (const fs::path& f : {file, copie}) {
            ASSERT_TRUE(remplace_fichier(f, "old"));
            fs::permissions(f, c.avant);
        }
        ASSERT_TRUE(remplace_fichier(file, "new"));
        EXPECT_EQ(fs::status(file).permissions(), c.avant);
        EXPECT_EQ(read(file), "new");
        ASSERT_TRUE(remplace_par_copie(source, copie));
        EXPECT_EQ(fs::status(copie).permissions(), c.apres_copie);
    }
    // A new copy gets ordinary permissions.
    ASSERT_TRUE(remplace_par_copie(source, folder_ / "neuve.cgd"));
    // A copy with no earlier file to replace must end as owner read-write, with group and others
    // read.
    EXPECT_EQ(fs::status(folder_ / "neuve.cgd").permissions(),
              P::owner_read | P::owner_write | P::group_read | P::others_read);
}

TEST_F(AtomicWriteTest, ScratchWritesSkipTheFlushOnTheirThreadOnly) {
    const fs::path file = folder_ / "scratch.dat";
    EXPECT_TRUE(synchronisation_active());
    {
        // Nested guards: leaving the inner one must not turn synchronisation back on while the
        // outer still exists, and leaving the outer one restores it.
        const SansSynchronisation scratch;
        EXPECT_FALSE(synchronisation_active());
        {
            const SansSynchronisation nested;
            EXPECT_FALSE(synchronisation_active());
        }
        EXPECT_FALSE(synchronisation_active()) << "the outer scope still holds";
        bool other_thread = false;
        // The thread is joined before other_thread is read, so the value is set without a race; it
        // must see synchronisation still on, because the guard acts only on the thread that made
        // it.
        std::thread([&] { other_thread = synchronisation_active(); }).join();
        EXPECT_TRUE(other_thread);
        // Still a whole replacement, with no temporary file left.
        ASSERT_TRUE(remplace_fichier(file, "old"));
        ASSERT_TRUE(remplace_fichier(file, "new"));
        EXPECT_EQ(read(file), "new");
        EXPECT_EQ(entries(), 1);
    }
    EXPECT_TRUE(synchronisation_active());
}

TEST_F(AtomicWriteTest, OnlyOldTemporaryFilesOfTheWriterAreRemoved) {
    // Writes a one-byte file, creating any missing parent folder, and backdates its modification
    // time by age.
    const auto put = [&](const fs::path& file, std::chrono::hours age) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    };
    const std::chrono::hours old{48};
    // Removed below: names ending in .tmp- plus ten lowercase letters or digits after a non-empty
    // name, older than the limit, found in the folder or a subfolder such as ia.
    put(folder_ / "ia" / "13000.app.tmp-0a1b2c3d4e", old);
    put(folder_ / "Config.ini.tmp-zzzzzzzzzz", old);
    // Kept: a writer may still be at work, or the name is not the writer's own.
    put(folder_ / "ia" / "13000.dat.tmp-0123456789", std::chrono::hours{0});
    // Kept as well: a three-character suffix, an uppercase suffix, an empty name before .tmp-, a
    // name with no suffix, and a folder even when its name and age match.
    put(folder_ / "notes.tmp-abc", old);
    put(folder_ / "notes.tmp-ABCDEFGHIJ", old);
    put(folder_ / ".tmp-0123456789", old);
    put(folder_ / "ia" / "13000.app", old);
    fs::create_directories(folder_ / "dossier.tmp-0123456789");
    fs::last_write_time(folder_ / "dossier.tmp-0123456789", fs::file_time_type::clock::now() - old);

    // The limit is one hour ago: the 48-hour-old files fall before it and the fresh one after, so
    // exactly the two writer temporaries are counted and deleted.
    EXPECT_EQ(supprime_temporaires_abandonnes(folder_, fs::file_time_type::clock::now() - std::chrono::hours{1}), 2u);
    EXPECT_FALSE(fs::exists(folder_ / "ia" / "13000.app.tmp-0a1b2c3d4e"));
    EXPECT_FALSE(fs::exists(folder_ / "Config.ini.tmp-zzzzzzzzzz"));
    for (const char* kept : {"ia/13000.dat.tmp-0123456789", "notes.tmp-abc", "notes.tmp-ABCDEFGHIJ", ".tmp-0123456789",
                             "ia/13000.app", "dossier.tmp-0123456789"}) {
        EXPECT_TRUE(fs::exists(folder_ / kept)) << kept;
    }
    // A folder that does not exist gives a count of 0 rather than a failure.
    EXPECT_EQ(supprime_temporaires_abandonnes(folder_ / "absent", fs::file_time_type::clock::now()), 0u);
}

TEST_F(AtomicWriteTest, WritersOfTheSameFileAtOnceEachLeaveAWholeFile) {
    const fs::path file = folder_ / "13000.app";
    // The two contents differ in length and letter, so a file that mixes or cuts them shows as a
    // wrong size or mixed bytes in the final check.
    const std::string a(70000, 'a');
    const std::string b(50000, 'b');
    // Both threads may bump this counter at the same time, hence the atomic.
    std::atomic<int> failures{0};
    auto writer = [&](const std::string& content) {
        for (int i = 0; i < 100; ++i) {
            if (!remplace_fichier(file, content)) ++failures;
        }
    };
    // std::cref hands each thread a reference to the string instead of a copy; a and b outlive
    // both threads because they are joined below.
    std::thread first(writer, std::cref(a));
    std::thread second(writer, std::cref(b));
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    const std::string last = read(file);
    EXPECT_TRUE(last == a || last == b) << last.size();
    EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace kestrane::base
