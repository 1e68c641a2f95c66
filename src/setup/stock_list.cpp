/*
 * Builds the command line's stock listing. recense_actions first takes the rows of the stock list,
 * optionally filtered by market, then adds the quote files that the list does not name. Each row
 * with a valid code then gets the span of its quotes from lit_etendue and the state of its network
 * from etat_modele. Listed and file codes are compared in lower case, so a file differing only in
 * case from a listed code is not listed twice.
 */
#include "setup/stock_list.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

#include "base/ascii_case.h"
#include "base/case_blind_path.h"
#include "forecast/model_check.h"
#include "forecast/stock_files.h"
#include "quotes/app_paths.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"

namespace kestrane::setup {

namespace fs = std::filesystem;

namespace {

// The quotes' span. An absent or empty quote file is a stock without quotes;
// the file is left as it is (the listing changes nothing).
void lit_etendue(const fs::path& dossier_application, ActionRecensee& action) {
    const auto chemin = quotes::chemin_cotations(dossier_application, action.code);
    // No quote path for this code leaves the row as a stock without quotes.
    if (!chemin) return;
    std::error_code ec;
    // The size is checked before any read, so an absent or empty file keeps jours and both dates
    // at 0 and leaves erreur_cotations empty.
    if (!fs::is_regular_file(*chemin, ec) || fs::file_size(*chemin, ec) == 0 || ec) return;
    const auto cotations = quotes::lit_toutes_cotations(dossier_application, action.code);
    if (!cotations) {
        action.erreur_cotations = cotations.erreur().texte;
        return;
    }
    action.jours = cotations->size();
    // A readable file with no quotes keeps both dates at 0.
    if (!cotations->empty()) {
        action.premiere_amj = cotations->front().DateAMJ;
        action.derniere_amj = cotations->back().DateAMJ;
    }
}

EtatModele etat_modele(const fs::path& dossier_application, const std::string& code) {
    const auto fichiers = forecast::fichiers_action(dossier_application, code);
    // With no stock files or no recorded model, there is nothing to check.
    if (!fichiers || !forecast::modele_enregistre(*fichiers)) return EtatModele::Aucun;
    std::error_code ec;
    // An empty or unmeasurable weights file is damaged without further checks.
    if (fs::file_size(fichiers->poids, ec) == 0 || ec) return EtatModele::Endommage;
    // Any result from ecart_modele that tests true marks the model damaged.
    return forecast::ecart_modele(dossier_application, code, *fichiers) ? EtatModele::Endommage : EtatModele::Entraine;
}

// The codes of the quote files of "\ctns\" (not the templates), in code order.
std::vector<std::string> codes_des_fichiers(const fs::path& dossier_application) {
    std::vector<std::string> codes;
    const fs::path dossier = base::chemin_sans_casse(dossier_application, {quotes::dossier_cotations});
    std::error_code ec;
    // With an error code the iterator does not throw, so a missing quotes folder yields no codes.
    for (const auto& entree : fs::directory_iterator(dossier, ec)) {
        const fs::path& chemin = entree.path();
        if (!base::egal_sans_casse(chemin.extension().string(), ".cgd")) continue;
        const std::string code = chemin.stem().string();
        // Invalid codes and template files are skipped.
        if (!quotes::code_action_valide(code) || quotes::code_de_modele(code)) continue;
        std::error_code type;
        // A folder or other non-regular entry named like a quote file is skipped.
        if (!entree.is_regular_file(type)) continue;
        codes.push_back(code);
    }
    // Directory order is unspecified, so sorting gives a stable code order.
    std::sort(codes.begin(), codes.end());
    return codes;
}

}  // namespace

quotes::Resultat<std::vector<ActionRecensee>> recense_actions(const fs::path& dossier_application,
                                                              const std::optional<std::string>& code_marche) {
    auto listees = quotes::lit_toutes_actions(dossier_application);
    // The only failure of the whole listing.
    if (!listees) return listees.erreur();
    std::vector<ActionRecensee> actions;
    std::set<std::string> codes_listes;
    for (const auto& listee : *listees) {
        // Every listed code is recorded, even one filtered out by market.
        codes_listes.insert(base::minuscules_ascii(listee.CodeSicoVam));
        if (code_marche && listee.CodeMarche != *code_marche) continue;
        ActionRecensee action;
        action.code = listee.CodeSicoVam;
        action.nom = listee.NomAction;
        action.marche = listee.CodeMarche;
        actions.push_back(std::move(action));
    }
    // Unlisted files belong to no market, so they are added only when no market is asked for.
    if (!code_marche) {
        for (const auto& code : codes_des_fichiers(dossier_application)) {
            if (codes_listes.contains(base::minuscules_ascii(code))) continue;
            ActionRecensee action;
            action.code = code;
            actions.push_back(std::move(action));
        }
    }
    for (auto& action : actions) {
        // A row with an invalid code keeps zero quotes and Aucun, without touching any file.
        if (!quotes::code_action_valide(action.code)) continue;
        lit_etendue(dossier_application, action);
        action.modele = etat_modele(dossier_application, action.code);
    }
    return actions;
}

}  // namespace kestrane::setup
