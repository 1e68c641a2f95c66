/*
 * Drives the form used to enter a stock's daily quotes. The market and stock drop-downs are filled
 * from the reference databases. The grid holds every day of the chosen stock's quote file, and the
 * value boxes always show the grid row whose date is in the date box, or nothing. After each load,
 * montrees_ keeps a snapshot of the boxes, so that any later difference counts as unsaved typing;
 * the form then offers a save before it changes row or closes. A save checks the input, takes the
 * stock's lock, creates the file from the template when needed, writes the day and reloads the
 * grid.
 */
#include "quotes/fiche_cotations.h"

#include <algorithm>
#include <limits>

#include "base/text_trim.h"
#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/file_probe.h"
#include "quotes/readers.h"
#include "quotes/record_routines.h"
#include "quotes/stock_check.h"
#include "quotes/stock_code.h"
#include "quotes/store_errors.h"
#include "base/atomic_write.h"
#include "base/date_text.h"
#include "base/number_text.h"
#include "base/process_settings.h"

namespace kestrane::quotes {

namespace {

// The code the key filters hand back in place of a refused key; touche_prix also lets it through
// unchanged.
constexpr int kRetourArriere = 8;

// Commas become full stops, so that "12,5" passes Verifie_nombre, which accepts only digits, '.'
// and '-'.
void virgules_en_points(std::string& texte) { std::replace(texte.begin(), texte.end(), ',', '.'); }

// Text made only of blanks counts as empty.
void remplit_si_vide(std::string& texte, std::string_view valeur) {
    if (base::sans_blancs(texte).empty()) texte = valeur;
}

// A masked date box with nothing typed holds only blanks and slashes.
std::string date_saisie(std::string_view texte) {
    // An untyped mask, with only blanks and slashes, gives empty text instead of its separators.
    const std::string date = std::string(base::sans_blancs(texte));
    return date.find_first_of("0123456789") == std::string::npos ? std::string() : date;
}

}  // namespace

// Every key typed in the market box is answered with kRetourArriere, whatever its code.
int Fiche_Cotations::touche_marche(int) { return kRetourArriere; }

// Codes 44 through 57 and kRetourArriere pass unchanged; any other code becomes 0.
int Fiche_Cotations::touche_prix(int code) { return (code >= 44 && code <= 57) || code == kRetourArriere ? code : 0; }

// Codes 48 through 57 pass; any other code is replaced by kRetourArriere.
int Fiche_Cotations::touche_volume(int code) { return code >= 48 && code <= 57 ? code : kRetourArriere; }

bool Verifie_date(std::string_view texte, ui::MessageService& messages) {
    const std::string date = std::string(base::sans_blancs(texte));
    // The trimmed text must be exactly ten characters long, so "5/3/2003" is refused even when
    // Date_valide would accept it.
    if (date.size() == 10 && base::Date_valide(date)) return true;
    messages.affiche_message(std::string(message_date_1), std::string(message_date_2));
    return false;
}

// Only counts are checked: the text passes when it has at most one '.' and one '-' and digits
// otherwise. Empty text passes, and the save later fills it with a default. A space fails, because
// the text is not trimmed.
bool Verifie_nombre(std::string_view texte, std::string_view libelle, ui::MessageService& messages) {
    int points = 0;
    int moins = 0;
    bool correct = true;
    for (char c : texte) {
        if (c == '.') {
            ++points;
        } else if (c == '-') {
            ++moins;
        } else if (c < '0' || c > '9') {
            correct = false;
        }
    }
    if (correct && points <= 1 && moins <= 1) return true;
    messages.affiche_message(std::string(message_format_1), std::string(message_format_2) + std::string(libelle));
    return false;
}

bool Verifie_selection(std::string_view texte, std::string_view libelle, ui::MessageService& messages) {
    // A selection made only of blanks counts as no selection.
    if (!base::sans_blancs(texte).empty()) return true;
    messages.affiche_message(std::string(message_selection_1), std::string(message_selection_2) + std::string(libelle));
    return false;
}

Fiche_Cotations::Fiche_Cotations(std::filesystem::path dossier_application, ui::MessageService& messages)
    : dossier_(std::move(dossier_application)), messages_(messages) {}

// saisie_en_cours, retient_boites and the restore in Bouton_Enregistrer_Click pair entry i with
// montrees_[i] or saisie[i], so this order fixes that pairing.
std::array<std::string*, 6> Fiche_Cotations::boites_valeurs() {
    return {&txtPremierCours, &txtPlusHaut, &txtPlusBas, &txtdernierCours, &txtVolume, &txtdivision};
}

void Fiche_Cotations::Form_Load() {
    // The markets as the table stores them; the drop-down sorts them by name.
    txtMarche.elements.clear();
    // If the reference database or its table cannot be opened, the list stays empty and no market
    // is chosen.
    if (auto base = BaseCgd::ouvre(chemin_base_reference(dossier_, TypeBase::TypeMarche), ModeOuverture::Lecture)) {
        if (auto table = base->ouvre_table("TypeMarche")) {
            for (; !table->fin(); table->suivant()) txtMarche.elements.push_back(table->champ("nom").texte());
        }
    }
    if (!txtMarche.elements.empty()) {
        txtMarche.texte = txtMarche.elements.front();
        // Selecting the first market also looks up its code, so txtCodeMarche matches the text
        // shown.
        txtMarche_Click();
    }
    txtDate = base::reglages_processus().DateDuJour;
    // The grid starts on the empty template.
    montre_fichier(chemin_modele_a(dossier_));
}

void Fiche_Cotations::txtMarche_DropDown() {
    auto marches = lit_marches(dossier_);
    // A failed or empty read keeps the previous list unchanged.
    if (!marches || marches->empty()) return;
    txtMarche.elements.clear();
    for (const auto& marche : *marches) txtMarche.elements.push_back(marche.Nom);
    txtMarche.texte = txtMarche.elements.front();
}

void Fiche_Cotations::txtMarche_Click() {
    auto code = lit_code_marche(dossier_, txtMarche.texte);
    // The code changes only when the lookup succeeds and finds a market; otherwise the previous
    // code stays.
    if (code && code->has_value()) txtCodeMarche = **code;
}

void Fiche_Cotations::txtNomAction_DropDown() {
    // The list is cleared first, so a failed read leaves it empty.
    txtNomAction.elements.clear();
    auto actions = lit_actions_du_marche(dossier_, txtCodeMarche);
    if (!actions) return;
    for (const auto& action : *actions) txtNomAction.elements.push_back(action.NomAction);
}

void Fiche_Cotations::txtNomAction_Click() {
    // An unknown stock leaves both the code and the grid as they were.
    if (!Action_existe(dossier_, txtNomAction.texte, messages_)) return;
    auto code = lit_code_action(dossier_, txtNomAction.texte);
    if (code && code->has_value()) txtCodeSicoVam = **code;
    tri_de_la_table();
}

void Fiche_Cotations::tri_de_la_table() {
    const auto fichier = chemin_cotations(dossier_, base::sans_blancs(txtCodeSicoVam));
    // A stock without a quote file has no quotes to show: the grid is emptied
    // rather than left on another stock's days.
    if (!fichier || !Fichier_present(*fichier)) {
        vide_grille();
        return;
    }
    montre_fichier(*fichier);
}

void Fiche_Cotations::montre_fichier(const std::filesystem::path& fichier) {
    // The range 0 to the largest int32 asks the reader for every row of the file.
    auto jours = lit_cotations_fichier(fichier, 0, std::numeric_limits<std::int32_t>::max());
    if (!jours) {
        // The error is reported under the name "tri_de_la_table", whichever caller loaded the
        // file.
        signale_erreur(messages_, jours.erreur(), "tri_de_la_table");
        vide_grille();
        return;
    }
    grille_ = std::move(*jours);
    montre_ligne_de_la_date();
}

void Fiche_Cotations::vide_grille() {
    grille_.clear();
    montre_ligne_de_la_date();
}

// The current row is the day of the date box, so the boxes never show one
// day's values under another date; without that day the boxes are empty.
void Fiche_Cotations::montre_ligne_de_la_date() {
    // DateJMA is compared as exact text, so "5/3/2003" does not find the row "05/03/2003".
    const std::string date = std::string(base::sans_blancs(txtDate));
    const auto trouve =
        std::find_if(grille_.begin(), grille_.end(), [&](const Cotation& jour) { return jour.DateJMA == date; });
    if (trouve != grille_.end()) {
        choisit_ligne(static_cast<int>(trouve - grille_.begin()));
        return;
    }
    // A value of -1 means that no row is current, so DBGrid1_choisit accepts any row afterwards.
    ligne_courante_ = -1;
    for (std::string* boite : boites_valeurs()) boite->clear();
    // The emptied boxes become the snapshot, so they do not count as unsaved typing.
    retient_boites();
}

void Fiche_Cotations::retient_boites() {
    for (std::size_t i = 0; i < montrees_.size(); ++i) montrees_[i] = *boites_valeurs()[i];
}

bool Fiche_Cotations::saisie_en_cours() {
    for (std::size_t i = 0; i < montrees_.size(); ++i)
        if (base::sans_blancs(*boites_valeurs()[i]) != base::sans_blancs(montrees_[i])) return true;
    return false;
}

// Returns true when nothing is pending or the user declines the save; otherwise it returns the
// save's result. A false result stops the row change or the closing.
bool Fiche_Cotations::propose_enregistrement() {
    if (!saisie_en_cours()) return true;
    if (!messages_.demande_confirmation(std::string(question_saisie_1), std::string(question_saisie_2))) return true;
    return Bouton_Enregistrer_Click();
}

void Fiche_Cotations::DBGrid1_choisit(int ligne) {
    // Choosing the current row again does nothing, so text typed for it is kept.
    if (ligne < 0 || ligne >= static_cast<int>(grille_.size()) || ligne == ligne_courante_) return;
    if (saisie_en_cours()) {
        // A save reloads the grid, which may gain a row: the day chosen is
        // found again by its date.
        const std::string date = grille_[static_cast<std::size_t>(ligne)].DateJMA;
        if (!propose_enregistrement()) return;
        const auto trouve =
            std::find_if(grille_.begin(), grille_.end(), [&](const Cotation& jour) { return jour.DateJMA == date; });
        // If the save failed to keep that day, the current row is left as it is.
        if (trouve == grille_.end()) return;
        ligne = static_cast<int>(trouve - grille_.begin());
    }
    choisit_ligne(ligne);
}

bool Fiche_Cotations::demande_fermeture() { return propose_enregistrement(); }

// Entry 5 is empty for an unknown volume. choisit_ligne takes only entries 0, 5 and 6 from this
// array.
std::array<std::string, 7> Fiche_Cotations::textes_ligne(const Cotation& jour) {
    return {jour.DateJMA,
            base::texte_nombre_ecran(jour.dernierCours),
            base::texte_nombre_ecran(jour.PremierCours),
            base::texte_nombre_ecran(jour.PlusHaut),
            base::texte_nombre_ecran(jour.PlusBas),
            jour.Volume == kVolumeInconnu ? std::string() : std::to_string(jour.Volume),
            std::to_string(jour.Division)};
}

void Fiche_Cotations::choisit_ligne(int ligne) {
    if (ligne < 0 || ligne >= static_cast<int>(grille_.size())) return;
    ligne_courante_ = ligne;
    const Cotation& jour = grille_[static_cast<std::size_t>(ligne)];
    const auto textes = textes_ligne(jour);
    txtDate = textes[0];
    // The boxes show what the user types and saves: a full stop as separator.
    txtdernierCours = base::texte_nombre(jour.dernierCours);
    txtPremierCours = base::texte_nombre(jour.PremierCours);
    txtPlusHaut = base::texte_nombre(jour.PlusHaut);
    txtPlusBas = base::texte_nombre(jour.PlusBas);
    txtVolume = textes[5];
    txtdivision = textes[6];
    retient_boites();
}

// The lock lasts as long as the returned optional, so callers hold it until they return and their
// write happens under it. Only a lock held by someone else gets the busy message; any other error
// shows its own text.
std::optional<VerrouAction> Fiche_Cotations::prend_verrou(const std::string& code) {
    auto verrou = VerrouAction::prend(dossier_, code);
    if (verrou) return std::optional<VerrouAction>(std::move(verrou).valeur());
    if (verrou.erreur().nature == ErreurBase::Nature::Verrouille) {
        messages_.affiche_message(std::string(message_action_occupee_1), std::string(message_action_occupee_2));
    } else {
        messages_.affiche_message("Enregistrement impossible", verrou.erreur().texte);
    }
    return std::nullopt;
}

void Fiche_Cotations::Bouton_Nouveau_Click() {
    // The date and division boxes are kept, so the new day starts from the current date and split.
    for (std::string* boite : {&txtPremierCours, &txtPlusHaut, &txtPlusBas, &txtdernierCours, &txtVolume})
        boite->clear();
    // What is typed from here on is a new day's values.
    retient_boites();
}

// The checks stop at the first failure, so at most one message is shown, in this order.
bool Fiche_Cotations::verifie_nombres() {
    const std::pair<const std::string*, std::string_view> boites[] = {
        {&txtPremierCours, "le premier cours"},  {&txtdernierCours, "le dernier cours"},
        {&txtPlusHaut, "le cours le plus haut"}, {&txtPlusBas, "le cours le plus bas"},
        {&txtdivision, "la division"},           {&txtVolume, "le volume"}};
    for (const auto& [boite, libelle] : boites)
        if (!Verifie_nombre(*boite, libelle, messages_)) return false;
    return true;
}

bool Fiche_Cotations::verifie_selections() {
    return Verifie_selection(txtCodeMarche, "le marché", messages_) &&
           Verifie_selection(txtCodeSicoVam, "une action", messages_) &&
           Verifie_selection(txtNomAction.texte, "une action", messages_);
}

bool Fiche_Cotations::Bouton_Enregistrer_Click() {
    for (std::string* boite : {&txtPremierCours, &txtdernierCours, &txtPlusHaut, &txtPlusBas, &txtdivision})
        virgules_en_points(*boite);
    if (!Action_existe(dossier_, txtNomAction.texte, messages_)) return false;
    if (!Verifie_date(txtDate, messages_)) return false;
    if (!verifie_nombres()) return false;
    if (!verifie_selections()) return false;
    // A day imported without its volume keeps it unknown unless one is typed:
    // 0 would turn it into a day without trading.
    const std::string date_saisie_jma = std::string(base::sans_blancs(txtDate));
    // This test runs before remplit_si_vide puts "0" into an empty volume box, after which the box
    // would never be empty.
    const bool garde_volume_inconnu =
        base::sans_blancs(txtVolume).empty() && std::any_of(grille_.begin(), grille_.end(), [&](const Cotation& jour) {
            return jour.DateJMA == date_saisie_jma && jour.Volume == kVolumeInconnu;
        });
    // Defaults are applied after the checks, so empty boxes pass them and are stored as 0, with a
    // division of 1.
    for (std::string* boite : {&txtPremierCours, &txtPlusHaut, &txtPlusBas, &txtdernierCours, &txtVolume})
        remplit_si_vide(*boite, "0");
    remplit_si_vide(txtdivision, "1");

    const std::string code = std::string(base::sans_blancs(txtCodeSicoVam));
    // The stock code is checked before the lock, which is keyed by that code.
    if (!verifie_code_action(code, messages_)) return false;
    const auto verrou = prend_verrou(code);
    if (!verrou) return false;
    const auto fichier = *chemin_cotations(dossier_, code);
    // The first quote of a stock: its file is born from the template.
    if (!Fichier_present(fichier) && !base::remplace_par_copie(chemin_modele_b(dossier_), fichier)) {
        messages_.affiche_boite_message("Le fichier " + fichier.string() +
                                            " ne peut pas être créé à partir du modèle " +
                                            chemin_modele_b(dossier_).string() + ".",
                                        "Fonction : Bouton_Enregistrer", ui::IconeBoite::Erreur);
        return false;
    }
    const std::string date = std::string(base::sans_blancs(txtDate));
    // valeurs and noms are parallel lists, and both hold the Volume column at index 5, which the
    // erase below relies on.
    std::vector<std::string> valeurs{
        date,       txtPremierCours, txtPlusHaut, txtPlusBas, txtdernierCours, txtVolume, base::DateJMA_vers_AMJ(date),
        txtdivision};
    std::vector<std::string> noms{"DateJMA",      "PremierCours", "PlusHaut", "PlusBas",
                                  "dernierCours", "Volume",       "DateAMJ",  "Division"};
    if (garde_volume_inconnu) {
        valeurs.erase(valeurs.begin() + 5);
        noms.erase(noms.begin() + 5);
        // The box is cleared so that, if the write fails, the restored input shows an empty volume
        // rather than "0".
        txtVolume.clear();
    }
    const bool ecrit = Enregistre_fiche(dossier_, dossier_cotations, code, "cotations", valeurs, noms, messages_);
    if (ecrit) {
        tri_de_la_table();
    } else {
        // A refused value stays in its box, to be corrected.
        std::array<std::string, 6> saisie;
        // The boxes are copied before the reload overwrites them. montrees_ keeps the reloaded
        // values, so the restored text still counts as unsaved typing.
        for (std::size_t i = 0; i < saisie.size(); ++i) saisie[i] = *boites_valeurs()[i];
        tri_de_la_table();
        for (std::size_t i = 0; i < saisie.size(); ++i) *boites_valeurs()[i] = saisie[i];
    }
    return ecrit;
}

bool Fiche_Cotations::Bouton_Supprimer_Click() {
    // Deletion needs both a market code and a stock code.
    if (base::sans_blancs(txtCodeMarche).empty() || base::sans_blancs(txtCodeSicoVam).empty()) {
        messages_.affiche_message(std::string(message_suppression_1), std::string(message_suppression_2));
        return false;
    }
    const auto verrou = prend_verrou(std::string(base::sans_blancs(txtCodeSicoVam)));
    if (!verrou) return false;
    // An untyped date box sends empty text as the date to match.
    const int supprimees = Supprime_fiche(dossier_, dossier_cotations, base::sans_blancs(txtCodeSicoVam), "cotations",
                                          date_saisie(txtDate), "DateJMA", messages_);
    tri_de_la_table();
    // Success means exactly one row was deleted; the grid is reloaded in every case, and the lock
    // is released on return.
    return supprimees == 1;
}

}  // namespace kestrane::quotes
