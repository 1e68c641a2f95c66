#pragma once

#include <string_view>

#include "quotes/store_result.h"
#include "ui/message_service.h"

namespace kestrane::quotes {

// Shows a store error the program's way: a message box whose text says what
// went wrong and whose title is "Fonction : " + the routine's name.
void signale_erreur(ui::MessageService& messages, const ErreurBase& erreur, std::string_view routine);

}  // namespace kestrane::quotes
