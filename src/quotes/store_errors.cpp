#include "quotes/store_errors.h"

#include <string>

namespace kestrane::quotes {

void signale_erreur(ui::MessageService& messages, const ErreurBase& erreur, std::string_view routine) {
    messages.message_box(erreur.texte, "Fonction : " + std::string(routine), ui::BoxIcon::Error);
}

}  // namespace kestrane::quotes
