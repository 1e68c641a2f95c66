/*
 * Drives the CSV import window through its widgets over an application folder provisioned from the
 * delivered files. Each test writes a CSV file into that folder and hands it to choisit_fichier,
 * then reads the detection label, the preview grid and the button states. Shown messages are kept
 * by a recording service so that their titles can be checked. The stored days are read back with
 * lit_toutes_cotations to prove what an import wrote or left alone. One test answers real modal
 * message windows through quand_modal, and another opens the window from the installation window
 * through its injected opening callback.
 */
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "app/fiche_import_csv_window.h"
#include "app/installation_window.h"
#include "app/message_windows.h"
#include "app/window_message_service.h"
#include "app_fixture.h"
#include "quotes/readers.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

namespace fs = std::filesystem;

class FicheImportCsvWindowTest : public testing::AppTest {
protected:
    // The base set-up runs before provisioning, and provisioning works in dossier; the tests rely
    // on the market "Premier marché" and the stock 12007 being found there afterwards.
    void SetUp() override {
        AppTest::SetUp();
        testing::provisionne_depuis_livraison(dossier);
    }

    std::unique_ptr<FicheImportCsvWindow> ouvre() {
        // Form_Load runs before show so the lists are filled when the window appears, and every
        // message goes to the recording service instead of a window.
        auto f = std::make_unique<FicheImportCsvWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
        f->Form_Load();
        f->show();
        return f;
    }

    fs::path fichier(const std::string& nom, const std::string& contenu) {
        const fs::path chemin = dossier / nom;
        // Binary mode writes each "\n" exactly as given on every platform, so detection sees the
        // bytes the test wrote; an existing file of the same name is overwritten.
        std::ofstream sortie(chemin, std::ios::binary);
        sortie << contenu;
        return chemin;
    }

    // Each shown message is kept as a pair, title first and text second, and the tests read the
    // last one to learn how an import ended.
    testing::RecordingMessageService messages;
};

TEST_F(FicheImportCsvWindowTest, AFileIsPreviewedThenBecomesANewStock) {
    auto f = ouvre();
    EXPECT_EQ(f->objectName(), QStringLiteral("Fiche_ImportCsv"));
    EXPECT_TRUE(f->isModal());
    // Before any file is chosen there is nothing to import or cancel, and the merge option is the
    // one selected by default.
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled()) << "no file yet";
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "btAnnuler")->isEnabled());
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optFusion")->isChecked());

    // Two data rows under a header of seven columns; the file name without its extension becomes
    // the proposed code, checked below.
    f->choisit_fichier(fichier("ACME.csv",
                               "Date,Open,High,Low,Close,Adj Close,Volume\n"
                               "2024-01-02,187.15,188.44,183.89,185.64,184.9,82488700\n"
                               "2024-01-03,184.22,185.88,183.43,184.25,183.5,58414500\n"));
    // startsWith is used because the label may continue after the detected separator, decimal mark
    // and date format.
    EXPECT_TRUE(testing::enfant<QLabel>(f, "lblDetection")
                    ->text()
                    .startsWith(QStringLiteral("séparateur « , », décimale « . », dates aaaa-mm-jj")))
        << testing::enfant<QLabel>(f, "lblDetection")->text().toStdString();
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 2);
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->columnCount(), 7);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->horizontalHeaderItem(4)->text(), QStringLiteral("Close"));
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->item(1, 4)->text(), QStringLiteral("184.25"));
    // Year-first dates fix the day and month order, so the order choice stays disabled.
    EXPECT_FALSE(testing::enfant<QRadioButton>(f, "optJourMois")->isEnabled()) << "ISO dates leave nothing to choose";
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled());
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtNouveauCode")->text(), QStringLiteral("ACME"));
    EXPECT_FALSE(fs::exists(dossier / "ctns" / "ACME.cgd")) << "nothing written before the import";

    // Choosing a new stock enables its name box and disables the existing-stock list, so the
    // import writes to a stock named by the test.
    testing::enfant<QRadioButton>(f, "optNouvelle")->click();
    EXPECT_TRUE(testing::enfant<QLineEdit>(f, "txtNouveauNom")->isEnabled());
    EXPECT_FALSE(testing::enfant<RefillingComboBox>(f, "txtAction")->isEnabled());
    testing::enfant<QLineEdit>(f, "txtNouveauNom")->setText(QStringLiteral("Acme Corp"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Premier marché"));
    testing::garde_capture(*f, "import_csv");
    // After a successful import the window returns to merge mode with the new stock selected, and
    // the gauge ends full.
    testing::enfant<QPushButton>(f, "btImporter")->click();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().first, "Importation effectuée");
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtAction")->currentText(), QStringLiteral("Acme Corp"));
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optFusion")->isChecked());
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(),
              testing::enfant<QProgressBar>(f, "Gauge1")->maximum());
    const auto jours = quotes::lit_toutes_cotations(dossier, "ACME");
    ASSERT_TRUE(jours.ok());
    EXPECT_EQ(jours->size(), 2u);
}

