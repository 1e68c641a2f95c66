/*
 * Tests the laboratory window opened from the forecasting window: its list of 15 demonstrations,
 * its report and curves, its layout when resized, and how a run is paused, stopped, cut short by a
 * list click or by closing. A run takes place inside the ReseauxNeuronnes click. The tests
 * therefore arm single-shot timers that fire while the run yields to the event loop, record what
 * they see, and check it once the click returns. The fixture provisions the folder, copies the
 * demonstration files into ia and loads a FicheIAWindow whose settings and model the laboratory is
 * built on.
 */
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/fiche_ia_window.h"
#include "app/laboratoire_window.h"
#include "app_fixture.h"
#include "support/recording.h"
#include "support/test_paths.h"

namespace kestrane::app {
namespace {

namespace fs = std::filesystem;

// The forecasting window on a provisioned folder, and its laboratory.
class LaboratoireWindowTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing::provisionne_depuis_livraison(dossier);
        // Without a distribution folder at hand, the demonstration files from the sources.
        fs::create_directories(dossier / "ia");
        // Only missing files are copied, so demonstration files already provisioned are kept.
        for (const auto& f : fs::directory_iterator(kestrane::testing::source_dir() / "data" / "demos")) {
            if (!fs::exists(dossier / "ia" / f.path().filename()))
                fs::copy_file(f.path(), dossier / "ia" / f.path().filename());
        }
        fiche = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 40);
        fiche->Form_Load();
    }
    std::unique_ptr<LaboratoireWindow> ouvre() {
        // The laboratory is built from the forecasting window's settings and model, so tests read
        // run state through either window.
        auto l = std::make_unique<LaboratoireWindow>(fiche->reglages(), fiche->modele(), nullptr);
        l->Form_Load();
        l->show();
        return l;
    }
    // Chooses a demonstration as a click in the list does, with a short run.
    static void choisit(LaboratoireWindow& l, const QString& nom, forecast::Fiche_IA& modele, int iterations) {
        // An ASSERT in this void helper only returns from the helper, and the calling test carries
        // on.
        const auto trouves = testing::enfant<QListWidget>(l, "ListDemo")->findItems(nom, Qt::MatchExactly);
        ASSERT_EQ(trouves.size(), 1);
        testing::enfant<QListWidget>(l, "ListDemo")->setCurrentItem(trouves.front());
        l.choisit_demo(testing::enfant<QListWidget>(l, "ListDemo")->row(trouves.front()));
        // The short-run settings are applied after choisit_demo: the iteration count given, a
        // single attempt, minimum result rate 0 and maximum error rate 1.
        modele.perceptron().lNbIterations(iterations);
        modele.perceptron().iNbTentativesMax(1);
        modele.perceptron().rTauxResultatMin(0);
        modele.perceptron().rTauxErreurMax(1);
    }
    static bool contient(const QListWidget* liste, const QString& texte) {
        return !liste->findItems(texte, Qt::MatchExactly).isEmpty();
    }

    kestrane::testing::RecordingMessageService messages;
    std::unique_ptr<FicheIAWindow> fiche;
};

TEST_F(LaboratoireWindowTest, TheForecastingWindowOpensItWithItsButton) {
    // The forecasting window stays hidden: only the laboratory is modal on screen.
    bool vue = false;
    // The handler receives the modal window. Closing it lets the click that opened it return, and
    // `vue` records whether it was the laboratory with its 15 demonstrations.
    testing::quand_modal([&](QWidget* modal) {
        auto* labo = qobject_cast<LaboratoireWindow*>(modal);
        vue = labo != nullptr && testing::enfant<QListWidget>(labo, "ListDemo")->count() == 15;
        modal->close();
    });
    testing::enfant<QPushButton>(fiche, "BoutonLaboratoire")->click();
    EXPECT_TRUE(vue);
    // The forecasting window's network has its own hidden controls back.
    EXPECT_EQ(fiche->modele().perceptron().ControleAffichage(), &fiche->modele().ListResultats());
}

