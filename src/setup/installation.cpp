/*
 * Drives the data installation window. Pickers for markets and saved selections fill two grids of
 * stocks, and the user builds a sorted, duplicate-free install list of "name<tab>code" entries
 * from a grid row, a whole selection or a whole market. Installs copy from the chosen source root
 * into the application folder in three ways: listed stocks' quote files, the whole "ctns" folder,
 * or fixed sets of folders. Each file goes through base::remplace_par_copie, and a stock's file is
 * copied under that stock's lock. Archive runs are handed to the archive conversion functions,
 * with a Suivi that feeds the list, the gauge and the pointer back into the window.
 */
#include "setup/installation.h"

#include <algorithm>
#include <system_error>

#include "base/case_blind_path.h"
#include "base/file_read.h"
#include "base/text_trim.h"
#include "quotes/app_paths.h"
#include "quotes/database.h"
#include "quotes/french_collation.h"
#include "quotes/readers.h"
#include "quotes/stock_code.h"
#include "quotes/stock_lock.h"
#include "base/atomic_write.h"
#include "base/process_settings.h"

namespace kestrane::setup {

namespace fs = std::filesystem;

namespace {

// Splits a slash-separated relative path such as "mod/aide" with parties_chemin and resolves the
// parts under base with chemin_sans_casse.
fs::path sous_dossier(const fs::path& base, std::string_view relatif) {
    return base::chemin_sans_casse(base, base::parties_chemin(relatif));
}

// The regular files of a folder, by name.
std::vector<std::string> fichiers_du_dossier(const fs::path& dossier) {
    std::vector<std::string> noms;
    std::error_code ec;
    // If the folder cannot be opened, or iteration fails, the listing ends early and returns the
    // names gathered so far, possibly none.
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
        if (base::fichier_ordinaire(it->path())) noms.push_back(it->path().filename().string());
    }
    // Sorting makes the copy order, and so the gauge steps, follow the file names.
    std::sort(noms.begin(), noms.end());
    return noms;
}

// Keeps only the code and the name of each row, whatever row type the reader returned; any type
// with CodeSicoVam and NomAction members fits.
template <class Ligne>
std::vector<LigneAction> en_lignes(const std::vector<Ligne>& lignes) {
    std::vector<LigneAction> actions;
    for (const auto& l : lignes) actions.push_back({l.CodeSicoVam, l.NomAction});
    return actions;
}

}  // namespace

// The name comes first so that the sorted install list reads by stock name; for example, name
// "ABC" and code "123" give "ABC\t123".
std::string entree_installation(const LigneAction& action) { return action.NomAction + "\t" + action.CodeSicoVam; }

// With no tab the result is empty; otherwise it is everything after the first tab, trimmed, so
// "ABC\t 123 " gives "123".
std::string code_entree(std::string_view entree) {
    const auto tab = entree.find('\t');
    return tab == std::string_view::npos ? std::string() : std::string(base::sans_blancs(entree.substr(tab + 1)));
}

Installation::Installation(fs::path dossier_application, ui::MessageService& messages)
    : dossier_(std::move(dossier_application)), messages_(messages) {}

// Each list is built once, on the first call, and then shared; its string_views point at literals,
// so they stay valid for the whole program.
const std::vector<std::string_view>& Installation::dossiers_fonds() {
    static const std::vector<std::string_view> d{"graph"};
    return d;
}

const std::vector<std::string_view>& Installation::dossiers_aide() {
    static const std::vector<std::string_view> d{"mod/aide"};
    return d;
}

const std::vector<std::string_view>& Installation::dossiers_logos() {
    static const std::vector<std::string_view> d{"mod/logo"};
    return d;
}

