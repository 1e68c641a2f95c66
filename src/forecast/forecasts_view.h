#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "forecast/fiche_ia.h"

namespace kestrane::forecast {

// "Prévisions" tab click: rebuilds Grid1 (closes and forecasts, newest first,
// with their changes) and the summary labels from the stock's stored files,
// and shows that tab. Files that disagree with each other, with the record
// of the model or with the quotes are reported and show no figure.
void LabelongletB_Click(Fiche_IA& fiche);
// The grid and labels of that tab from the lines of the three files (the tab
// already shown and emptied). Files that disagree are reported and show no
// figure (false); `code` names them in the message.
bool affiche_previsions(Fiche_IA& fiche, const std::vector<std::string>& parametres,
                        const std::vector<std::string>& lignes_dates,
                        const std::vector<std::string>& lignes_apprentissage, std::string_view code);

// "Paramètres" and "Graphique" tab clicks: show their panel, hide the others.
void LabelongletA_Click(Fiche_IA& fiche);
void LabelongletC_Click(Fiche_IA& fiche);

// The header texts of Grid1.
inline constexpr std::array<const char*, 5> kEntetesGrid1 = {"Date", "dernier", "Var.", "Prévisions", "Var."};

}  // namespace kestrane::forecast
