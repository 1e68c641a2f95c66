/*
 * Reads, writes and shows the forecasting method kept in a stock's ".mth" file, and decides when
 * it may change. lit_methode and ecrit_methode handle the file itself, and affiche_methode only
 * shows what is stored. accorde_methode runs before a forecast with the lock already held, while
 * choisit_methode takes the lock itself. Both refuse a change while the stock has a weights file
 * and a parameter file; otherwise they rewrite the file before setting the window's method.
 * Failures reach the user through error boxes titled "Méthode".
 */
#include "forecast/method_setting.h"

#include <cerrno>
#include <system_error>

#include "base/atomic_write.h"
#include "base/text_trim.h"
#include "engine/system_error_text.h"
#include "forecast/fiche_ia.h"
#include "forecast/text_lines.h"
#include "quotes/file_probe.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"

namespace kestrane::forecast {

namespace {

// With no message sink the text is dropped, and the callers still return their failure result.
void boite_erreur(Fiche_IA& fiche, const std::string& texte) {
    if (auto* messages = fiche.contexte().messages) {
        messages->affiche_boite_message(texte, "Méthode", ui::IconeBoite::Erreur);
    }
}

}  // namespace

std::optional<std::filesystem::path> chemin_methode(const std::filesystem::path& dossier_application,
                                                    std::string_view code) {
    // Blanks around the code are removed, so a padded code and a bare code name the same file.
    return quotes::chemin_ia(dossier_application, std::string(base::sans_blancs(code)), ".mth");
}

std::optional<MethodePrevision> lit_methode(const std::filesystem::path& chemin, std::string& erreur) {
    std::error_code ec;
    // Only a confirmed absence gives the default. If exists itself fails and sets ec, the read
    // below is tried and reports the failure.
    if (!std::filesystem::exists(chemin, ec) && !ec) return MethodePrevision::Niveaux;
    const auto lignes = lit_lignes_existantes(chemin);
    if (!lignes) {
        erreur = "Impossible de lire le fichier " + chemin.string();
        return std::nullopt;
    }
    // Only the first line counts, trimmed. An empty file yields an empty name, which goes through
    // the same name check as any other text.
    const std::string nom = lignes->empty() ? std::string() : std::string(base::sans_blancs((*lignes)[0]));
    if (const auto methode = methode_de_nom(nom)) return methode;
    erreur = "Le fichier " + chemin.string() + " ne nomme pas une méthode (niveaux ou variations) : \"" + nom + "\"";
    return std::nullopt;
}

bool ecrit_methode(const std::filesystem::path& chemin, MethodePrevision methode, std::string& erreur) {
    if (base::remplace_fichier(chemin, nom_methode(methode) + "\r\n")) return true;
    // errno is saved before the message is built, because the string work below could change it.
    const int cause = errno;
    erreur = "Impossible d'écrire le fichier " + chemin.string() + " : " + engine::description_erreur_systeme(cause);
    return false;
}

bool a_un_modele(const FichiersAction& fichiers) {
    return quotes::Fichier_present(fichiers.poids) && quotes::Fichier_present(fichiers.parametres);
}

void affiche_methode(Fiche_IA& fiche) {
    const auto chemin = chemin_methode(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!chemin) return;
    std::string texte;
    const auto methode = lit_methode(*chemin, texte);
    if (!methode) boite_erreur(fiche, texte);
    // After a read error has been shown, the box still falls back to "niveaux".
    fiche.set_methode(methode.value_or(MethodePrevision::Niveaux));
}

std::optional<IssuePrevision> accorde_methode(Fiche_IA& fiche, const FichiersAction& fichiers, MethodePrevision voulue,
                                              bool refait) {
    const auto chemin = chemin_methode(fiche.contexte().dossier_application, fiche.txtCodeSicovam.texte());
    if (!chemin) return IssuePrevision::Refusee;
    std::string texte;
    const auto stockee = lit_methode(*chemin, texte);
    if (!stockee) {
        boite_erreur(fiche, texte);
        return IssuePrevision::EchecFichier;
    }
    // When the stored method already equals the wanted one, nothing is written; the window is set
    // and the run goes on.
    if (*stockee != voulue) {
        // With refait the model is about to be learnt again, so its method may be replaced.
        // Without it, an existing model keeps its method, and the window is switched back to that
        // method.
        if (!refait && a_un_modele(fichiers)) {
            if (auto* messages = fiche.contexte().messages) {
                messages->affiche_message("Le modèle de cette action a été appris par " + nom_methode(*stockee),
                                          "« Nouveau » l'efface pour prévoir par " + nom_methode(voulue));
            }
            fiche.set_methode(*stockee);
            return IssuePrevision::AutreMethode;
        }
        if (!ecrit_methode(*chemin, voulue, texte)) {
            boite_erreur(fiche, texte);
            return IssuePrevision::EchecFichier;
        }
    }
    fiche.set_methode(voulue);
    return std::nullopt;
}

IssueMethode choisit_methode(Fiche_IA& fiche, MethodePrevision methode) {
    const std::string code = std::string(base::sans_blancs(fiche.txtCodeSicovam.texte()));
    const auto fichiers = fichiers_action(fiche.contexte().dossier_application, code);
    const auto chemin = chemin_methode(fiche.contexte().dossier_application, code);
    if (!fichiers || !chemin || !quotes::code_action_valide(code)) return IssueMethode::Echec;
    // The lock lives in verrou until the function returns, so the read and any rewrite below
    // happen while it is held.
    auto verrou = quotes::VerrouAction::prend(fiche.contexte().dossier_application, code);
    if (!verrou) {
        // A lock held by another run is told as an ordinary message rather than an error. In both
        // branches the box is reset to the stored method, so it does not keep showing the refused
        // choice.
        if (verrou.erreur().nature == quotes::ErreurBase::Nature::Verrouille) {
            if (auto* messages = fiche.contexte().messages) {
                messages->affiche_message(std::string(quotes::message_action_occupee_1),
                                          std::string(quotes::message_action_occupee_2));
            }
            affiche_methode(fiche);
            return IssueMethode::Occupee;
        }
        boite_erreur(fiche, verrou.erreur().texte);
        affiche_methode(fiche);
        return IssueMethode::Echec;
    }
    std::string texte;
    // A read error is not reported here. An empty result never equals methode, so an unreadable
    // file goes on to the model check and, when there is no model, is rewritten with the chosen
    // method.
    const auto stockee = lit_methode(*chemin, texte);
    if (stockee == methode) {
        fiche.set_methode(methode);
        return IssueMethode::Choisie;
    }
    // A model belongs to the method it was learnt with.
    if (a_un_modele(*fichiers)) {
        if (auto* messages = fiche.contexte().messages) {
            messages->affiche_message("Le modèle de cette action a été appris par " +
                                          nom_methode(stockee.value_or(MethodePrevision::Niveaux)),
                                      "« Nouveau » l'efface pour changer de méthode");
        }
        fiche.set_methode(stockee.value_or(MethodePrevision::Niveaux));
        return IssueMethode::Modele;
    }
    if (!ecrit_methode(*chemin, methode, texte)) {
        boite_erreur(fiche, texte);
        // The box goes back to what was stored, or to "niveaux" when nothing readable was stored.
        fiche.set_methode(stockee.value_or(MethodePrevision::Niveaux));
        return IssueMethode::Echec;
    }
    fiche.set_methode(methode);
    return IssueMethode::Choisie;
}

}  // namespace kestrane::forecast
