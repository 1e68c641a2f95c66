/*
 * Tests the chart tab over a provisioned folder, with a Fiche_IA model for the sample stock 13000
 * set to the period 27/09/2000 to 27/09/2001. Most tests run the 5-day forecast first, which
 * writes the closes and dates under dossier/ia, then press Calcul and inspect the drawn surfaces
 * pixel by pixel. pixels_de counts pixels near a colour and finds the leftmost one, and
 * lignes_pleines counts rows marked across nearly the whole width. Other tests cover the checks on
 * chart settings, the values that follow the cursor, the layout change for point-and-figure
 * charts, and saving to PNG and PDF. The tab holds a reference to the model, so the model is built
 * first and destroyed last.
 */
#include "app/graphique_tab.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

#include "app_fixture.h"
#include "forecast/text_lines.h"
#include "forecast/fiche_ia.h"
#include "forecast/forecast_run.h"
#include "setup/provisioning.h"
#include "support/recording.h"
#include "base/date_text.h"
#include "base/number_text.h"

namespace kestrane::app {
namespace {

// Pixels of the image within a small distance of a colour (lines are smoothed).
struct Pixels {
    // nombre counts matching pixels; gauche starts far beyond any image width so that the first
    // match replaces it, and it keeps that value when nothing matches.
    int nombre = 0;
    int gauche = 1 << 30;
};

Pixels pixels_de(const QImage& image, base::Colour c, int tolerance = 24) {
    Pixels p;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor q = image.pixelColor(x, y);
            // The distance is the sum of the three absolute channel differences: for a colour
            // (255, 0, 0), a pixel (245, 5, 3) is at 18 and counts under the default 24.
            if (std::abs(q.red() - c.r) + std::abs(q.green() - c.g) + std::abs(q.blue() - c.b) <= tolerance) {
                ++p.nombre;
                p.gauche = std::min(p.gauche, x);
            }
        }
    }
    return p;
}

// Rows drawn across nearly the whole width: the horizontal grid lines.
int lignes_pleines(const QImage& image, base::Colour fond) {
    int lignes = 0;
    for (int y = 0; y < image.height(); ++y) {
        int marquees = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor q = image.pixelColor(x, y);
            // A pixel is marked when its summed channel difference from the background exceeds 10.
            marquees += std::abs(q.red() - fond.r) + std::abs(q.green() - fond.g) + std::abs(q.blue() - fond.b) > 10;
        }
        // A row counts only when more than 9/10 of its pixels are marked; at a width of 900 that
        // means at least 811.
        lignes += marquees > image.width() * 9 / 10;
    }
    return lignes;
}

