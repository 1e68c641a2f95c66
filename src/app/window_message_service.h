#pragma once

#include <QPointer>
#include <QWidget>

#include "app/window_settings.h"
#include "ui/message_service.h"

namespace kestrane::app {

// The message service of the program: the message window, the question
// window (whose answer is also left in ReponseOui) and system message boxes.
class WindowMessageService : public ui::MessageService {
public:
    explicit WindowMessageService(ReglagesFenetres reglages, QWidget* parent = nullptr);

    void affiche_message(const std::string& ligne1, const std::string& ligne2) override;
    bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) override;
    void affiche_boite_message(const std::string& text, const std::string& title, ui::IconeBoite icon) override;
    // Takes back every override pointer and gives the arrow to the windows
    // that show a busy one.
    void remet_pointeur_normal() override;

    void set_parent(QWidget* parent) { parent_ = parent; }

private:
    ReglagesFenetres reglages_;
    QPointer<QWidget> parent_;
};

}  // namespace kestrane::app
