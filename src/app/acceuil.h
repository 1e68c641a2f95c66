#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/date_box.h"
#include "app/image_button.h"
#include "app/refilling_combo.h"
#include "app/velmora_window.h"
#include "ui/message_service.h"

namespace kestrane::app {

// The home window: the currency and the period of interest, then on to the
// forecasting window or to the data installation.
class Acceuil : public VelmoraWindow {
    Q_OBJECT
public:
    // What "next" and the installation image open; until a window is given,
    // a message says that it is not available yet.
    using Ouverture = std::function<void(Acceuil&)>;

    Acceuil(const ReglagesFenetres& reglages, ui::MessageService& messages, QWidget* parent = nullptr);

    void set_ouverture_prevision(Ouverture ouverture) { ouvrir_prevision_ = std::move(ouverture); }
    void set_ouverture_installation(Ouverture ouverture) { ouvrir_installation_ = std::move(ouverture); }
    void set_ouverture_cotations(Ouverture ouverture) { ouvrir_cotations_ = std::move(ouverture); }

    // Window load: display settings, chrome, period, currencies, scaling.
    void Form_Load();
    void Remplir_monnaies();
    // The currency click: takes the chosen currency's rate and code.
    void txtNomMonnaie_Click();
    // "next": stores the choices, checks the dates, opens the forecasting window.
    void Suivant_Click();
    void Image2_Click();
    // Opens the quote entry window.
    void ImageCotations_Click();
    void Timer1_Timer();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    // The home window lives until the program ends: closing it ends the program.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;

private:
    // Widgets: tests find them by object name.
    RefillingComboBox* txtNomMonnaie;
    QLineEdit* txtCours;
    QLineEdit* txtCodemonnaie;
    DateBox* txtDateDebut;
    DateBox* txtDateJour;
    ImageButton* Suivant;
    ImageButton* Image2;
    ImageButton* ImageCotations;
    ImageButton* Quitter;
    ImageButton* Image1;
    QPushButton* Command3D26;
    QFrame* pub;
    QLabel* Label3;
    QLabel* heure;
    QTimer* Timer1;

    // Stores the period into the process settings and keeps the currency
    // shown, both kept by the next load.
    void stocke_periode();

    ui::MessageService& messages_;
    Ouverture ouvrir_prevision_;
    Ouverture ouvrir_installation_;
    Ouverture ouvrir_cotations_;
    // Set once the user's choices have been stored: later loads keep them.
    bool choix_faits_ = false;
    QString monnaie_choisie_;
};

}  // namespace kestrane::app
