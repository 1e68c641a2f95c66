/*
 * Tests the modal message and question windows that WindowMessageService opens. Each test hands
 * testing::quand_modal a callback, which acts on the window while it is up: it reads the labels,
 * size and modality into locals, then clicks a button to close it. The call that opened the window
 * returns only after that click, so the checks come after it. Sizes are checked as a design size
 * in twips times the screen factor, divided by the window's twips per pixel. The fixture's fins
 * counter tells whether a click ended the program.
 */
#include <QApplication>
#include <QTest>
#include <utility>
#include <gtest/gtest.h>

#include "app/message_windows.h"
#include "app/window_message_service.h"
#include "app_fixture.h"
#include "ui/message_windows.h"

namespace kestrane::app {
namespace {

// reglages gives the fixture folder and a factor of 1.25 on both axes, which the expected sizes
// below reuse.
class MessageWindowsTest : public testing::AppTest {
protected:
    ReglagesFenetres reglages() const { return {dossier, 1, 1.25, 1.25}; }
};

// The callback closes the window with BouttonNon, whose text is Ok. fins must stay 0, so a normal
// close ends nothing.
TEST_F(MessageWindowsTest, TheMessageWindowShowsTwoLinesUntilOk) {
    WindowMessageService service(reglages());
    QString ligne1, ligne2, nom;
    QSize taille;
    bool modal = false;
    testing::quand_modal([&](QWidget* fenetre) {
        auto* msg = qobject_cast<MsgEnregistrement*>(fenetre);
        ASSERT_NE(msg, nullptr);
        ligne1 = testing::enfant<QLabel>(msg, "Label1")->text();
        ligne2 = testing::enfant<QLabel>(msg, "Label2")->text();
        taille = msg->size();
        modal = msg->isModal();
        EXPECT_EQ(testing::enfant<QPushButton>(msg, "BouttonNon")->text(), QStringLiteral("Ok"));
        EXPECT_TRUE(msg->BarreWindows()->isVisible());
        testing::garde_capture(*msg, "message");
        testing::clique_bouton(msg, "BouttonNon");
    });
    service.affiche_message("La date de debut n'est pas correct", "Vérifiez la période");
    EXPECT_EQ(ligne1, QStringLiteral("La date de debut n'est pas correct"));
    EXPECT_EQ(ligne2, QStringLiteral("Vérifiez la période"));
    EXPECT_TRUE(modal);
    // Its own design size times the screen factors.
    const double px = twips_par_pixel(static_cast<const QScreen*>(nullptr));
    // At factor 1.25, the 3720 by 1965 twip design becomes qRound(4650 / px) by qRound(2456.25 /
    // px) pixels. Equality holds only if the window used this same px.
    EXPECT_EQ(taille, QSize(qRound(3720 * 1.25 / px), qRound(1965 * 1.25 / px)));
    EXPECT_EQ(fins, 0);
}

// The three rounds answer Oui, Non and then Oui again. That shows a No after a Yes and a Yes after
// a No, so an answer left stuck from an earlier round would fail.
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
            ligne1 = testing::enfant<QLabel>(question, "Label1")->text();
            EXPECT_EQ(testing::enfant<QPushButton>(question, "BouttonOui")->text(), QStringLiteral("Oui"));
            EXPECT_EQ(testing::enfant<QPushButton>(question, "BouttonNon")->text(), QStringLiteral("Non"));
            testing::garde_capture(*question, "question");
            testing::clique_bouton(question, c.bouton);
        });
        // Through the shared helper, as the rest of the program asks.
        const bool reponse = ui::Demande_confirmation(service, "Voulez-vous supprimer", "le modèle de cette action ?");
        EXPECT_EQ(reponse, c.reponse) << c.bouton;
        // The process-wide ReponseOui must match the returned answer, since other code can read
        // the answer there.
        EXPECT_EQ(base::reglages_processus().ReponseOui, c.reponse) << c.bouton;
        EXPECT_EQ(ligne1, QStringLiteral("Voulez-vous supprimer"));
    }
}

// A click at (3, 3) on PictureEnd records one program end in fins but leaves the window open.
// BouttonNon must still close it, or affiche_message would not return.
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

