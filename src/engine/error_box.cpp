#include "engine/error_box.h"

#include "ui/message_service.h"
#include "base/number_text.h"

namespace kestrane::engine {

std::string sTexteErreur(const TErreur& erreur, const std::string& message, const std::string& routine,
                         const std::string& complement) {
    std::string texte;
    if (!routine.empty()) texte = "Fonction : " + routine + "\n";
    texte += message;
    if (erreur.lNumero != 0) {
        // The number keeps the blank that the number form puts before a positive value.
        const std::string numero = (erreur.lNumero >= 0 ? " " : "") + base::texte_nombre(erreur.lNumero);
        texte += "\nErr n°" + numero + " :\n" + erreur.sDescription;
    }
    if (!complement.empty()) texte += "\n" + complement + "\n";
    return texte;
}

void AfficherErreur(ui::MessageService* service, const TErreur& erreur, const std::string& message,
                    const std::string& routine, const std::string& complement) {
    if (service == nullptr) return;
    // A busy pointer left by the failing routine must not stay over the box.
    service->remet_pointeur_normal();
    service->affiche_boite_message(sTexteErreur(erreur, message, routine, complement), "Perceptron",
                                   ui::IconeBoite::Erreur);
}

}  // namespace kestrane::engine
