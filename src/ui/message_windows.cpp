/*
 * Thin wrappers over MessageService; Demande_confirmation also keeps the answer in the
 * process-wide settings.
 */
#include "ui/message_windows.h"

#include "base/process_settings.h"

namespace kestrane::ui {

void Affiche_message(MessageService& messages, const std::string& ligne1, const std::string& ligne2) {
    messages.affiche_message(ligne1, ligne2);
}

bool Demande_confirmation(MessageService& messages, const std::string& ligne1, const std::string& ligne2) {
    const bool oui = messages.demande_confirmation(ligne1, ligne2);
    // Each question overwrites ReponseOui with its own answer.
    base::reglages_processus().ReponseOui = oui;
    return oui;
}

}  // namespace kestrane::ui