TEST_F(LaboratoireWindowTest, ShowsTheListWithXorChosenAndItsDescription) {
    auto l = ouvre();
    ASSERT_EQ(testing::enfant<QListWidget>(l, "ListDemo")->count(), 15);
    EXPECT_EQ(testing::enfant<QListWidget>(l, "ListDemo")->item(0)->text(), QStringLiteral("XOR"));
    EXPECT_EQ(testing::enfant<QListWidget>(l, "ListDemo")->item(14)->text(), QStringLiteral("Loto Ch"));
    EXPECT_EQ(testing::enfant<QListWidget>(l, "ListDemo")->currentRow(), 0);
    ASSERT_GT(testing::enfant<QtReportList>(l, "ListResultats")->count(), 0);
    EXPECT_EQ(testing::enfant<QtReportList>(l, "ListResultats")->item(0)->text(),
              QStringLiteral("Apprentissage d'une porte logique XOR"));
    // The report is shown from its first line, the description.
    EXPECT_EQ(testing::enfant<QtReportList>(l, "ListResultats")->currentRow(), 0);
    EXPECT_TRUE(testing::enfant<QtReportList>(l, "ListResultats")->isVisible());
    EXPECT_TRUE(testing::enfant<PictureBox>(l, "PicboxGraphique")->isVisible());
    EXPECT_EQ(testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->text(), QStringLiteral("Reseaux de neurones"));
    EXPECT_FALSE(testing::enfant<QPushButton>(l, "Pause")->isEnabled());
    // The report's height is recorded on XOR and compared after Loto is chosen, whose report must
    // be more than twice as tall.
    const int basse = testing::enfant<QtReportList>(l, "ListResultats")->height();
    choisit(*l, QStringLiteral("Loto"), fiche->modele(), 10);
    EXPECT_GT(testing::enfant<QtReportList>(l, "ListResultats")->height(), 2 * basse);  // 5760 twips against 2700
    EXPECT_EQ(testing::enfant<QtReportList>(l, "ListResultats")->currentRow(), 0);
}

// The report and the curves share the window's right-hand part down to the
// progress line, follow the window when it is resized, and the report's
// lines fit its width.
TEST_F(LaboratoireWindowTest, TheReportAndTheCurvesFillTheWindowAndFollowItsSize) {
    auto l = ouvre();
    auto* rapport = testing::enfant<QtReportList>(l, "ListResultats");
    auto* courbes = testing::enfant<PictureBox>(l, "PicboxGraphique");
    auto* avancement = testing::enfant<QtProgressLabel>(l, "LblAvancement");
    // The layout rules are checked at each size. SCOPED_TRACE names the size on any failure.
    const auto verifie = [&](const char* quand) {
        SCOPED_TRACE(quand);
        EXPECT_GT(rapport->width(), l->width() / 2);
        EXPECT_EQ(courbes->width(), rapport->width());
        EXPECT_GT(courbes->y(), rapport->geometry().bottom());
        EXPECT_GT(courbes->height(), l->height() / 3);
        // Down to the progress line, which lies near the window's bottom.
        EXPECT_LT(courbes->geometry().bottom(), avancement->y());
        EXPECT_GT(courbes->geometry().bottom(), l->height() * 8 / 10);
        EXPECT_LE(avancement->geometry().bottom(), l->height());
        EXPECT_LE(rapport->geometry().right(), l->width());
    };
    verifie("design size");
    int plus_large = 0;
    // The widest report line, measured in the list's own font, must fit the viewport, so no line
    // is cut at the right.
    for (int i = 0; i < rapport->count(); ++i) {
        plus_large = std::max(plus_large, rapport->fontMetrics().horizontalAdvance(rapport->item(i)->text()));
    }
    EXPECT_LT(plus_large, rapport->viewport()->width());

    // Larger, then as small as it goes.
    EXPECT_LT(l->minimumWidth(), l->width());
    EXPECT_LT(l->minimumHeight(), l->height());
    const QSize depart = l->size();
    const int hauteur_courbes = courbes->height();
    l->resize(depart * 1.3);
    // Processing events delivers the resize before the geometry is measured.
    QCoreApplication::processEvents();
    EXPECT_EQ(l->size(), depart * 1.3);
    verifie("larger");
    EXPECT_GT(courbes->height(), hauteur_courbes);
    l->resize(l->minimumSize());
    QCoreApplication::processEvents();
    verifie("smallest");
}

// Clicking another name during a run only stops it: the list shows the
// demonstration that ran, which stays the chosen one.
TEST_F(LaboratoireWindowTest, AClickThatStopsARunLeavesTheRunningNameChosen) {
    auto l = ouvre();
    testing::enfant<QCheckBox>(l, "CheckReinitialiser")->setChecked(true);
    choisit(*l, QStringLiteral("Sinus"), fiche->modele(), 20000);
    auto* liste = testing::enfant<QListWidget>(l, "ListDemo");
    // The zero-delay timer fires once the run yields. It clicks XOR's row in the viewport as a
    // user would, which stops the run without changing the chosen demonstration.
    QTimer::singleShot(0, l.get(), [&] {
        const QListWidgetItem* xor_ = liste->item(0);
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(xor_).center());
    });
    testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->click();
    EXPECT_TRUE(
        contient(testing::enfant<QtReportList>(l, "ListResultats"), QStringLiteral("Interruption de l'utilisateur")));
    EXPECT_EQ(l->modele().demo_choisie(), "Sinus");
    ASSERT_NE(liste->currentItem(), nullptr);
    EXPECT_EQ(liste->currentItem()->text(), QStringLiteral("Sinus"));
}

