/*
 * Tests the reliability panel of the forecasting window. A click on Tester runs a test while the
 * event loop keeps serving timers; the result is written as a sentence and drawn as bars, and
 * Arreter or closing the window interrupts it. Each test starts from a provisioned folder, a
 * one-year period and a FicheIAWindow that has been loaded, shown and switched with
 * LabelongletB_Click. Timers with zero delay, set up before the click, fire during the run, and
 * that is how the tests look at the panel while it works.
 */
#include <QComboBox>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "app/reliability_panel_view.h"
#include "app/fiche_ia_window.h"
#include "app_fixture.h"
#include "forecast/forecasts_view.h"
#include "support/recording.h"
#include "base/decimal_separator.h"

namespace kestrane::app {
namespace {

// The forecasting window on a provisioned folder, on the sample stock 13000.
class FiabiliteTest : public testing::AppTest {
protected:
    // The period goes into the process settings before the window is built and Form_Load runs.
    void SetUp() override {
        AppTest::SetUp();
        testing::provisionne_depuis_livraison(dossier);
        auto& globaux = base::reglages_processus();
        globaux.DateDebut = "27/09/2000";
        globaux.DateDuJour = "27/09/2001";
        fenetre = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 40);
        fenetre->Form_Load();
        fenetre->show();
        forecast::LabelongletB_Click(fenetre->modele());
        // Short trainings that always keep their network.
        fenetre->modele().txtTauxresultatMin.set_texte("0");
    }
    // The window is destroyed first. Then the decimal separator goes back to '.', since a test
    // sets it to ','. The fixture's own teardown runs last.
    void TearDown() override {
        fenetre.reset();
        base::set_separateur_decimal('.');
        AppTest::TearDown();
    }

    testing::RecordingMessageService messages;
    std::unique_ptr<FicheIAWindow> fenetre;
};

// With ',' as separator, the sentence's decimal figures must use a comma. The zero-delay timer
// fires only if the run lets events through. Inside it, en_cours must be true, with Arreter
// enabled and Tester disabled.
TEST_F(FiabiliteTest, RunsOnRequestWhileTheWindowAnswersThenSaysItAndDrawsIt) {
    base::set_separateur_decimal(',');
    VuePanneauFiabilite& panneau = *testing::enfant<VuePanneauFiabilite>(fenetre, "Fiabilite");
    ASSERT_TRUE(panneau.isVisibleTo(fenetre.get()));
    EXPECT_FALSE(testing::enfant<QPushButton>(panneau, "Arreter")->isEnabled());
    // A timer of the window fires during the run: the window keeps answering.
    bool repondu = false;
    bool arret_actif = false;
    QTimer::singleShot(0, fenetre.get(), [&] {
        repondu = panneau.modele().en_cours();
        arret_actif = testing::enfant<QPushButton>(panneau, "Arreter")->isEnabled() &&
                      !testing::enfant<QPushButton>(panneau, "Tester")->isEnabled();
    });
    // click returns only when the run has ended, so every check after it sees the finished result,
    // the full progress bar and the buttons swapped back.
    testing::enfant<QPushButton>(panneau, "Tester")->click();
    EXPECT_TRUE(repondu);
    EXPECT_TRUE(arret_actif);
    ASSERT_TRUE(panneau.modele().resultat());
    const auto& r = *panneau.modele().resultat();
    ASSERT_EQ(r.issue, forecast::IssueFiabilite::Reussie) << r.message;
    // The quick size, rapide, gives 20 trials, and the sentence names that number.
    EXPECT_EQ(r.essais.size(), 20u);
    const QString phrase = testing::enfant<QLabel>(panneau, "Phrase")->text();
    EXPECT_TRUE(phrase.startsWith(QStringLiteral("Sur 20 essais, l'erreur moyenne est "))) << phrase.toStdString();
    EXPECT_TRUE(phrase.contains(QStringLiteral("fois celle de la prévision « demain = aujourd'hui » ; sens juste ")))
        << phrase.toStdString();
    // The sentence's first line must equal what phrase_fiabilite makes from the same bilan.
    EXPECT_EQ(phrase.section(QLatin1Char('\n'), 0, 0).toStdString(), forecast::phrase_fiabilite(r.bilan, 1));
    EXPECT_TRUE(phrase.contains(QStringLiteral("13000, du "))) << phrase.toStdString();
    // A comma is required only when bilan.rapport holds a value.
    if (r.bilan.rapport) {
        EXPECT_TRUE(phrase.contains(QStringLiteral(","))) << phrase.toStdString();
    }
    EXPECT_EQ(testing::enfant<QProgressBar>(panneau, "Progression")->value(),
              testing::enfant<QProgressBar>(panneau, "Progression")->maximum());
    EXPECT_TRUE(testing::enfant<QPushButton>(panneau, "Tester")->isEnabled());
    EXPECT_FALSE(testing::enfant<QPushButton>(panneau, "Arreter")->isEnabled());
    // The picture has the bars of what happened.
    const QImage image = testing::enfant<PictureBox>(panneau, "Image")->surface().image();
    // Counts the pixels of exactly (0, 0, 140). More than 20 of them means bars were drawn.
    int bleus = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) bleus += image.pixelColor(x, y) == QColor(0, 0, 140);
    EXPECT_GT(bleus, 20);
    // The range's coverage follows, and the range is kept beside the stock's files.
    EXPECT_TRUE(
        phrase.section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("Fourchette à 80 % à 1 jour : réel dedans ")))
        << phrase.toStdString();
    EXPECT_TRUE(std::filesystem::is_regular_file(dossier / "ia" / "13000.fch"));
    testing::garde_capture(*fenetre, "fiabilite");
    // The stock's own files were not written.
    EXPECT_FALSE(std::filesystem::exists(dossier / "ia" / "13000.dat"));
}

