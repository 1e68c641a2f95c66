#pragma once

#include <string>

namespace kestrane::ui {

enum class IconeBoite { Information, Erreur, Avertissement, Question };

// Every user-facing message is two lines in the message window, every question
// two lines in the question window; the engine's error boxes carry a title.
class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows two lines and returns when the user presses "Ok".
    virtual void affiche_message(const std::string& ligne1, const std::string& ligne2) = 0;
    // Asks a yes/no question; true for "Oui".
    virtual bool demande_confirmation(const std::string& ligne1, const std::string& ligne2) = 0;
    // A system message box with an icon and a title.
    virtual void affiche_boite_message(const std::string& texte, const std::string& titre, IconeBoite icone) = 0;
    // Puts the normal mouse pointer back where a busy one is shown. A service
    // without a pointer (a console) has nothing to do.
    virtual void remet_pointeur_normal() {}
};

}  // namespace kestrane::ui
