#pragma once

#include <string>

#include "ui/message_service.h"

namespace kestrane::ui {

// Shows a two-line message and returns when the user presses "Ok".
void Affiche_message(MessageService& messages, const std::string& ligne1, const std::string& ligne2);

// Asks a two-line yes/no question; the answer is returned and kept in the
// process-wide ReponseOui (reglages_processus()) until the next question.
bool Demande_confirmation(MessageService& messages, const std::string& ligne1, const std::string& ligne2);

}  // namespace kestrane::ui
