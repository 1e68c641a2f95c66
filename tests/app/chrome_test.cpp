/*
 * Tests of the window chrome of VelmoraWindow: the painted title bar and its close box, dragging
 * the window by the bar, image buttons that swap pictures under the pointer, and the scaling of
 * controls from design coordinates to pixels. Most tests build a window through fenetre, which
 * calls Prepare_fenetre, and then call Prepare_barre_titre before show, so the bar and close box
 * exist when their geometry is read. Tests that look at pictures or cursors first copy the
 * delivered picture files into the fixture folder with installe_images; the others run without
 * them and check the bare fallback. Hover is simulated by sending plain mouse-move events straight
 * to a widget.
 */
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/image_button.h"
#include "app/picture_loader.h"
#include "app/velmora_window.h"
#include "app_fixture.h"

namespace kestrane::app {
namespace {

class ChromeTest : public testing::AppTest {
protected:
    // An application folder with the program's pictures in their folders.
    void installe_images() {
        // The files are copied from the distribution folder into the subfolders the window reads
        // them from. copy_file without options fails when the target already exists, so
        // installe_images is called at most once per test.
        const auto source = testing::dossier_distribution();
        std::filesystem::create_directories(dossier / "btns");
        std::filesystem::create_directories(dossier / "Inters");
        std::filesystem::create_directories(dossier / "mod");
        for (const char* nom : {"b_nf1.bc", "b_nn1.bc", "b_qf1.bc", "b_qn1.bc", "msg.bc"})
            std::filesystem::copy_file(source / nom, dossier / "btns" / nom);
        std::filesystem::copy_file(source / "fm2.cd", dossier / "Inters" / "fm2.cd");
        std::filesystem::copy_file(source / "main.cur", dossier / "mod" / "main.cur");
    }

    // The last two settings scale design x and y separately: in the scaling test, 1.5 turns x 1500
    // into 2250 and 2 turns y 300 into 600. avec_barre set to 0 hides both the bar and the close
    // box.
    std::unique_ptr<VelmoraWindow> fenetre(int avec_barre) {
        auto f =
            std::make_unique<VelmoraWindow>(ReglagesFenetres{dossier, avec_barre, 1.25, 1.25}, nullptr, Qt::Window);
        f->Prepare_fenetre();
        return f;
    }