// A provisioned application folder, the sample stock 13000 chosen on the
// window model over the home window's period, and the tab on screen.
class GraphiqueTabTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Only the delivered files found in the distribution folder are copied; copy_file with
        // default options throws if the destination already exists.
        for (const auto& fichier : setup::fichiers_livres()) {
            const auto source = testing::dossier_distribution() / std::string(fichier.nom);
            if (std::filesystem::exists(source)) std::filesystem::copy_file(source, dossier / std::string(fichier.nom));
        }
        setup::provisionne(dossier);
        forecast::ContexteFiche contexte;
        contexte.dossier_application = dossier;
        contexte.messages = &messages;
        contexte.pompe = &pompe;
        contexte.lNbIterations = 40;
        fiche = std::make_unique<forecast::Fiche_IA>(contexte);
        // Every stock-code box holds 13000, so the forecast, the chart and the labels all work on
        // the same stock.
        fiche->txtCodeSicovam.set_texte("13000");
        fiche->txtCodeSicovamGraph.set_texte("13000");
        fiche->lblCodeSico.set_texte("13000");
        fiche->lblNomAction.set_texte("Action 13000");
        fiche->txtdate1.set_texte("27/09/2000");
        fiche->txtDate2.set_texte("27/09/2001");
        // The tab keeps a reference to fiche, which must outlive it; TearDown therefore destroys
        // the tab first.
        onglet = std::make_unique<GraphiqueTab>(*fiche, messages);
        onglet->resize(900, 560);
        onglet->show();
        // Waiting for the exposure lets drawing and synthetic mouse events reach a visible window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(onglet.get()));
    }
    void TearDown() override {
        onglet.reset();
        fiche.reset();
        AppTest::TearDown();
    }

    // "Prévision" over 5 days, as the window runs it.
    void prevision_sur_5_jours() {
        fiche->clic_horizon(forecast::OptionHorizon::J5);
        fiche->txtTauxresultatMin.set_texte("0");
        // Command1_Click must succeed before Prevision_de_courbe can add the forecast, and the log
        // is cleared so that each test starts with no message.
        ASSERT_EQ(forecast::Command1_Click(*fiche), forecast::IssuePrevision::Reussie);
        ASSERT_TRUE(fiche->Prevision_de_courbe());
        messages.shown.clear();
    }

    std::vector<std::string> fichier_ia(const char* extension) const {
        // Reads dossier/ia/13000 with the given extension: ".dat" for the values and ".tim" for
        // the dates.
        return forecast::lit_lignes(dossier / "ia" / (std::string("13000") + extension));
    }

    testing::RecordingMessageService messages;
    testing::CountingEventPump pompe;
    std::unique_ptr<forecast::Fiche_IA> fiche;
    std::unique_ptr<GraphiqueTab> onglet;
};

TEST_F(GraphiqueTabTest, AffichageDrawsTheClosesAndTheForecastContinuation) {
    // No model yet: the button does nothing, without a message.
    EXPECT_FALSE(onglet->Calcul_Click());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(onglet->cadre());

    prevision_sur_5_jours();
    const auto closes = fichier_ia(".dat");
    const auto dates = fichier_ia(".tim");
    // The values file holds one close per real day plus the 5 forecast days, while the dates file
    // has a line for each real day only.
    ASSERT_EQ(closes.size(), dates.size() + 5);
    QTest::mouseClick(testing::enfant<QPushButton>(onglet, "Calcul"), Qt::LeftButton);
    ASSERT_TRUE(onglet->cadre());
    EXPECT_TRUE(messages.shown.empty());

    const int l = static_cast<int>(closes.size());
    EXPECT_EQ(onglet->cadre()->jours, l);
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "txtNbreCour")->text().toInt(), l);
    EXPECT_EQ(fiche->txtNbreCour.texte(), std::to_string(l));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "txtNomAction")->text(), QStringLiteral("Action 13000"));
    // The expected highest and lowest values cover every line of the values file, forecasts
    // included.
    double haut = 0;
    double bas = 1e300;
    for (const auto& c : closes) {
        haut = std::max(haut, base::valeur_nombre(c));
        bas = std::min(bas, base::valeur_nombre(c));
    }
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "txtleplushaut")->text().toStdString(), base::texte_nombre(haut));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "txtleplusbas")->text().toStdString(), base::texte_nombre(bas));
    // The chart always takes the rounded scale, and the list shows it.
    EXPECT_EQ(testing::enfant<QComboBox>(onglet, "txtEchelle")->currentText(), QStringLiteral("Echelle 2"));

    // The closes in the first colour across the chart; the forecasts in the
    // second colour only to the right of the last real day; horizontal grid
    // lines; scale labels in the text colour.
    const QImage graph = testing::enfant<PictureBox>(onglet, "GraphPicture")->surface().image();
    const auto& c = onglet->couleurs();
    const Pixels courbe1 = pixels_de(graph, c.ColCourbe1);
    const Pixels courbe2 = pixels_de(graph, c.ColCourbe2);
    // Smoothed lines match the colour closely on a part of their pixels only.
    EXPECT_GT(courbe1.nombre, graph.width() / 4);
    EXPECT_LT(courbe1.gauche, graph.width() / 10);
    ASSERT_GT(courbe2.nombre, 0);
    // The days are spread over width / (l + 1), so the last real day is at width * (l - 5) / (l +
    // 1); for a width of 900 and l = 255 that is 878, and smoothing may start the forecast line up
    // to 2 pixels earlier.
    const int x_dernier_reel = graph.width() * (l - 5) / (l + 1);
    EXPECT_GE(courbe2.gauche, x_dernier_reel - 2);
    EXPECT_GE(lignes_pleines(graph, c.Fond), 9);
    // Text is smoothed, so a wider tolerance of 60 is used to find the scale labels.
    EXPECT_GT(pixels_de(testing::enfant<PictureBox>(onglet, "echelle1")->surface().image(), c.Colcaractere, 60).nombre,
              20);

    testing::garde_capture(*onglet, "graphique_tab");

    // Pressing the button again gives the same chart.
    ASSERT_TRUE(onglet->Calcul_Click());
    // Drawing again with the same data must give the same image, pixel for pixel.
    EXPECT_EQ(testing::enfant<PictureBox>(onglet, "GraphPicture")->surface().image(), graph);
}

