#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/archive_conversions.h"
#include "setup/install_progress.h"
#include "ui/drop_down_list.h"
#include "ui/message_service.h"
#include "ui/progress_gauge.h"

#include "quotes/stock_table.h"

namespace kestrane::setup {

using quotes::LigneAction;

// The data installation window without a toolkit. The source root is a folder
// whose tree mirrors the application folder's ("ctns", "graph", "mod/aide",
// ..., and the mark "btns/b_nf1.bc" of a usable medium). Copies replace files
// only through a complete copy, so a failed copy leaves the old file as it was.
class Installation {
public:
    Installation(std::filesystem::path dossier_application, ui::MessageService& messages);

    // The gauge repainted during a run (none: the position is only kept).
    void set_jauge(ui::ProgressGauge* jauge) { jauge_ = jauge; }
    // The pointer shown busy during the archive runs (none: not shown).
    void set_pointeur(PointeurSouris* pointeur) { pointeur_ = pointeur; }
    // Called when a run replaces the install list, before it goes on: the
    // window shows the new list at once.
    void set_liste_changee(std::function<void()> rappel) { liste_changee_ = std::move(rappel); }

    // Load: distribution buttons, pickers with their first entries chosen.
    void Form_Load();

    // The source root chosen by the user.
    void choisit_origine(std::filesystem::path racine);

    // Market picker.
    void txtMarche_DropDown();
    void txtMarche_Click();
    // Filters the market grid to the chosen market.
    void tri_de_la_table();
    // Selection picker.
    void txtNomSelection_DropDown();
    void txtNomSelection_Click();
    // "Tous": every selected stock.
    void Command9_Click();
    // A row of the market grid chosen: its stock joins the install list.
    void DBGrid1_choisit(int ligne);

    // "- - -": empties the list of saved selections (the family's selection
    // editor is not part of this program).
    void Petitselect_Click();

    // "Ajoute la sélection" and "Ajoute le marché": the list becomes the stocks of either.
    void Command1_Click();
    void BtajoutMarche_Click();
    // "Supprime" and "Supprime tout".
    void btsupprime_Click();
    void btsupprimetout_Click();

    // "Installation de la liste" and "Installation complète (450 Mo)".
    void BtInstall_Click();
    void BtInstall2_Click();
    // The folder installations: chart backgrounds, help, logos, interfaces.
    void Command4_Click();
    void Command3_Click();
    void Command2_Click();
    void btInterface_Click();

    // "Importation fichier ONLINE": the quote text files of "\arch\".
    void Command8_Click();
    // Distribution mode: "---> arch" (the stocks of the install list),
    // "arch ---> txt" and "arch ---> nro".
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();

    // The controls.
    std::filesystem::path txtCheminOrigine;
    ui::ListeDeroulante txtMarche;
    std::string txtCodeMarche;
    std::vector<LigneAction> DBGrid1;
    ui::ListeDeroulante txtNomSelection;
    std::vector<LigneAction> DBGrid4;
    // Entries "name<tab>code", kept sorted; the selected one (-1 when none).
    std::vector<std::string> ListeDesInstall;
    int ListeDesInstall_index = -1;
    // "---> arch", "arch ---> txt", "arch ---> nro": shown in distribution mode.
    bool boutons_diffusion_visibles = false;

    int Gauge1_max() const { return gauge_max_; }
    int Gauge1() const { return gauge_; }

    // The folders that each folder installation copies, relative to the root.
    static const std::vector<std::string_view>& dossiers_fonds();
    static const std::vector<std::string_view>& dossiers_aide();
    static const std::vector<std::string_view>& dossiers_logos();
    static const std::vector<std::string_view>& dossiers_interfaces();

    // Replaces the install list with entries made from these stocks.
    void remplace_liste(const std::vector<LigneAction>& actions);

private:
    bool support_present() const;
    bool verifie_support();
    void installe_dossiers(const std::vector<std::string_view>& dossiers, bool verifie);
    // Copies a stock's base from the distribution drive under the stock's lock.
    void copie_sous_verrou(const std::filesystem::path& source, const std::filesystem::path& cible,
                           std::string_view code);
    void ajoute_entree(const std::string& entree);
    void selectionne_derniere();
    void jauge_max(int maximum);
    void jauge(int valeur);

    // What the archive runs show: the list, the gauge and the pointer.
    class Suivi;
    friend class Suivi;

    std::filesystem::path dossier_;
    ui::MessageService& messages_;
    ui::ProgressGauge* jauge_ = nullptr;
    PointeurSouris* pointeur_ = nullptr;
    std::function<void()> liste_changee_;
    int gauge_max_ = 0;
    int gauge_ = 0;
};

// The entry of the install list for a stock: its name, a tab, its code.
std::string entree_installation(const LigneAction& action);
// The trimmed code after the tab of an entry.
std::string code_entree(std::string_view entree);

// Messages and questions of the window.
// (The empty-list message and the confirmation are those of the archive conversions.)
inline constexpr std::string_view question_remplacer_1 = "attention cette action existe";
inline constexpr std::string_view question_remplacer_2 = "déja, voulez vous la remplacer";
inline constexpr std::string_view message_support_1 = "Veuillez sélectionner votre lecteur de CD";
inline constexpr std::string_view message_support_2 = "ou insérer le CDROM dans le lecteur";
inline constexpr std::string_view question_complete_1 = "Attention 450 Mo, doit etre disponible";
inline constexpr std::string_view question_complete_2 = "Confirmez vous l'installation ?";
inline constexpr std::string_view message_selection_vide_1 = "Vous devez saisir";
inline constexpr std::string_view message_selection_vide_2 = "une sélection";
inline constexpr std::string_view message_marche_vide_2 = "un marché";
inline constexpr std::string_view message_origine_1 = "Veuillez choisir";
inline constexpr std::string_view message_origine_2 = "le lecteur d'installation";

}  // namespace kestrane::setup
