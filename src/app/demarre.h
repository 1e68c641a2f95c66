#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/acceuil.h"
#include "app/installation_window.h"
#include "app/window_message_service.h"

namespace kestrane::app {

// The start-up window: reads the configuration, sets the process-wide
// settings, provisions a first start, and one second later opens the home
// window. It stays open, disabled, as the program's task-bar entry (minimised)
// or as a black backdrop (maximised).
class Demarre : public QWidget {
    Q_OBJECT
public:
    // `dossier_programme`: the program's own folder, where the delivered files
    // are taken from on a first start (empty: only files left in the
    // application folder are provisioned).
    explicit Demarre(std::filesystem::path dossier_application, std::filesystem::path dossier_programme = {},
                     QWidget* parent = nullptr);
    ~Demarre() override;

    // The start-up sequence; shows this window minimised or maximised.
    void Form_Load();
    void Timer1_Timer();

    bool maximisee() const { return maximisee_; }
    Acceuil* acceuil() const { return acceuil_.get(); }
    // The data installation window while it is open.
    InstallationWindow* installation() const { return installation_; }
    WindowMessageService* messages() const { return messages_.get(); }
    // The window settings as the start-up left them.
    ReglagesFenetres reglages_fenetres() const;

signals:
    void acceuilOuvert(Acceuil* acceuil);

private:
    // Widgets: tests find them by object name.
    QTimer* Timer1;

    std::filesystem::path dossier_;
    std::filesystem::path dossier_programme_;
    bool maximisee_ = false;
    std::unique_ptr<WindowMessageService> messages_;
    std::unique_ptr<Acceuil> acceuil_;
    QPointer<InstallationWindow> installation_;
};

}  // namespace kestrane::app
