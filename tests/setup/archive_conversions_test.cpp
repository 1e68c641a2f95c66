/*
 * Checks that Copier_vers_archive, when one copy cannot be written, counts one failed file and
 * shows a single message box. Its title names the function, and its text names the target and the
 * system's reason. SansSuivi drops every progress call.
 */
#include "setup/archive_conversions.h"

#include <gtest/gtest.h>

#include "setup/quote_store_folder.h"
#include "support/recording.h"

namespace kestrane::setup {
namespace {

class SansSuivi : public SuiviInstallation {
public:
    void remplace_liste(const std::vector<std::string>&) override {}
    void jauge_maximum(int) override {}
    void jauge_position(int) override {}
    void pointeur_occupe(bool) override {}
};

TEST(ArchiveConversions, AFailedWriteNamesTheFileAndTheSystemsReason) {
    testing::QuoteStoreFolder app;
    // A folder where the archive copy goes cannot be replaced.
    const auto cible = app.path() / "arch" / "12007.CGD";
    // A non-empty folder standing at the target's path makes the write fail.
    std::filesystem::create_directories(cible / "dedans");
    testing::RecordingMessageService messages;
    SansSuivi suivi;
    const BilanConversion bilan = Copier_vers_archive(app.path(), {"12007"}, messages, suivi);
    EXPECT_EQ(bilan.fichiers_en_echec, 1);
    ASSERT_EQ(messages.boxes.size(), 1U);
    EXPECT_EQ(messages.boxes[0].title, "Fonction : Copier_vers_archive");
    EXPECT_EQ(messages.boxes[0].text,
              "Impossible d'écrire le fichier " + cible.string() + " (Le chemin désigne un dossier)");
}

}  // namespace
}  // namespace kestrane::setup