TEST_F(GraphiqueTabTest, ABadSettingIsRefusedAndThePreviousValueKept) {
    struct Cas {
        const char* boite;
        const char* texte;
        const char* ligne1;
    };
    // Each refused value must give exactly one message, with the expected title and a non-empty
    // text, and the box must show its previous text again.
    const Cas refus[] = {
        {"txtDMI", "0", "Période incorrecte"},
        {"txtDMI", "-3", "Période incorrecte"},
        {"txtNrejourRSI", "abc", "Période incorrecte"},
        {"txtMoyMACD2", "", "Période incorrecte"},
        {"txtPF", "0", "Taille de case incorrecte"},
        {"txtPF", "-1", "Taille de case incorrecte"},
        {"txtPFretournement", "0", "Retournement incorrect"},
        {"txtPFretournement", "x", "Retournement incorrect"},
    };
    const charts::ChartSettings avant = onglet->reglages();
    for (const Cas& c : refus) {
        QLineEdit* boite = testing::enfant<QLineEdit>(onglet, c.boite);
        const QString precedent = boite->text();
        messages.shown.clear();
        boite->setText(QString::fromUtf8(c.texte));
        QTest::keyClick(boite, Qt::Key_Return);
        ASSERT_EQ(messages.shown.size(), 1u) << c.texte;
        EXPECT_EQ(messages.shown[0].first, c.ligne1);
        EXPECT_FALSE(messages.shown[0].second.empty());
        EXPECT_EQ(boite->text(), precedent) << c.texte;
    }
    // After the refusals the settings still hold their earlier values, as read back here.
    EXPECT_EQ(onglet->reglages().periodes.txtDMI, avant.periodes.txtDMI);
    EXPECT_EQ(onglet->reglages().periodes.txtMoyMACD2, 26);
    EXPECT_EQ(onglet->reglages().txtPF, 2);
    EXPECT_EQ(onglet->reglages().txtPFretournement, 3);

    // Good values are taken, a decimal comma included.
    messages.shown.clear();
    testing::enfant<QLineEdit>(onglet, "txtDMI")->setText(QStringLiteral("20"));
    QTest::keyClick(testing::enfant<QLineEdit>(onglet, "txtDMI"), Qt::Key_Return);
    testing::enfant<QLineEdit>(onglet, "txtPF")->setText(QStringLiteral("2,5"));
    QTest::keyClick(testing::enfant<QLineEdit>(onglet, "txtPF"), Qt::Key_Return);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(onglet->reglages().periodes.txtDMI, 20);
    EXPECT_EQ(onglet->reglages().txtPF, 2.5);
    // A value entered with a decimal comma is shown again with a point once accepted.
    EXPECT_EQ(testing::enfant<QLineEdit>(onglet, "txtPF")->text(), QStringLiteral("2.5"));
}

