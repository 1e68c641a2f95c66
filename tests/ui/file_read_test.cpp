#include "ui/file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/temp_folder.h"

namespace kestrane::ui {
namespace {

namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
protected:
    testing::DossierTemporaire dossier_;
    const fs::path& folder_ = dossier_.chemin();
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
}  // namespace kestrane::ui
