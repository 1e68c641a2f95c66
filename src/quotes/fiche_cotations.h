#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/quote_row.h"
#include "quotes/stock_lock.h"
#include "ui/drop_down_list.h"
#include "ui/message_service.h"

namespace kestrane::quotes {

using ui::ListeDeroulante;

// The quote entry window without a toolkit: the market and stock pickers, the
// grid of the stock's quotes, the date and value boxes, and the new, save and
// delete commands. A window on screen copies its boxes into these fields
// before each command and shows the fields again after it.
class Fiche_Cotations {
public:
    Fiche_Cotations(std::filesystem::path dossier_application, ui::MessageService& messages);

    // Captions of the labels Label(0..9), in order.
    static constexpr std::array<std::string_view, 10> libelles{
        "Sicovam :", "NomAction :",    "Date :",   "PremierCours :", "PlusHaut :",
        "PlusBas :", "dernierCours :", "Volume :", "Marché :",       "Division :"};
    // Grid column titles and their widths in twips (times the horizontal factor).
    static constexpr std::array<std::string_view, 7> colonnes_grille{
        "Date", "dernierCours", "PremierCours", "PlusHaut", "PlusBas", "Volume", "Division"};
    static constexpr std::array<int, 7> largeurs_grille{1000, 1000, 1000, 1000, 1000, 1000, 400};
    // Longest texts the user may type.
    static constexpr int kLongueurCode = 50;
    static constexpr int kLongueurPrix = 6;
    static constexpr int kLongueurVolume = 10;

    // Key filters: the character code that reaches the box, 0 when the key is dropped.
    // Every key in the market list becomes Backspace.
    static int touche_marche(int code);
    // Prices and division: comma to digits (44 to 57) and Backspace pass.
    static int touche_prix(int code);
    // Volume: a key other than a digit becomes Backspace.
    static int touche_volume(int code);

    // Load: markets in table order with the first chosen, the date box at the
    // end of the period, the grid on the empty template.
    void Form_Load();
    // Refills the markets by name and chooses the first.
    void txtMarche_DropDown();
    // The chosen market's code.
    void txtMarche_Click();
    // Refills the stocks of the chosen market.
    void txtNomAction_DropDown();
    // The chosen stock: its code, then its quotes.
    void txtNomAction_Click();
    // Shows the chosen stock's quotes in the grid.
    void tri_de_la_table();
    // A grid row chosen: its date and values go into the boxes.
    void choisit_ligne(int ligne);
    // The user picks a row of the grid. Values typed and not saved are not
    // dropped silently: the user is asked whether to save them first ("Non"
    // drops them); a save refused by its checks keeps the current row and
    // the typed values.
    void DBGrid1_choisit(int ligne);
    // True when a value box holds something else than what the window last
    // put there (a row's values, or the boxes emptied).
    bool saisie_en_cours();
    // The window is asked to close: values typed and not saved bring the same
    // question as picking another row. True when it may close: nothing typed,
    // "Non" (the values are dropped), or "Oui" and the save went through; a
    // save that fails has said why and the window stays with the values.
    bool demande_fermeture();

    // "Nouveau": empties open, high, low, close and volume.
    void Bouton_Nouveau_Click();
    // Saves the day of the date box; true when it was written.
    bool Bouton_Enregistrer_Click();
    // Deletes the day of the date box after asking; true when a row went.
    bool Bouton_Supprimer_Click();

    // The controls.
    ListeDeroulante txtMarche;
    std::string txtCodeMarche;
    ListeDeroulante txtNomAction;
    std::string txtCodeSicoVam;
    std::string txtDate;
    std::string txtPremierCours;
    std::string txtPlusHaut;
    std::string txtPlusBas;
    std::string txtdernierCours;
    std::string txtVolume;
    std::string txtdivision;

    // The grid: the rows of the file shown, oldest first, and the current row
    // (-1 when none).
    const std::vector<Cotation>& DBGrid1() const { return grille_; }
    int ligne_courante() const { return ligne_courante_; }
    // The texts of a grid row, in the order of the columns.
    static std::array<std::string, 7> textes_ligne(const Cotation& jour);

private:
    // The six value boxes: open, high, low, close, volume, division.
    std::array<std::string*, 6> boites_valeurs();
    // Remembers the value boxes as the window fills them.
    void retient_boites();
    void montre_fichier(const std::filesystem::path& fichier);
    void vide_grille();
    void montre_ligne_de_la_date();
    bool verifie_nombres();
    // The stock's lock for a save or a delete; nothing, after a message, when
    // another run holds it.
    std::optional<VerrouAction> prend_verrou(const std::string& code);
    bool verifie_selections();
    // Values typed and not saved: asks whether to save them, and saves on
    // "Oui". False only when that save failed.
    bool propose_enregistrement();

    std::filesystem::path dossier_;
    ui::MessageService& messages_;
    std::vector<Cotation> grille_;
    int ligne_courante_ = -1;
    std::array<std::string, 6> montrees_;
};

// Messages of the window.
inline constexpr std::string_view message_date_1 = "Format de date";
inline constexpr std::string_view message_date_2 = "incorrect";
inline constexpr std::string_view message_format_1 = "Erreur, de format";
inline constexpr std::string_view message_format_2 = "dans ";
inline constexpr std::string_view message_selection_1 = "Impossible, vous devez";
inline constexpr std::string_view message_selection_2 = "sélectionner ";
inline constexpr std::string_view message_suppression_1 = "Impossible de supprimer la fiche";
inline constexpr std::string_view message_suppression_2 = "Vous devez en sélectionner une";
// Asked when another row is picked, or the window closed, while typed values
// are not saved.
inline constexpr std::string_view question_saisie_1 = "Voulez vous enregistrer";
inline constexpr std::string_view question_saisie_2 = "les valeurs saisies ?";

// The checks of the save, each showing its message when the text is refused.
// A date: 10 characters once trimmed, and a calendar date.
bool Verifie_date(std::string_view texte, ui::MessageService& messages);
// Digits, at most one full stop and at most one minus sign; empty passes.
bool Verifie_nombre(std::string_view texte, std::string_view libelle, ui::MessageService& messages);
// Not blank once trimmed.
bool Verifie_selection(std::string_view texte, std::string_view libelle, ui::MessageService& messages);

}  // namespace kestrane::quotes