TEST_F(FicheImportCsvWindowTest, AmbiguousDatesOfferTheChoiceAndCancelChangesNothing) {
    auto f = ouvre();
    // Both dates have a day and a month no greater than 12, so either order reads them and the
    // window offers the choice, with day first selected.
    f->choisit_fichier(fichier("us.csv", "Date,Close\n01/02/2024,10\n03/04/2024,11\n"));
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optJourMois")->isEnabled());
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optJourMois")->isChecked());
    testing::enfant<QRadioButton>(f, "optMoisJour")->click();
    EXPECT_TRUE(testing::enfant<QLabel>(f, "lblDetection")->text().contains(QStringLiteral("dates mm/jj/aaaa")))
        << testing::enfant<QLabel>(f, "lblDetection")->text().toStdString();

    // A long file into the stock 12007, cancelled while it runs: the stock keeps its days.
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Premier marché"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtAction"),
                     QStringLiteral("Ardennes Industrie (fictive)"));
    const auto avant = quotes::lit_toutes_cotations(dossier, "12007");
    ASSERT_TRUE(avant.ok());
    std::string texte;
    texte = "Date,Close\n";
    // Builds 1000 distinct valid ISO dates: year 1950 + i/300, month i%300/28 + 1 (1 to 11), day
    // i%28 + 1 (1 to 28), each padded to two digits; i = 299 gives 1950-11-20 and i = 300 gives
    // 1951-01-01.
    for (int i = 0; i < 1000; ++i) {
        texte += std::to_string(1950 + i / 300) + "-" + (i % 300 / 28 + 1 < 10 ? "0" : "") +
                 std::to_string(i % 300 / 28 + 1) + "-" + (i % 28 + 1 < 10 ? "0" : "") + std::to_string(i % 28 + 1) +
                 ",1.5\n";
    }
    f->choisit_fichier(fichier("long.csv", texte));
    ASSERT_TRUE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled())
        << testing::enfant<QLabel>(f, "lblDetection")->text().toStdString();
    bool occupe = false;
    // A zero-delay single shot only runs once the event loop is reached, so it fires while the
    // import processes events; it records that the window is busy (cancel enabled, import
    // disabled) and then presses cancel.
    QTimer::singleShot(0, f.get(), [&] {
        occupe = testing::enfant<QPushButton>(f, "btAnnuler")->isEnabled() &&
                 !testing::enfant<QPushButton>(f, "btImporter")->isEnabled();
        testing::enfant<QPushButton>(f, "btAnnuler")->click();
    });
    testing::enfant<QPushButton>(f, "btImporter")->click();
    // occupe is only true if the timer fired in the middle of the import, which proves that the
    // cancellation happened during the run.
    EXPECT_TRUE(occupe);
    EXPECT_EQ(messages.shown.back().first, "Importation annulée");
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "btAnnuler")->isEnabled());
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled());
    // Comparing the whole list of days with the earlier read shows that the cancelled import wrote
    // nothing to 12007.
    EXPECT_EQ(*quotes::lit_toutes_cotations(dossier, "12007"), *avant);
}

