/*
 * Tests the start window Demarre and the home window Acceuil. Form_Load on Demarre reads the
 * folder's settings, lays out the folder tree and arms a one-second single-shot Timer1. When the
 * timer fires, or a test calls Timer1_Timer directly, the home window is built. The home window
 * lists the currencies of monnaie.cgd; on Suivant it checks both dates, stores the period and rate
 * in the process settings and calls its forecasting opener. HomeTest replaces that opener with a
 * counter and records messages instead of showing them.
 */
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/acceuil.h"
#include "app/demarre.h"
#include "app_fixture.h"
#include "base/version.h"
#include "setup/provisioning.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

class StartupTest : public testing::AppTest {
protected:
    // The program's pictures, left flat in the application folder as an installer delivers them.
    void livre_images() {
        // Copies each delivered file that exists into the fixture folder, flat. .cgd and .ini
        // files are skipped, so the test's own currencies stay, and the start happens without
        // configuration files.
        for (const auto& fichier : setup::fichiers_livres()) {
            const auto source = testing::dossier_distribution() / std::string(fichier.nom);
            if (std::filesystem::exists(source) && !fichier.nom.ends_with(".cgd") && !fichier.nom.ends_with(".ini"))
                std::filesystem::copy_file(source, dossier / std::string(fichier.nom));
        }
    }
};

// Right after Form_Load the start window is minimised and disabled, waits on its 1000 ms
// single-shot timer and has no home window yet.
TEST_F(StartupTest, StartUpOpensTheHomeWindowOneSecondLater) {
    ecrit_monnaies({{"Euro", 1, "EUR"}, {"Dollar", 0.9, "USD"}});
    livre_images();
    Demarre demarre(dossier);
    demarre.Form_Load();
    EXPECT_TRUE(demarre.isMinimized());
    EXPECT_FALSE(demarre.isEnabled());
    EXPECT_EQ(demarre.windowTitle(), QStringLiteral("Velmora"));
    EXPECT_TRUE(testing::enfant<QTimer>(demarre, "Timer1")->isActive());
    EXPECT_TRUE(testing::enfant<QTimer>(demarre, "Timer1")->isSingleShot());
    EXPECT_EQ(testing::enfant<QTimer>(demarre, "Timer1")->interval(), 1000);
    EXPECT_EQ(demarre.acceuil(), nullptr);
    // The settings of a start without configuration files.
    const auto& globaux = base::reglages_processus();
    // These are the defaults without configuration files: title bar on, scale 1.25, rate 1, and
    // today's date as ten characters.
    EXPECT_EQ(globaux.AvecBarreWindows, 1);
    EXPECT_DOUBLE_EQ(globaux.EchelleX, 1.25);
    EXPECT_DOUBLE_EQ(globaux.TauxMonnaie, 1);
    EXPECT_EQ(globaux.DateDuJour.size(), 10u);
    // A first start lays out the folder tree.
    EXPECT_TRUE(std::filesystem::is_directory(dossier / "ia"));

    // Waits up to 3000 ms, so the one-second timer can fire in the event loop and build the home
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(demarre.acceuil() != nullptr, 3000);
    Acceuil* acceuil = demarre.acceuil();
    EXPECT_TRUE(acceuil->isVisible());
    EXPECT_FALSE(acceuil->isModal());
    // Names are sorted, so Dollar comes before Euro and is chosen. Its rate 0.9 shows as ".9",
    // without the leading zero.
    EXPECT_EQ(testing::enfant<RefillingComboBox>(acceuil, "txtNomMonnaie")->currentText(), QStringLiteral("Dollar"));
    EXPECT_EQ(testing::enfant<QLineEdit>(acceuil, "txtCours")->text(), QStringLiteral(".9"));
    EXPECT_EQ(QString::fromStdString(testing::enfant<DateBox>(acceuil, "txtDateJour")->texte()),
              QString::fromStdString(globaux.DateDuJour));
    EXPECT_TRUE(acceuil->BarreWindows()->isVisible());
    // The first start moved the pictures where the windows look for them.
    EXPECT_FALSE(testing::enfant<ImageButton>(acceuil, "Suivant")->pixmap().isNull());
    // The bitmap cursor on Suivant also depends on the pictures having been copied.
    EXPECT_TRUE(testing::enfant<ImageButton>(acceuil, "Suivant")->cursor().shape() == Qt::BitmapCursor);
    testing::garde_capture(*acceuil, "acceuil");
}

