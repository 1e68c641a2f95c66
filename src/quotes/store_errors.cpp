/*
 * Shows a store error as a message box with an error icon and the routine's name in the title.
 */
#include "quotes/store_errors.h"

#include <string>

namespace kestrane::quotes {

void signale_erreur(ui::MessageService& messages, const ErreurBase& erreur, std::string_view routine) {
    messages.affiche_boite_message(erreur.texte, "Fonction : " + std::string(routine), ui::IconeBoite::Erreur);
}

}  // namespace kestrane::quotes
