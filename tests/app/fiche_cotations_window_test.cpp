/*
 * Tests of the quotes card window FicheCotationsWindow over an application folder provisioned from
 * the delivered files, with the day's date fixed at 27/09/2001. Most tests open the window through
 * ouvre, which calls Form_Load before show, and then drive it the way a user does: dropping a
 * combo down so it refills, picking an entry, typing into boxes, and clicking image buttons and
 * grid cells. The messages the window shows go to a RecordingMessageService, whose answers list
 * supplies the replies to its questions. The tests check both the text of each message and what
 * was stored, by reading the quote files back with lit_cotations_periode.
 */
#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/acceuil.h"
#include "app/fiche_cotations_window.h"
#include "app_fixture.h"
#include "quotes/readers.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

// An application folder provisioned from the delivered files, as after a first start.
class FicheCotationsWindowTest : public testing::AppTest {
protected:
    // The folder is provisioned and DateDuJour is set before any window loads, because the date
    // box starts from this process-wide setting, as the first test checks.
    void SetUp() override {
        AppTest::SetUp();
        testing::provisionne_depuis_livraison(dossier);
        base::reglages_processus().DateDuJour = "27/09/2001";
    }

    std::unique_ptr<FicheCotationsWindow> ouvre() {
        auto f = std::make_unique<FicheCotationsWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
        f->Form_Load();
        f->show();
        return f;
    }

    // Drops the list down (which refills it) and closes it again.
    static void deroule(QComboBox* combo) {
        combo->showPopup();
        combo->hidePopup();
    }

    // The market "Nasdaq" and its stock "Microsoft" (13000), picked as a user does.
    static void choisit_microsoft(FicheCotationsWindow& f) {
        // The stock list is refilled from the chosen market, so Nasdaq is picked before the stock
        // list is dropped down.
        deroule(testing::enfant<RefillingComboBox>(&f, "txtMarche"));
        testing::choisit(testing::enfant<RefillingComboBox>(&f, "txtMarche"), QStringLiteral("Nasdaq"));
        deroule(testing::enfant<RefillingComboBox>(&f, "txtNomAction"));
        testing::choisit(testing::enfant<RefillingComboBox>(&f, "txtNomAction"), QStringLiteral("Microsoft"));
    }

    // As a fixture member it outlives every window a test makes. The replies in answers are taken
    // one per question, in order.
    testing::RecordingMessageService messages;
};

TEST_F(FicheCotationsWindowTest, ChoosingAStockShowsItsQuotesAndTheDayOfTheDateBox) {
    auto f = ouvre();
    EXPECT_EQ(f->objectName(), QStringLiteral("Fiche_Cotations"));
    // The window is modal. It opens on the market Indices, with a read-only grid of 7 columns and
    // no rows until a stock is chosen, and with the code box disabled.
    EXPECT_TRUE(f->isModal());
    EXPECT_EQ(testing::enfant<QLabel>(f, "Label(0)")->text(), QStringLiteral("Sicovam :"));
    EXPECT_EQ(testing::enfant<QLabel>(f, "Label(8)")->text(), QStringLiteral("Marché :"));
    EXPECT_EQ(testing::enfant<QLabel>(f, "Label(9)")->font().pointSize(), 10);
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtMarche")->currentText(), QStringLiteral("Indices"));
    EXPECT_EQ(testing::enfant<DateBox>(f, "txtDate")->texte(), "27/09/2001");
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->columnCount(), 7);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->horizontalHeaderItem(0)->text(), QStringLiteral("Date"));
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(testing::enfant<QLineEdit>(f, "txtCodeSicoVam")->isEnabled());

    deroule(testing::enfant<RefillingComboBox>(f, "txtMarche"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Nasdaq"));
    deroule(testing::enfant<RefillingComboBox>(f, "txtNomAction"));
    // In the delivered files, Nasdaq holds a single stock.
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomAction")->count(), 1);
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtNomAction"), QStringLiteral("Microsoft"));
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSicoVam")->text(), QStringLiteral("13000"));
    // Microsoft, code 13000, has 249 days of quotes in the delivered files.
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 249);
    // The day of the date box is the current row, its values in the boxes.
    const int courante = testing::enfant<QTableWidget>(f, "DBGrid1")->currentRow();
    ASSERT_GE(courante, 0);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->item(courante, 0)->text(), QStringLiteral("27/09/2001"));
    // The boxes write the separator that the user types; the grid the system's.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtdernierCours")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(courante, 1)->text().replace(',', '.'));
    EXPECT_FALSE(testing::enfant<QLineEdit>(f, "txtVolume")->text().isEmpty());
    // Another row clicked: its date and values come into the boxes.
    testing::enfant<QTableWidget>(f, "DBGrid1")->setCurrentCell(0, 0);
    EXPECT_EQ(QString::fromStdString(testing::enfant<DateBox>(f, "txtDate")->texte()),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text());
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtPremierCours")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 2)->text().replace(',', '.'));
    EXPECT_TRUE(messages.shown.empty());
    testing::garde_capture(*f, "fiche_cotations");
}

