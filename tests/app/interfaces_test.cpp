/*
 * Checks the Qt classes behind the ui interfaces: report list, progress label, event pump, and
 * canvas for both an offscreen image and an on-screen widget. Calls go through the interface
 * references where the test holds one, so the overrides are what get exercised. ImageCanvas tests
 * trace user coordinates onto pixels and check colours at chosen points.
 */
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/image_canvas.h"
#include "app/picture_box.h"
#include "app/qt_event_pump.h"
#include "app/qt_progress_label.h"
#include "app/qt_report_list.h"

namespace kestrane::app {
namespace {

TEST(QtReportList, RefusesLinesWhenFullAndFollowsTheLastLine) {
    // With a limit of 3, the fourth add_line returns false and leaves the three lines as they
    // were.
    QtReportList liste(nullptr, 3);
    ui::ReportList& rapport = liste;
    EXPECT_TRUE(rapport.add_line("un"));
    EXPECT_TRUE(rapport.add_line("deux"));
    EXPECT_TRUE(rapport.add_line("Itération 2001/2001 :"));
    // The current row follows the last added line, here index 2.
    EXPECT_EQ(liste.currentRow(), 2);
    EXPECT_FALSE(rapport.add_line("quatre"));
    EXPECT_EQ(rapport.line_count(), 3u);
    EXPECT_EQ(liste.item(2)->text(), QStringLiteral("Itération 2001/2001 :"));

    rapport.remove_last_line();
    EXPECT_EQ(rapport.line_count(), 2u);
    // Removing the last line frees a place, so a new line is accepted again.
    EXPECT_TRUE(rapport.add_line("encore"));
    rapport.clear();
    EXPECT_EQ(rapport.line_count(), 0u);
    rapport.remove_last_line();  // nothing to remove
    EXPECT_EQ(rapport.line_count(), 0u);
}

TEST(QtProgressLabel, ShowsTheCaption) {
    QtProgressLabel label;
    ui::ProgressLabel& progression = label;
    progression.set_caption("Itération 200 / 2000 – écart 0,5");
    EXPECT_EQ(label.text(), QStringLiteral("Itération 200 / 2000 – écart 0,5"));
    EXPECT_EQ(progression.caption(), "Itération 200 / 2000 – écart 0,5");
}

TEST(QtEventPump, RunsPendingEvents) {
    bool execute = false;
    // A zero-delay timer is only run from the event loop. Up to ten yields must be enough for the
    // pump to process it.
    QTimer::singleShot(0, [&] { execute = true; });
    QtEventPump pompe;
    for (int i = 0; i < 10 && !execute; ++i) pompe.yield();
    EXPECT_TRUE(execute);
}

TEST(ImageCanvas, MapsUserCoordinatesOntoThePicture) {
    ImageCanvas surface(200, 100, {255, 255, 255});
    // Left 0, top 1100, right 1110, bottom 0 maps x 0..1110 onto pixels 0..200 and y 1100..0 onto
    // pixels 0..100. The rectangle from x 555..1110 and y 0..550 therefore covers pixels x
    // 100..200 and y 50..100, which contain (150, 80) but not (50, 20).
    surface.set_user_scale(0, 1100, 1110, 0);  // y grows upwards, as the charts draw
    EXPECT_EQ(surface.en_pixels(0, 1100), QPointF(0, 0));
    EXPECT_EQ(surface.en_pixels(1110, 0), QPointF(200, 100));
    surface.rectangle(555, 0, 1110, 550, {200, 0, 0}, true);
    EXPECT_EQ(surface.image().pixelColor(150, 80), QColor(200, 0, 0));
    EXPECT_EQ(surface.image().pixelColor(50, 20), QColor(255, 255, 255));

    // A scale of zero width cannot map anything and is ignored.
    surface.set_user_scale(5, 5, 5, 10);
    // The earlier mapping is still in force after the rejected scale.
    EXPECT_EQ(surface.en_pixels(1110, 0), QPointF(200, 100));

    surface.set_background({0, 0, 40});
    // clear repaints the whole picture with the new background.
    surface.clear();
    EXPECT_EQ(surface.image().pixelColor(150, 80), QColor(0, 0, 40));
}

TEST(ImageCanvas, DrawsLinesCirclesAndTextInTheirColours) {
    ImageCanvas surface(120, 120, {0, 0, 0});
    // Twelve units over 120 pixels gives 10 pixels per unit. The line at y 6 passes through pixel
    // row 60.
    surface.set_user_scale(0, 0, 12, 12);
    surface.line(0, 6, 12, 6, {0, 255, 0});
    EXPECT_GT(surface.image().pixelColor(30, 60).green(), 100);
    // The circle centred at (60, 60) with a 30-pixel radius passes through (60, 30). (60, 45) lies
    // inside it and stays black, because only the outline is drawn.
    surface.circle(6, 6, 3, {255, 0, 0});  // radius 3 units = 30 pixels
    EXPECT_GT(surface.image().pixelColor(60, 30).red(), 60);
    EXPECT_EQ(surface.image().pixelColor(60, 45).red(), 0);
    // The text starts at pixel (10, 10). Bright blue channels in the 40 by 20 box after it show
    // that glyphs were drawn.
    surface.text(1, 1, "12,50", {255, 255, 255});
    int blancs = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x) blancs += surface.image().pixelColor(x, y).blue() > 128;
    EXPECT_GT(blancs, 10);
}

TEST(ImageCanvas, ExportsThePictureAsPng) {
    QTemporaryDir temporaire;
    ImageCanvas surface(64, 32, {10, 20, 30});
    // With no user scale set, the rectangle lands on the left part: (5, 5) is yellow while (60, 5)
    // keeps the background.
    surface.rectangle(0, 0, 31, 31, {250, 250, 0}, true);
    const QString fichier = temporaire.filePath("graphique.png");
    ASSERT_TRUE(surface.enregistre_png(fichier));
    const QImage relue(fichier);
    ASSERT_EQ(relue.size(), QSize(64, 32));
    EXPECT_EQ(relue.pixelColor(5, 5), QColor(250, 250, 0));
    EXPECT_EQ(relue.pixelColor(60, 5), QColor(10, 20, 30));
    // Saving into a subfolder that does not exist returns false.
    EXPECT_FALSE(surface.enregistre_png(temporaire.filePath("absent/graphique.png")));
}

TEST(PictureBox, KeepsItsDrawingAsACanvasOnScreen) {
    PictureBox boite;
    boite.resize(100, 50);
    ui::Canvas& surface = boite;
    EXPECT_EQ(surface.width(), 100);
    EXPECT_EQ(surface.height(), 50);
    surface.set_background({255, 255, 255});
    surface.clear();
    // On the 100 by 50 widget, x 0..5 covers pixels 0..50. The grab at (20, 25) is therefore blue
    // and (80, 25) white.
    surface.set_user_scale(0, 0, 10, 10);
    surface.rectangle(0, 0, 5, 10, {0, 0, 255}, true);
    const QImage vue = boite.grab().toImage();
    EXPECT_EQ(vue.pixelColor(20, 25), QColor(0, 0, 255));
    EXPECT_EQ(vue.pixelColor(80, 25), QColor(255, 255, 255));
}

}  // namespace
}  // namespace kestrane::app
