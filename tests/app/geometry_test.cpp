#include <gtest/gtest.h>

#include "app/app_path.h"
#include "app/twips.h"
#include "app_fixture.h"

namespace kestrane::app {
namespace {

TEST(WindowGeometry, ScaledCentredAndNeverOffTheScreen) {
    struct Cas {
        double ecran_l, ecran_h, ex, ey;
        RectTwips attendu;
    };
    const Cas cas[] = {
        // 1024 x 768 pixels at 15 twips per pixel.
        {15360, 11520, 1.25, 1.25, {1680, 1260, 12000, 9000}},
        {15360, 11520, 1, 1, {2880, 2160, 9600, 7200}},
        // No scaling whatever the second factor says.
        {15360, 11520, 0, 3, {2880, 2160, 9600, 7200}},
        // A screen smaller than the window.
        {9000, 6000, 1.25, 1.25, {0, 0, 12000, 9000}},
        // A scale file of one line leaves the vertical factor at 0.
        {15360, 11520, 1.25, 0, {1680, 1260, 12000, 9000}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(position_fenetre(c.ecran_l, c.ecran_h, c.ex, c.ey), c.attendu) << c.ex << " " << c.ey;
    }
}

TEST(WindowGeometry, MessageWindowsAreCentredOnFixedOffsets) {
    const RectTwips r = position_message(15360, 11520, 3720, 1965);
    EXPECT_DOUBLE_EQ(r.gauche, 7680 - 1882.5);
    EXPECT_DOUBLE_EQ(r.haut, 5760 - 975);
    EXPECT_DOUBLE_EQ(r.largeur, 3720);
    EXPECT_DOUBLE_EQ(position_message(2000, 1000, 3720, 1965).gauche, 0);
    // Scaled like the other windows, and still centred.
    const RectTwips double_taille = position_message(15360, 11520, 3720, 1965, 2.0, 2.0);
    EXPECT_DOUBLE_EQ(double_taille.largeur, 7440);
    EXPECT_DOUBLE_EQ(double_taille.hauteur, 3930);
    EXPECT_DOUBLE_EQ(double_taille.gauche, 7680 - 3765);
    EXPECT_DOUBLE_EQ(double_taille.haut, 5760 - 1950);
}

TEST(WindowGeometry, TwipsBecomePixelsAtTheLogicalResolution) {
    EXPECT_EQ(twips_en_pixels(12000, 15), 800);
    EXPECT_EQ(rect_en_pixels({1680, 1260, 12000, 9000}, 15), QRect(112, 84, 800, 600));
}

class AppPathTest : public testing::AppTest {};

TEST_F(AppPathTest, FindsFilesWithoutRegardToCase) {
    ecrit_texte("Inters/Fm2.CD", "x");
    ecrit_texte("mod/main.cur", "x");
    EXPECT_EQ(chemin_application(dossier, "\\inters\\fm2.cd"), dossier / "Inters" / "Fm2.CD");
    EXPECT_EQ(chemin_application(dossier, "\\MOD\\Main.cur"), dossier / "mod" / "main.cur");
    // What does not exist is kept as written.
    EXPECT_EQ(chemin_application(dossier, "\\btns\\b_nf1.bc"), dossier / "btns" / "b_nf1.bc");
    // A path never climbs out of the application folder.
    EXPECT_EQ(chemin_application(dossier, "\\..\\..\\etc\\passwd"), dossier / "etc" / "passwd");
}

}  // namespace
}  // namespace kestrane::app