TEST_F(FicheCotationsWindowTest, KeyFiltersShapeWhatIsTyped) {
    auto f = ouvre();
    testing::enfant<QLineEdit>(f, "txtPremierCours")->clear();
    // Letters are dropped from a price while digits and the comma pass, so "12a,5x9" leaves
    // "12,59".
    QTest::keyClicks(testing::enfant<QLineEdit>(f, "txtPremierCours"), "12a,5x9");
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtPremierCours")->text(), QStringLiteral("12,59"));
    // Six characters at most are typed.
    QTest::keyClicks(testing::enfant<QLineEdit>(f, "txtPremierCours"), "99");
    // Of the "99" typed, only one 9 gets in, which brings the text to six characters.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtPremierCours")->text(), QStringLiteral("12,599"));
    // A letter in the volume erases the digit before the caret.
    testing::enfant<QLineEdit>(f, "txtVolume")->clear();
    // The x is not typed: it erases the 3 before the caret, so "123x4" ends as "124".
    QTest::keyClicks(testing::enfant<QLineEdit>(f, "txtVolume"), "123x4");
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtVolume")->text(), QStringLiteral("124"));
    // The market list takes no typing.
    const QString marche = testing::enfant<RefillingComboBox>(f, "txtMarche")->currentText();
    QTest::keyClicks(testing::enfant<RefillingComboBox>(f, "txtMarche"), "Sec");
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtMarche")->currentText(), marche);
}

TEST_F(FicheCotationsWindowTest, SaveThenDeleteADayWithTheirMessages) {
    auto f = ouvre();
    deroule(testing::enfant<RefillingComboBox>(f, "txtMarche"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtMarche"), QStringLiteral("Second marché"));
    deroule(testing::enfant<RefillingComboBox>(f, "txtNomAction"));
    testing::choisit(testing::enfant<RefillingComboBox>(f, "txtNomAction"),
                     QStringLiteral("Camargue Transports (fictive)"));
    const int avant = testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount();
    // 29/12/2001 has no quote yet for this stock. Nouveau blanks the boxes, and the save then adds
    // one row to the grid.
    testing::enfant<DateBox>(f, "txtDate")->set_texte("29/12/2001");
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Bouton_Nouveau"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(testing::enfant<QLineEdit>(f, "txtdernierCours")->text().isEmpty());
    QTest::keyClicks(testing::enfant<QLineEdit>(f, "txtPremierCours"), "12,5");
    QTest::keyClicks(testing::enfant<QLineEdit>(f, "txtdernierCours"), "13");
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Bouton_Enregistrer"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Enregistrement effectué");
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), avant + 1);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")
                  ->item(testing::enfant<QTableWidget>(f, "DBGrid1")->currentRow(), 0)
                  ->text(),
              QStringLiteral("29/12/2001"));
    // The volume, left empty, is stored and shown as 0.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtVolume")->text(), QStringLiteral("0"));
    // The stored values come back as typed, with a full stop.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtPremierCours")->text(), QStringLiteral("12.5"));
    testing::garde_capture(*f, "fiche_cotations_enregistree");
    // The stock chosen above has code 12592. The day is read back from the files with the date
    // given as the integer yyyymmdd.
    auto jour = quotes::lit_cotations_periode(dossier, "12592", 20011229, 20011229);
    ASSERT_TRUE(jour.ok());
    ASSERT_EQ(jour->size(), 1u);
    EXPECT_DOUBLE_EQ(jour->front().PremierCours, 12.5);

    // This single true answers Oui to the delete confirmation. After the delete, the grid has no
    // current row.
    messages.answers = {true};
    QTest::mouseClick(testing::enfant<ImageButton>(f, "Bouton_Supprimer"), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].first, "Voulez vous vraiment supprimer");
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), avant);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->currentRow(), -1);
}

// A value typed and then another row clicked: the window asks before the
// typed value is lost; "Oui" saves it.
TEST_F(FicheCotationsWindowTest, ClickingAnotherRowAsksToSaveTheTypedValue) {
    auto f = ouvre();
    choisit_microsoft(*f);
    auto* grille = testing::enfant<QTableWidget>(f, "DBGrid1");
    const int courante = grille->currentRow();
    ASSERT_GT(courante, 0);
    auto* cloture = testing::enfant<QLineEdit>(f, "txtdernierCours");
    // selectAll makes the typed text replace the close rather than add to it.
    cloture->selectAll();
    QTest::keyClicks(cloture, "77.5");
    messages.answers = {true};
    // Clicking row 0 leaves the edited row. The question comes first, Oui leads to the save
    // message, and the grid then stands on row 0 with the edited row showing 77.5.
    QTest::mouseClick(grille->viewport(), Qt::LeftButton, {}, grille->visualItemRect(grille->item(0, 0)).center());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].first, "Voulez vous enregistrer");
    EXPECT_EQ(messages.shown[1].first, "Enregistrement effectué");
    EXPECT_EQ(grille->currentRow(), 0);
    // The grid writes the system's decimal separator, so a comma is turned into a full stop before
    // comparing.
    EXPECT_EQ(grille->item(courante, 1)->text().replace(',', '.'), QStringLiteral("77.5"));
    auto jour = quotes::lit_cotations_periode(dossier, "13000", 20010927, 20010927);
    ASSERT_TRUE(jour.ok());
    ASSERT_EQ(jour->size(), 1u);
    EXPECT_DOUBLE_EQ(jour->front().dernierCours, 77.5);
}

