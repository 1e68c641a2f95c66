/*
 * Tests of ClsColor, which paints a control's background image and its text, and of
 * couleur_depuis_entier. Fill_Rectangle takes the target image, the parent's image with the
 * control's offset in it, the top and bottom colours, and the text, font and text colour. The
 * tests read back pixels to check four things: the vertical gradient at the left, the fade into
 * the copied parent background toward the right, the style-1 edge line, and where the text lands
 * for each value of vTextAlign. fond_uni builds the plain backgrounds they paint over.
 */
#include <QFont>
#include <QImage>
#include <gtest/gtest.h>

#include "app/cls_color.h"

namespace kestrane::app {
namespace {

QImage fond_uni(int l, int h, QColor c) {
    QImage image(l, h, QImage::Format_RGB32);
    image.fill(c);
    return image;
}

// The integer keeps blue in the high byte: 0xF2100A gives red 0x0A = 10, green 0x10 = 16 and blue
// 0xF2 = 242.
TEST(ClsColor, ColourIntegersHoldRedInTheLowByte) {
    EXPECT_EQ(couleur_depuis_entier(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(couleur_depuis_entier(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(couleur_depuis_entier(0xF2100A), QColor(10, 16, 242));
}

TEST(ClsColor, GradientIsOpaqueOnTheLeftAndFadesIntoTheBackgroundOnTheRight) {
    const QColor haut(97, 94, 154), bas(10, 16, 242), fond(200, 180, 20);
    const QImage parent = fond_uni(300, 100, fond);
    QImage barre(200, 20, QImage::Format_RGB32);
    ClsColor peintre;
    // The control sits at (50,10) inside the 300 by 100 parent, so the background it fades into is
    // the parent's plain colour.
    peintre.Fill_Rectangle(barre, parent, QPoint(50, 10), haut, bas, QString(), QFont(), Qt::white);

    EXPECT_EQ(barre.pixelColor(0, 0), haut);
    EXPECT_EQ(barre.pixelColor(0, 19), bas);
    // Halfway the band and the background mix about evenly.
    const QColor milieu = barre.pixelColor(100, 0);
    // Column 100 of 200 is halfway, so each channel lies near the mean, within 2: red (97+200)/2 =
    // 148 and blue (154+20)/2 = 87.
    EXPECT_NEAR(milieu.red(), (haut.red() + fond.red()) / 2, 2);
    EXPECT_NEAR(milieu.blue(), (haut.blue() + fond.blue()) / 2, 2);
    // The last column is almost all background.
    const QColor droite = barre.pixelColor(199, 10);
    EXPECT_NEAR(droite.red(), fond.red(), 3);
    EXPECT_NEAR(droite.green(), fond.green(), 3);
    EXPECT_NEAR(droite.blue(), fond.blue(), 3);
}

TEST(ClsColor, CopiesTheBackgroundLyingUnderTheControl) {
    QImage parent = fond_uni(100, 100, Qt::black);
    // The lone green pixel lies under the control's last column: offset 60 plus column 39 is 99,
    // and offset 35 plus row 5 is 40.
    parent.setPixelColor(99, 40, QColor(0, 255, 0));
    QImage barre(40, 10, QImage::Format_RGB32);
    ClsColor peintre;
    // Equal colours: a plain band that fades into what lies beneath.
    peintre.Fill_Rectangle(barre, parent, QPoint(60, 35), Qt::red, Qt::red, QString(), QFont(), Qt::white);
    EXPECT_EQ(barre.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(barre.pixelColor(0, 9), QColor(Qt::red));
    EXPECT_GT(barre.pixelColor(39, 5).green(), 240);
    EXPECT_LT(barre.pixelColor(39, 5).red(), 10);
}

TEST(ClsColor, StyleOneDrawsTheLeftEdgeLine) {
    QImage barre(50, 12, QImage::Format_RGB32);
    ClsColor peintre;
    // With vStyle 1, column 0 of every row takes vStyleColor in place of the gradient.
    peintre.vStyle = 1;
    peintre.vStyleColor = QColor(1, 2, 3);
    peintre.Fill_Rectangle(barre, fond_uni(50, 12, Qt::white), QPoint(), Qt::red, Qt::blue, QString(), QFont(),
                           Qt::white);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(barre.pixelColor(0, y), QColor(1, 2, 3)) << y;
}

// Bounds of the text drawn in white on an all-black control.
QRect cadre_texte(int alignement, ClsColor& peintre) {
    // vTextAlign is set on the caller's painter. A painter reused across calls therefore keeps
    // whatever state Fill_Rectangle leaves behind, and the out-of-table test depends on that.
    QImage barre(300, 60, QImage::Format_RGB32);
    peintre.vTextAlign = alignement;
    QFont police;
    police.setPointSize(10);
    peintre.Fill_Rectangle(barre, fond_uni(300, 60, Qt::black), QPoint(), Qt::black, Qt::black,
                           QStringLiteral("Velmora"), police, Qt::white);
    QRect cadre;
    for (int y = 0; y < barre.height(); ++y)
        for (int x = 0; x < barre.width(); ++x)
            if (barre.pixelColor(x, y).red() > 100) cadre |= QRect(x, y, 1, 1);
    return cadre;
}

TEST(ClsColor, PlacesTheTextAtEachOfTheNinePositions) {
    struct Cas {
        int alignement;
        int colonne;  // 0 left, 1 centre, 2 right
        int ligne;    // 0 top, 1 middle, 2 bottom
    };
    // The values run column by column: 0 to 2 on the left from top to bottom, 3 to 5 in the
    // centre, and 6 to 8 on the right.
    const Cas cas[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 1, 0}, {4, 1, 1},
                       {5, 1, 2}, {6, 2, 0}, {7, 2, 1}, {8, 2, 2}};
    for (const Cas& c : cas) {
        ClsColor peintre;
        const QRect r = cadre_texte(c.alignement, peintre);
        ASSERT_FALSE(r.isNull()) << c.alignement;
        const int centre_x = r.center().x();
        const int centre_y = r.center().y();
        // The tolerances, in a 300 by 60 image, are as follows. Horizontally: left edge under 6,
        // centre within 6 of 150, right edge past 290. Vertically: top under 8, middle within 5 of
        // 30, bottom past 45.
        if (c.colonne == 0) {
            EXPECT_LT(r.left(), 6) << c.alignement;
        }
        if (c.colonne == 1) {
            EXPECT_NEAR(centre_x, 150, 6) << c.alignement;
        }
        if (c.colonne == 2) {
            EXPECT_GT(r.right(), 290) << c.alignement;
        }
        if (c.ligne == 0) {
            EXPECT_LT(r.top(), 8) << c.alignement;
        }
        if (c.ligne == 1) {
            EXPECT_NEAR(centre_y, 30, 5) << c.alignement;
        }
        if (c.ligne == 2) {
            EXPECT_GT(r.bottom(), 45) << c.alignement;
        }
    }
}

TEST(ClsColor, PositionOutsideTheTableWritesWherePrintingLeftOff) {
    ClsColor peintre;
    // The same painter first draws centred text and then draws with value 9, which lies outside
    // the nine positions.
    const QRect premier = cadre_texte(4, peintre);
    const QRect suivant = cadre_texte(9, peintre);
    // The next print starts at the left, below the centred line.
    EXPECT_LT(suivant.left(), 6);
    EXPECT_GT(suivant.top(), premier.bottom() - 2);
}

}  // namespace
}  // namespace kestrane::app