// Six interface sets, each with a buttons folder and an inters folder, copied in this order.
const std::vector<std::string_view>& Installation::dossiers_interfaces() {
    static const std::vector<std::string_view> d{"mod/1/btns", "mod/1/inters", "mod/2/btns", "mod/2/inters",
                                                 "mod/3/btns", "mod/3/inters", "mod/4/btns", "mod/4/inters",
                                                 "mod/5/btns", "mod/5/inters", "mod/6/btns", "mod/6/inters"};
    return d;
}

void Installation::Form_Load() {
    // The distribution buttons are shown only when the process setting is exactly "oui".
    boutons_diffusion_visibles = base::reglages_processus().sModeDiffusion == "oui";
    // Both grids start with the whole tables. Choosing the first market and the first selection
    // below then narrows them, when those reads succeed.
    DBGrid1 = quotes::lit_table_actions(dossier_, quotes::TypeBase::ListesActions, "ListesActions");
    DBGrid4 = quotes::lit_table_actions(dossier_, quotes::TypeBase::ListeSelection, "ListeSelection");
    // When a picker has entries, its first one is chosen and its click handler is run, just as if
    // the user had picked it.
    txtMarche_DropDown();
    if (!txtMarche.elements.empty()) {
        txtMarche.texte = txtMarche.elements.front();
        txtMarche_Click();
    }
    txtNomSelection_DropDown();
    if (!txtNomSelection.elements.empty()) {
        txtNomSelection.texte = txtNomSelection.elements.front();
        txtNomSelection_Click();
    }
}

void Installation::choisit_origine(fs::path racine) { txtCheminOrigine = std::move(racine); }

void Installation::txtMarche_DropDown() {
    auto marches = quotes::lit_marches(dossier_);
    // A failed or empty read leaves the previous entries in place rather than emptying the picker.
    if (!marches || marches->empty()) return;
    txtMarche.elements.clear();
    for (const auto& m : *marches) txtMarche.elements.push_back(m.Nom);
}

void Installation::txtMarche_Click() {
    auto code = quotes::lit_code_marche(dossier_, txtMarche.texte);
    // The reader gives an optional wrapped around an optional code. Only a read that succeeds and
    // finds a code replaces txtCodeMarche; otherwise the previous code stays and still filters the
    // grid.
    if (code && code->has_value()) txtCodeMarche = **code;
    tri_de_la_table();
}

void Installation::tri_de_la_table() {
    // An empty stock table leaves the grid as it was. A failed read of the market's stocks also
    // keeps the grid unchanged.
    if (quotes::lit_table_actions(dossier_, quotes::TypeBase::ListesActions, "ListesActions").empty()) return;
    if (auto actions = quotes::lit_actions_du_marche(dossier_, txtCodeMarche)) DBGrid1 = en_lignes(*actions);
}

void Installation::txtNomSelection_DropDown() {
    auto selections = quotes::lit_selections(dossier_);
    if (!selections || selections->empty()) return;
    txtNomSelection.elements = std::move(*selections);
}

void Installation::txtNomSelection_Click() {
    auto toutes = quotes::lit_actions_selectionnees(dossier_);
    // The chosen selection's stocks are read only when the table of selected stocks has at least
    // one row.
    if (!toutes || toutes->empty()) return;
    if (auto actions = quotes::lit_actions_de_la_selection(dossier_, txtNomSelection.texte))
        DBGrid4 = en_lignes(*actions);
}

void Installation::Command9_Click() {
    auto toutes = quotes::lit_actions_selectionnees(dossier_);
    // Shows every selected stock across all selections; an empty or failed read keeps the grid.
    if (toutes && !toutes->empty()) DBGrid4 = en_lignes(*toutes);
}

void Installation::ajoute_entree(const std::string& entree) {
    // An entry already in the list is ignored, so adding the same stock twice keeps a single copy.
    if (std::find(ListeDesInstall.begin(), ListeDesInstall.end(), entree) != ListeDesInstall.end()) return;
    // Sorted as a French reader expects: "Éramet" among the E, not after Z.
    const auto place = std::upper_bound(
        ListeDesInstall.begin(), ListeDesInstall.end(), entree,
        [](const std::string& a, const std::string& b) { return quotes::compare_en_francais(a, b) < 0; });
    // upper_bound puts the new entry after any entries that rank equal to it, which keeps the list
    // sorted under compare_en_francais.
    ListeDesInstall.insert(place, entree);
}