TEST_F(LaboratoireWindowTest, ASunspotRunDrawsItsCurvesAndEnds) {
    auto l = ouvre();
    testing::enfant<QCheckBox>(l, "CheckReinitialiser")->setChecked(true);
    choisit(*l, QStringLiteral("Sunspot"), fiche->modele(), 20);
    QString legende;
    // The caption is read during the run, where it should be "Arrêter". After the click returns it
    // is back to "Reseaux de neurones".
    QTimer::singleShot(0, l.get(), [&] { legende = testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->text(); });
    QTest::mouseClick(testing::enfant<QPushButton>(l, "ReseauxNeuronnes"), Qt::LeftButton);
    EXPECT_EQ(legende, QStringLiteral("Arrêter"));
    EXPECT_EQ(testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->text(), QStringLiteral("Reseaux de neurones"));
    EXPECT_TRUE(contient(testing::enfant<QtReportList>(l, "ListResultats"), QStringLiteral("Fin.")));
    EXPECT_TRUE(
        contient(testing::enfant<QtReportList>(l, "ListResultats"), QStringLiteral("Test de prévision à moyen terme")));
    EXPECT_FALSE(testing::enfant<QtProgressLabel>(l, "LblAvancement")->text().isEmpty());
    // Curves in several colours on a white picture.
    const QImage image = testing::enfant<PictureBox>(l, "PicboxGraphique")->grab().toImage();
    int couleurs = 0;
    // A colour counts as found when a pixel's summed channel differences are under 90. For
    // example, (20, 20, 230) against blue (0, 0, 255) gives 20 + 20 + 25 = 65 and counts, while
    // (40, 40, 200) gives 135 and does not.
    for (const QColor c : {QColor(0, 0, 0), QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 0, 0)}) {
        bool trouvee = false;
        for (int y = 0; y < image.height() && !trouvee; ++y)
            for (int x = 0; x < image.width() && !trouvee; ++x) {
                // Lines are smoothed: a colour close to the pen's counts.
                const QColor p = image.pixelColor(x, y);
                trouvee =
                    std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < 90;
            }
        couleurs += trouvee;
    }
    // At least two of the four pen colours must appear.
    EXPECT_GE(couleurs, 2);
    testing::garde_capture(*l, "laboratoire_sunspot");
    // With a folder for pictures, the window stays a moment so that the screen can be taken too.
    if (std::getenv("KESTRANE_SCREENSHOT_DIR") != nullptr) QTest::qWait(3000);
}

TEST_F(LaboratoireWindowTest, TheRunButtonStopsAndPauseHoldsTheRun) {
    auto l = ouvre();
    testing::enfant<QCheckBox>(l, "CheckReinitialiser")->setChecked(true);
    choisit(*l, QStringLiteral("Sinus"), fiche->modele(), 20000);
    // Pause as soon as the run yields, look, resume, then stop with the same button.
    bool en_pause = false;
    // Timers are chained. Pause fires at the first yield, resume comes 50 ms later, and the run
    // button stops the run 20 ms after that. While paused, the button must read "Reprendre" and
    // the reset box must be disabled.
    QTimer::singleShot(0, l.get(), [&] {
        testing::enfant<QPushButton>(l, "Pause")->click();
        en_pause = testing::enfant<QPushButton>(l, "Pause")->text() == QStringLiteral("Reprendre") &&
                   !testing::enfant<QCheckBox>(l, "CheckReinitialiser")->isEnabled();
        QTimer::singleShot(50, l.get(), [&] {
            testing::enfant<QPushButton>(l, "Pause")->click();
            QTimer::singleShot(20, l.get(), [&] { testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->click(); });
        });
    });
    testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->click();
    EXPECT_TRUE(en_pause);
    EXPECT_TRUE(
        contient(testing::enfant<QtReportList>(l, "ListResultats"), QStringLiteral("Interruption de l'utilisateur")));
    // After the stop the model is no longer running, and the Pause button has its own caption
    // back.
    EXPECT_FALSE(l->modele().en_cours());
    EXPECT_TRUE(testing::enfant<QPushButton>(l, "Pause")->text() == QStringLiteral("Pause"));
}

TEST_F(LaboratoireWindowTest, ClosingDuringARunStopsItAndKeepsTheWindow) {
    auto l = ouvre();
    testing::enfant<QCheckBox>(l, "CheckReinitialiser")->setChecked(true);
    choisit(*l, QStringLiteral("Sinus"), fiche->modele(), 20000);
    bool reste_ouverte = false;
    // Closing during the run interrupts it, and the window is still visible right after close
    // returns.
    QTimer::singleShot(0, l.get(), [&] {
        l->close();
        reste_ouverte = l->isVisible();
    });
    testing::enfant<QPushButton>(l, "ReseauxNeuronnes")->click();
    EXPECT_TRUE(reste_ouverte);
    EXPECT_TRUE(
        contient(testing::enfant<QtReportList>(l, "ListResultats"), QStringLiteral("Interruption de l'utilisateur")));
}

}  // namespace
}  // namespace kestrane::app
