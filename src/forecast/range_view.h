#pragma once

// The range beside the forecasts of the "Prévisions" tab, from the result of
// a reliability test kept for the stock, its period and its method: a low and
// a high beside each forecast of Grid1 and beside the "Sur n jours" boxes,
// and a sentence that says where the range comes from, or that there is none
// and how to get one. Never a range without a valid kept result.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forecast/range_file.h"

namespace kestrane::forecast {

class Fiche_IA;

// The low and the high of one forecast as number texts; empty when it has no range.
using BornesTexte = std::array<std::string, 2>;

struct VueFourchette {
    // There are forecasts but no kept result for them: the window offers the test.
    bool a_tester = false;
    std::optional<FourchetteGardee> gardee;
    // One entry per row of Grid1, in its order.
    std::vector<BornesTexte> grille;
    // "Sur 1 jour", "Sur 5 jours", "Sur 15 jours", "Sur 30 jours".
    std::array<BornesTexte, 4> resume;
    // Where the range comes from, or why there is none; empty without forecasts.
    std::string phrase;

    bool disponible() const { return gardee.has_value(); }
};

// The bounds of the forecast `valeur` made `jour` days ahead; nothing when the
// kept result has no range for that day.
std::optional<std::array<double, 2>> bornes_fourchette(const FourchetteGardee& gardee, int jour, double valeur);

// The range of the forecasts the tab shows (after LabelongletB_Click).
VueFourchette vue_fourchette(const Fiche_IA& fiche);

// The command line's line where no range is available, naming the command
// that measures one; `defaut` says why a kept file gave none (defaut_fourchettes).
std::string ligne_sans_fourchette(const std::string& code, const std::string& defaut = {});

}  // namespace kestrane::forecast
