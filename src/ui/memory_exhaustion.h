#pragma once

#include <functional>
#include <string>

#include "ui/message_service.h"

namespace kestrane::ui {

// Runs one action of the user. Memory running out inside it ends that action
// with an error box (title "Fonction : " + routine) instead of ending the
// program; false when it did.
bool execute_sans_epuisement(const std::function<void()>& action, MessageService& messages, const std::string& routine);

}  // namespace kestrane::ui
