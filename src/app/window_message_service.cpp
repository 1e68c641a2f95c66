/*
 * Implements the message service by building a short-lived message or question window for each
 * call, using the stored window settings and parent. It maps box icons to standard Qt message
 * boxes and resets busy pointers. The answer to a question is also written into the process-wide
 * settings as ReponseOui, so code that reads that field afterwards sees the latest answer. The
 * parent is held in a QPointer, which Qt sets to null when the widget is destroyed.
 */
#include "app/window_message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/message_windows.h"
#include "base/process_settings.h"

namespace kestrane::app {

WindowMessageService::WindowMessageService(ReglagesFenetres reglages, QWidget* parent)
    : reglages_(std::move(reglages)), parent_(parent) {}

void WindowMessageService::affiche_message(const std::string& ligne1, const std::string& ligne2) {
    MsgEnregistrement fenetre(reglages_, parent_);
    fenetre.affiche(QString::fromStdString(ligne1), QString::fromStdString(ligne2));
}

bool WindowMessageService::demande_confirmation(const std::string& ligne1, const std::string& ligne2) {
    MsgConfirmation fenetre(reglages_, parent_);
    const bool oui = fenetre.demande(QString::fromStdString(ligne1), QString::fromStdString(ligne2));
    // The answer is stored in the process settings before it is returned, so readers of ReponseOui
    // after this call see it.
    base::reglages_processus().ReponseOui = oui;
    return oui;
}

void WindowMessageService::affiche_boite_message(const std::string& text, const std::string& title,
                                                 ui::IconeBoite icon) {
    // Information stays the icon for any enumerator that the switch does not list.
    QMessageBox::Icon icone = QMessageBox::Information;
    switch (icon) {
        case ui::IconeBoite::Information: icone = QMessageBox::Information; break;
        case ui::IconeBoite::Erreur: icone = QMessageBox::Critical; break;
        case ui::IconeBoite::Avertissement: icone = QMessageBox::Warning; break;
        case ui::IconeBoite::Question: icone = QMessageBox::Question; break;
    }
    QMessageBox boite(icone, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, parent_);
    boite.exec();
}

// Each restoreOverrideCursor call pops only one pushed cursor, so the loop runs until the stack is
// empty; after that, each top-level window whose own cursor is busy or wait gets the arrow.
void WindowMessageService::remet_pointeur_normal() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        const Qt::CursorShape forme = fenetre->cursor().shape();
        if (forme == Qt::BusyCursor || forme == Qt::WaitCursor) fenetre->setCursor(Qt::ArrowCursor);
    }
}

}  // namespace kestrane::app
