/*
 * Builds the two modal message windows on one background, each from centred text lines and buttons
 * placed in design twips, then sized and placed on the screen by prepare_message.
 * MsgEnregistrement shows two lines with one Ok button; MsgConfirmation asks a yes or no question.
 * Both block in exec() until a button or closing ends them.
 */
#include "app/message_windows.h"

namespace kestrane::app {

namespace {

// The lines let mouse events through to the window beneath them and take the window's font, bold
// or not.
QLabel* ligne_message(VelmoraWindow& fenetre, bool gras) {
    auto* label = new QLabel(&fenetre);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont police = fenetre.font();
    police.setBold(gras);
    label->setFont(police);
    return label;
}

// Size and place of a message window scaled by the screen factors, its
// controls scaled with it, then its chrome.
void prepare_message(VelmoraWindow& fenetre, double largeur, double hauteur) {
    fenetre.charge_curseur_perso();
    const RectTwips ecran = ecran_en_twips(&fenetre);
    // position_message gives the window's size and place in twips relative to the screen, from the
    // design size and the scale factors.
    const RectTwips r = position_message(ecran.largeur, ecran.hauteur, largeur, hauteur, fenetre.reglages().EchelleX,
                                         fenetre.reglages().EchelleY);
    fenetre.setFixedSize(rect_en_pixels({0, 0, r.largeur, r.hauteur}, fenetre.par_pixel()).size());
    // The screen's own top left corner is added, so the window lands on that screen even when it
    // does not start at zero.
    fenetre.move(rect_en_pixels({ecran.gauche + r.gauche, ecran.haut + r.haut, 0, 0}, fenetre.par_pixel()).topLeft());
    // The controls are scaled and the title bar prepared only once the window has its final size.
    fenetre.Appliquer_echelle();
    fenetre.Prepare_barre_titre();
}

}  // namespace

MsgEnregistrement::MsgEnregistrement(const ReglagesFenetres& reglages, QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Dialog) {
    setObjectName(QStringLiteral("MsgEnregistrement"));
    setModal(true);
    charge_fond_btns(QStringLiteral("Msg.bc"));
    Label1 = ligne_message(*this, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = ligne_message(*this, true);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = ligne_message(*this, false);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = ligne_message(*this, false);
    Label4->setObjectName(QStringLiteral("Label4"));
    BouttonNon = new QPushButton(QStringLiteral("Ok"), this);
    BouttonNon->setObjectName(QStringLiteral("BouttonNon"));
    // The only button, labelled Ok, is the default button and accepts the dialog.
    BouttonNon->setDefault(true);
    placer(Label1, 120, 390, kLargeurConception - 240, 400);
    placer(Label2, 120, 790, kLargeurConception - 240, 400);
    placer(Label3, 120, 1190, kLargeurConception - 240, 0);
    placer(Label4, 120, 1190, kLargeurConception - 240, 0);
    // The third and fourth lines get no height and stay hidden; only two lines and the button are
    // shown.
    Label3->hide();
    Label4->hide();
    placer(BouttonNon, (kLargeurConception - 1000) / 2, 1380, 1000, 390);
    connect(BouttonNon, &QPushButton::clicked, this, &QDialog::accept);
    prepare_message(*this, kLargeurConception, kHauteurConception);
}

void MsgEnregistrement::affiche(const QString& ligne1, const QString& ligne2) {
    Label1->setText(ligne1);
    Label2->setText(ligne2);
    // Focus on the button, so Enter or space dismisses the message at once.
    BouttonNon->setFocus();
    exec();
}

MsgConfirmation::MsgConfirmation(const ReglagesFenetres& reglages, QWidget* parent)
    : VelmoraWindow(reglages, parent, Qt::Dialog) {
    setObjectName(QStringLiteral("MsgConfirmation"));
    setModal(true);
    charge_fond_btns(QStringLiteral("Msg.bc"));
    Label1 = ligne_message(*this, true);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = ligne_message(*this, true);
    Label2->setObjectName(QStringLiteral("Label2"));
    BouttonOui = new QPushButton(QStringLiteral("Oui"), this);
    BouttonOui->setObjectName(QStringLiteral("BouttonOui"));
    BouttonNon = new QPushButton(QStringLiteral("Non"), this);
    BouttonNon->setObjectName(QStringLiteral("BouttonNon"));
    placer(Label1, 120, 390, kLargeurConception - 240, 400);
    placer(Label2, 120, 790, kLargeurConception - 240, 400);
    // The two 1000-twip buttons sit 300 twips apart, symmetric about the centre: Oui ends 150
    // twips left of it and Non starts 150 twips right.
    placer(BouttonOui, kLargeurConception / 2 - 1150, 1400, 1000, 390);
    placer(BouttonNon, kLargeurConception / 2 + 150, 1400, 1000, 390);
    connect(BouttonOui, &QPushButton::clicked, this, &QDialog::accept);
    connect(BouttonNon, &QPushButton::clicked, this, &QDialog::reject);
    prepare_message(*this, kLargeurConception, kHauteurConception);
}

bool MsgConfirmation::demande(const QString& ligne1, const QString& ligne2) {
    Label1->setText(ligne1);
    Label2->setText(ligne2);
    BouttonOui->setFocus();
    // Only Oui accepts; Non or closing the window rejects, so both give false.
    return exec() == QDialog::Accepted;
}

}  // namespace kestrane::app
