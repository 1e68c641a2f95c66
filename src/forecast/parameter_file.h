#pragma once

#include <string>
#include <vector>

#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

// The parameter file ".vlm": one trimmed value per line, CR LF ended.
//  1 trading days of the period   2 start dd/mm/yyyy   3 end dd/mm/yyyy
//  4 hidden neurons   5 minimum result rate   6 error tolerance
//  7 "Performance" caption   8 "Echec" caption   9 input neurons
// 10 (optional) a fixed horizon
inline constexpr std::size_t kLignesParametres = 9;

// Records the period and settings once a model exists. False when the stock
// has no weights file that loads (its training failed); true otherwise,
// writing the file only when there is none yet, then locks the period and
// shows state "oui".
bool Enregistre_parametre(Fiche_IA& fiche);

// Shows the stored period and settings of the current stock and its
// model-available state; a stock without weights file only shows "non".
void affiche_parametre(Fiche_IA& fiche);
// The same from the lines of a parameter file of a stock that has its weights file.
void affiche_parametre(Fiche_IA& fiche, const std::vector<std::string>& lignes);

// The lines of the parameter file (empty when absent).
std::vector<std::string> lit_parametres(const Fiche_IA& fiche);

}  // namespace kestrane::forecast