    // sendEvent delivers the event at once, so the hover state can be checked on the very next
    // line. The default point (3,3) lies inside any of the buttons placed below.
    static void survole(QWidget* w, QPoint p = QPoint(3, 3)) {
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
};

TEST_F(ChromeTest, PreparedWindowHasItsTitleBarCloseBoxAndSize) {
    installe_images();
    auto f = fenetre(1);
    f->Prepare_barre_titre();
    f->show();
    const double px = f->par_pixel();
    // The design size is 12000 by 9000 units divided by par_pixel. For example, with par_pixel 15
    // the window is 800 by 600 pixels.
    EXPECT_EQ(f->size(), QSize(qRound(12000 / px), qRound(9000 / px)));
    EXPECT_TRUE(f->BarreWindows()->isVisible());
    // The bar keeps a 1-pixel border on the left, top and right. Its height is 270 units times the
    // vertical factor 1.25, which is 337.5 units, then turned into pixels and rounded.
    EXPECT_EQ(f->BarreWindows()->geometry(), QRect(1, 1, f->width() - 2, qRound(270 * 1.25 / px)));
    EXPECT_EQ(f->PictureEnd()->width(), qRound(200 / px));
    // The close box starts 300 units short of the bar's right end. With an 800-pixel window and
    // par_pixel 15, the bar is 798 pixels or 11970 units, so x = (11970 - 300) / 15 = 778.
    EXPECT_EQ(f->PictureEnd()->x(), qRound(((f->width() - 2) * px - 300) / px));
    // A cursor file was copied by installe_images, so the close box carries a bitmap cursor while
    // the window itself keeps the arrow.
    EXPECT_TRUE(f->PictureEnd()->cursor().shape() == Qt::BitmapCursor);
    EXPECT_EQ(f->cursor().shape(), Qt::ArrowCursor);

    // The painted bar: the gradient at its left edge, the title in white.
    const QImage barre = f->BarreWindows()->image();
    // The first column must match the two gradient end colours exactly, which shows that no fade
    // reaches the bar's left edge.
    EXPECT_EQ(barre.pixelColor(0, 0), VelmoraWindow::couleur_barre_haut);
    EXPECT_EQ(barre.pixelColor(0, barre.height() - 1), VelmoraWindow::couleur_barre_bas);
    // Pure white pixels in the first 80 columns are taken as evidence that the title was drawn
    // there.
    int blancs = 0;
    for (int y = 0; y < barre.height(); ++y)
        for (int x = 0; x < 80; ++x) blancs += barre.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(blancs, 20);
    // "Velmora" starts at the bar's left edge: no blank before it.
    int premiere_colonne_claire = -1;
    // This finds the first column holding a pixel with red above 160, which is treated as title
    // text. The loop stops as soon as one is found.
    for (int x = 0; x < 40 && premiere_colonne_claire < 0; ++x)
        for (int y = 0; y < barre.height(); ++y)
            if (barre.pixelColor(x, y).red() > 160) {
                premiere_colonne_claire = x;
                break;
            }
    EXPECT_GE(premiere_colonne_claire, 0);
    EXPECT_LE(premiere_colonne_claire, 1);
    testing::garde_capture(*f, "fenetre_preparee");
}

TEST_F(ChromeTest, WithoutTitleBarsThereIsNoBarNoCloseBoxAndNoDragging) {
    auto f = fenetre(0);
    f->Prepare_barre_titre();
    f->show();
    EXPECT_FALSE(f->BarreWindows()->isVisible());
    EXPECT_FALSE(f->PictureEnd()->isVisible());
    const QPoint avant = f->pos();
    // The press, move and release go straight to the hidden bar, and the window must still not
    // move.
    QTest::mousePress(f->BarreWindows(), Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mouseMove(f->BarreWindows(), QPoint(80, 40));
    QTest::mouseRelease(f->BarreWindows(), Qt::LeftButton, {}, QPoint(80, 40));
    EXPECT_EQ(f->pos(), avant);
}

TEST_F(ChromeTest, TheTitleBarDragsTheWindow) {
    auto f = fenetre(1);
    f->Prepare_barre_titre();
    f->show();
    // Waiting for exposure makes mapToGlobal give real screen positions before the drag starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const QPoint avant = f->pos();
    auto* barre = f->BarreWindows();
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(20, 5), barre->mapToGlobal(QPointF(20, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(barre, &appui);
    // Both the local and the global position of the move lie 30 right and 20 down from the press,
    // and the window must shift by that same amount.
    QMouseEvent deplace(QEvent::MouseMove, QPointF(50, 25), barre->mapToGlobal(QPointF(20, 5)) + QPointF(30, 20),
                        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(barre, &deplace);
    EXPECT_EQ(f->pos(), avant + QPoint(30, 20));
}

TEST_F(ChromeTest, TheCloseBoxEndsTheProgram) {
    auto f = fenetre(1);
    f->Prepare_barre_titre();
    f->show();
    QTest::mouseClick(f->PictureEnd(), Qt::LeftButton, {}, QPoint(4, 4));
    // fins comes from the fixture and must read 1 after a single click on the close box.
    EXPECT_EQ(fins, 1);
}

TEST_F(ChromeTest, ImageButtonsShowTheirHoverPictureUntilThePointerCrossesTheBackground) {
    installe_images();
    auto f = fenetre(1);
    // nouveau and enregistrer use the same b_n pictures. The extra true makes enregistrer keep its
    // rest picture under the pointer, as the checks below show.
    auto* nouveau = new ImageButton(*f, QStringLiteral("b_n"), true);
    auto* quitter = new ImageButton(*f, QStringLiteral("b_q"), true);
    auto* enregistrer = new ImageButton(*f, QStringLiteral("b_n"), true, true);
    f->placer(nouveau, 600, 600, 600, 600);
    f->placer(quitter, 1500, 600, 600, 600);
    f->placer(enregistrer, 2400, 600, 600, 600);
    f->Prepare_barre_titre();
    f->show();
    const QImage repos_n = charge_image(dossier / "btns" / "b_nf1.bc");
    const QImage survol_n = charge_image(dossier / "btns" / "b_nn1.bc");
    const QImage survol_q = charge_image(dossier / "btns" / "b_qn1.bc");
    // Both sides are converted to ARGB32, so a difference in pixel format cannot make equal
    // pictures compare unequal.
    auto image = [](ImageButton* b) { return b->pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    auto attendu = [](const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32); };
    EXPECT_EQ(image(nouveau), attendu(repos_n));
    EXPECT_EQ(nouveau->cursor().shape(), Qt::BitmapCursor);

    survole(nouveau);
    EXPECT_EQ(image(nouveau), attendu(survol_n));
    EXPECT_TRUE(f->survol());
    // Straight onto another button: the first keeps its hover picture.
    survole(quitter);
    EXPECT_EQ(image(quitter), attendu(survol_q));
    EXPECT_EQ(image(nouveau), attendu(survol_n));
    // A button that keeps its picture sets the flag all the same.
    survole(enregistrer);
    EXPECT_EQ(image(enregistrer), attendu(repos_n));

    // A move over the window itself rather than over a button clears the hover flag and sends both
    // hovered buttons back to their rest pictures.
    survole(f.get(), QPoint(300, 400));
    EXPECT_FALSE(f->survol());
    EXPECT_EQ(image(nouveau), attendu(repos_n));
    EXPECT_EQ(image(quitter), attendu(charge_image(dossier / "btns" / "b_qf1.bc")));
}

TEST_F(ChromeTest, MissingPicturesLeaveControlsBareAndTheWindowWorking) {
    // No picture file at all in the application folder.
    auto f = fenetre(1);
    // Without installe_images there is no picture file. The button gets a null pixmap and the
    // arrow cursor, yet it still emits clicked.
    auto* bouton = new ImageButton(*f, QStringLiteral("b_n"), true);
    f->placer(bouton, 600, 600, 600, 600);
    f->Prepare_barre_titre();
    f->show();
    EXPECT_TRUE(bouton->pixmap().isNull());
    EXPECT_FALSE(f->a_curseur_perso());
    EXPECT_EQ(bouton->cursor().shape(), Qt::ArrowCursor);
    int clics = 0;
    QObject::connect(bouton, &ImageButton::clicked, [&] { ++clics; });
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clics, 1);
    EXPECT_TRUE(f->BarreWindows()->isVisible());
}

TEST_F(ChromeTest, ControlsAreScaledFromTheirDesignPlace) {
    // With a horizontal factor of 1.5 and a vertical factor of 2, the design rectangle
    // (1500,300,3000,450) becomes (2250,600,4500,900) before rect_en_pixels turns units into
    // pixels.
    auto f = std::make_unique<VelmoraWindow>(ReglagesFenetres{dossier, 1, 1.5, 2}, nullptr, Qt::Window);
    auto* texte = new QLabel(f.get());
    auto* liste = new QComboBox(f.get());
    f->placer(texte, 1500, 300, 3000, 450);
    // The trailing true marks liste as a drop-down list: its x, y and width scale, but its height
    // stays at 300 units.
    f->placer(liste, 1500, 900, 3000, 300, true);
    f->Appliquer_echelle();
    const double px = f->par_pixel();
    EXPECT_EQ(texte->geometry(), rect_en_pixels({2250, 600, 4500, 900}, px));
    // Drop-down lists keep their height.
    EXPECT_EQ(liste->geometry(), rect_en_pixels({2250, 1800, 4500, 300}, px));

    // A horizontal factor of 0 leaves the rectangle at its design values, and the vertical factor
    // of 2 is not applied either. The px of the first window is reused here, so both windows are
    // taken to share par_pixel.
    auto sans = std::make_unique<VelmoraWindow>(ReglagesFenetres{dossier, 1, 0, 2}, nullptr, Qt::Window);
    auto* fixe = new QLabel(sans.get());
    sans->placer(fixe, 1500, 300, 3000, 450);
    sans->Appliquer_echelle();
    EXPECT_EQ(fixe->geometry(), rect_en_pixels({1500, 300, 3000, 450}, px));
}

}  // namespace
}  // namespace kestrane::app
