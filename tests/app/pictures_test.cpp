/*
 * Checks that every picture among the delivered files decodes through charge_image, whatever its
 * extension, and that the pointer file loads as a cursor. The loader is also tried on pictures
 * saved under misleading names, on a text file and on missing files, which must give a null image
 * or no cursor.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <string>

#include "app/picture_loader.h"
#include "app_fixture.h"
#include "setup/provisioning.h"

namespace kestrane::app {
namespace {

// Decides by the name's ending alone. These six endings set which delivered files the count of 78
// below includes.
bool est_image(std::string_view nom) {
    for (const char* extension : {".cd", ".bc", ".bmp", ".cur", ".ico", ".gif"}) {
        if (nom.ends_with(extension)) return true;
    }
    return false;
}

// Each picture must decode and be at least 16 pixels wide. The final count of 78 is the sum of the
// groups listed beside it, so adding or removing a delivered picture changes it.
TEST(DeliveredPictures, EveryPictureOfTheDeliveredFilesIsDrawnAndLoads) {
    const auto dossier = testing::dossier_distribution();
    ASSERT_FALSE(dossier.empty());
    int images = 0;
    for (const auto& fichier : setup::fichiers_livres()) {
        if (!est_image(fichier.nom)) continue;
        ++images;
        const auto chemin = dossier / std::string(fichier.nom);
        const QImage image = charge_image(chemin);
        EXPECT_FALSE(image.isNull()) << fichier.nom;
        EXPECT_GE(image.width(), 16) << fichier.nom;
        if (fichier.nom.ends_with(".bmp")) {
            // Bitmaps really are bitmaps, for the programs of the family.
            QFile f(QString::fromStdString(chemin.string()));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichier.nom;
            // A .bmp must begin with the two bytes BM. That holds whatever charge_image would
            // accept.
            EXPECT_EQ(f.read(2), QByteArray("BM")) << fichier.nom;
        }
    }
    // 11 backgrounds, 9 button pictures, 3 pointer and arrows, 5 advice pictures,
    // 15 flags, 5 logos, 26 chart backgrounds, 3 bullets, the test bitmap.
    EXPECT_EQ(images, 78);
}

// The load must keep the hot spot at (9, 1) and the 32 by 32 size.
TEST(DeliveredPictures, ThePointerIsACursorWithItsHotSpot) {
    const auto curseur = charge_curseur(testing::dossier_distribution() / "main.cur");
    ASSERT_TRUE(curseur.has_value());
    EXPECT_EQ(curseur->hotSpot(), QPoint(9, 1));
    EXPECT_EQ(curseur->pixmap().size(), QSize(32, 32));
}

class PictureLoaderTest : public testing::AppTest {};

// A BMP saved as .cd and a PNG saved as .gif must both read back at 8 by 4 with the fill colour.
// So the decoder picks the format from the bytes.
TEST_F(PictureLoaderTest, RecognisesTheFormatFromTheContentNotTheName) {
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    ASSERT_TRUE(image.save(QString::fromStdString((dossier / "fond.cd").string()), "BMP"));
    ASSERT_TRUE(image.save(QString::fromStdString((dossier / "bouton.gif").string()), "PNG"));
    for (const char* nom : {"fond.cd", "bouton.gif"}) {
        const QImage lue = charge_image(dossier / nom);
        ASSERT_EQ(lue.size(), QSize(8, 4)) << nom;
        EXPECT_EQ(lue.pixelColor(0, 0), QColor(1, 2, 3)) << nom;
    }
    // Text under a picture name, and files that are absent, must give a null image rather than
    // fail.
    ecrit_texte("abime.bc", "pas une image");
    EXPECT_TRUE(charge_image(dossier / "abime.bc").isNull());
    EXPECT_TRUE(charge_image(dossier / "absent.bc").isNull());
    EXPECT_FALSE(charge_curseur(dossier / "absent.cur").has_value());
}

}  // namespace
}  // namespace kestrane::app