// Leaving with a typed value asks too: a save that fails keeps the window
// open with the value, "Non" then closes it and stores nothing.
TEST_F(FicheCotationsWindowTest, QuittingWithATypedValueAsksAndStaysOpenWhenTheSaveFails) {
    auto f = ouvre();
    choisit_microsoft(*f);
    const auto avant = quotes::lit_cotations_periode(dossier, "13000", 20010927, 20010927);
    ASSERT_TRUE(avant.ok());
    ASSERT_EQ(avant->size(), 1u);
    auto* cloture = testing::enfant<QLineEdit>(f, "txtdernierCours");
    cloture->selectAll();
    // "7..5" holds two separators, so the save that follows Oui fails with a format error and the
    // window stays open with the text as typed.
    QTest::keyClicks(cloture, "7..5");
    auto* quitter = testing::enfant<ImageButton>(f, "Bouton_quitter");

    messages.answers = {true};
    QTest::mouseClick(quitter, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].first, "Voulez vous enregistrer");
    EXPECT_EQ(messages.shown[1].first, "Erreur, de format");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(cloture->text(), QStringLiteral("7..5"));

    // Non closes the window. The count of three messages shows that nothing else was reported, and
    // the stored close is still the one read before.
    messages.answers = {false};
    QTest::mouseClick(quitter, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(f->isVisible());
    const auto apres = quotes::lit_cotations_periode(dossier, "13000", 20010927, 20010927);
    ASSERT_TRUE(apres.ok());
    ASSERT_EQ(apres->size(), 1u);
    EXPECT_DOUBLE_EQ(apres->front().dernierCours, avant->front().dernierCours);
}

// "Imprimer" opens the print dialog; the grid prints, here into a PDF file.
TEST_F(FicheCotationsWindowTest, PrintOpensTheDialogAndPrintsTheGrid) {
    auto f = ouvre();
    auto* imprimer = testing::enfant<ImageButton>(f, "Bouton_Imprimer");
    EXPECT_TRUE(imprimer->isVisible());
    EXPECT_FALSE(imprimer->pixmap().isNull());
    // Nothing shown: nothing to print.
    QPrinter vide(QPrinter::HighResolution);
    vide.setOutputFormat(QPrinter::PdfFormat);
    vide.setOutputFileName(QString::fromStdString((dossier / "vide.pdf").string()));
    EXPECT_FALSE(f->imprime(vide));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "Aucune cotation");

    QString dialogue;
    // quand_modal runs the callback on the next modal widget. Rejecting the dialog ends the click
    // without printing.
    testing::quand_modal([&](QWidget* modal) {
        dialogue = QString::fromLatin1(modal->metaObject()->className());
        static_cast<QDialog*>(modal)->reject();
    });
    QTest::mouseClick(imprimer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialogue, QStringLiteral("QPrintDialog"));

    choisit_microsoft(*f);
    const auto pdf = dossier / "cotations.pdf";
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(f->imprime(imprimante));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // 249 days do not fit one page.
    QFile fichier(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    const QByteArray contenu = fichier.readAll();
    EXPECT_TRUE(contenu.startsWith("%PDF"));
    // Page objects are counted as the matches of "/Type /Page" less those of "/Type /Pages", which
    // also contain that prefix. More than one page is required.
    EXPECT_GT(contenu.count("/Type /Page") - contenu.count("/Type /Pages"), 1);
}

TEST_F(FicheCotationsWindowTest, TheHomeWindowOpensIt) {
    Acceuil acceuil(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages);
    int ouvertures = 0;
    // The opener is replaced by a counter, so the click only shows that ImageCotations calls it
    // once, after storing the date typed in txtDateJour as the process date.
    acceuil.set_ouverture_cotations([&](Acceuil&) { ++ouvertures; });
    acceuil.Form_Load();
    testing::enfant<DateBox>(acceuil, "txtDateJour")->set_texte("02/01/2002");
    QTest::mouseClick(testing::enfant<ImageButton>(acceuil, "ImageCotations"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(ouvertures, 1);
    EXPECT_EQ(base::reglages_processus().DateDuJour, "02/01/2002");
}

}  // namespace
}  // namespace kestrane::app