TEST_F(FicheImportCsvWindowTest, TheFrancsChoiceIsOfferedAndReachesTheStore) {
    auto f = ouvre();
    // Looking the buttons up by name must find the same widgets that the helper returns.
    EXPECT_EQ(f->findChild<QRadioButton*>(QStringLiteral("optEuros")), testing::enfant<QRadioButton>(f, "optEuros"));
    EXPECT_EQ(f->findChild<QRadioButton*>(QStringLiteral("optFrancs")), testing::enfant<QRadioButton>(f, "optFrancs"));
    EXPECT_EQ(testing::enfant<QRadioButton>(f, "optEuros")->text(), QStringLiteral("prix antérieurs à 1999 en euros"));
    EXPECT_EQ(testing::enfant<QRadioButton>(f, "optFrancs")->text(), QStringLiteral("en francs"));
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optEuros")->isChecked()) << "euros by default";
    EXPECT_FALSE(testing::enfant<QRadioButton>(f, "optFrancs")->isChecked());
    EXPECT_FALSE(f->modele().prix_en_francs);
    // Both readable in full, over no other control.
    for (QRadioButton* b :
         {testing::enfant<QRadioButton>(f, "optEuros"), testing::enfant<QRadioButton>(f, "optFrancs")}) {
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        // Only the window's direct children are compared, and hidden ones are skipped because they
        // cannot cover the text.
        for (QWidget* autre : f->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (autre == b || !autre->isVisible()) continue;
            EXPECT_FALSE(autre->geometry().intersects(b->geometry()))
                << b->objectName().toStdString() << " over " << autre->metaObject()->className() << " "
                << autre->objectName().toStdString();
        }
    }

    // One day before 1999 and one day after it, so the francs choice applies to part of the file.
    f->choisit_fichier(fichier("ANCIEN.csv",
                               "Date,Open,High,Low,Close,Volume\n"
                               "1998-12-30,5.2,5.3,5.1,5.25,100\n"
                               "1999-01-04,33.5,34,33,33.64,100\n"));
    testing::enfant<QRadioButton>(f, "optFrancs")->click();
    EXPECT_TRUE(f->modele().prix_en_francs);
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optFrancs")->isChecked());
    EXPECT_FALSE(testing::enfant<QRadioButton>(f, "optEuros")->isChecked());
    testing::enfant<QRadioButton>(f, "optNouvelle")->click();
    // Switching to a new stock must not reset the currency option.
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "optFrancs")->isChecked()) << "the choice outlives other clicks";
    testing::enfant<QLineEdit>(f, "txtNouveauNom")->setText(QStringLiteral("Ancienne"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Premier marché"));
    testing::garde_capture(*f, "import_csv_francs");
    testing::enfant<QPushButton>(f, "btImporter")->click();
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown.back().first, "Importation effectuée") << messages.shown.back().second;
    const auto jours = quotes::lit_toutes_cotations(dossier, "ANCIEN");
    ASSERT_TRUE(jours.ok());
    ASSERT_EQ(jours->size(), 2u);
    // Index 0 is the earlier day in both file order and date order, so its close is read back
    // exactly as the file wrote it.
    EXPECT_DOUBLE_EQ((*jours)[0].dernierCours, 5.25) << "francs are kept as the file gives them";

    testing::enfant<QRadioButton>(f, "optEuros")->click();
    EXPECT_FALSE(f->modele().prix_en_francs);
}

