/*
 * Builds the reliability panel's widgets and keeps them in step with its model. Clicks and the
 * size choice go to the model. Each model notification calls fiabilite_modifiee, which reads the
 * model's state back into enabled states, progress, sentence and picture.
 */
#include "app/reliability_panel_view.h"

#include <algorithm>

#include "app/velmora_window.h"

namespace kestrane::app {

VuePanneauFiabilite::VuePanneauFiabilite(VelmoraWindow& fenetre, forecast::Fiche_IA& fiche, QWidget* parent)
    : QFrame(parent), modele_(fiche) {
    setObjectName(QStringLiteral("Fiabilite"));
    setFrameShape(QFrame::StyledPanel);
    auto* titre = new QLabel(QStringLiteral("Fiabilité"), this);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    // Places are design twips relative to this frame. The window keeps them so its scaling can
    // later resize them.
    fenetre.placer(titre, 100, 60, 1100, 300);
    Tester = new QPushButton(QStringLiteral("Tester la fiabilité"), this);
    Tester->setObjectName(QStringLiteral("Tester"));
    fenetre.placer(Tester, 1250, 30, 1700, 330);
    Arreter = new QPushButton(QStringLiteral("Arrêter"), this);
    Arreter->setObjectName(QStringLiteral("Arreter"));
    Arreter->setEnabled(false);
    fenetre.placer(Arreter, 3000, 30, 1000, 330);
    Taille = new QComboBox(this);
    Taille->setObjectName(QStringLiteral("Taille"));
    Taille->addItem(QStringLiteral("rapide"));
    Taille->addItem(QStringLiteral("complet"));
    Taille->setItemData(0, QStringLiteral("20 jours de test"), Qt::ToolTipRole);
    Taille->setItemData(1, QStringLiteral("Chaque jour de bourse de la dernière année de la période"), Qt::ToolTipRole);
    fenetre.placer(Taille, 4100, 30, 1000, 330);
    Progression = new QProgressBar(this);
    Progression->setObjectName(QStringLiteral("Progression"));
    // A 0..1 range at 0 shows an empty bar until the model first reports.
    Progression->setRange(0, 1);
    Progression->setValue(0);
    Progression->setTextVisible(false);
    fenetre.placer(Progression, 100, 420, 2700, 150);
    Phrase = new QLabel(this);
    Phrase->setObjectName(QStringLiteral("Phrase"));
    Phrase->setWordWrap(true);
    Phrase->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Phrase->setText(
        QStringLiteral("Comment la prévision se serait-elle trompée sur les jours passés ? "
                       "Le test refait la prévision, à l'horizon affiché, à 20 dates (rapide) ou à chaque "
                       "jour de bourse (complet) de la dernière année de la période."));
    fenetre.placer(Phrase, 100, 620, 2700, 1200);
    Image = new PictureBox(this);
    Image->setObjectName(QStringLiteral("Image"));
    fenetre.placer(Image, 2900, 420, 2200, 1380);
    Image->set_background({255, 255, 255});
    Image->clear();

    // Registered only once every widget exists, since a notification reads all of them.
    modele_.set_observateur(this);
    connect(Tester, &QPushButton::clicked, this, [this] { modele_.lance(); });
    connect(Arreter, &QPushButton::clicked, this, [this] { modele_.arrete(); });
    connect(Taille, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 1 means Complet; any other index, including -1 when the list empties, means
        // Rapide.
        modele_.set_taille(index == 1 ? forecast::TailleFiabilite::Complet : forecast::TailleFiabilite::Rapide);
    });
}

void VuePanneauFiabilite::fiabilite_modifiee() {
    const bool en_cours = modele_.en_cours();
    Tester->setEnabled(!en_cours);
    Arreter->setEnabled(en_cours);
    Taille->setEnabled(!en_cours);
    // The maximum is at least 1, so a total of 0 never gives a 0..0 range, which the bar would
    // show as busy. With 7 of 20 done, the bar stands at 35 percent.
    Progression->setRange(0, std::max(1, modele_.total()));
    Progression->setValue(modele_.faits());
    // While running, only the progress sentence shows, and the size choice and test button stay
    // disabled so a run cannot change mid-way.
    if (en_cours) {
        Phrase->setText(QString::fromStdString(modele_.avancement()));
        return;
    }
    QString texte = QString::fromStdString(modele_.phrase());
    if (!modele_.remarque().empty()) texte += QStringLiteral("\n") + QString::fromStdString(modele_.remarque());
    if (!modele_.objet().empty()) texte += QStringLiteral("\n") + QString::fromStdString(modele_.objet());
    Phrase->setText(texte);
    // Without a result, the picture is cleared rather than left showing an earlier run.
    if (const auto& resultat = modele_.resultat()) {
        forecast::dessine_fiabilite(*Image, resultat->essais);
    } else {
        Image->clear();
    }
    Image->update();
    // Emitted on every notification that finds no run going, not only after a run.
    emit termine();
}

}  // namespace kestrane::app
