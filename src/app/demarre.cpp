/*
 * Builds the frameless start-up window and runs start-up in two steps. Form_Load runs the start-up
 * configuration, creates the message service and shows this window minimised or maximised. It then
 * starts a one-second single-shot timer whose handler builds the home window. The message service
 * is shared by every window opened from home: each opening hook moves its parent to the window in
 * front, then back to the home window once that window closes.
 */
#include "app/demarre.h"

#include "app/fiche_cotations_window.h"
#include "app/fiche_ia_window.h"
#include "setup/startup_configuration.h"
#include "base/process_settings.h"

namespace kestrane::app {

Demarre::Demarre(std::filesystem::path dossier_application, std::filesystem::path dossier_programme, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      dossier_(std::move(dossier_application)),
      dossier_programme_(std::move(dossier_programme)) {
    setObjectName(QStringLiteral("demarre"));
    setWindowTitle(QStringLiteral("Velmora"));
    setStyleSheet(QStringLiteral("#demarre { background: black; }"));
    setAttribute(Qt::WA_StyledBackground);
    setEnabled(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Demarre::Timer1_Timer);
}

Demarre::~Demarre() = default;

ReglagesFenetres Demarre::reglages_fenetres() const {
    const auto& globaux = base::reglages_processus();
    return ReglagesFenetres{dossier_, globaux.AvecBarreWindows, globaux.EchelleX, globaux.EchelleY};
}

void Demarre::Form_Load() {
    const auto resultat =
        setup::execute_demarrage(dossier_, base::reglages_processus(), setup::date_systeme(), dossier_programme_);
    maximisee_ = resultat.fenetre_maximisee;
    // Created before the timer starts because Timer1_Timer dereferences messages_, so Form_Load
    // must run before the timer fires.
    messages_ = std::make_unique<WindowMessageService>(reglages_fenetres());
    if (maximisee_) {
        showMaximized();
    } else {
        showMinimized();
    }
    Timer1->start();
}

void Demarre::Timer1_Timer() {
    Timer1->stop();
    acceuil_ = std::make_unique<Acceuil>(reglages_fenetres(), *messages_);
    messages_->set_parent(acceuil_.get());
    // The forecasting window is modal: the home window is active again when it closes.
    acceuil_->set_ouverture_prevision([this](Acceuil& acceuil) {
        FicheIAWindow fiche(reglages_fenetres(), *messages_, &acceuil);
        messages_->set_parent(&fiche);
        fiche.Form_Load();
        fiche.exec();
        messages_->set_parent(&acceuil);
    });
    acceuil_->set_ouverture_cotations([this](Acceuil& acceuil) {
        FicheCotationsWindow fiche(reglages_fenetres(), *messages_, &acceuil);
        messages_->set_parent(&fiche);
        fiche.Form_Load();
        fiche.exec();
        messages_->set_parent(&acceuil);
    });
    // The installation window takes the home window's place until it closes;
    // the home window then loads again.
    acceuil_->set_ouverture_installation([this](Acceuil& acceuil) {
        acceuil.hide();
        // Qt owns this window: WA_DeleteOnClose deletes it after it closes, and the QPointer
        // member then reads null, so installation() returns nullptr once it is gone.
        installation_ = new InstallationWindow(reglages_fenetres(), *messages_);
        installation_->setAttribute(Qt::WA_DeleteOnClose);
        messages_->set_parent(installation_);
        // The connection has this as its context, so it ends if Demarre is destroyed. Form_Load
        // runs again before show, so the home window is loaded anew rather than shown as it was.
        connect(installation_, &InstallationWindow::fermee, this, [this] {
            messages_->set_parent(acceuil_.get());
            acceuil_->Form_Load();
            acceuil_->show();
        });
        installation_->Form_Load();
        installation_->show();
    });
    acceuil_->Form_Load();
    acceuil_->show();
    // Emitted only after the home window is loaded and shown, so receivers get a visible window.
    emit acceuilOuvert(acceuil_.get());
}

}  // namespace kestrane::app
