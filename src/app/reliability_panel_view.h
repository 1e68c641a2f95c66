#pragma once

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QComboBox>

#include "app/picture_box.h"
#include "forecast/reliability_panel.h"

namespace kestrane::app {

class VelmoraWindow;

// The "Fiabilité" panel of the "Prévisions" tab: a thin view over its model.
// "Tester la fiabilité" runs the test, "rapide" or "complet", at the
// window's horizon, with a progress bar and the time left; "Arrêter" stops
// it; the sentence and the picture of forecasts against what happened follow.
class VuePanneauFiabilite : public QFrame, public forecast::ObservateurFiabilite {
    Q_OBJECT
public:
    VuePanneauFiabilite(VelmoraWindow& fenetre, forecast::Fiche_IA& fiche, QWidget* parent);

    forecast::PanneauFiabilite& modele() { return modele_; }
    void fiabilite_modifiee() override;

signals:
    // A run ended: what its result feeds (the forecasts' range) is shown again.
    void termine();

private:
    // Widgets: tests find them by object name.
    QPushButton* Tester;
    QPushButton* Arreter;
    QComboBox* Taille;  // "rapide", "complet"
    QProgressBar* Progression;
    QLabel* Phrase;
    PictureBox* Image;

    forecast::PanneauFiabilite modele_;
};

}  // namespace kestrane::app
