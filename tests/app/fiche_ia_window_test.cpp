#include <QCalendarWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/fiche_ia_window.h"
#include "app/period_check.h"
#include "app_fixture.h"
#include "engine/perceptron.h"
#include "forecast/atomic_file.h"
#include "forecast/forecasts_view.h"
#include "forecast/stock_files.h"
#include "setup/provisioning.h"
#include "support/recording.h"

namespace kestrane::app {
namespace {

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
        for (const auto& fichier : setup::fichiers_livres()) {
            const auto source = testing::dossier_distribution() / std::string(fichier.nom);
            if (std::filesystem::exists(source)) std::filesystem::copy_file(source, dossier / std::string(fichier.nom));
        }
        setup::provisionner(dossier);
        auto& globaux = ui::reglages_processus();
        globaux.DateDebut = "27/09/2000";
        globaux.DateDuJour = "27/09/2001";
    }

    std::unique_ptr<FicheIAWindow> ouvre() {
        auto f = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 40);
        f->Form_Load();
        f->show();
        return f;
    }

    static int ligne_de(QTableWidget* grille, const QString& code) {
        for (int r = 0; r < grille->rowCount(); ++r)
            if (grille->item(r, 0)->text() == code) return r;
        return -1;
    }

    std::filesystem::path fichier_ia(const char* extension) const {
        return dossier / "ia" / (std::string("13000") + extension);
    }

    testing::RecordingMessageService messages;
};

TEST_F(FicheIATest, OpensWithEveryStockThePeriodAndNoModel) {
    auto f = ouvre();
    EXPECT_EQ(f->DBGrid1->rowCount(), 5);
    EXPECT_EQ(f->DBGrid3->rowCount(), 5);
    EXPECT_EQ(f->txtdate1->texte(), "27/09/2000");
    EXPECT_EQ(f->txtDate2->texte(), "27/09/2001");
    EXPECT_TRUE(f->pnon->isVisible());
    EXPECT_FALSE(f->poui->isVisible());
    // The default stock stands chosen.
    EXPECT_EQ(f->lblCodeSico->text(), QStringLiteral("13000"));
    EXPECT_EQ(f->DBGrid1->currentRow(), ligne_de(f->DBGrid1, QStringLiteral("13000")));
    EXPECT_TRUE(f->J1->isChecked());
    EXPECT_EQ(f->txtNbrNeurones->text(), QStringLiteral("15"));
    EXPECT_FALSE(f->txtNbrNeuronesEntree->isEnabled());
    EXPECT_TRUE(f->PanneauA->isVisible());
    EXPECT_FALSE(f->PanneauB->isVisible());
    EXPECT_FALSE(f->ListResultats->isVisible());
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(f->Grid1->horizontalHeaderItem(c)->text(), QString::fromUtf8(forecast::kEntetesGrid1[c]));
    }
    testing::garde_capture(*f, "fiche_ia_parametres");
}

TEST_F(FicheIATest, EachPickerFiltersItsGridAndChoosesTheStock) {
    auto f = ouvre();
    f->txtMarche_DropDown();
    ASSERT_GT(f->txtMarche->count(), 0);
    f->txtMarche->setCurrentIndex(0);
    f->txtMarche_Click();
    ASSERT_GT(f->DBGrid1->rowCount(), 0);
    EXPECT_LE(f->DBGrid1->rowCount(), 5);
    f->choisit_ligne(f->DBGrid1, 0);
    EXPECT_EQ(f->lblCodeSico->text(), f->DBGrid1->item(0, 0)->text());
    EXPECT_EQ(f->lblNomAction->text(), f->DBGrid1->item(0, 1)->text());
    EXPECT_EQ(f->modele().txtCodeSicovamGraph.texte(), f->DBGrid1->item(0, 0)->text().toStdString());

    f->txtSecteur_DropDown();
    ASSERT_GT(f->txtSecteur->count(), 0);
    f->txtSecteur->setCurrentIndex(0);
    f->txtSecteur_Click();
    ASSERT_GT(f->DBGrid3->rowCount(), 0);
    QTest::mouseClick(f->DBGrid3->viewport(), Qt::LeftButton, {},
                      f->DBGrid3->visualItemRect(f->DBGrid3->item(0, 1)).center());
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), f->DBGrid3->item(0, 0)->text().toStdString());

    f->txtNomSelection_DropDown();
    if (f->txtNomSelection->count() > 0) {
        f->txtNomSelection->setCurrentIndex(0);
        f->txtNomSelection_Click();
        f->Command9_Click();
        EXPECT_GT(f->DBGrid4->rowCount(), 0);
    }
    // A market name that is not in the list filters on an empty code.
    f->txtMarche->addItem(QStringLiteral("Marché inconnu"));
    f->txtMarche->setCurrentIndex(f->txtMarche->count() - 1);
    f->txtMarche_Click();
    EXPECT_EQ(f->DBGrid1->rowCount(), 0);
}