// Selects the last entry, which is not always the one just added; an empty list gives -1, the
// value for no selection.
void Installation::selectionne_derniere() { ListeDesInstall_index = static_cast<int>(ListeDesInstall.size()) - 1; }

void Installation::DBGrid1_choisit(int ligne) {
    // A row outside the grid is ignored.
    if (ligne < 0 || ligne >= static_cast<int>(DBGrid1.size())) return;
    ajoute_entree(entree_installation(DBGrid1[static_cast<std::size_t>(ligne)]));
    selectionne_derniere();
}

void Installation::remplace_liste(const std::vector<LigneAction>& actions) {
    // The list is cleared first, so an empty or failed read leaves an empty list with index -1.
    ListeDesInstall.clear();
    for (const auto& action : actions) ajoute_entree(entree_installation(action));
    selectionne_derniere();
}

void Installation::Command1_Click() {
    // A blank or whitespace-only selection name is refused with a message, before any read.
    if (base::sans_blancs(txtNomSelection.texte).empty()) {
        messages_.affiche_message(std::string(message_selection_vide_1), std::string(message_selection_vide_2));
        return;
    }
    auto actions = quotes::lit_actions_de_la_selection(dossier_, txtNomSelection.texte);
    // A failed read empties the install list.
    remplace_liste(actions ? en_lignes(*actions) : std::vector<LigneAction>{});
}

void Installation::BtajoutMarche_Click() {
    if (base::sans_blancs(txtMarche.texte).empty()) {
        messages_.affiche_message(std::string(message_selection_vide_1), std::string(message_marche_vide_2));
        return;
    }
    auto actions = quotes::lit_actions_du_marche(dossier_, txtCodeMarche);
    remplace_liste(actions ? en_lignes(*actions) : std::vector<LigneAction>{});
}

void Installation::btsupprime_Click() {
    if (ListeDesInstall.empty()) return;
    // An out-of-range index removes nothing. After any removal the last entry is selected, so
    // repeated presses go on removing from the end.
    if (ListeDesInstall_index >= 0 && ListeDesInstall_index < static_cast<int>(ListeDesInstall.size()))
        ListeDesInstall.erase(ListeDesInstall.begin() + ListeDesInstall_index);
    selectionne_derniere();
}

void Installation::btsupprimetout_Click() {
    ListeDesInstall.clear();
    ListeDesInstall_index = -1;
}

void Installation::jauge_max(int maximum) {
    gauge_max_ = maximum;
    if (jauge_ != nullptr) jauge_->set_maximum(maximum);
}

void Installation::jauge(int valeur) {
    gauge_ = valeur;
    if (jauge_ != nullptr) jauge_->set_value(valeur);
}

bool Installation::support_present() const {
    // The medium counts as present only when btns/b_nf1.bc under the source root is a regular,
    // non-empty file. A size error sets ec, so it counts as absent.
    if (txtCheminOrigine.empty()) return false;
    const fs::path marque = base::chemin_sans_casse(txtCheminOrigine, {"btns", "b_nf1.bc"});
    std::error_code ec;
    return base::fichier_ordinaire(marque) && fs::file_size(marque, ec) > 0 && !ec;
}

bool Installation::verifie_support() {
    if (support_present()) return true;
    messages_.affiche_message(std::string(message_support_1), std::string(message_support_2));
    return false;
}

