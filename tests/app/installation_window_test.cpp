/*
 * Exercises the installation window through its named child widgets, with a recording message
 * service that takes its replies from `answers` and keeps each question asked in `shown`. The
 * fixture provisions the application folder and creates a sibling "_support" folder with ctns and
 * btns subfolders. Tests pass that folder to `choisit_origine` as the origin of the files to
 * install, and TearDown removes it. The tests cover installing a list of stocks, full
 * installations that need a marker file, and the archive, text and online import round trip. They
 * also cover the tab pictures, what the install list shows when a question is asked, and opening
 * from the home window and returning to it.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

#include "app/demarre.h"
#include "app/installation_window.h"
#include "app_fixture.h"
#include "quotes/readers.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

namespace fs = std::filesystem;

class InstallationWindowTest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        testing::provisionne_depuis_livraison(dossier);
        // The support folder sits beside the application folder rather than inside it. For a
        // folder "/tmp/x" it is "/tmp/x_support", so TearDown can remove it without touching
        // `dossier`.
        support = dossier.parent_path() / (dossier.filename().string() + "_support");
        fs::create_directories(support / "ctns");
        fs::create_directories(support / "btns");
    }
    void TearDown() override {
        std::error_code ignore;
        // The error_code overload keeps teardown from throwing when the folder is already gone or
        // cannot be removed.
        fs::remove_all(support, ignore);
        AppTest::TearDown();
    }

    std::unique_ptr<InstallationWindow> ouvre() {
        auto f = std::make_unique<InstallationWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
        // Form_Load fills the controls before the window is shown, as the tests expect a loaded
        // market and grid on return.
        f->Form_Load();
        f->show();
        return f;
    }

    static void ecrit(const fs::path& fichier, const std::string& contenu) {
        // Binary mode writes the text byte for byte, so `lit` can compare contents exactly.
        std::ofstream sortie(fichier, std::ios::binary);
        sortie << contenu;
    }

    static std::string lit(const fs::path& fichier) {
        std::ifstream entree(fichier, std::ios::binary);
        // The extra parentheses around the first iterator keep the declaration from being parsed
        // as a function.
        return std::string((std::istreambuf_iterator<char>(entree)), std::istreambuf_iterator<char>());
    }

    testing::RecordingMessageService messages;
    fs::path support;
};

TEST_F(InstallationWindowTest, AListOfStocksInstallsFromTheChosenFolder) {
    auto f = ouvre();
    EXPECT_EQ(f->objectName(), QStringLiteral("Installation"));
    EXPECT_FALSE(f->isModal());
    // The window opens on the "Indices" market, whose grid holds the single stock "350000". Only
    // the first panel is visible, and the origin path starts empty.
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtMarche")->currentText(), QStringLiteral("Indices"));
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 1);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text(), QStringLiteral("350000"));
    EXPECT_TRUE(testing::enfant<QFrame>(f, "Panneau1")->isVisible());
    EXPECT_FALSE(testing::enfant<QFrame>(f, "Panneau2")->isVisible());
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "Command5")->isVisible());
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCheminOrigine")->text(), QString());

    // The market "Premier marché": two stocks, both added to the list.
    const int pm = testing::enfant<RefillingComboBox>(f, "txtMarche")->findText(QStringLiteral("Premier marché"));
    // setCurrentIndex alone does not emit activated, so the test emits it itself to reproduce a
    // user's choice.
    testing::enfant<RefillingComboBox>(f, "txtMarche")->setCurrentIndex(pm);
    emit testing::enfant<RefillingComboBox>(f, "txtMarche")->activated(pm);
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 2);
    // Row 1 is clicked, then row 0 twice. The list still ends with two entries, so the repeated
    // click on row 0 adds nothing, and the current row stays on that stock's entry at index 1.
    emit testing::enfant<QTableWidget>(f, "DBGrid1")->cellClicked(1, 0);
    emit testing::enfant<QTableWidget>(f, "DBGrid1")->cellClicked(0, 0);
    emit testing::enfant<QTableWidget>(f, "DBGrid1")->cellClicked(0, 0);
    ASSERT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->count(), 2);
    EXPECT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->item(0)->text(),
              QStringLiteral("Ardennes Industrie (fictive)\t12007"));
    EXPECT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->currentRow(), 1);

    // A folder mirroring the tree holds both; both are there already: 12007 is kept at "Non", 12040 replaced.
    ecrit(support / "ctns" / "12007.CGD", "support 12007");
    ecrit(support / "ctns" / "12040.CGD", "support 12040");
    f->choisit_origine(support);
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCheminOrigine")->text(), QString::fromStdString(support.string()));
    const std::string avant = lit(dossier / "ctns" / "12007.cgd");
    // Replies are taken in order. true confirms the whole install, false refuses to overwrite
    // 12007, and true lets 12040 be replaced. Hence three questions, and 12007.cgd keeps its
    // earlier content.
    messages.answers = {true, false, true};
    testing::enfant<QPushButton>(f, "BtInstall")->click();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].first, "Confirmez vous");
    EXPECT_EQ(messages.shown[1].first, "attention cette action existe");
    EXPECT_EQ(messages.shown[2].first, "attention cette action existe");
    EXPECT_EQ(lit(dossier / "ctns" / "12007.cgd"), avant);
    EXPECT_EQ(lit(dossier / "ctns" / "12040.cgd"), "support 12040");
    // The gauge's maximum is the number of listed stocks, 2, and it reaches 2 even though one of
    // them was kept rather than replaced.
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->maximum(), 2);
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(), 2);

    // The selection tab, then "Supprime tout".
    testing::enfant<QPushButton>(f, "labelonglet2")->click();
    EXPECT_TRUE(testing::enfant<QFrame>(f, "Panneau2")->isVisible());
    EXPECT_FALSE(testing::enfant<QFrame>(f, "Panneau1")->isVisible());
    testing::garde_capture(*f, "installation");
    testing::enfant<QPushButton>(f, "btsupprimetout")->click();
    EXPECT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->count(), 0);
}

TEST_F(InstallationWindowTest, FullInstallationsNeedTheMarkOfAMedium) {
    // With the distribution mode at "oui", Command5 and Command7 show, whereas the first test
    // finds Command5 hidden.
    base::reglages_processus().sModeDiffusion = "oui";
    auto f = ouvre();
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "Command5")->isVisible());
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "Command7")->isVisible());
    f->choisit_origine(support);
    // Command3 is clicked before btns/b_nf1.bc exists, so the only message is the request to
    // choose the CD drive.
    testing::enfant<QPushButton>(f, "Command3")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Veuillez sélectionner votre lecteur de CD");
    ecrit(support / "btns" / "b_nf1.bc", "marque");
    fs::create_directories(support / "mod" / "logo");
    ecrit(support / "mod" / "logo" / "99999.gif", "logo");
    // Clearing the log makes the next count start from zero, so exactly one confirmation is
    // expected from Command2.
    messages.shown.clear();
    testing::enfant<QPushButton>(f, "Command2")->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Confirmez vous");
    EXPECT_EQ(lit(dossier / "mod" / "logo" / "99999.gif"), "logo");
    // After Command2 has copied mod/logo/99999.gif, the gauge still reads 0.
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(), 0);

    // "---> arch" then "arch ---> txt" then "Importation fichier ONLINE": the stock comes back whole.
    testing::enfant<QPushButton>(f, "btsupprimetout")->click();
    emit testing::enfant<QTableWidget>(f, "DBGrid1")->cellClicked(0, 0);
    const std::string code = testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text().toStdString();
    // The stock's days are read before the round trip, so their count can be compared once the
    // online import has rebuilt them.
    const auto jours_avant = quotes::lit_toutes_cotations(dossier, code);
    ASSERT_TRUE(jours_avant.ok());
    messages.shown.clear();
    // Two yes replies, one for each of the two runs that ask, as the message at the count check
    // says.
    messages.answers = {true, true};
    testing::enfant<QPushButton>(f, "Command5")->click();
    testing::enfant<QPushButton>(f, "Command6")->click();
    ASSERT_TRUE(fs::exists(dossier / "arch" / (code + ".txt")));
    const auto fichiers_arch = [&] {
        return static_cast<int>(std::distance(fs::directory_iterator(dossier / "arch"), fs::directory_iterator()));
    };
    // The list shows one entry fewer than the arch folder holds, because it was filled before the
    // text file was added.
    EXPECT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->count(), fichiers_arch() - 1)
        << "listed before the text file was written";
    const int avec_texte = fichiers_arch();
    // The online import consumes arch/<code>.txt. It lists every arch file counted with the text
    // file present and drives the gauge to that same count.
    testing::enfant<QPushButton>(f, "Command8")->click();
    EXPECT_EQ(messages.shown.size(), 2u) << "one confirmation for each of the two runs that write";
    EXPECT_FALSE(fs::exists(dossier / "arch" / (code + ".txt")));
    EXPECT_EQ(testing::enfant<QListWidget>(f, "ListeDesInstall")->count(), avec_texte);
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(), avec_texte);
    const auto jours_apres = quotes::lit_toutes_cotations(dossier, code);
    ASSERT_TRUE(jours_apres.ok());
    EXPECT_EQ(jours_apres->size(), jours_avant->size());
    // No override cursor is left once the runs have finished.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The tab and panel pictures, and the "- - -" button of the selection tab.
TEST_F(InstallationWindowTest, TabsAndPanelsWearTheirPictures) {
    auto f = ouvre();
    // Both tabs and the first panel have pictures at load. Panneau2's picture is checked only
    // after its tab has been shown.
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "onglet1")->peau().isNull());
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "onglet2")->peau().isNull());
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "Panneau1")->peau().isNull());
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "Labelonglet1")->isChecked());
    testing::enfant<QPushButton>(f, "labelonglet2")->click();
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "Panneau2")->peau().isNull());
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "labelonglet2")->isChecked());
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "Labelonglet1")->isChecked());
    // Clicking the chosen tab again keeps it chosen.
    testing::enfant<QPushButton>(f, "labelonglet2")->click();
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "labelonglet2")->isChecked());

    auto* petit = testing::enfant<QPushButton>(f, "Petitselect");
    EXPECT_EQ(petit->text(), QStringLiteral("- - -"));
    EXPECT_TRUE(petit->isVisible());
    ASSERT_GT(testing::enfant<RefillingComboBox>(f, "txtNomSelection")->count(), 0);
    // The "- - -" button empties the selection-name box, which held at least one name before.
    petit->click();
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomSelection")->count(), 0);
    testing::garde_capture(*f, "installation_images");
}

// Records what the install list shows when a question is asked.
class ListeALaQuestion : public testing::RecordingMessageService {
public:
    // Snapshots the install list's texts at the moment of the question, then defers to the base
    // class so the reply still comes from `answers` and the question is still logged.
    bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) override {
        vue.clear();
        // The null check allows questions asked before the test has set `liste`.
        for (int i = 0; liste != nullptr && i < liste->count(); ++i) vue << liste->item(i)->text();
        return RecordingMessageService::demande_confirmation(ligne1, ligne2);
    }
    QListWidget* liste = nullptr;
    QStringList vue;
};

// Before the online import asks its question, it replaces the list with the arch files it will
// process. Answering no keeps it from importing anything.
TEST_F(InstallationWindowTest, TheOnlineImportShowsTheFilesItListsBeforeItsQuestion) {
    ListeALaQuestion questions;
    InstallationWindow f(ReglagesFenetres{dossier, 1, 1.25, 1.25}, questions);
    f.Form_Load();
    f.show();
    // The pointer is set only after Form_Load and show, so `vue` stays empty for any question
    // asked while loading.
    questions.liste = testing::enfant<QListWidget>(f, "ListeDesInstall");
    emit testing::enfant<QTableWidget>(f, "DBGrid1")->cellClicked(0, 0);
    ASSERT_EQ(questions.liste->count(), 1);
    const QString ancienne = questions.liste->item(0)->text();
    // An empty 12007.txt in arch is enough for the import to list it.
    ecrit(dossier / "arch" / "12007.txt", "");
    questions.answers = {false};
    testing::enfant<QPushButton>(f, "Command8")->click();
    ASSERT_EQ(questions.shown.size(), 1u);
    EXPECT_TRUE(questions.vue.contains(QStringLiteral("12007.txt"))) << questions.vue.join(',').toStdString();
    EXPECT_FALSE(questions.vue.contains(ancienne));
}

// The home window opens installation and hides itself. Quitting installation shows home again,
// reloaded from the date stored in the process settings.
TEST_F(InstallationWindowTest, TheHomeWindowOpensItAndComesBackLoadedWhenItCloses) {
    Demarre demarre(dossier);
    demarre.Form_Load();
    // A single timer tick is triggered by hand to open the home window.
    demarre.Timer1_Timer();
    Acceuil* acceuil = demarre.acceuil();
    ASSERT_NE(acceuil, nullptr);
    testing::enfant<DateBox>(acceuil, "txtDateJour")->set_texte("02/01/2002");
    acceuil->Image2_Click();
    EXPECT_FALSE(acceuil->isVisible());
    InstallationWindow* installation = demarre.installation();
    ASSERT_NE(installation, nullptr);
    EXPECT_TRUE(installation->isVisible());
    EXPECT_EQ(base::reglages_processus().DateDuJour, "02/01/2002");
    // The quit button is clicked at (5, 5), a point inside it.
    QTest::mouseClick(testing::enfant<ImageButton>(installation, "Bouton_quitter"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(acceuil->isVisible());
    // The home window loaded again: its boxes come from the stored period.
    EXPECT_EQ(testing::enfant<DateBox>(acceuil, "txtDateJour")->texte(), "02/01/2002");
    // QTRY_VERIFY polls while processing events, since the installation window is released only
    // after the close has been handled.
    QTRY_VERIFY(demarre.installation() == nullptr);
    EXPECT_EQ(fins, 0);
}

}  // namespace
}  // namespace kestrane::app