TEST_F(GraphiqueTabTest, TheCursorShowsTheDayItsSecondGraphValueAndThePrice) {
    prevision_sur_5_jours();
    ASSERT_TRUE(onglet->Calcul_Click());
    const auto dates = fichier_ia(".tim");
    const int n = onglet->cadre()->jours;
    const QSize taille = testing::enfant<PictureBox>(onglet, "GraphPicture")->size();

    // The middle of the chart: x = 555 is day (N + 1) / 2, rounded half up; y = 555.
    QTest::mouseMove(testing::enfant<PictureBox>(onglet, "GraphPicture"),
                     QPoint(taille.width() / 2, taille.height() / 2));
    // The cursor position is mapped onto a 1110-unit width and rounded to a day: at a width of
    // 900, pixel 450 gives 555, and with n = 255 that is floor(555 * 256 / 1110 + 0.5) = 128.
    const double x = (taille.width() / 2) * 1110.0 / taille.width();
    const int jour = static_cast<int>(std::floor(x * (n + 1) / 1110 + 0.5));
    ASSERT_LE(jour, static_cast<int>(dates.size()));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "Affichage_Date_du_jour")->text().toStdString(),
              base::DateAMJ_vers_JMA(dates[static_cast<std::size_t>(jour - 1)]));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "ValeurGraph2")->text().toStdString(),
              base::texte_nombre(onglet->jours().Serie_graphe2_a[static_cast<std::size_t>(jour)]));
    // y is measured upward from the bottom on the same 1110-unit scale, and the price follows the
    // formula on the next lines.
    const double y = (taille.height() - taille.height() / 2) * 1110.0 / taille.height();
    const auto& cadre = *onglet->cadre();
    const double prix = cadre.bas + y * (cadre.haut - cadre.bas) / 1100;
    // The expected price is truncated to one decimal above 3 and to two decimals otherwise: 12.37
    // gives 12.3, and 2.378 gives 2.37.
    const double coupe = prix > 3 ? std::floor(prix * 10) / 10 : std::floor(prix * 100) / 100;
    EXPECT_NEAR(testing::enfant<QLabel>(onglet, "Calcul_Cours")->text().toDouble(), coupe, 1e-9)
        << testing::enfant<QLabel>(onglet, "Calcul_Cours")->text().toStdString();

    // The right edge holds to the last day, a forecast day without a date:
    // the date keeps its text.
    QTest::mouseMove(testing::enfant<PictureBox>(onglet, "GraphPicture"), QPoint(taille.width() - 1, 2));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "Affichage_Date_du_jour")->text().toStdString(),
              base::DateAMJ_vers_JMA(dates[static_cast<std::size_t>(jour - 1)]));

    // On a point-and-figure chart only the price follows the cursor.
    testing::enfant<QComboBox>(onglet, "txtTypeGraphique")
        ->setCurrentIndex(static_cast<int>(charts::TypeGraphique::PointsEtFigures));
    ASSERT_EQ(onglet->reglages().txtTypeGraphique, charts::TypeGraphique::PointsEtFigures);
    EXPECT_EQ(testing::enfant<QComboBox>(onglet, "txtTypeQuadrillage")->currentText(), QStringLiteral("Les deux"));
    const QString date = testing::enfant<QLabel>(onglet, "Affichage_Date_du_jour")->text();
    const QString valeur = testing::enfant<QLabel>(onglet, "ValeurGraph2")->text();
    const QString cours = testing::enfant<QLabel>(onglet, "Calcul_Cours")->text();
    QTest::mouseMove(testing::enfant<PictureBox>(onglet, "GraphPicture"),
                     QPoint(taille.width() / 10, taille.height() / 10));
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "Affichage_Date_du_jour")->text(), date);
    EXPECT_EQ(testing::enfant<QLabel>(onglet, "ValeurGraph2")->text(), valeur);
    EXPECT_NE(testing::enfant<QLabel>(onglet, "Calcul_Cours")->text(), cours);
}