void Installation::BtInstall_Click() {
    if (ListeDesInstall.empty()) {
        messages_.affiche_message(std::string(message_liste_vide_1), std::string(message_liste_vide_2));
        return;
    }
    // Without a source there is nothing to copy from: say so before asking.
    if (txtCheminOrigine.empty()) {
        messages_.affiche_message(std::string(message_origine_1), std::string(message_origine_2));
        return;
    }
    if (!messages_.demande_confirmation(std::string(question_installation_1), std::string(question_installation_2)))
        return;
    // The loop runs over a copy of the list, so its entries stay fixed for the whole run.
    const std::vector<std::string> entrees = ListeDesInstall;
    // The gauge runs from 1 to the count; with 3 entries, the maximum is 3 and the positions are
    // 1, 2, 3.
    jauge_max(static_cast<int>(entrees.size()));
    int absentes = 0;
    for (std::size_t i = 0; i < entrees.size(); ++i) {
        jauge(static_cast<int>(i) + 1);
        const std::string code = code_entree(entrees[i]);
        // A code names files here: one that is not a plain name is skipped.
        if (!quotes::code_action_valide(code)) {
            ++absentes;
            continue;
        }
        // The source is ctns/<code>.CGD under the source root.
        const fs::path source = base::chemin_sans_casse(txtCheminOrigine, {"ctns", code + ".CGD"});
        // Nothing to copy: no question, and no file left behind.
        if (!base::fichier_ordinaire(source)) {
            ++absentes;
            continue;
        }
        const fs::path cible = *quotes::chemin_cotations(dossier_, code);
        // An existing target needs the user's consent. A refusal skips the stock, and it is not
        // counted as absent.
        if (base::fichier_ordinaire(cible) &&
            !messages_.demande_confirmation(std::string(question_remplacer_1), std::string(question_remplacer_2)))
            continue;
        // If the lock cannot be taken, the stock is left as it was and is not counted as absent.
        copie_sous_verrou(source, cible, code);
    }
    // The stocks that the source does not hold are not installed: the user is told.
    if (absentes > 0) {
        // For example, two skipped stocks give "2 action(s) non installée(s) :" followed by the
        // source root.
        messages_.affiche_message(std::to_string(absentes) + " action(s) non installée(s) :",
                                  "absente(s) de " + txtCheminOrigine.string());
    }
}

void Installation::Petitselect_Click() {
    // Clears both the entries and the chosen text of the selection picker.
    txtNomSelection.elements.clear();
    txtNomSelection.texte.clear();
}

void Installation::copie_sous_verrou(const fs::path& source, const fs::path& cible, std::string_view code) {
    // A stock's base changes only under its lock: a forecast or an import of
    // that stock may be running in another window or from the command line.
    auto verrou = quotes::VerrouAction::prend(dossier_, code);
    // Only a lock held elsewhere is reported to the user. Any other failure to take the lock ends
    // the copy silently.
    if (!verrou) {
        if (verrou.erreur().nature == quotes::ErreurBase::Nature::Verrouille) {
            messages_.affiche_message(std::string(quotes::message_action_occupee_1),
                                      std::string(quotes::message_action_occupee_2));
        }
        return;
    }
    // The copy runs while verrou is held; its result is not checked.
    base::remplace_par_copie(source, cible);
}

void Installation::BtInstall2_Click() {
    if (!verifie_support()) return;
    if (!messages_.demande_confirmation(std::string(question_complete_1), std::string(question_complete_2))) return;
    const fs::path origine = sous_dossier(txtCheminOrigine, "ctns");
    const fs::path destination = sous_dossier(dossier_, "ctns");
    std::error_code ec;
    // The destination is created when it is missing, and an error here is not reported.
    fs::create_directories(destination, ec);
    const auto noms = fichiers_du_dossier(origine);
    jauge_max(static_cast<int>(noms.size()));
    for (std::size_t i = 0; i < noms.size(); ++i) {
        jauge(static_cast<int>(i) + 1);
        const fs::path cible = base::chemin_sans_casse(destination, {noms[i]});
        // Each existing target needs its own confirmation; a refusal skips only that file.
        if (base::fichier_ordinaire(cible) &&
            !messages_.demande_confirmation(std::string(question_remplacer_1), std::string(question_remplacer_2)))
            continue;
        // The file name without its extension is taken as a stock code, so "123.CGD" gives "123".
        // Names that pass code_action_valide are copied under that stock's lock; all other names
        // are copied directly.
        const std::string code = fs::path(noms[i]).stem().string();
        if (quotes::code_action_valide(code)) {
            copie_sous_verrou(origine / noms[i], cible, code);
        } else {
            base::remplace_par_copie(origine / noms[i], cible);
        }
    }
}

