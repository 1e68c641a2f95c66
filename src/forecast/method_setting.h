#pragma once

// The forecasting method chosen for a stock, kept in "\ia\" beside its model
// files: "<code>.mth", one line, "niveaux" or "variations". A stock without
// the file (every stock from before the setting) uses "niveaux". The file is
// changed only with the stock's lock held, and only while the stock has no
// model: a stored model always belongs to the stock's method.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "forecast/forecast_method.h"
#include "forecast/forecast_run.h"
#include "forecast/stock_files.h"

namespace kestrane::forecast {

class Fiche_IA;

// The method file of a stock; nothing for a code that is not a file name.
std::optional<std::filesystem::path> chemin_methode(const std::filesystem::path& dossier_application,
                                                    std::string_view code);

// The stored method ("niveaux" when there is no file). Nothing, with the
// reason naming the file, when the file cannot be read or holds another text.
std::optional<MethodePrevision> lit_methode(const std::filesystem::path& chemin, std::string& erreur);

// Replaces the file whole. False, with the reason naming the file, on failure.
bool ecrit_methode(const std::filesystem::path& chemin, MethodePrevision methode, std::string& erreur);

// The stock has a model: a weights file and a parameter file.
bool a_un_modele(const FichiersAction& fichiers);

// Shows the method of the window's stock in "Méthode" (a file that cannot be
// read is said, and the box shows "niveaux").
void affiche_methode(Fiche_IA& fiche);

// Before a "Prévision" by `voulue`, with the stock's lock held: a stored
// model of another method is refused (said to the user: AutreMethode); with
// no model (or one made again, `refait`) the stock's method becomes `voulue`.
// Nothing when the run may go on, `voulue` then shown in the window.
std::optional<IssuePrevision> accorde_methode(Fiche_IA& fiche, const FichiersAction& fichiers, MethodePrevision voulue,
                                              bool refait);

// How a choice in "Méthode" ended.
enum class IssueMethode {
    Choisie,  // kept in the stock's files and shown
    Modele,   // the stock has a model, learnt with its method: "Nouveau" first
    Occupee,  // another run holds the stock
    Echec,    // the file could not be written (an error box said why), or no stock
};

// The user chose a method for the window's stock.
IssueMethode choisit_methode(Fiche_IA& fiche, MethodePrevision methode);

}  // namespace kestrane::forecast