TEST_F(GraphiqueTabTest, TheChartIsDrawnAsTheTabOpens) {
    prevision_sur_5_jours();
    // Opening the tab draws the chart of the chosen stock, without a message.
    onglet->hide();
    EXPECT_FALSE(onglet->cadre());
    onglet->show();
    QTRY_VERIFY(onglet->cadre().has_value());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(onglet->cadre()->jours, static_cast<int>(fichier_ia(".dat").size()));
    const auto& c = onglet->couleurs();
    EXPECT_GT(pixels_de(testing::enfant<PictureBox>(onglet, "GraphPicture")->surface().image(), c.ColCourbe1).nombre,
              testing::enfant<PictureBox>(onglet, "GraphPicture")->surface().image().width() / 4);

    // A period the checks refuse leaves the tab's opening silent and the date box as it is.
    onglet->hide();
    // An end date before the start date is refused without a message, and the box keeps the text
    // the test wrote.
    fiche->txtDate2.set_texte("01/01/1990");
    onglet->show();
    QTest::qWait(20);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fiche->txtDate2.texte(), "01/01/1990");
}

TEST_F(GraphiqueTabTest, MacdPaneWithBothLinesAndDatesAlongTheAxis) {
    prevision_sur_5_jours();
    // Choosing MACD for the first lower pane draws it on the next Calcul_Click.
    testing::enfant<QComboBox>(onglet, "txtGraph1")->setCurrentIndex(static_cast<int>(charts::Graphe2::MACD));
    ASSERT_TRUE(onglet->Calcul_Click());
    const auto& c = onglet->couleurs();
    const QImage pane = testing::enfant<PictureBox>(onglet, "GraphPictureBis1")->surface().image();
    // MACD in the first colour, its signal line in the third; the zero level
    // and the rule along the top across the whole pane.
    EXPECT_GT(pixels_de(pane, c.ColCourbe1).nombre, 50);
    EXPECT_GT(pixels_de(pane, c.ColCourbe3).nombre, 50);
    // At least 2 full rows are expected in the pane: the zero level and the rule along its top.
    EXPECT_GE(lignes_pleines(pane, c.Fond), 2);
    EXPECT_GT(pixels_de(testing::enfant<PictureBox>(onglet, "echelle2")->surface().image(), c.Colcaractere, 60).nombre,
              10);
    // Month names along the time axis.
    EXPECT_GT(pixels_de(testing::enfant<PictureBox>(onglet, "AxeDates")->surface().image(), c.Colcaractere, 60).nombre,
              40);
    testing::garde_capture(*onglet, "graphique_tab_macd");

    // The cursor over the pane reads both series of its day.
    const QSize taille = testing::enfant<PictureBox>(onglet, "GraphPictureBis1")->size();
    QTest::mouseMove(testing::enfant<PictureBox>(onglet, "GraphPictureBis1"),
                     QPoint(taille.width() * 3 / 4, taille.height() / 2));
    // Over a MACD pane the readout holds both values of the day, separated by " / ".
    EXPECT_TRUE(testing::enfant<QLabel>(onglet, "ValeurGraph2")->text().contains(QStringLiteral(" / ")))
        << testing::enfant<QLabel>(onglet, "ValeurGraph2")->text().toStdString();
    EXPECT_FALSE(testing::enfant<QLabel>(onglet, "Affichage_Date_du_jour")->text().isEmpty());
}