void Installation::installe_dossiers(const std::vector<std::string_view>& dossiers, bool verifie) {
    // When verifie is set, the medium is checked before the question and again after the answer,
    // so a medium removed while the question is open stops the run.
    if (verifie && !verifie_support()) return;
    if (!messages_.demande_confirmation(std::string(question_installation_1), std::string(question_installation_2)))
        return;
    if (verifie && !verifie_support()) return;
    // Command4 passes verifie as false, so for it this empty-root test is the only guard.
    if (txtCheminOrigine.empty()) return;
    for (const auto relatif : dossiers) {
        const fs::path origine = sous_dossier(txtCheminOrigine, relatif);
        const fs::path destination = sous_dossier(dossier_, relatif);
        std::error_code ec;
        fs::create_directories(destination, ec);
        const auto noms = fichiers_du_dossier(origine);
        // The gauge restarts for each folder and runs from 0 to one less than that folder's file
        // count.
        jauge_max(static_cast<int>(noms.size()));
        for (std::size_t i = 0; i < noms.size(); ++i) {
            jauge(static_cast<int>(i));
            base::remplace_par_copie(origine / noms[i], base::chemin_sans_casse(destination, {noms[i]}));
        }
    }
}

// Chart backgrounds are copied without the medium check.
void Installation::Command4_Click() { installe_dossiers(dossiers_fonds(), false); }
void Installation::Command3_Click() { installe_dossiers(dossiers_aide(), true); }
void Installation::Command2_Click() { installe_dossiers(dossiers_logos(), true); }
void Installation::btInterface_Click() { installe_dossiers(dossiers_interfaces(), true); }

// The archive runs list file names of "\arch\" in the install list, as they are.
class Installation::Suivi : public SuiviInstallation {
public:
    explicit Suivi(Installation& fenetre) : fenetre_(fenetre) {}
    // The run's entries are taken as they are: they are not sorted or deduplicated as
    // ajoute_entree would do, and the last one is then selected.
    void remplace_liste(const std::vector<std::string>& entrees) override {
        fenetre_.ListeDesInstall = entrees;
        fenetre_.selectionne_derniere();
        // The run may ask a question next: the list on screen must be this one.
        if (fenetre_.liste_changee_) fenetre_.liste_changee_();
    }
    void jauge_maximum(int maximum) override { fenetre_.jauge_max(maximum); }
    void jauge_position(int position) override { fenetre_.jauge(position); }
    void pointeur_occupe(bool occupe) override {
        // With no pointer attached, the busy state is not shown.
        if (fenetre_.pointeur_ != nullptr) fenetre_.pointeur_->occupe(occupe);
    }

private:
    Installation& fenetre_;
};

void Installation::Command8_Click() {
    // Each run gets a new Suivi on the stack, and it lives only for that call.
    Suivi suivi(*this);
    Importer_fichiers_texte(dossier_, messages_, suivi);
}

void Installation::Command5_Click() {
    Suivi suivi(*this);
    // Only this run is given the install list; it archives the stocks listed there.
    Copier_vers_archive(dossier_, ListeDesInstall, messages_, suivi);
}

void Installation::Command6_Click() {
    Suivi suivi(*this);
    Archive_vers_texte(dossier_, messages_, suivi);
}

void Installation::Command7_Click() {
    Suivi suivi(*this);
    Archive_vers_nro(dossier_, messages_, suivi);
}

}  // namespace kestrane::setup
