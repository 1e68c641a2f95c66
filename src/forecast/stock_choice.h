#pragma once

#include <string>

#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

// A row chosen in one of the three picker grids: the stock's code and name
// become the window's, and its stored period, settings and model state are
// shown. `grille_marches`: the row is the market grid's, whose code the
// learning data builder also reads. Refused (false, nothing changes) while a
// forecast runs, which goes on with the stock it started with.
bool choisit_action(Fiche_IA& fiche, const std::string& code, const std::string& nom, bool grille_marches);

}  // namespace kestrane::forecast