TEST_F(GraphiqueTabTest, APointAndFigureChartTakesThePaneAndAxisHeight) {
    prevision_sur_5_jours();
    ASSERT_TRUE(onglet->Calcul_Click());
    const int hauteur_courbe = testing::enfant<PictureBox>(onglet, "GraphPicture")->height();
    testing::enfant<QComboBox>(onglet, "txtTypeGraphique")
        ->setCurrentIndex(static_cast<int>(charts::TypeGraphique::PointsEtFigures));
    // A point-and-figure chart hides the lower pane, its scale and the date axis, and gives their
    // height to the main chart.
    ASSERT_TRUE(onglet->Calcul_Click());
    // The new layout, then the drawing at the new size.
    QApplication::processEvents();
    QApplication::processEvents();
    for (QWidget* zone : {static_cast<QWidget*>(testing::enfant<PictureBox>(onglet, "GraphPictureBis1")),
                          static_cast<QWidget*>(testing::enfant<PictureBox>(onglet, "echelle2")),
                          static_cast<QWidget*>(testing::enfant<PictureBox>(onglet, "AxeDates"))}) {
        EXPECT_TRUE(zone->isHidden()) << zone->objectName().toStdString();
    }
    EXPECT_GT(testing::enfant<PictureBox>(onglet, "GraphPicture")->height(), hauteur_courbe);
    testing::garde_capture(*onglet, "graphique_tab_points_et_figures");

    testing::enfant<QComboBox>(onglet, "txtTypeGraphique")
        ->setCurrentIndex(static_cast<int>(charts::TypeGraphique::Courbe));
    // Returning to the line chart shows the hidden zones again and restores the main chart's
    // earlier height.
    ASSERT_TRUE(onglet->Calcul_Click());
    QApplication::processEvents();
    EXPECT_FALSE(testing::enfant<PictureBox>(onglet, "GraphPictureBis1")->isHidden());
    EXPECT_FALSE(testing::enfant<PictureBox>(onglet, "AxeDates")->isHidden());
    EXPECT_EQ(testing::enfant<PictureBox>(onglet, "GraphPicture")->height(), hauteur_courbe);
}

TEST_F(GraphiqueTabTest, SavesTheChartAsPngAndPdf) {
    const QString png = QString::fromStdString((dossier / "graphique.png").string());
    const QString pdf = QString::fromStdString((dossier / "graphique.pdf").string());
    // Nothing on display yet: a message, no file.
    EXPECT_FALSE(onglet->enregistre_image(png));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Aucun graphique");
    EXPECT_FALSE(QFileInfo::exists(png));
    messages.shown.clear();

    prevision_sur_5_jours();
    ASSERT_TRUE(onglet->Calcul_Click());
    // The saved image is larger than the tab's surface, at least 1000 by 640, and it holds both
    // curve colours.
    ASSERT_TRUE(onglet->enregistre_image(png));
    QImage image;
    ASSERT_TRUE(image.load(png));
    EXPECT_GE(image.width(), 1000);
    EXPECT_GE(image.height(), 640);
    const auto& c = onglet->couleurs();
    EXPECT_GT(pixels_de(image, c.ColCourbe1).nombre, image.width() / 4);
    EXPECT_GT(pixels_de(image, c.ColCourbe2).nombre, 0);

    ASSERT_TRUE(onglet->enregistre_image(pdf));
    QFile document(pdf);
    ASSERT_TRUE(document.open(QIODevice::ReadOnly));
    const QByteArray contenu = document.readAll();
    // Only the start and end markers of a PDF file are checked, not its pages.
    EXPECT_TRUE(contenu.startsWith("%PDF-"));
    EXPECT_TRUE(contenu.contains("%%EOF"));
    EXPECT_TRUE(messages.shown.empty());

    // A folder that does not exist: a message with the file's name.
    EXPECT_FALSE(onglet->enregistre_image(QString::fromStdString((dossier / "absent" / "g.pdf").string())));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Impossible d'enregistrer l'image");
    EXPECT_EQ(messages.shown[0].second, "g.pdf");
}

}  // namespace
}  // namespace kestrane::app
