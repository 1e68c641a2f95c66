#include "ui/memory_exhaustion.h"

#include <new>

namespace kestrane::ui {

bool execute_sans_epuisement(const std::function<void()>& action, MessageService& messages,
                             const std::string& routine) {
    try {
        action();
        return true;
    } catch (const std::bad_alloc&) {
        // What the action had allocated is released by now: the box can be built.
        messages.affiche_boite_message("Mémoire insuffisante : l'opération est abandonnée", "Fonction : " + routine,
                                       IconeBoite::Erreur);
        return false;
    }
}

}  // namespace kestrane::ui