TEST_F(FicheImportCsvWindowTest, NoStockIsPreselectedAndAMergeIsAskedFirst) {
    // A real window message service is used here, so the error and the question appear as modal
    // windows, and quand_modal answers them.
    WindowMessageService fenetres(ReglagesFenetres{dossier, 1, 1.25, 1.25});
    FicheImportCsvWindow f(ReglagesFenetres{dossier, 1, 1.25, 1.25}, fenetres);
    f.Form_Load();
    f.show();
    testing::garde_capture(f, "import_csv_vide");
    EXPECT_GT(testing::enfant<RefillingComboBox>(f, "txtAction")->count(), 0) << "the market's stocks are listed";
    // No stock is preselected, so the model's stock code stays empty until the user picks one.
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtAction")->currentIndex(), -1) << "none chosen";
    EXPECT_EQ(f.modele().txtCodeAction, "");

    const auto avant = quotes::lit_toutes_cotations(dossier, "12007");
    ASSERT_TRUE(avant.ok());
    f.choisit_fichier(fichier("jours.csv", "Date,Close\n2031-01-02,10\n2031-01-03,11\n"));
    ASSERT_TRUE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled());
    QString message;
    // The handler is registered before the click that opens the modal window; it joins both label
    // lines with a space and answers BouttonNon.
    testing::quand_modal([&](QWidget* fenetre) {
        auto* msg = qobject_cast<MsgEnregistrement*>(fenetre);
        ASSERT_NE(msg, nullptr);
        message = testing::enfant<QLabel>(msg, "Label1")->text() + " " + testing::enfant<QLabel>(msg, "Label2")->text();
        testing::clique_bouton(msg, "BouttonNon");
    });
    testing::enfant<QPushButton>(f, "btImporter")->click();
    EXPECT_EQ(message, QStringLiteral("Impossible, vous devez sélectionner une action"));

    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Premier marché"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtAction"),
                     QStringLiteral("Ardennes Industrie (fictive)"));
    QString ligne_1, ligne_2;
    testing::quand_modal([&](QWidget* fenetre) {
        auto* question = qobject_cast<MsgConfirmation*>(fenetre);
        ASSERT_NE(question, nullptr);
        ligne_1 = testing::enfant<QLabel>(question, "Label1")->text();
        ligne_2 = testing::enfant<QLabel>(question, "Label2")->text();
        testing::garde_capture(*question, "import_csv_question");
        testing::clique_bouton(question, "BouttonNon");
    });
    testing::enfant<QPushButton>(f, "btImporter")->click();
    // Both 2031 dates are new for 12007, which gives the count of 2 new days and 0 modified ones
    // in the question.
    EXPECT_EQ(ligne_1, QStringLiteral("Fusionner dans Ardennes Industrie (fictive) (12007) :"));
    EXPECT_EQ(ligne_2, QStringLiteral("2 séances nouvelles, 0 modifiée ?"));
    // Answering "Non" also leaves the import button enabled and the gauge at zero, as checked
    // below.
    EXPECT_EQ(*quotes::lit_toutes_cotations(dossier, "12007"), *avant) << "\"Non\" changes nothing";
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "btImporter")->isEnabled());
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(), 0);
}

TEST_F(FicheImportCsvWindowTest, TheInstallationWindowOpensItAndShowsTheNewStock) {
    InstallationWindow installation(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
    installation.Form_Load();
    installation.show();
    const int pm =
        testing::enfant<RefillingComboBox>(installation, "txtMarche")->findText(QStringLiteral("Premier marché"));
    testing::enfant<RefillingComboBox>(installation, "txtMarche")->setCurrentIndex(pm);
    // setCurrentIndex does not emit activated, so the test emits it itself to make the window
    // react as it would to a user's choice of market.
    emit testing::enfant<RefillingComboBox>(installation, "txtMarche")->activated(pm);
    const int avant = testing::enfant<QTableWidget>(installation, "DBGrid1")->rowCount();
    // A semicolon separator, a decimal comma and day-first dates, the other common format besides
    // the ISO one.
    const fs::path csv = fichier("NEUF.csv", "Date;Dernier\n02/01/2024;12,5\n03/01/2024;12,75\n");
    int ouvertures = 0;
    // The injected callback replaces the opening of the import window: it builds the window as a
    // child of the installation window, imports a new stock "Neuf" and counts how often it is
    // opened.
    installation.set_ouverture_csv([&](InstallationWindow& parent) {
        ++ouvertures;
        FicheImportCsvWindow f(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, &parent);
        f.Form_Load();
        f.choisit_fichier(csv);
        testing::enfant<QRadioButton>(f, "optNouvelle")->click();
        testing::enfant<QLineEdit>(f, "txtNouveauNom")->setText(QStringLiteral("Neuf"));
        testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Premier marché"));
        testing::enfant<QPushButton>(f, "btImporter")->click();
    });
    // After the import the installation window keeps the chosen market and its grid gains one row
    // for the new stock.
    testing::enfant<QPushButton>(installation, "CommandCsv")->click();
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(testing::enfant<RefillingComboBox>(installation, "txtMarche")->currentText(),
              QStringLiteral("Premier marché"));
    EXPECT_EQ(testing::enfant<QTableWidget>(installation, "DBGrid1")->rowCount(), avant + 1);
}

}  // namespace
}  // namespace kestrane::app
