/*
 * Writes the stock's parameter file once a model that loads exists, and reads that file back into
 * the form. It switches the period boxes, their buttons and the model state between locked "oui"
 * and free "non". Enregistre_parametre() stores nine boxes in the order of the file's lines. The
 * first affiche_parametre() checks that a model and a parameter file exist, then hands the lines
 * to the second, which fills the boxes and decides on the horizon.
 */
#include "forecast/parameter_file.h"

#include <cerrno>

#include "base/text_trim.h"
#include "engine/system_error_text.h"
#include "engine/weights_file.h"
#include "forecast/text_lines.h"
#include "base/atomic_write.h"
#include "forecast/method_setting.h"
#include "forecast/stock_files.h"
#include "quotes/file_probe.h"

namespace kestrane::forecast {

namespace {

// Lines are numbered from 1, as in the file's layout. A number of 0 or one past the end gives an
// empty text, so a short file empties the boxes it lacks.
std::string ligne(const std::vector<std::string>& lignes, std::size_t numero) {
    return numero >= 1 && numero <= lignes.size() ? std::string(base::sans_blancs(lignes[numero - 1])) : std::string();
}

// Locks both period dates and their two buttons. The horizon box and "Prévision" are left to the
// caller.
void verrouille_periode(Fiche_IA& fiche) {
    fiche.txtdate1.set_actif(false);
    fiche.txtDate2.set_actif(false);
    fiche.Command2.set_actif(false);
    fiche.Command4.set_actif(false);
}

// A stock without a model: its period, horizon and "Prévision" come back, so
// a stock chosen after a trained one never leaves the user without a way to
// set the period. A run in progress keeps "Prévision" as it is.
void deverrouille_periode(Fiche_IA& fiche) {
    fiche.txtdate1.set_actif(true);
    fiche.txtDate2.set_actif(true);
    fiche.Command2.set_actif(true);
    fiche.Command4.set_actif(true);
    fiche.txtNbrejourPeriode.set_actif(true);
    if (!fiche.bPrevisionEnCours() && !fiche.bCalculEnCours()) fiche.Command1.set_actif(true);
}

void passe_sans_modele(Fiche_IA& fiche) {
    fiche.passe_etat_modele(EtatModele::Non);
    deverrouille_periode(fiche);
}

}  // namespace

std::vector<std::string> lit_parametres(const Fiche_IA& fiche) {
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!fichiers || !quotes::Fichier_present(fichiers->parametres)) return {};
    return lit_lignes(fichiers->parametres);
}

bool Enregistre_parametre(Fiche_IA& fiche) {
    const auto fichiers = fiche.fichiers();
    if (!fichiers || !quotes::Fichier_present(fichiers->poids)) return false;
    // A weights file that does not load is no model: the period must not be
    // locked on it.
    if (!engine::fichier_poids::Chargeable(fichiers->poids.string())) return false;
    // Written once per model: a later run keeps the first period and scores.
    if (quotes::Fichier_present(fichiers->parametres)) return true;

    const std::vector<std::string> lignes = {
        std::string(base::sans_blancs(fiche.txtNombreJour.texte())),
        std::string(base::sans_blancs(fiche.txtdate1.texte())),
        std::string(base::sans_blancs(fiche.txtDate2.texte())),
        std::string(base::sans_blancs(fiche.txtNbrNeurones.texte())),
        std::string(base::sans_blancs(fiche.txtTauxresultatMin.texte())),
        std::string(base::sans_blancs(fiche.txtToleranceErr.texte())),
        std::string(base::sans_blancs(fiche.txtResultat.texte())),
        std::string(base::sans_blancs(fiche.txtErreur.texte())),
        std::string(base::sans_blancs(fiche.txtNbrNeuronesEntree.texte())),
    };
    if (!base::remplace_fichier(fichiers->parametres, joint_lignes_crlf(lignes))) {
        // errno is saved at once, because building the path and message strings may call code that
        // changes it.
        const int cause = errno;
        // Without a message sink the failure is not shown, but the false result still reaches the
        // caller.
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_boite_message("Impossible d'écrire le fichier " + fichiers->parametres.string() + " : " +
                                                engine::description_erreur_systeme(cause),
                                            "Fonction : Enregistre_parametre", ui::IconeBoite::Erreur);
        }
        return false;
    }
    // Reached only after a successful write. When the file already existed, the function returns
    // earlier and leaves the boxes and the state as they were.
    verrouille_periode(fiche);
    fiche.passe_etat_modele(EtatModele::Oui);
    return true;
}

void affiche_parametre(Fiche_IA& fiche) {
    affiche_methode(fiche);
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    // Both checks pass before the file is read, and the read gets the message sink so that a read
    // failure can be reported.
    if (!fichiers || !modele_enregistre(*fichiers)) {
        passe_sans_modele(fiche);
        return;
    }
    // A weights file without its parameter file (files removed by hand) has
    // no period to show: the stock counts as untrained.
    if (!quotes::Fichier_present(fichiers->parametres)) {
        passe_sans_modele(fiche);
        return;
    }
    affiche_parametre(fiche, lit_lignes(fichiers->parametres, fiche.contexte().messages));
}

void affiche_parametre(Fiche_IA& fiche, const std::vector<std::string>& lignes) {
    fiche.txtNombreJour.set_texte(ligne(lignes, 1));
    fiche.txtdate1.set_texte(ligne(lignes, 2));
    fiche.txtDate2.set_texte(ligne(lignes, 3));
    // The two neuron counts go through compte_borne with their maxima; the other lines are shown
    // as they are, trimmed.
    fiche.txtNbrNeurones.set_texte(compte_borne(ligne(lignes, 4), kNbNeuronesMax));
    fiche.txtTauxresultatMin.set_texte(ligne(lignes, 5));
    fiche.txtToleranceErr.set_texte(ligne(lignes, 6));
    fiche.txtResultat.set_texte(ligne(lignes, 7));
    fiche.txtErreur.set_texte(ligne(lignes, 8));
    fiche.txtNbrNeuronesEntree.set_texte(compte_borne(ligne(lignes, 9), kNbNeuronesEntreeMax));

    // Only the exact trimmed texts "1", "5", "15" and "30" select a horizon, so "05" or an empty
    // box selects none. The box is read here, before a tenth line can overwrite it below.
    const std::string horizon = std::string(base::sans_blancs(fiche.txtNbrejourPeriode.texte()));
    fiche.selectionne_horizon(horizon == "1"    ? OptionHorizon::J1
                              : horizon == "5"  ? OptionHorizon::J5
                              : horizon == "15" ? OptionHorizon::J15
                              : horizon == "30" ? OptionHorizon::J30
                                                : OptionHorizon::Aucune);
    verrouille_periode(fiche);
    // With nine lines the horizon stays free and "Prévision" is enabled. A tenth line fixes the
    // horizon: it fills the box, locks it, turns on the curve forecast and disables "Prévision".
    if (lignes.size() < 10) {
        fiche.Command1.set_actif(true);
    } else {
        fiche.txtNbrejourPeriode.set_texte(ligne(lignes, 10));
        fiche.set_Prevision_de_courbe(true);
        fiche.txtNbrejourPeriode.set_actif(false);
        fiche.Command1.set_actif(false);
    }
    fiche.passe_etat_modele(EtatModele::Oui);
}

}  // namespace kestrane::forecast
