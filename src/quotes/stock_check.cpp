/*
 * Looks a stock name up in the reference list of stocks, opened read-only, through the
 * ActionParNom query.
 */
#include "quotes/stock_check.h"

#include <string>

#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/store_errors.h"

namespace kestrane::quotes {

bool Action_existe(const std::filesystem::path& dossier_application, std::string_view nom_action,
                   ui::MessageService& messages) {
    auto base =
        BaseCgd::ouvre(chemin_base_reference(dossier_application, TypeBase::ListesActions), ModeOuverture::Lecture);
    // An open or query failure is shown as a message box titled with this routine's name and also
    // returns false, the same answer as for an unknown stock.
    if (!base) {
        signale_erreur(messages, base.erreur(), "Action_existe");
        return false;
    }
    const Valeur nom[] = {Valeur(nom_action)};
    auto lignes = base->interroge(Requete::ActionParNom, nom);
    if (!lignes) {
        signale_erreur(messages, lignes.erreur(), "Action_existe");
        return false;
    }
    if (lignes->nombre_lignes() > 0) return true;
    messages.affiche_message(std::string(message_action_absente_1), std::string(message_action_absente_2));
    return false;
}

}  // namespace kestrane::quotes