// The question window is built directly, without the service. position_message gives the offset of
// a 3915 by 1995 twip window at factor 1.25 within the screen. That offset is added to the
// screen's own left and top, then both are divided by px.
TEST_F(MessageWindowsTest, MessageWindowsArePlacedOnTheScreenCentre) {
    MsgConfirmation question(reglages());
    const RectTwips ecran = ecran_en_twips(&question);
    const double px = question.par_pixel();
    const RectTwips attendu = position_message(ecran.largeur, ecran.hauteur, 3915, 1995, 1.25, 1.25);
    EXPECT_EQ(question.pos(),
              QPoint(qRound((ecran.gauche + attendu.gauche) / px), qRound((ecran.haut + attendu.haut) / px)));
    EXPECT_EQ(question.size(), QSize(qRound(3915 * 1.25 / px), qRound(1995 * 1.25 / px)));
}

// Every line and button shows whole at the usual factors: the window, its
// title bar and its controls grow together.
TEST_F(MessageWindowsTest, MessageWindowsScaleWholeAndCutNothing) {
    // Two long pairs of lines, used to see whether a label wraps past its height.
    const char* longues[][2] = {
        {"Impossible, aucune prévision n'a été", "effectué sur cette action ou indice"},
        {"La phase d'apprentissage a échoué", "Changez vos paramêtres"},
    };
    // At factor 2.0 the 270 twip title bar must be qRound(540 / px) pixels high and the 1000 twip
    // Ok button qRound(2000 / px) wide. The window, the bar and the button all scale by the same
    // factor.
    for (double facteur : {1.0, 1.25, 2.0}) {
        const ReglagesFenetres r{dossier, 1, facteur, facteur};
        MsgEnregistrement msg(r);
        MsgConfirmation question(r);
        const double px = msg.par_pixel();
        EXPECT_EQ(msg.size(), QSize(qRound(3720 * facteur / px), qRound(1965 * facteur / px))) << facteur;
        EXPECT_EQ(msg.BarreWindows()->height(), qRound(270 * facteur / px)) << facteur;
        EXPECT_EQ(testing::enfant<QPushButton>(msg, "BouttonNon")->width(), qRound(1000 * facteur / px)) << facteur;
        for (const auto& lignes : longues) {
            // The same long lines are written into both labels of both windows.
            for (auto [l1, l2] :
                 {std::pair{testing::enfant<QLabel>(msg, "Label1"), testing::enfant<QLabel>(msg, "Label2")},
                  std::pair{testing::enfant<QLabel>(question, "Label1"),
                            testing::enfant<QLabel>(question, "Label2")}}) {
                l1->setText(QString::fromUtf8(lignes[0]));
                l2->setText(QString::fromUtf8(lignes[1]));
                for (QLabel* l : {l1, l2}) {
                    // heightForWidth at the label's current width must not exceed its height, or
                    // the wrapped text would be cut. The label's right edge must also stay inside
                    // its window.
                    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << facteur << " " << l->text().toStdString();
                    EXPECT_GE(l->geometry().bottom(), l->geometry().top());
                    EXPECT_LE(l->geometry().right(), l->window()->width());
                }
            }
        }
        // Each button's text advance must fit its width, and its bottom edge must stay inside the
        // window.
        for (QPushButton* b :
             {testing::enfant<QPushButton>(msg, "BouttonNon"), testing::enfant<QPushButton>(question, "BouttonOui"),
              testing::enfant<QPushButton>(question, "BouttonNon")}) {
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width()) << facteur;
            EXPECT_LE(b->geometry().bottom(), b->window()->height()) << facteur;
        }
        // The close box sits inside the bar.
        EXPECT_LE(msg.PictureEnd()->geometry().right(), msg.BarreWindows()->width()) << facteur;
        // Extra captures are kept only at 1.0 and 2.0. The first test already captures 1.25 under
        // the name "message".
        if (facteur != 1.25) {
            testing::enfant<QLabel>(msg, "Label1")->setText(QString::fromUtf8(longues[0][0]));
            testing::enfant<QLabel>(msg, "Label2")->setText(QString::fromUtf8(longues[0][1]));
            msg.show();
            testing::garde_capture(msg, facteur == 1.0 ? "message_1_0" : "message_2_0");
            msg.hide();
        }
    }
}

// An error box puts the normal pointer back over a window left busy.
TEST_F(MessageWindowsTest, ThePointerComesBackToNormal) {
    // A widget with its own busy cursor and an application-wide wait cursor both go back:
    // afterwards the widget reads ArrowCursor and no override cursor is left.
    WindowMessageService service(reglages());
    QWidget occupee;
    occupee.setCursor(Qt::BusyCursor);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    service.remet_pointeur_normal();
    EXPECT_EQ(occupee.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kestrane::app