TEST_F(FicheIATest, GridsTakeTheDisplayColoursAndDatesComeFromTheCalendar) {
    ui::reglages_processus().affichage.DBGrid1Color = {255, 255, 240};
    ui::reglages_processus().affichage.DBGrid1textColor = {0, 0, 96};
    auto f = ouvre();
    for (QTableWidget* grille : {f->DBGrid1, f->DBGrid3, f->DBGrid4}) {
        EXPECT_EQ(grille->palette().color(QPalette::Base), QColor(255, 255, 240));
        EXPECT_EQ(grille->palette().color(QPalette::Text), QColor(0, 0, 96));
    }
    testing::quand_modal([](QWidget* popup) {
        auto* calendrier = popup->findChild<QCalendarWidget*>();
        ASSERT_NE(calendrier, nullptr);
        EXPECT_EQ(calendrier->selectedDate(), QDate(2000, 9, 27));
        calendrier->setSelectedDate(QDate(2001, 3, 15));
        emit calendrier->clicked(QDate(2001, 3, 15));
    });
    f->Command4->click();
    EXPECT_EQ(f->modele().txtdate1.texte(), "15/03/2001");
    EXPECT_EQ(f->txtdate1->texte(), "15/03/2001");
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
    const Cas cas[] = {
        {"15/03/2002", "15/03/2002", false, "Attention date de fin "},
        {"01/01/2002", "31/02/2002", false, "La date n'est pas correct"},
        {"31/04/2002", "  /  /    ", true, "La date n'est pas correct"},
        {"01/01/2002", "  /  /    ", false, nullptr},
    };
    for (const Cas& c : cas) {
        messages.shown.clear();
        f->txtdate1->set_texte(c.debut);
        f->txtDate2->set_texte(c.fin);
        DateBox* boite = c.sur_debut ? f->txtdate1 : f->txtDate2;
        f->date_perdue(boite);
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.shown.empty()) << c.debut << " " << c.fin;
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u) << c.debut << " " << c.fin;
        EXPECT_EQ(messages.shown[0].first, c.message);
        EXPECT_EQ(boite->jour(), 0) << c.debut << " " << c.fin;
        EXPECT_EQ(f->focusWidget(), boite);
    }
}

TEST_F(FicheIATest, ForecastFillsTheFilesAndThePrevisionsTabThenNouveauAsks) {
    auto f = ouvre();
    const int ligne = ligne_de(f->DBGrid1, QStringLiteral("13000"));
    ASSERT_GE(ligne, 0);
    f->choisit_ligne(f->DBGrid1, ligne);
    QTest::mouseClick(f->J5, Qt::LeftButton);
    EXPECT_EQ(f->modele().txtNbrejourPeriode.texte(), "5");
    f->modele().txtTauxresultatMin.set_texte("0");
    QTest::mouseClick(f->Command1, Qt::LeftButton);

    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".dat")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".tim")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".vlm")));
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".app")));
    EXPECT_TRUE(f->poui->isVisible());
    EXPECT_FALSE(f->txtdate1->isEnabled());
    EXPECT_GT(f->ListResultats->count(), 0);
    EXPECT_EQ(f->Gauge1->value(), 800);

    QTest::mouseClick(f->LabelongletB, Qt::LeftButton);
    EXPECT_TRUE(f->PanneauB->isVisible());
    EXPECT_FALSE(f->PanneauA->isVisible());
    EXPECT_TRUE(f->LabelongletB->isChecked());
    ASSERT_GT(f->Grid1->rowCount(), 5);
    // Newest first: the five forecasts head the grid.
    for (int r = 0; r < 5; ++r) EXPECT_FALSE(f->Grid1->item(r, 3)->text().isEmpty()) << r;
    EXPECT_NE(f->CoursPrevision[2]->text(), QStringLiteral("Aucune"));
    EXPECT_TRUE(f->ImVariation2->isVisibleTo(f->PanneauB));
    EXPECT_FALSE(f->ImVariation2->pixmap().isNull());
    testing::garde_capture(*f, "fiche_ia_previsions");

    // The chart tab draws the stock's closes and forecasts.
    QTest::mouseClick(f->LabelongletC, Qt::LeftButton);
    EXPECT_TRUE(f->PanneauC->isVisible());
    EXPECT_TRUE(f->graphique->isVisible());
    EXPECT_EQ(f->graphique->txtNomAction->text(), QStringLiteral("Microsoft"));
    EXPECT_TRUE(f->graphique->Calcul_Click());
    testing::garde_capture(*f, "fiche_ia_graphique");

    // Choosing the stock again shows its stored period, locked.
    QTest::mouseClick(f->LabelongletA, Qt::LeftButton);
    f->choisit_ligne(f->DBGrid1, ligne);
    EXPECT_TRUE(f->poui->isVisible());
    EXPECT_FALSE(f->txtdate1->isEnabled());
    EXPECT_TRUE(f->modele().Prevision_de_courbe());

    // "Nouveau": "Non" keeps everything, "Oui" returns the stock to no model.
    messages.answers = {false, true};
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".app")));
    EXPECT_TRUE(f->poui->isVisible());
    QTest::mouseClick(f->Command3, Qt::LeftButton);
    EXPECT_FALSE(std::filesystem::exists(fichier_ia(".app")));
    EXPECT_FALSE(std::filesystem::exists(fichier_ia(".dat")));
    EXPECT_TRUE(f->pnon->isVisible());
    EXPECT_TRUE(f->txtdate1->isEnabled());
    int questions = 0;
    for (const auto& m : messages.shown) questions += m.question;
    EXPECT_EQ(questions, 2);
}

