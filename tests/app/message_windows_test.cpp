#include <QTest>
#include <gtest/gtest.h>

#include "app/message_windows.h"
#include "app/window_message_service.h"
#include "app_fixture.h"
#include "ui/message_windows.h"

namespace kestrane::app {
namespace {

class MessageWindowsTest : public testing::AppTest {
protected:
    ReglagesFenetres reglages() const { return {dossier, 1, 1.25, 1.25}; }
};

TEST_F(MessageWindowsTest, TheMessageWindowShowsTwoLinesUntilOk) {
    WindowMessageService service(reglages());
    QString ligne1, ligne2, nom;
    QSize taille;
    bool modal = false;
    testing::quand_modal([&](QWidget* fenetre) {
        auto* msg = qobject_cast<MsgEnregistrement*>(fenetre);
        ASSERT_NE(msg, nullptr);
        ligne1 = msg->Label1->text();
        ligne2 = msg->Label2->text();
        taille = msg->size();
        modal = msg->isModal();
        EXPECT_EQ(msg->BouttonNon->text(), QStringLiteral("Ok"));
        EXPECT_TRUE(msg->BarreWindows()->isVisible());
        testing::garde_capture(*msg, "message");
        testing::clique_bouton(msg, "BouttonNon");
    });
    service.affiche_message("La date de debut n'est pas correct", "Vérifiez la période");
    EXPECT_EQ(ligne1, QStringLiteral("La date de debut n'est pas correct"));
    EXPECT_EQ(ligne2, QStringLiteral("Vérifiez la période"));
    EXPECT_TRUE(modal);
    // Its own design size, not scaled.
    const double px = twips_par_pixel(static_cast<const QScreen*>(nullptr));
    EXPECT_EQ(taille, QSize(qRound(3720 / px), qRound(1965 / px)));
    EXPECT_EQ(fins, 0);
}

TEST_F(MessageWindowsTest, TheQuestionWindowAnswersBothWaysAndKeepsTheAnswer) {
    WindowMessageService service(reglages());
    struct Cas {
        const char* bouton;
        bool reponse;
    };
    for (const Cas& c : {Cas{"BouttonOui", true}, Cas{"BouttonNon", false}, Cas{"BouttonOui", true}}) {
        QString ligne1;
        testing::quand_modal([&](QWidget* fenetre) {
            auto* question = qobject_cast<MsgConfirmation*>(fenetre);
            ASSERT_NE(question, nullptr);
            ligne1 = question->Label1->text();
            EXPECT_EQ(question->BouttonOui->text(), QStringLiteral("Oui"));
            EXPECT_EQ(question->BouttonNon->text(), QStringLiteral("Non"));
            testing::garde_capture(*question, "question");
            testing::clique_bouton(question, c.bouton);
        });
        // Through the shared helper, as the rest of the program asks.
        const bool reponse = ui::Demande_confirmation(service, "Voulez-vous supprimer", "le modèle de cette action ?");
        EXPECT_EQ(reponse, c.reponse) << c.bouton;
        EXPECT_EQ(ui::reglages_processus().ReponseOui, c.reponse) << c.bouton;
        EXPECT_EQ(ligne1, QStringLiteral("Voulez-vous supprimer"));
    }
}

TEST_F(MessageWindowsTest, TheCloseBoxOfAMessageEndsTheProgram) {
    WindowMessageService service(reglages());
    testing::quand_modal([&](QWidget* fenetre) {
        auto* msg = qobject_cast<VelmoraWindow*>(fenetre);
        ASSERT_NE(msg, nullptr);
        QTest::mouseClick(msg->PictureEnd(), Qt::LeftButton, {}, QPoint(3, 3));
        // The recorded end does not close the window; let the test go on.
        testing::clique_bouton(msg, "BouttonNon");
    });
    service.affiche_message("Attention cette action", "n'existe pas");
    EXPECT_EQ(fins, 1);
}

TEST_F(MessageWindowsTest, MessageWindowsArePlacedOnTheScreenCentre) {
    MsgConfirmation question(reglages());
    const RectTwips ecran = ecran_en_twips(&question);
    const double px = question.par_pixel();
    const RectTwips attendu = position_message(ecran.largeur, ecran.hauteur, 3915, 1995);
    EXPECT_EQ(question.pos(), QPoint(qRound((ecran.gauche + attendu.gauche) / px), qRound((ecran.haut + attendu.haut) / px)));
    EXPECT_EQ(question.size(), QSize(qRound(3915 / px), qRound(1995 / px)));
}

}  // namespace
}  // namespace kestrane::app