// "complet": every trading day of the last year, at the horizon the window shows.
TEST_F(FiabiliteTest, CompleteSizeAtTheWindowsHorizon) {
    // The size list holds rapide then complet and starts on rapide. Choosing index 1 switches the
    // model to Complet.
    VuePanneauFiabilite& panneau = *testing::enfant<VuePanneauFiabilite>(fenetre, "Fiabilite");
    auto* taille = testing::enfant<QComboBox>(panneau, "Taille");
    ASSERT_EQ(taille->count(), 2);
    EXPECT_EQ(taille->itemText(0), QStringLiteral("rapide"));
    EXPECT_EQ(taille->itemText(1), QStringLiteral("complet"));
    EXPECT_EQ(panneau.modele().taille(), forecast::TailleFiabilite::Rapide);
    taille->setCurrentIndex(1);
    EXPECT_EQ(panneau.modele().taille(), forecast::TailleFiabilite::Complet);
    fenetre->modele().txtNbrejourPeriode.set_texte("5");
    bool choix_fige = false;
    // The list must be disabled during the run and enabled again after it. The 5 typed into the
    // window's period field must reach the panel as horizon 5, with more than 100 trials and ", à
    // 5 jours." in the sentence.
    QTimer::singleShot(0, fenetre.get(), [&] { choix_fige = !taille->isEnabled(); });
    testing::enfant<QPushButton>(panneau, "Tester")->click();
    EXPECT_TRUE(choix_fige);
    EXPECT_TRUE(taille->isEnabled());
    ASSERT_TRUE(panneau.modele().resultat());
    const auto& r = *panneau.modele().resultat();
    EXPECT_GT(r.essais.size(), 100u) << r.message;
    EXPECT_EQ(panneau.modele().horizon(), 5);
    EXPECT_TRUE(testing::enfant<QLabel>(panneau, "Phrase")->text().contains(QStringLiteral(", à 5 jours.")));
}

// From a timer fired during the run, close() must return false. Arreter is then clicked, and the
// result's issue must be Interrompue.
TEST_F(FiabiliteTest, StopButtonAndClosingDuringARun) {
    VuePanneauFiabilite& panneau = *testing::enfant<VuePanneauFiabilite>(fenetre, "Fiabilite");
    bool ferme = true;
    QTimer::singleShot(0, fenetre.get(), [&] {
        // Closing is refused while the test runs, and stops it.
        ferme = fenetre->close();
        testing::enfant<QPushButton>(panneau, "Arreter")->click();
    });
    testing::enfant<QPushButton>(panneau, "Tester")->click();
    EXPECT_FALSE(ferme);
    ASSERT_TRUE(panneau.modele().resultat());
    EXPECT_EQ(panneau.modele().resultat()->issue, forecast::IssueFiabilite::Interrompue);
    EXPECT_TRUE(testing::enfant<QLabel>(panneau, "Phrase")->text().contains(QStringLiteral("interrompu")));
    // Once the run is over, the same close() succeeds.
    EXPECT_TRUE(fenetre->close());
}

}  // namespace
}  // namespace kestrane::app
