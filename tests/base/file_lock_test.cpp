/*
 * Checks VerrouFichier, which holds a lock on a file for its lifetime: tenu() reports whether the
 * lock is held and erreur() gives the system error code when it is not. The tests show that a
 * second holder is refused even inside the same process, that moving passes the lock along, and
 * which error each Ouverture mode gives on a bad path.
 */
#include "base/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/temp_folder.h"

namespace kestrane::base {
namespace {

using Ouverture = VerrouFichier::Ouverture;

TEST(VerrouFichier, OneHolderAtATimeEvenWithinOneProcess) {
    testing::TempFolder dossier;
    const auto fichier = dossier.path() / "a.lck";
    {
        VerrouFichier premier(fichier, Ouverture::Cree);
        ASSERT_TRUE(premier.tenu()) << premier.erreur();
        // Even with a 60-millisecond argument, the attempt ends refused with EWOULDBLOCK while
        // premier holds the lock.
        const VerrouFichier second(fichier, Ouverture::Existant, 0600, std::chrono::milliseconds(60));
        EXPECT_FALSE(second.tenu());
        EXPECT_EQ(second.erreur(), EWOULDBLOCK);

        // Moving keeps the one lock: the moved-from object releases nothing.
        VerrouFichier deplace = std::move(premier);
        EXPECT_FALSE(premier.tenu());
        EXPECT_TRUE(deplace.tenu());
        // A fresh opener is still refused, so the lock moved with the object rather than being
        // dropped.
        EXPECT_FALSE(VerrouFichier(fichier, Ouverture::Existant).tenu());
    }
    // Released with its holder; the file stays for the next one.
    EXPECT_TRUE(std::filesystem::exists(fichier));
    // Once deplace goes out of scope a new holder succeeds on the file left in place.
    EXPECT_TRUE(VerrouFichier(fichier, Ouverture::Existant).tenu());
}

TEST(VerrouFichier, OpeningRulesGiveTheSystemsReason) {
    testing::TempFolder dossier;
    const auto present = dossier.write("present.lck", "");
    std::filesystem::create_symlink(present, dossier.path() / "lien.lck");
    const struct {
        const char* nom;
        Ouverture ouverture;
        int erreur;
    } cas[] = {
        {"absent.lck", Ouverture::Existant, ENOENT},
        {"present.lck", Ouverture::Nouveau, EEXIST},
        {"lien.lck", Ouverture::Cree, ELOOP},
        {"dossier-absent/a.lck", Ouverture::Cree, ENOENT},
    };
    // Existant needs the file, Nouveau refuses an existing one, Cree refuses a symbolic link with
    // ELOOP, and a missing folder gives ENOENT.
    for (const auto& c : cas) {
        const VerrouFichier verrou(dossier.path() / c.nom, c.ouverture);
        EXPECT_FALSE(verrou.tenu()) << c.nom;
        EXPECT_EQ(verrou.erreur(), c.erreur) << c.nom;
    }
    EXPECT_TRUE(VerrouFichier(dossier.path() / "nouveau.lck", Ouverture::Nouveau).tenu());
}

}  // namespace
}  // namespace kestrane::base