// ParamGen.ini with Noir=1 and a resolution.txt of two 1 lines together give a maximised start
// window and a home window without a title bar, at scale 1. The home window is then exactly the
// 9600 by 7200 twip design divided by px. Calling Timer1_Timer builds it at once, with no waiting.
TEST_F(StartupTest, GeneralConfigurationGivesBlackBackdropAndNoTitleBars) {
    ecrit_monnaies({{"Euro", 1, "EUR"}});
    ecrit_texte("gestn/ParamGen.ini", "[General]\r\nNoir=1\r\n");
    ecrit_texte("resolution.txt", "1\r\n1\r\n");
    Demarre demarre(dossier);
    demarre.Form_Load();
    EXPECT_TRUE(demarre.maximisee());
    EXPECT_TRUE(demarre.isMaximized());
    demarre.Timer1_Timer();
    Acceuil* acceuil = demarre.acceuil();
    ASSERT_NE(acceuil, nullptr);
    EXPECT_FALSE(acceuil->BarreWindows()->isVisible());
    // Scale 1: the design size.
    const double px = acceuil->par_pixel();
    EXPECT_EQ(acceuil->size(), QSize(qRound(9600 / px), qRound(7200 / px)));
}

// The period typed and the currency chosen on the home window come back
// after a trip through the installation window, though the display settings
// that the home window reads again propose their own start (01/07/1991).
TEST_F(StartupTest, ThePeriodAndTheCurrencyChosenSurviveATripThroughTheInstallationWindow) {
    // On a provisioned folder the home window first shows its own start date and Euro. The dates
    // and currency typed afterwards must outlive the trip below.
    testing::provisionne_depuis_livraison(dossier);
    Demarre demarre(dossier);
    demarre.Form_Load();
    demarre.Timer1_Timer();
    Acceuil* acceuil = demarre.acceuil();
    ASSERT_NE(acceuil, nullptr);
    auto* debut = testing::enfant<DateBox>(acceuil, "txtDateDebut");
    auto* fin = testing::enfant<DateBox>(acceuil, "txtDateJour");
    auto* monnaie = testing::enfant<RefillingComboBox>(acceuil, "txtNomMonnaie");
    ASSERT_EQ(debut->texte(), "01/07/1991");
    ASSERT_EQ(monnaie->currentText(), QStringLiteral("Euro"));
    debut->set_texte("01/01/2000");
    fin->set_texte("31/12/2001");
    testing::choisit(monnaie, QStringLiteral("Livre sterling"));

    // Image2 opens the installation window and hides the home window. Closing it shows the home
    // window again, which QTRY waits for. The typed dates, the chosen currency with its code GBP
    // and rate .6, and the stored DateDebut must all be unchanged.
    QTest::mouseClick(testing::enfant<ImageButton>(acceuil, "Image2"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_NE(demarre.installation(), nullptr);
    EXPECT_FALSE(acceuil->isVisible());
    demarre.installation()->close();
    QTRY_VERIFY(acceuil->isVisible());

    EXPECT_EQ(debut->texte(), "01/01/2000");
    EXPECT_EQ(fin->texte(), "31/12/2001");
    EXPECT_EQ(monnaie->currentText(), QStringLiteral("Livre sterling"));
    EXPECT_EQ(testing::enfant<QLineEdit>(acceuil, "txtCodemonnaie")->text(), QStringLiteral("GBP"));
    EXPECT_EQ(testing::enfant<QLineEdit>(acceuil, "txtCours")->text(), QStringLiteral(".6"));
    EXPECT_EQ(base::reglages_processus().DateDebut, "01/01/2000");
}

class HomeTest : public testing::AppTest {
protected:
    // Builds a home window at scale 1.25 with the recording message service. It swaps the
    // forecasting opener for a counter before loading and showing it. Without the swap, Suivant
    // shows a message instead, as WindowsNotBuiltYetSayItInAMessage checks.
    std::unique_ptr<Acceuil> ouvre() {
        auto f = std::make_unique<Acceuil>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
        f->set_ouverture_prevision([this](Acceuil&) { ++ouvertures; });
        f->Form_Load();
        f->show();
        return f;
    }
    testing::RecordingMessageService messages;
    int ouvertures = 0;
};

// Four currencies written out of order come back sorted. The first, Dollar, is chosen with rate
// .92 and code USD, and the rate field stays hidden.
TEST_F(HomeTest, CurrenciesAreListedByNameAndTheFirstIsChosen) {
    ecrit_monnaies({{"Yen", 0.0061, "JPY"}, {"Franc", 6.55957, "FRF"}, {"Dollar", 0.92, "USD"}, {"Euro", 1, "EUR"}});
    auto f = ouvre();
    QStringList noms;
    for (int i = 0; i < testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->count(); ++i)
        noms << testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->itemText(i);
    EXPECT_EQ(noms, (QStringList{"Dollar", "Euro", "Franc", "Yen"}));
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->currentText(), QStringLiteral("Dollar"));
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCours")->text(), QStringLiteral(".92"));
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodemonnaie")->text(), QStringLiteral("USD"));
    EXPECT_TRUE(testing::enfant<QLineEdit>(f, "txtCours")->isHidden());
}

// Setting the index and emitting activated fills the rate and code fields at once.
TEST_F(HomeTest, ACurrencyChoiceSetsTheRateWhenMovingOn) {
    ecrit_monnaies({{"Euro", 1, "EUR"}, {"Franc", 6.55957, "FRF"}});
    auto f = ouvre();
    testing::enfant<DateBox>(f, "txtDateDebut")->set_texte("05/03/2001");
    testing::enfant<DateBox>(f, "txtDateJour")->set_texte("05/03/2003");
    const int franc = testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->findText(QStringLiteral("Franc"));
    testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->setCurrentIndex(franc);
    emit testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->activated(franc);
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCours")->text(), QStringLiteral("6.55957"));
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodemonnaie")->text(), QStringLiteral("FRF"));
    // Choosing alone changes no global; moving on does.
    EXPECT_DOUBLE_EQ(base::reglages_processus().TauxMonnaie, 1);

    // Only Suivant writes the rate and both dates into the process settings. It also runs the
    // opener once and shows no message.
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Suivant"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ouvertures, 1);
    EXPECT_DOUBLE_EQ(base::reglages_processus().TauxMonnaie, 6.55957);
    EXPECT_EQ(base::reglages_processus().DateDebut, "05/03/2001");
    EXPECT_EQ(base::reglages_processus().DateDuJour, "05/03/2003");
    EXPECT_TRUE(messages.shown.empty());
}

// Dollar is added straight into the base after the window has loaded. Opening the drop-down
// refills the list to 3 entries. Franc stays chosen though it moves from index 1 to index 2, so
// the choice follows the text, not the index.
TEST_F(HomeTest, TheListIsFilledAgainOnDropDownAndKeepsTheChoice) {
    ecrit_monnaies({{"Euro", 1, "EUR"}, {"Franc", 6.55957, "FRF"}});
    auto f = ouvre();
    testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->setCurrentIndex(1);
    auto base = quotes::BaseCgd::ouvre(dossier / "gestn" / "monnaie.cgd", quotes::ModeOuverture::LectureEcriture);
    ASSERT_TRUE(base.ok());
    const std::vector<quotes::Champ> champs{{"Nom", "Dollar"}, {"Cours", 0.92}, {"CodeMonnaie", "USD"}};
    ASSERT_TRUE(base->ajoute("Monnaie", champs).ok());
    testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->showPopup();
    testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->hidePopup();
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->count(), 3);
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->currentText(), QStringLiteral("Franc"));
}

