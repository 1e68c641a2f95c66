#include "base/file_read.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace kestrane::base {
namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
protected:
    testing::TempFolder dossier_;
    const fs::path& folder_ = dossier_.path();
};

TEST_F(FileRead, ReadsWithinTheBoundAndRefusesWhatIsNotAPlainFile) {
    const fs::path file = folder_ / "a.dat";
    std::ofstream(file, std::ios::binary) << "12.5\r\n13";
    std::string content = "old";
    EXPECT_EQ(lit_fichier_entier(file, content, 8), LectureEntiere::Lu);
    EXPECT_EQ(content, "12.5\r\n13");

    // One byte over the bound: nothing is read.
    EXPECT_EQ(lit_fichier_entier(file, content, 7), LectureEntiere::TropGrand);
    EXPECT_TRUE(content.empty());
    EXPECT_NE(texte_fichier_trop_grand(file).find(file.string()), std::string::npos);

    EXPECT_EQ(lit_fichier_entier(folder_ / "absent.dat", content), LectureEntiere::Absent);
    // A folder in a file's place is no file, not an error thrown while reading.
    fs::create_directories(folder_ / "dossier.dat" / "x");
    EXPECT_EQ(lit_fichier_entier(folder_ / "dossier.dat", content), LectureEntiere::Illisible);
    EXPECT_TRUE(content.empty());
    // A link to itself is there but can never be read: not an absent file.
    fs::create_symlink("boucle.dat", folder_ / "boucle.dat");
    EXPECT_EQ(lit_fichier_entier(folder_ / "boucle.dat", content), LectureEntiere::Illisible);
    // A named pipe is refused before anything waits for its writer.
    ASSERT_EQ(::mkfifo((folder_ / "tube.dat").c_str(), 0600), 0);
    EXPECT_EQ(lit_fichier_entier(folder_ / "tube.dat", content), LectureEntiere::Illisible);
}

TEST_F(FileRead, OnlyAPlainFileOpensAndNothingWaits) {
    const fs::path file = folder_ / "a.dat";
    std::ofstream(file, std::ios::binary) << "abc";
    ASSERT_EQ(::mkfifo((folder_ / "tube").c_str(), 0600), 0);
    fs::create_symlink("boucle", folder_ / "boucle");
    std::FILE* flux = ouvre_fichier_ordinaire(file);
    ASSERT_NE(flux, nullptr);
    char lu[4] = {};
    EXPECT_EQ(std::fread(lu, 1, sizeof lu, flux), 3U);
    std::fclose(flux);
    struct Cas {
        const char* nom;
        int erreur;
    };
    for (const Cas& c : {Cas{"tube", ENODEV}, Cas{"", EISDIR}, Cas{"absent", ENOENT}, Cas{"boucle", ELOOP}}) {
        errno = 0;
        EXPECT_EQ(ouvre_fichier_ordinaire(folder_ / c.nom), nullptr) << c.nom;
        EXPECT_EQ(errno, c.erreur) << c.nom;
    }
    // A device is no file either.
    EXPECT_EQ(ouvre_fichier_ordinaire("/dev/null"), nullptr);
}

TEST_F(FileRead, AHugeFileIsRefusedBeforeAnythingIsRead) {
    // Sparse: it takes no disk space, yet reports its full size.
    const fs::path file = folder_ / "huge.dat";
    std::ofstream(file, std::ios::binary) << "1";
    fs::resize_file(file, kTailleMaxFichierLu + 1);
    std::string content;
    EXPECT_EQ(lit_fichier_entier(file, content), LectureEntiere::TropGrand);
    EXPECT_TRUE(content.empty());
}

}  // namespace
}  // namespace kestrane::base
