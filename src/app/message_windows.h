#pragma once

#include <QLabel>
#include <QPushButton>

#include "app/velmora_window.h"

namespace kestrane::app {

// The message window: two centred bold lines (of four) and "Ok".
class MsgEnregistrement : public VelmoraWindow {
    Q_OBJECT
public:
    static constexpr double kLargeurConception = 3720;
    static constexpr double kHauteurConception = 1965;

    explicit MsgEnregistrement(const ReglagesFenetres& reglages, QWidget* parent = nullptr);
    // Places the window, sets its first two lines and shows it modally.
    void affiche(const QString& ligne1, const QString& ligne2);

private:
    // Widgets: tests find them by object name.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPushButton* BouttonNon;
};

// The question window: two centred bold lines, "Oui" and "Non".
class MsgConfirmation : public VelmoraWindow {
    Q_OBJECT
public:
    static constexpr double kLargeurConception = 3915;
    static constexpr double kHauteurConception = 1995;

    explicit MsgConfirmation(const ReglagesFenetres& reglages, QWidget* parent = nullptr);
    // Shows the question modally; true after "Oui", false after "Non".
    bool demande(const QString& ligne1, const QString& ligne2);

private:
    // Widgets: tests find them by object name.
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BouttonOui;
    QPushButton* BouttonNon;
};

}  // namespace kestrane::app
