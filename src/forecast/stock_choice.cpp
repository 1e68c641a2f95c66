/*
 * Copies the picked stock's code and name into the window's fields and labels, then shows its
 * stored settings and updates the curve option.
 */
#include "forecast/stock_choice.h"

#include "forecast/parameter_file.h"

namespace kestrane::forecast {

bool choisit_action(Fiche_IA& fiche, const std::string& code, const std::string& nom, bool grille_marches) {
    // Checked before any field is touched, so a refusal leaves the window exactly as it was.
    if (fiche.bPrevisionEnCours() || fiche.bCalculEnCours()) return false;
    fiche.txtNomAction.set_texte(nom);
    fiche.txtCodeSicovam.set_texte(code);
    if (grille_marches) fiche.txtCodeSicovamGraph.set_texte(code);
    fiche.lblNomAction.set_texte(nom);
    fiche.lblCodeSico.set_texte(code);
    affiche_parametre(fiche);
    fiche.set_Prevision_de_courbe(fiche.poui.visible());
    return true;
}

}  // namespace kestrane::forecast