// Each case gets a fresh window and cleared counters. A day the month lacks, or the 29th of
// February in a common year, refuses the start date; day 32 or month 13 refuses the end date. A
// leap-year 29th of February passes, and so does a blank box.
TEST_F(HomeTest, InvalidDatesAreRefusedAndNothingOpens) {
    ecrit_monnaies({{"Euro", 1, "EUR"}});
    struct Cas {
        const char* debut;
        const char* fin;
        const char* message;  // nullptr: the forecasting window opens
        bool debut_vide;
    };
    const Cas cas[] = {
        {"31/04/2002", "15/01/2003", "La date de debut n'est pas correct", true},
        {"29/02/2003", "15/01/2003", "La date de debut n'est pas correct", true},
        {"01/01/2002", "32/01/2003", "La date de fin n'est pas correct", false},
        {"01/01/2002", "15/13/2003", "La date de fin n'est pas correct", false},
        // A blank day passes both checks.
        {"", "15/01/2003", nullptr, false},
        {"01/01/2002", "", nullptr, false},
        {"29/02/2004", "15/01/2005", nullptr, false},
    };
    for (const Cas& c : cas) {
        messages.shown.clear();
        ouvertures = 0;
        auto f = ouvre();
        testing::enfant<DateBox>(f, "txtDateDebut")->set_texte(c.debut);
        testing::enfant<DateBox>(f, "txtDateJour")->set_texte(c.fin);
        f->Suivant_Click();
        if (c.message == nullptr) {
            EXPECT_EQ(ouvertures, 1) << c.debut << " " << c.fin;
            EXPECT_TRUE(messages.shown.empty()) << c.debut << " " << c.fin;
            continue;
        }
        EXPECT_EQ(ouvertures, 0) << c.debut << " " << c.fin;
        ASSERT_EQ(messages.shown.size(), 1u) << c.debut << " " << c.fin;
        EXPECT_EQ(messages.shown[0].first, c.message);
        // A refusal message has an empty second line.
        EXPECT_EQ(messages.shown[0].second, "");
        DateBox* refusee =
            c.debut_vide ? testing::enfant<DateBox>(f, "txtDateDebut") : testing::enfant<DateBox>(f, "txtDateJour");
        // The refused box is emptied to its blank mask, with day 0, and takes the focus. The other
        // box is left alone.
        EXPECT_EQ(refusee->jour(), 0);
        EXPECT_EQ(refusee->texte(), "  /  /    ");
        EXPECT_EQ(refusee->inputMask(), QStringLiteral("00/00/0000;_"));
        EXPECT_EQ(f->focusWidget(), refusee);
    }
}

