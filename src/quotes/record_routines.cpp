/*
 * Saves and deletes single records in a per-stock store file under the application folder. Both
 * routines check their inputs first and build the file path only after the folder and the stock
 * code pass code_action_valide. They then open the store read-write and run their change through
 * en_transaction. Every failure is shown through the message service and ends as false or 0.
 * Enregistre_fiche rewrites each value and then updates or adds rows by the first column.
 * Supprime_fiche checks the table, the key column and the key value before it asks for
 * confirmation.
 */
#include "quotes/record_routines.h"

#include <vector>

#include "base/case_blind_path.h"
#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/stock_code.h"
#include "quotes/store_errors.h"

namespace kestrane::quotes {

namespace {

// The typographic apostrophe (character 146 of Windows-1252) in UTF-8.
constexpr std::string_view apostrophe_typographique = "\xE2\x80\x99";

// Each apostrophe becomes the three UTF-8 bytes of the typographic apostrophe and each full stop
// becomes a comma, so "3.5" gives "3,5" and "l'or" grows by two bytes; reserve only sizes for the
// unchanged case.
std::string prepare_valeur(std::string_view valeur) {
    std::string sortie;
    sortie.reserve(valeur.size());
    for (char c : valeur) {
        if (c == '\'') {
            sortie += apostrophe_typographique;
        } else if (c == '.') {
            sortie += ',';
        } else {
            sortie += c;
        }
    }
    return sortie;
}

// True for an empty text or one made only of spaces and tabs; newlines and other characters count
// as content.
bool est_vide(std::string_view texte) { return texte.find_first_not_of(" \t") == std::string_view::npos; }

// "\" + dossier + "\" + code + ".cgd", once both are plain names.
std::optional<std::filesystem::path> chemin_fiche(const std::filesystem::path& dossier_application,
                                                  std::string_view dossier, std::string_view code_action,
                                                  ui::MessageService& messages) {
    // The folder name goes through the same check as the stock code; a refusal is shown here, so
    // callers only return.
    if (!code_action_valide(dossier) || !code_action_valide(code_action)) {
        messages.affiche_message(std::string(message_code_refuse_1), std::string(message_code_refuse_2));
        return std::nullopt;
    }
    const std::string fichier = std::string(code_action) + ".cgd";
    return base::chemin_sans_casse(dossier_application, {dossier, fichier});
}

}  // namespace

bool Enregistre_fiche(const std::filesystem::path& dossier_application, std::string_view dossier,
                      std::string_view code_action, std::string_view table, std::span<const std::string> valeurs,
                      std::span<const std::string> noms, ui::MessageService& messages) {
    constexpr std::string_view routine = "Enregistre_fiche";
    // Rejects before anything is opened: no columns, spans of different lengths (3 values with 2
    // names), or more than 15 columns.
    if (valeurs.empty() || valeurs.size() != noms.size() || valeurs.size() > 15) {
        signale_erreur(messages, {ErreurBase::Nature::Autre, "Nombre de colonnes incorrect."}, routine);
        return false;
    }
    std::vector<Champ> champs;
    champs.reserve(valeurs.size());
    // Values are rewritten before the key test, so the blank check below sees the rewritten key
    // text.
    for (std::size_t i = 0; i < valeurs.size(); ++i) champs.push_back({noms[i], Valeur(prepare_valeur(valeurs[i]))});

    // A blank key shows its own message without opening the file.
    if (est_vide(champs.front().valeur.texte())) {
        messages.affiche_message(std::string(message_cle_vide_1), std::string(message_cle_vide_2));
        return false;
    }
    const auto chemin = chemin_fiche(dossier_application, dossier, code_action, messages);
    if (!chemin) return false;

    auto base = BaseCgd::ouvre(*chemin, ModeOuverture::LectureEcriture);
    if (!base) {
        signale_erreur(messages, base.erreur(), routine);
        return false;
    }
    const Champ& cle = champs.front();
    const std::span<const Champ> autres = std::span<const Champ>(champs).subspan(1);
    // The lookup and the write happen inside one en_transaction call; any error Statut returned
    // from the lambda reaches the report below.
    Statut fait = base->en_transaction([&]() -> Statut {
        auto existantes = base->fiches(table, cle.nom, cle.valeur);
        if (!existantes) return existantes.erreur();
        // When at least one row has the key, every such row gets the other columns and the key
        // column is left unchanged; otherwise one new row with all columns, key included, is
        // added.
        if (existantes->nombre_lignes() > 0) {
            auto modifiees = base->met_a_jour(table, cle.nom, cle.valeur, autres);
            if (!modifiees) return modifiees.erreur();
            return reussi();
        }
        return base->ajoute(table, champs);
    });
    if (!fait) {
        signale_erreur(messages, fait.erreur(), routine);
        return false;
    }
    // The success message is shown only after the transaction reports success.
    messages.affiche_message(std::string(message_enregistre_1), std::string(message_enregistre_2));
    return true;
}

int Supprime_fiche(const std::filesystem::path& dossier_application, std::string_view dossier,
                   std::string_view code_action, std::string_view table, std::string_view valeur_cle,
                   std::string_view colonne_cle, ui::MessageService& messages) {
    constexpr std::string_view routine = "Supprime_fiche";
    if (est_vide(valeur_cle)) {
        messages.affiche_message(std::string(message_suppression_vide_1), std::string(message_suppression_vide_2));
        return 0;
    }
    const auto chemin = chemin_fiche(dossier_application, dossier, code_action, messages);
    if (!chemin) return 0;
    auto base = BaseCgd::ouvre(*chemin, ModeOuverture::LectureEcriture);
    if (!base) {
        signale_erreur(messages, base.erreur(), routine);
        return 0;
    }
    // Check the table, its key and the key value before asking, so a question is never
    // answered for a deletion that cannot happen.
    auto t = base->table(table);
    if (!t) {
        signale_erreur(messages, t.erreur(), routine);
        return 0;
    }
    auto c = base->colonne(*t, colonne_cle);
    if (!c) {
        signale_erreur(messages, c.erreur(), routine);
        return 0;
    }
    // The key text is converted to the column's kind only as a check; the converted value is
    // dropped and the deletion below passes the raw text.
    if (auto cle = convertit_pour_colonne(Valeur(valeur_cle), c->second, c->first.nom()); !cle) {
        signale_erreur(messages, cle.erreur(), routine);
        return 0;
    }
    // A declined confirmation returns 0 without any message.
    if (!messages.demande_confirmation(std::string(question_suppression_1), std::string(question_suppression_2)))
        return 0;
    Resultat<int> supprimees =
        base->en_transaction([&] { return base->supprime(table, colonne_cle, Valeur(valeur_cle)); });
    if (!supprimees) {
        signale_erreur(messages, supprimees.erreur(), routine);
        return 0;
    }
    // The deleted-row count collapses to 1 or 0: deleting 3 rows gives 1, and a key with no row
    // gives 0 with no message.
    return *supprimees > 0 ? 1 : 0;
}

}  // namespace kestrane::quotes