TEST_F(FicheIATest, PickersCannotChangeTheStockOfARunningForecast) {
    auto f = ouvre();
    f->choisit_ligne(f->DBGrid1, ligne_de(f->DBGrid1, QStringLiteral("13000")));
    QTest::mouseClick(f->J5, Qt::LeftButton);
    f->modele().txtTauxresultatMin.set_texte("0");
    int autre = -1;
    for (int r = 0; r < f->DBGrid1->rowCount() && autre < 0; ++r)
        if (f->DBGrid1->item(r, 0)->text() != QStringLiteral("13000")) autre = r;
    ASSERT_GE(autre, 0);
    const std::string code_autre = f->DBGrid1->item(autre, 0)->text().toStdString();
    bool pickers_actifs = true;
    // At the run's first yield the user picks another stock.
    QTimer::singleShot(0, f.get(), [&] {
        pickers_actifs = f->onglets_choix->isEnabled();
        f->choisit_ligne(f->DBGrid1, autre);
    });
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_FALSE(pickers_actifs);
    EXPECT_TRUE(f->onglets_choix->isEnabled());
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), "13000");
    EXPECT_EQ(f->lblCodeSico->text(), QStringLiteral("13000"));
    // Every step worked on the stock the run started with.
    EXPECT_EQ(forecast::lit_lignes(fichier_ia(".dat")).size(), forecast::lit_lignes(fichier_ia(".tim")).size() + 5);
    EXPECT_TRUE(std::filesystem::exists(fichier_ia(".vlm")));
    for (const char* ext : {".dat", ".vlm", ".app"})
        EXPECT_FALSE(std::filesystem::exists(dossier / "ia" / (code_autre + ext))) << ext;
    // Once the run is over the pickers choose again.
    f->choisit_ligne(f->DBGrid1, autre);
    EXPECT_EQ(f->modele().txtCodeSicovam.texte(), code_autre);
}

TEST_F(FicheIATest, ClosingDuringARunStopsItAndKeepsTheWindowOpen) {
    auto f = std::make_unique<FicheIAWindow>(ReglagesFenetres{dossier, 1, 1.25, 1.25}, messages, nullptr, 2000);
    f->Form_Load();
    f->show();
    f->choisit_ligne(f->DBGrid1, ligne_de(f->DBGrid1, QStringLiteral("13000")));
    QTest::mouseClick(f->J30, Qt::LeftButton);
    bool ferme_pendant = false;
    bool encore_ouverte = false;
    // Runs at the run's first yield to the interface.
    QTimer::singleShot(0, f.get(), [&] {
        ferme_pendant = f->modele().bCalculEnCours();
        f->close();
        encore_ouverte = f->isVisible();
        // A second run is refused while this one goes on.
        f->Command1->click();
    });
    f->Command1->click();
    EXPECT_TRUE(ferme_pendant);
    EXPECT_TRUE(encore_ouverte);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->modele().bCalculEnCours());
    EXPECT_LT(f->Grid1->rowCount(), 30);
    // With no run, closing works.
    f->close();
    EXPECT_FALSE(f->isVisible());
}

}  // namespace
}  // namespace kestrane::app