// With an empty currency base the list is empty. Suivant still opens the next window, and the rate
// keeps its value of 1.
TEST_F(HomeTest, WithoutCurrenciesTheRateStaysAtOne) {
    ecrit_monnaies({});
    auto f = ouvre();
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomMonnaie")->count(), 0);
    f->Suivant_Click();
    EXPECT_EQ(ouvertures, 1);
    EXPECT_DOUBLE_EQ(base::reglages_processus().TauxMonnaie, 1);
}

// With no opener set, Suivant and Image2_Click each show one message naming the window that is not
// built.
TEST_F(HomeTest, WindowsNotBuiltYetSayItInAMessage) {
    ecrit_monnaies({{"Euro", 1, "EUR"}});
    Acceuil f(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
    f.Form_Load();
    testing::enfant<DateBox>(f, "txtDateDebut")->set_texte("01/02/2002");
    f.Suivant_Click();
    f.Image2_Click();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].first, "La fenêtre de prévision");
    EXPECT_EQ(messages.shown[1].first, "L'installation des données");
    // The installation image stores the period too.
    EXPECT_EQ(base::reglages_processus().DateDebut, "01/02/2002");
}

// Hovering over Command3D26, or clicking it, shows the hidden pub panel. A mouse move over the
// window at (20, 300) hides it again.
TEST_F(HomeTest, QuitImagesEndTheProgramAndTheInfoPanelShowsTheClock) {
    ecrit_monnaies({{"Euro", 1, "EUR"}});
    auto f = ouvre();
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pub")->isHidden());
    QMouseEvent survol(QEvent::MouseMove, QPointF(3, 3),
                       testing::enfant<QPushButton>(f, "Command3D26")->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(testing::enfant<QPushButton>(f, "Command3D26"), &survol);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pub")->isVisible());
    testing::enfant<QFrame>(f, "pub")->hide();
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command3D26"), Qt::LeftButton);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pub")->isVisible());
    // The project's one version number, as kestrane-cli --version prints it.
    EXPECT_EQ(testing::enfant<QLabel>(f, "Label3")->text(),
              QStringLiteral("Version ") + QString::fromUtf8(base::kVersion));
    // The clock label reads hh:mm:ss and is driven by a repeating 1000 ms Timer1.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                    .match(testing::enfant<QLabel>(f, "heure")->text())
                    .hasMatch());
    EXPECT_TRUE(testing::enfant<QTimer>(f, "Timer1")->isActive());
    EXPECT_EQ(testing::enfant<QTimer>(f, "Timer1")->interval(), 1000);
    QMouseEvent deplace(QEvent::MouseMove, QPointF(20, 300), f->mapToGlobal(QPointF(20, 300)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &deplace);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pub")->isHidden());

    // Quitter and Image1 each record one program end, and closing the window records a third.
    // Return in a date box must neither show the panel nor open anything.
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Quitter"), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Image1"), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(fins, 2);
    // Enter in a date box presses nothing.
    QTest::keyClick(testing::enfant<DateBox>(f, "txtDateDebut"), Qt::Key_Return);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pub")->isHidden());
    EXPECT_EQ(ouvertures, 0);
    f->close();
    EXPECT_EQ(fins, 3);
}

}  // namespace
}  // namespace kestrane::app
