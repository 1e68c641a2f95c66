/*
 * Tests of the forecasting window FicheIAWindow and of verifie_date_periode, the period check its
 * date boxes rely on. The fixture copies whichever delivered files exist, provisions the folder
 * and fixes the period 27/09/2000 to 27/09/2001; ouvre builds the window, calls Form_Load and
 * shows it. The tests pick stocks through the three picker grids (market, sector and selection)
 * and their combos, run a forecast with Command1, and check the files written under ia, the tabs
 * that follow, and the locking of the period while a stock has a model. Window activation is
 * driven through QApplication::setActiveWindow, and messages and answers pass through a
 * RecordingMessageService.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "app/fiche_ia_window.h"
#include "app/period_check.h"
#include "app/graphique_tab.h"
#include "app/picture_box.h"
#include "charts/forecast_band.h"
#include "app_fixture.h"
#include "engine/perceptron.h"
#include "forecast/text_lines.h"
#include "forecast/forecasts_view.h"
#include "forecast/stock_files.h"
#include "setup/provisioning.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

// The third field says whether the start box is the one being checked. An end on or before the
// start is reported first, whichever box is checked. Otherwise a blank checked box is accepted and
// an impossible day in it, such as 31/02 or 31/04, is refused.
TEST(PeriodCheck, EndBeforeStartThenBlankThenValidity) {
    struct Cas {
        const char* debut;
        const char* fin;
        bool boite_debut;
        VerdictDate attendu;
    };
    const Cas cas[] = {
        {"15/03/2002", "15/03/2002", true, VerdictDate::FinAvantDebut},
        {"15/03/2002", "15/03/2002", false, VerdictDate::FinAvantDebut},
        {"15/03/2002", "14/03/2002", false, VerdictDate::FinAvantDebut},
        {"01/01/2002", "31/02/2002", false, VerdictDate::Invalide},
        {"31/04/2002", "  /  /    ", true, VerdictDate::Invalide},
        {"01/01/2002", "  /  /    ", false, VerdictDate::Acceptee},
        {"  /  /    ", "15/03/2002", true, VerdictDate::Acceptee},
        {"01/01/2002", "15/03/2002", true, VerdictDate::Acceptee},
        {"01/01/2002", "15/03/2002", false, VerdictDate::Acceptee},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(verifie_date_periode(c.debut, c.fin, c.boite_debut), c.attendu) << c.debut << " " << c.fin;
    }
}

// An application folder provisioned from the delivered files, as after a first start.
class FicheIATest : public testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Only the delivered files found in the distribution folder are copied. provisionne then
        // completes the folder from them.
        for (const auto& fichier : setup::fichiers_livres()) {
            const auto source = testing::dossier_distribution() / std::string(fichier.nom);
            if (std::filesystem::exists(source)) std::filesystem::copy_file(source, dossier / std::string(fichier.nom));
        }
        setup::provisionne(dossier);
        auto& globaux = base::reglages_processus();
        // The two date boxes start from these process settings, as the first window test checks.
        globaux.DateDebut = "27/09/2000";
        globaux.DateDuJour = "27/09/2001";
    }

    std::unique_ptr<FicheIAWindow> ouvre() {
        auto f = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 40);
        f->Form_Load();
        f->show();
        return f;
    }

    // Returns the grid row whose column 0 holds the code, or -1 when no row does. Callers assert
    // on the result before relying on it.
    static int ligne_de(QTableWidget* grille, const QString& code) {
        for (int r = 0; r < grille->rowCount(); ++r)
            if (grille->item(r, 0)->text() == code) return r;
        return -1;
    }

    // Path of one of stock 13000's model files; for example, fichier_ia(".app") is ia/13000.app
    // under the folder.
    std::filesystem::path fichier_ia(const char* extension) const {
        return dossier / "ia" / (std::string("13000") + extension);
    }

    testing::RecordingMessageService messages;
};

TEST_F(FicheIATest, OpensWithEveryStockThePeriodAndNoModel) {
    auto f = ouvre();
    // The provisioned lists hold five stocks, shown in both the market grid and the sector grid.
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 5);
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid3")->rowCount(), 5);
    EXPECT_EQ(testing::enfant<DateBox>(f, "txtdate1")->texte(), "27/09/2000");
    EXPECT_EQ(testing::enfant<DateBox>(f, "txtDate2")->texte(), "27/09/2001");
    // pnon is shown and poui hidden while the chosen stock has no stored model.
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pnon")->isVisible());
    EXPECT_FALSE(testing::enfant<QFrame>(f, "poui")->isVisible());
    // The default stock stands chosen.
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblCodeSico")->text(), QStringLiteral("13000"));
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->currentRow(),
              ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000")));
    EXPECT_TRUE(testing::enfant<QRadioButton>(f, "J1")->isChecked());
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtNbrNeurones")->text(), QStringLiteral("15"));
    EXPECT_FALSE(testing::enfant<QLineEdit>(f, "txtNbrNeuronesEntree")->isEnabled());
    EXPECT_TRUE(testing::enfant<QFrame>(f, "PanneauA")->isVisible());
    EXPECT_FALSE(testing::enfant<QFrame>(f, "PanneauB")->isVisible());
    EXPECT_FALSE(testing::enfant<QtReportList>(f, "ListResultats")->isVisible());
    // The hidden demonstration list is filled and its first entry applied.
    EXPECT_EQ(f->modele().ListDemo().size(), 15u);
    EXPECT_EQ(f->modele().ListDemo_ListIndex(), 0);
    EXPECT_EQ(f->modele().perceptron().iNbNeuronesCouche(1), 2);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(testing::enfant<QTableWidget>(f, "Grid1")->horizontalHeaderItem(c)->text(),
                  QString::fromUtf8(forecast::kEntetesGrid1[c]));
    }
    testing::garde_capture(*f, "fiche_ia_parametres");
}

TEST_F(FicheIATest, EachPickerFiltersItsGridAndChoosesTheStock) {
    auto f = ouvre();
    // The combo handlers are called directly: DropDown fills the list and Click filters the
    // matching grid on the chosen entry.
    f->txtMarche_DropDown();
    ASSERT_GT(testing::enfant<RefillingComboBox>(f, "txtMarche")->count(), 0);
    testing::enfant<RefillingComboBox>(f, "txtMarche")->setCurrentIndex(0);
    f->txtMarche_Click();
    ASSERT_GT(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
    EXPECT_LE(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 5);
    // choisit_ligne makes the row the chosen stock. Both labels and txtCodeSicovamGraph take its
    // code and name.
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), 0);
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblCodeSico")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text());
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblNomAction")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 1)->text());
    testing::garde_capture(*f, "fiche_ia_marche");
    EXPECT_EQ(f->modele().txtCodeSicovamGraph.texte(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text().toStdString());

    f->txtSecteur_DropDown();
    ASSERT_GT(testing::enfant<RefillingComboBox>(f, "txtSecteur")->count(), 0);
    testing::enfant<RefillingComboBox>(f, "txtSecteur")->setCurrentIndex(0);
    f->txtSecteur_Click();
    ASSERT_GT(testing::enfant<QTableWidget>(f, "DBGrid3")->rowCount(), 0);
    // A real click on a cell of DBGrid3 chooses that stock and sets the model's txtCodeSicovam.
    QTest::mouseClick(testing::enfant<QTableWidget>(f, "DBGrid3")->viewport(), Qt::LeftButton, {},
                      testing::enfant<QTableWidget>(f, "DBGrid3")
                          ->visualItemRect(testing::enfant<QTableWidget>(f, "DBGrid3")->item(0, 1))
                          .center());
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(),
              testing::enfant<QTableWidget>(f, "DBGrid3")->item(0, 0)->text().toStdString());

    f->txtNomSelection_DropDown();
    // The selection list may be empty, so this part runs only when it has entries. Command9 then
    // lists the selection in DBGrid4.
    if (testing::enfant<RefillingComboBox>(f, "txtNomSelection")->count() > 0) {
        testing::enfant<RefillingComboBox>(f, "txtNomSelection")->setCurrentIndex(0);
        f->txtNomSelection_Click();
        f->Command9_Click();
        EXPECT_GT(testing::enfant<QTableWidget>(f, "DBGrid4")->rowCount(), 0);
    }
    // A market name that is not in the list filters on an empty code.
    testing::enfant<RefillingComboBox>(f, "txtMarche")->addItem(QStringLiteral("Marché inconnu"));
    testing::enfant<RefillingComboBox>(f, "txtMarche")
        ->setCurrentIndex(testing::enfant<RefillingComboBox>(f, "txtMarche")->count() - 1);
    f->txtMarche_Click();
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
}

TEST_F(FicheIATest, PickerGridsKeepTheirColoursAndDatesComeFromTheCalendar) {
    // These display colours are set before ouvre, so the window would already hold them at load if
    // the picker grids used them.
    base::reglages_processus().affichage.DBGrid1Color = {255, 255, 240};
    base::reglages_processus().affichage.DBGrid1textColor = {0, 0, 96};
    auto f = ouvre();
    // The data grids' display colours are for the other windows' grids.
    for (QTableWidget* grille :
         {testing::enfant<QTableWidget>(f, "DBGrid1"), testing::enfant<QTableWidget>(f, "DBGrid3"),
          testing::enfant<QTableWidget>(f, "DBGrid4")}) {
        EXPECT_NE(grille->palette().color(QPalette::Base), QColor(255, 255, 240));
        EXPECT_NE(grille->palette().color(QPalette::Text), QColor(0, 0, 96));
    }
    // The calendar popup must open on the start date. It is then answered with 15/03/2001, which
    // has to reach both the model's box and the visible one.
    testing::quand_modal([](QWidget* popup) {
        auto* calendrier = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(calendrier, nullptr);
        EXPECT_EQ(calendrier->selectedDate(), QDate(2000, 9, 27));
        calendrier->setSelectedDate(QDate(2001, 3, 15));
        emit calendrier->clicked(QDate(2001, 3, 15));
    });
    // Command4 opens the calendar for the start date.
    testing::enfant<QPushButton>(f, "Command4")->click();
    EXPECT_EQ(f->modele().txtdate1.texte(), "15/03/2001");
    EXPECT_EQ(testing::enfant<DateBox>(f, "txtdate1")->texte(), "15/03/2001");
}

// The hidden boxes of each grid hold its current row: its first row after a
// fill or filter, blank for an empty grid, the chosen row after a choice.
TEST_F(FicheIATest, HiddenBoxesFollowEachGridsCurrentRow) {
    {
        // Removing 13000 from ListesActions before load takes the default stock out of the market
        // grid. Its hidden boxes must then hold whichever row comes first.
        auto base = quotes::BaseCgd::ouvre(dossier / "gestn" / "dblistac.cgd", quotes::ModeOuverture::LectureEcriture);
        ASSERT_TRUE(base.ok());
        ASSERT_TRUE(base->supprime("ListesActions", "CodeSicoVam", quotes::Valeur("13000")).ok());
    }
    auto f = ouvre();
    ASSERT_GT(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
    const QString premier = testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 0)->text();
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico2")->text(), premier);
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtNomAction2")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid1")->item(0, 1)->text());
    EXPECT_EQ(f->modele().txtCodeSicovamGraph.texte(), premier.toStdString());
    // txtCodeSico3 follows DBGrid4, while txtCodeSico4 follows DBGrid3.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico3")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid4")->item(0, 0)->text());
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico4")->text(),
              testing::enfant<QTableWidget>(f, "DBGrid3")->item(0, 0)->text());

    // A stock of the "Secteur" grid can be forecast though the market grid was never touched.
    f->txtSecteur_DropDown();
    testing::enfant<RefillingComboBox>(f, "txtSecteur")
        ->setCurrentIndex(testing::enfant<RefillingComboBox>(f, "txtSecteur")->findText(QStringLiteral("Industrie")));
    f->txtSecteur_Click();
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid3")->rowCount(), 1);
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico4")->text(), QStringLiteral("12007"));
    // The sector grid's tab is made current so that the click lands on a cell that can be seen.
    testing::enfant<QTabWidget>(f, "onglets_choix")->setCurrentIndex(2);
    QTest::mouseClick(testing::enfant<QTableWidget>(f, "DBGrid3")->viewport(), Qt::LeftButton, {},
                      testing::enfant<QTableWidget>(f, "DBGrid3")
                          ->visualItemRect(testing::enfant<QTableWidget>(f, "DBGrid3")->item(0, 1))
                          .center());
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), "12007");
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblNomAction")->text(), QStringLiteral("Ardennes Industrie (fictive)"));
    testing::garde_capture(*f, "fiche_ia_secteur");
    // Command1 runs the forecast for 12007. No "Impossible vous devez saisir" message may appear,
    // and ia/12007.dat must be written.
    f->modele().txtTauxresultatMin.set_texte("0");
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command1"), Qt::LeftButton);
    for (const auto& m : messages.shown) EXPECT_NE(m.first, "Impossible vous devez saisir");
    EXPECT_TRUE(std::filesystem::exists(dossier / "ia" / "12007.dat"));

    // A market filter moves the market grid's boxes to its new first row, or blanks them.
    f->txtMarche_DropDown();
    testing::enfant<RefillingComboBox>(f, "txtMarche")
        ->setCurrentIndex(
            testing::enfant<RefillingComboBox>(f, "txtMarche")->findText(QStringLiteral("Second marché")));
    f->txtMarche_Click();
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 1);
    // Second marché holds only 12592, so the market boxes and txtCodeSicovamGraph move to it,
    // while the chosen stock stays 12007.
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico2")->text(), QStringLiteral("12592"));
    EXPECT_EQ(f->modele().txtCodeSicovamGraph.texte(), "12592");
    // Standing on a row is not choosing it.
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), "12007");
    // A market missing from the lists filters DBGrid1 down to no rows and blanks its boxes and
    // txtCodeSicovamGraph.
    testing::enfant<RefillingComboBox>(f, "txtMarche")->addItem(QStringLiteral("Marché inconnu"));
    testing::enfant<RefillingComboBox>(f, "txtMarche")
        ->setCurrentIndex(testing::enfant<RefillingComboBox>(f, "txtMarche")->count() - 1);
    f->txtMarche_Click();
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount(), 0);
    EXPECT_TRUE(testing::enfant<QLineEdit>(f, "txtCodeSico2")->text().isEmpty());
    EXPECT_TRUE(testing::enfant<QLineEdit>(f, "txtNomAction2")->text().isEmpty());
    EXPECT_TRUE(f->modele().txtCodeSicovamGraph.texte().empty());
}

// At load the selection grid shows its table as stored, like the other two;
// "Tous" lists it by name, sorted the French way.
TEST_F(FicheIATest, SelectionGridListsAsStoredThenByFrenchNameAndTheSmallButtonEmptiesTheCombo) {
    {
        // This adds Éramet to the "Données réelles" selection, which then holds three rows. As
        // stored, the new row comes last.
        auto base = quotes::BaseCgd::ouvre(dossier / "gestn" / "dblistse.cgd", quotes::ModeOuverture::LectureEcriture);
        ASSERT_TRUE(base.ok());
        const std::vector<quotes::Champ> champs{
            {"Nom", "Données réelles"}, {"NomAction", "Éramet"}, {"CodeSicoVam", "20002"}};
        ASSERT_TRUE(base->ajoute("Listeselection", champs).ok());
    }
    auto f = ouvre();
    const auto noms = [&] {
        QStringList liste;
        for (int r = 0; r < testing::enfant<QTableWidget>(f, "DBGrid4")->rowCount(); ++r)
            liste << testing::enfant<QTableWidget>(f, "DBGrid4")->item(r, 1)->text();
        return liste;
    };
    EXPECT_EQ(noms(), (QStringList{"Microsoft", "CAC 40", "Ardennes Industrie (fictive)",
                                   "Brocéliande Télécom (fictive)", "Camargue Transports (fictive)", "Éramet"}));
    f->Command9_Click();
    // Command9 lists by name the French way: "Éramet" sorts among the E names before "Microsoft",
    // where a plain byte order would put it after every unaccented name.
    EXPECT_EQ(noms(), (QStringList{"Ardennes Industrie (fictive)", "Brocéliande Télécom (fictive)", "CAC 40",
                                   "Camargue Transports (fictive)", "Éramet", "Microsoft"}));

    testing::enfant<QTabWidget>(f, "onglets_choix")->setCurrentIndex(1);
    f->txtNomSelection_DropDown();
    ASSERT_GT(testing::enfant<RefillingComboBox>(f, "txtNomSelection")->count(), 0);
    testing::enfant<RefillingComboBox>(f, "txtNomSelection")
        ->setCurrentIndex(
            testing::enfant<RefillingComboBox>(f, "txtNomSelection")->findText(QStringLiteral("Données réelles")));
    f->txtNomSelection_Click();
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid4")->rowCount(), 3);
    // Row 2 of the filtered grid is 13000. Clicking it chooses that stock and sets txtCodeSico3.
    QTest::mouseClick(testing::enfant<QTableWidget>(f, "DBGrid4")->viewport(), Qt::LeftButton, {},
                      testing::enfant<QTableWidget>(f, "DBGrid4")
                          ->visualItemRect(testing::enfant<QTableWidget>(f, "DBGrid4")->item(2, 1))
                          .center());
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblCodeSico")->text(), QStringLiteral("13000"));
    EXPECT_EQ(testing::enfant<QLineEdit>(f, "txtCodeSico3")->text(), QStringLiteral("13000"));
    testing::garde_capture(*f, "fiche_ia_selection");

    EXPECT_EQ(testing::enfant<QPushButton>(f, "Petitselect")->text(), QStringLiteral("- - -"));
    // Petitselect empties the selection combo but leaves DBGrid4 filtered.
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Petitselect"), Qt::LeftButton);
    EXPECT_EQ(testing::enfant<RefillingComboBox>(f, "txtNomSelection")->count(), 0);
    // The grid keeps its filter.
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid4")->rowCount(), 3);
}

// Activation as the platform gives it: `fenetre` becomes the active window,
// nullptr when another program takes over.
void active(QWidget* fenetre) {
    // setActiveWindow is deprecated in Qt, so the deprecation warning is silenced around the call.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(fenetre);
    QT_WARNING_POP
}

TEST_F(FicheIATest, ActivationReloadsTheStoredModelOnlyBackFromTheProgramsOwnWindows) {
    auto f = ouvre();
    // Returning from outside the program keeps the screen as it is. Returning from another window
    // of the program reloads the stored model from ia/13000.vlm.
    active(f.get());
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"),
                     ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000")));
    ASSERT_TRUE(testing::enfant<QFrame>(f, "pnon")->isVisible());
    // The stock got a model whose stored scores are those shown before its run.
    ecrit_texte("ia/13000.app", "poids");
    // The stored period in the .vlm runs from 02/01/2001 to 28/06/2001 and reappears in txtdate1
    // after the reload.
    ecrit_texte("ia/13000.vlm", "120\r\n02/01/2001\r\n28/06/2001\r\n15\r\n70\r\n15\r\n0\r\n0\r\n1\r\n");
    // These scores stand for what the last run showed. The reload replaces txtResultat with 0.
    f->modele().txtResultat.set_texte("85,64%");
    f->modele().txtErreur.set_texte("0,0862");

    // Another program and back: the screen keeps what the run showed.
    active(nullptr);
    active(f.get());
    EXPECT_EQ(testing::enfant<QLabel>(f, "txtResultat")->text(), QStringLiteral("85,64%"));
    EXPECT_EQ(testing::enfant<QLabel>(f, "txtErreur")->text(), QStringLiteral("0,0862"));
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pnon")->isVisible());

    // Back from a window of the program (a message, another form): the stored model.
    QWidget message;
    message.show();
    active(&message);
    active(f.get());
    EXPECT_TRUE(testing::enfant<QFrame>(f, "poui")->isVisible());
    // With a stored model, the start date and Command2 are disabled.
    EXPECT_FALSE(testing::enfant<DateBox>(f, "txtdate1")->isEnabled());
    EXPECT_FALSE(testing::enfant<QPushButton>(f, "Command2")->isEnabled());
    EXPECT_EQ(testing::enfant<DateBox>(f, "txtdate1")->texte(), "02/01/2001");
    EXPECT_EQ(testing::enfant<QLabel>(f, "txtResultat")->text(), QStringLiteral("0"));
}

// A wrong date stays in its box while the user visits another program; it is
// refused when the focus moves on inside the program.
TEST_F(FicheIATest, ADateBoxIsCheckedOnlyWhenTheFocusMovesInsideTheProgram) {
    auto f = ouvre();
    active(f.get());
    auto* fin = testing::enfant<DateBox>(f, "txtDate2");
    testing::enfant<DateBox>(f, "txtdate1")->set_texte("01/01/2002");
    fin->set_texte("31/02/2002");
    // txtDate2 holds the impossible day 31/02/2002 and has the focus.
    fin->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), fin);
    messages.shown.clear();

    // Leaving for another program and coming back shows no message and keeps both the text and the
    // focus.
    active(nullptr);
    EXPECT_TRUE(messages.shown.empty());
    active(f.get());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(fin->texte(), "31/02/2002");
    EXPECT_EQ(QApplication::focusWidget(), fin);

    // Moving the focus to another box of the window checks the date: the message is shown, the day
    // is cleared to 0 and the focus goes back to the date box.
    testing::enfant<QLineEdit>(f, "txtNbrNeurones")->setFocus();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, "La date n'est pas correct");
    EXPECT_EQ(fin->jour(), 0);
    EXPECT_EQ(QApplication::focusWidget(), fin);
}

// A stock without a model chosen after a locked one: the whole period comes back.
TEST_F(FicheIATest, AStockWithoutModelAfterALockedOneIsEditable) {
    // The stored files give 13000 a model, so choosing it disables Command1. Choosing 12007 next
    // must enable the two date boxes and the three buttons again.
    ecrit_texte("ia/13000.app", "poids");
    ecrit_texte("ia/13000.vlm", "120\r\n02/01/2001\r\n28/06/2001\r\n15\r\n70\r\n15\r\n0\r\n0\r\n1\r\n30\r\n");
    auto f = ouvre();
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"),
                     ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000")));
    ASSERT_FALSE(testing::enfant<QPushButton>(f, "Command1")->isEnabled());
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"),
                     ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("12007")));
    for (QWidget* w : {static_cast<QWidget*>(testing::enfant<DateBox>(f, "txtdate1")),
                       static_cast<QWidget*>(testing::enfant<DateBox>(f, "txtDate2")),
                       static_cast<QWidget*>(testing::enfant<QPushButton>(f, "Command2")),
                       static_cast<QWidget*>(testing::enfant<QPushButton>(f, "Command4")),
                       static_cast<QWidget*>(testing::enfant<QPushButton>(f, "Command1"))}) {
        EXPECT_TRUE(w->isEnabled()) << w->metaObject()->className();
    }
}

// "Méthode" shows the chosen stock's method, keeps a choice with the stock's
// files, and rests while the stock has a model.
TEST_F(FicheIATest, MethodFollowsTheStockAndIsKeptWithItsFiles) {
    // 12007 has a model but no .mth file. 13000 has no model, so its method stays free to change.
    ecrit_texte("ia/12007.app", "poids");
    ecrit_texte("ia/12007.vlm", "120\r\n02/01/2001\r\n28/06/2001\r\n15\r\n70\r\n15\r\n0\r\n0\r\n1\r\n");
    auto f = ouvre();
    auto* grille = testing::enfant<QTableWidget>(f, "DBGrid1");
    auto* methode = testing::enfant<QComboBox>(f, "cboMethode");
    f->choisit_ligne(grille, ligne_de(grille, QStringLiteral("13000")));
    EXPECT_EQ(methode->currentText(), QStringLiteral("niveaux"));
    ASSERT_TRUE(methode->isEnabled());
    // setCurrentIndex emits no activated signal, so the signal is emitted by hand as a user's pick
    // would do. The choice is written to ia/13000.mth.
    methode->setCurrentIndex(1);
    emit methode->activated(1);
    EXPECT_EQ(forecast::lit_lignes(dossier / "ia" / "13000.mth"), std::vector<std::string>{"variations"});

    // A stock with a model (an old one: no method file) shows "niveaux", locked.
    f->choisit_ligne(grille, ligne_de(grille, QStringLiteral("12007")));
    EXPECT_EQ(methode->currentText(), QStringLiteral("niveaux"));
    EXPECT_FALSE(methode->isEnabled());
    // Coming back to 13000 reads its .mth file again, showing "variations" with the combo enabled.
    f->choisit_ligne(grille, ligne_de(grille, QStringLiteral("13000")));
    EXPECT_EQ(methode->currentText(), QStringLiteral("variations"));
    EXPECT_TRUE(methode->isEnabled());
}

// The picker panels' skin and the column widths of the grids.
TEST_F(FicheIATest, PickerSkinsAndColumnWidths) {
    auto f = ouvre();
    // A panel gets its skin only once its tab has been shown: Panneau2 is null until tab 1 is made
    // current.
    EXPECT_TRUE(testing::enfant<PanneauPeau>(f, "Panneau2")->peau().isNull());
    testing::enfant<QTabWidget>(f, "onglets_choix")->setCurrentIndex(1);
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "Panneau2")->peau().isNull());
    testing::enfant<QTabWidget>(f, "onglets_choix")->setCurrentIndex(2);
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "Panneau3")->peau().isNull());
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "Panneau1")->peau().isNull());
    // "Prévisions" and "Graphique" take theirs when shown.
    EXPECT_TRUE(testing::enfant<PanneauPeau>(f, "PanneauB")->peau().isNull());
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletB"), Qt::LeftButton);
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "PanneauB")->peau().isNull());
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletC"), Qt::LeftButton);
    EXPECT_FALSE(testing::enfant<PanneauPeau>(f, "PanneauC")->peau().isNull());
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletA"), Qt::LeftButton);

    // The three grids list their tables as stored until a filter is chosen.
    const QString selection[] = {"13000", "350000", "12007", "12040", "12592"};
    ASSERT_EQ(testing::enfant<QTableWidget>(f, "DBGrid4")->rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(testing::enfant<QTableWidget>(f, "DBGrid4")->item(r, 0)->text(), selection[r]) << r;

    const double px = f->par_pixel();
    for (QTableWidget* grille :
         {testing::enfant<QTableWidget>(f, "DBGrid1"), testing::enfant<QTableWidget>(f, "DBGrid3"),
          testing::enfant<QTableWidget>(f, "DBGrid4")}) {
        // 600 twips, widened only as far as the codes and the title need.
        EXPECT_GE(grille->columnWidth(0), twips_en_pixels(600 * 1.25, px)) << grille->objectName().toStdString();
        EXPECT_LT(grille->columnWidth(0), twips_en_pixels(800 * 1.25, px)) << grille->objectName().toStdString();
        EXPECT_GE(grille->columnWidth(1), twips_en_pixels(1500 * 1.25, px));
    }
    // Grid1's column widths are in design units. Each column takes the larger of its scaled width
    // and its header's size hint, and column 0 must come to exactly 900 times 1.25.
    const int largeurs[] = {900, 700, 500, 800, 700};
    for (int c = 0; c < 5; ++c) {
        const int attendu = std::max(twips_en_pixels(largeurs[c] * 1.25, px),
                                     testing::enfant<QTableWidget>(f, "Grid1")->horizontalHeader()->sectionSizeHint(c));
        EXPECT_EQ(testing::enfant<QTableWidget>(f, "Grid1")->columnWidth(c), attendu) << c;
    }
    EXPECT_EQ(testing::enfant<QTableWidget>(f, "Grid1")->columnWidth(0), twips_en_pixels(900 * 1.25, px));
}

// The captions that a window's controls cannot show whole.
QStringList legendes_coupees(QWidget& fenetre) {
    // Collects each visible label, radio button or push button whose text needs more width than it
    // has, as "text (need > room)". A label's room is its contents width less twice its margin and
    // its indent; a push button needs its text advance plus 6 pixels.
    QStringList coupees;
    for (QWidget* w : fenetre.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&fenetre)) continue;
        QString texte;
        int place = 0;
        int besoin = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Wrapping labels, empty labels and labels holding a newline are skipped, since one
            // line's width says nothing about them.
            if (label->wordWrap() || label->text().isEmpty() || label->text().contains('\n')) continue;
            texte = label->text();
            place = label->contentsRect().width() - 2 * label->margin() - std::max(label->indent(), 0);
            besoin = label->fontMetrics().horizontalAdvance(texte);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            texte = radio->text();
            place = radio->width();
            besoin = radio->sizeHint().width();
        } else if (auto* bouton = qobject_cast<QPushButton*>(w)) {
            texte = bouton->text();
            place = bouton->width();
            besoin = bouton->fontMetrics().horizontalAdvance(texte) + 6;
        }
        if (!texte.isEmpty() && besoin > place)
            coupees << QStringLiteral("%1 (%2 > %3)").arg(texte).arg(besoin).arg(place);
    }
    return coupees;
}

// Every caption of the forecasting window fits, at the design size (factor
// 1) as at the usual factors.
TEST_F(FicheIATest, EveryCaptionFitsAtEachScreenFactor) {
    // Each factor builds its own window on the stack. Every tab is shown in turn because
    // legendes_coupees skips hidden controls.
    for (const double facteur : {1.0, 1.25, 2.0}) {
        FicheIAWindow f(ReglagesFenetres{dossier, 1, facteur, facteur}, messages, nullptr, 40);
        f.Form_Load();
        f.show();
        for (const char* onglet : {"LabelongletA", "LabelongletB", "LabelongletC"}) {
            QTest::mouseClick(testing::enfant<QPushButton>(f, onglet), Qt::LeftButton);
            // Comparing the joined list with an empty string prints any cut captions in the
            // failure message.
            EXPECT_EQ(legendes_coupees(f).join(" | ").toStdString(), "") << facteur << " " << onglet;
        }
        if (facteur == 1.0) {
            QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletA"), Qt::LeftButton);
            testing::garde_capture(f, "fiche_ia_facteur_1");
        }
    }
}

TEST_F(FicheIATest, LeavingADateBoxChecksIt) {
    auto f = ouvre();
    f->activateWindow();
    struct Cas {
        const char* debut;
        const char* fin;
        bool sur_debut;
        const char* message;
    };
    // An end equal to the start warns about the end date, an impossible day warns that the date is
    // wrong, and a blank end passes with no message.
    const Cas cas[] = {
        {"15/03/2002", "15/03/2002", false, "Attention date de fin "},
        {"01/01/2002", "31/02/2002", false, "La date n'est pas correct"},
        {"31/04/2002", "  /  /    ", true, "La date n'est pas correct"},
        {"01/01/2002", "  /  /    ", false, nullptr},
    };
    for (const Cas& c : cas) {
        messages.shown.clear();
        testing::enfant<DateBox>(f, "txtdate1")->set_texte(c.debut);
        testing::enfant<DateBox>(f, "txtDate2")->set_texte(c.fin);
        DateBox* boite =
            c.sur_debut ? testing::enfant<DateBox>(f, "txtdate1") : testing::enfant<DateBox>(f, "txtDate2");
        // date_perdue is the handler for a date box that loses the focus, called here directly.
        f->date_perdue(boite);
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.shown.empty()) << c.debut << " " << c.fin;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << c.debut << " " << c.fin;
        EXPECT_EQ(messages.shown[0].first, c.message);
        // A refused date is cleared to day 0, and the focus goes back to its box.
        EXPECT_EQ(boite->jour(), 0) << c.debut << " " << c.fin;
        EXPECT_EQ(f->focusWidget(), boite);
    }
}

TEST_F(FicheIATest, ForecastFillsTheFilesAndThePrevisionsTabThenNouveauAsks) {
    auto f = ouvre();
    const int ligne = ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000"));
    ASSERT_GE(ligne, 0);
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), ligne);
    // J5 sets the forecast period to 5 days in the model.
    QTest::mouseClick(testing::enfant<QRadioButton>(f, "J5"), Qt::LeftButton);
    EXPECT_EQ(f->modele().txtNbrejourPeriode.texte(), "5");
    f->modele().txtTauxresultatMin.set_texte("0");
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command1"), Qt::LeftButton);

    // The run writes four files for the stock: .dat, .tim, .vlm and .app. It then shows poui,
    // locks the period and fills ListResultats.
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".dat")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".tim")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".vlm")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".app")));
    EXPECT_TRUE(testing::enfant<QFrame>(f, "poui")->isVisible());
    EXPECT_FALSE(testing::enfant<DateBox>(f, "txtdate1")->isEnabled());
    EXPECT_GT(testing::enfant<QtReportList>(f, "ListResultats")->count(), 0);
    EXPECT_EQ(testing::enfant<QProgressBar>(f, "Gauge1")->value(), 800);

    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletB"), Qt::LeftButton);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "PanneauB")->isVisible());
    EXPECT_FALSE(testing::enfant<QFrame>(f, "PanneauA")->isVisible());
    EXPECT_TRUE(testing::enfant<QPushButton>(f, "LabelongletB")->isChecked());
    ASSERT_GT(testing::enfant<QTableWidget>(f, "Grid1")->rowCount(), 5);
    // Newest first: the five forecasts head the grid.
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(testing::enfant<QTableWidget>(f, "Grid1")->item(r, 3)->text().isEmpty()) << r;
    // No date or value is cut.
    for (int r = 0; r < testing::enfant<QTableWidget>(f, "Grid1")->rowCount(); ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_LE(testing::enfant<QTableWidget>(f, "Grid1")
                          ->fontMetrics()
                          .horizontalAdvance(testing::enfant<QTableWidget>(f, "Grid1")->item(r, c)->text()),
                      testing::enfant<QTableWidget>(f, "Grid1")->columnWidth(c))
                << r << " " << c;
    EXPECT_NE(testing::enfant<QLabel>(f, "CoursPrevision(2)")->text(), QStringLiteral("Aucune"));
    EXPECT_TRUE(testing::enfant<QLabel>(f, "ImVariation2")->isVisibleTo(testing::enfant<QFrame>(f, "PanneauB")));
    EXPECT_FALSE(testing::enfant<QLabel>(f, "ImVariation2")->pixmap().isNull());
    testing::garde_capture(*f, "fiche_ia_previsions");

    // The chart tab draws the stock's closes and forecasts.
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletC"), Qt::LeftButton);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "PanneauC")->isVisible());
    EXPECT_TRUE(testing::enfant<GraphiqueTab>(f, "GraphiqueTab")->isVisible());
    EXPECT_EQ(testing::enfant<QLabel>(testing::enfant<GraphiqueTab>(f, "GraphiqueTab"), "txtNomAction")->text(),
              QStringLiteral("Microsoft"));
    EXPECT_TRUE(testing::enfant<GraphiqueTab>(f, "GraphiqueTab")->Calcul_Click());
    testing::garde_capture(*f, "fiche_ia_graphique");

    // Choosing the stock again shows its stored period, locked.
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletA"), Qt::LeftButton);
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), ligne);
    EXPECT_TRUE(testing::enfant<QFrame>(f, "poui")->isVisible());
    EXPECT_FALSE(testing::enfant<DateBox>(f, "txtdate1")->isEnabled());
    // Choosing the stock again reloads its stored model, so the forecast curve is available at
    // once.
    EXPECT_TRUE(f->modele().Prevision_de_courbe());

    // "Nouveau": "Non" keeps everything, "Oui" returns the stock to no model.
    messages.answers = {false, true};
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command3"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".app")));
    EXPECT_TRUE(testing::enfant<QFrame>(f, "poui")->isVisible());
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command3"), Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(fichier_ia(".app")));
    // Oui removes the model files and unlocks the period, showing pnon again.
    EXPECT_FALSE(std::filesystem::exists(fichier_ia(".dat")));
    EXPECT_TRUE(testing::enfant<QFrame>(f, "pnon")->isVisible());
    EXPECT_TRUE(testing::enfant<DateBox>(f, "txtdate1")->isEnabled());
    // Only messages flagged as questions are counted, so the two Nouveau questions give 2.
    int questions = 0;
    for (const auto& m : messages.shown) questions += m.question;
    EXPECT_EQ(questions, 2);
}

TEST_F(FicheIATest, TheRangeAppearsBesideTheForecastsAndOnTheChartOnceTheTestIsKept) {
    auto f = ouvre();
    const int ligne = ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000"));
    ASSERT_GE(ligne, 0);
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), ligne);
    QTest::mouseClick(testing::enfant<QRadioButton>(f, "J5"), Qt::LeftButton);
    f->modele().txtTauxresultatMin.set_texte("0");
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command1"), Qt::LeftButton);
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletB"), Qt::LeftButton);
    auto* grille = testing::enfant<QTableWidget>(f, "Grid1");
    // No test kept yet: the window says so and points to the test.
    EXPECT_EQ(grille->columnCount(), 5);
    EXPECT_EQ(testing::enfant<QLabel>(f, "Fourchette(0)")->text(), QStringLiteral("Aucune"));
    EXPECT_TRUE(testing::enfant<QLabel>(f, "Fourchette")->text().contains(QStringLiteral("Tester la fiabilité")));

    auto* panneau = testing::enfant<QFrame>(f, "Fiabilite");
    // Tester in the Fiabilite panel writes ia/13000.fch, and Grid1 gains two columns, starting
    // with Basse.
    testing::enfant<QPushButton>(panneau, "Tester")->click();
    ASSERT_TRUE(std::filesystem::is_regular_file(fichier_ia(".fch")));
    EXPECT_EQ(grille->columnCount(), 7);
    EXPECT_EQ(grille->horizontalHeaderItem(5)->text(), QStringLiteral("Basse"));
    // For each of the five forecast rows, the range must be in order and must hold the forecast,
    // give or take 5 %.
    for (int r = 0; r < 5; ++r) {
        const double prevision = grille->item(r, 3)->text().toDouble();
        const double basse = grille->item(r, 5)->text().toDouble();
        const double haute = grille->item(r, 6)->text().toDouble();
        EXPECT_LE(basse, haute) << r;
        EXPECT_LE(basse, prevision * 1.05) << r;
        EXPECT_GE(haute, prevision * 0.95) << r;
    }
    // Row 6 lies past the five forecasts and shows no range.
    EXPECT_TRUE(grille->item(6, 5) == nullptr || grille->item(6, 5)->text().isEmpty());
    // Every column is seen whole, and the grid stays clear of the boxes on its right.
    EXPECT_EQ(grille->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(grille->geometry().right(), testing::enfant<QLabel>(f, "FourchetteTitre")->geometry().left());
    EXPECT_TRUE(testing::enfant<QLabel>(f, "Fourchette(1)")->text().contains(QStringLiteral(" à ")));
    EXPECT_EQ(testing::enfant<QLabel>(f, "Fourchette(2)")->text(), QStringLiteral("Aucune"));
    EXPECT_TRUE(
        testing::enfant<QLabel>(f, "Fourchette")->text().startsWith(QStringLiteral("Fourchette à 80 % d'après")));
    testing::garde_capture(*f, "fiche_ia_fourchette");

    // The chart shades the range around the forecast curve.
    QTest::mouseClick(testing::enfant<QPushButton>(f, "LabelongletC"), Qt::LeftButton);
    auto* onglet = testing::enfant<GraphiqueTab>(f, "GraphiqueTab");
    ASSERT_TRUE(onglet->Calcul_Click());
    const QImage image = testing::enfant<PictureBox>(onglet, "GraphPicture")->surface().image();
    // The band colour is mixed from the chart background and the second curve's colour. More than
    // 20 pixels of exactly that colour must be painted.
    const base::Colour c = charts::couleur_bande(onglet->couleurs().Fond, onglet->couleurs().ColCourbe2);
    int ombre = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ombre += image.pixelColor(x, y) == QColor(c.r, c.g, c.b);
    EXPECT_GT(ombre, 20);
    testing::garde_capture(*f, "fiche_ia_graphique_fourchette");
}

TEST_F(FicheIATest, PickersCannotChangeTheStockOfARunningForecast) {
    auto f = ouvre();
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"),
                     ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000")));
    QTest::mouseClick(testing::enfant<QRadioButton>(f, "J5"), Qt::LeftButton);
    f->modele().txtTauxresultatMin.set_texte("0");
    int autre = -1;
    for (int r = 0; r < testing::enfant<QTableWidget>(f, "DBGrid1")->rowCount() && autre < 0; ++r)
        if (testing::enfant<QTableWidget>(f, "DBGrid1")->item(r, 0)->text() != QStringLiteral("13000")) autre = r;
    ASSERT_GE(autre, 0);
    const std::string code_autre = testing::enfant<QTableWidget>(f, "DBGrid1")->item(autre, 0)->text().toStdString();
    bool pickers_actifs = true;
    // At the run's first yield the user picks another stock.
    QTimer::singleShot(0, f.get(), [&] {
        pickers_actifs = testing::enfant<QTabWidget>(f, "onglets_choix")->isEnabled();
        f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), autre);
    });
    QTest::mouseClick(testing::enfant<QPushButton>(f, "Command1"), Qt::LeftButton);
    // During the run the picker tabs were disabled and the attempt to change stock had no effect.
    // Once the run ends they are enabled again.
    EXPECT_FALSE(pickers_actifs);
    EXPECT_TRUE(testing::enfant<QTabWidget>(f, "onglets_choix")->isEnabled());
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), "13000");
    EXPECT_EQ(testing::enfant<QLabel>(f, "lblCodeSico")->text(), QStringLiteral("13000"));
    // Every step worked on the stock the run started with.
    EXPECT_EQ(forecast::lit_lignes(fichier_ia(".dat")).size(), forecast::lit_lignes(fichier_ia(".tim")).size() + 5);
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".vlm")));
    for (const char* ext : {".dat", ".vlm", ".app"})
        EXPECT_FALSE(std::filesystem::exists(dossier / "ia" / (code_autre + ext))) << ext;
    // Once the run is over the pickers choose again.
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"), autre);
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), code_autre);
}

TEST_F(FicheIATest, ClosingDuringARunStopsItAndKeepsTheWindowOpen) {
    // The window is built directly so that its last argument can differ from ouvre's. With J30 the
    // run is still under way when the timer fires.
    auto f = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 2000);
    f->Form_Load();
    f->show();
    f->choisit_ligne(testing::enfant<QTableWidget>(f, "DBGrid1"),
                     ligne_de(testing::enfant<QTableWidget>(f, "DBGrid1"), QStringLiteral("13000")));
    QTest::mouseClick(testing::enfant<QRadioButton>(f, "J30"), Qt::LeftButton);
    bool ferme_pendant = false;
    bool encore_ouverte = false;
    // Runs at the run's first yield to the interface.
    QTimer::singleShot(0, f.get(), [&] {
        // Inside the run, close leaves the window visible and a second click on Command1 starts
        // nothing new.
        ferme_pendant = f->modele().bCalculEnCours();
        f->close();
        encore_ouverte = f->isVisible();
        // A second run is refused while this one goes on.
        testing::enfant<QPushButton>(f, "Command1")->click();
    });
    testing::enfant<QPushButton>(f, "Command1")->click();
    EXPECT_TRUE(ferme_pendant);
    // After the close request the run is no longer in progress, and Grid1 holds fewer than 30
    // rows.
    EXPECT_TRUE(encore_ouverte);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->modele().bCalculEnCours());
    EXPECT_LT(testing::enfant<QTableWidget>(f, "Grid1")->rowCount(), 30);
    // With no run, closing works.
    f->close();
    EXPECT_FALSE(f->isVisible());
}

}  // namespace
}  // namespace kestrane::app
