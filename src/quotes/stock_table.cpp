/*
 * Reads one stock table of a reference base, opened read-only, into code and name pairs. A failure
 * to open the base or the table gives an empty list, with no message.
 */
#include "quotes/stock_table.h"

#include "quotes/app_paths.h"
#include "quotes/database.h"

namespace kestrane::quotes {

std::vector<LigneAction> lit_table_actions(const std::filesystem::path& dossier_application, TypeBase type,
                                           std::string_view table) {
    std::vector<LigneAction> actions;
    auto base = BaseCgd::ouvre(chemin_base_reference(dossier_application, type), ModeOuverture::Lecture);
    if (!base) return actions;
    auto lignes = base->ouvre_table(table);
    if (!lignes) return actions;
    // The cursor loop stops at fin(), so an empty table also gives an empty list.
    for (; !lignes->fin(); lignes->suivant()) {
        actions.push_back({lignes->champ("CodeSicoVam").texte(), lignes->champ("NomAction").texte()});
    }
    return actions;
}

}  // namespace kestrane::quotes
