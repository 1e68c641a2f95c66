#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/process_settings.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "ui/canvas.h"

namespace kestrane::charts {

// What the second graph shows for a list item and its periods: the legends of
// its one or two series, the first day each series has a value, the levels
// its explanation names, and fixed bounds for the indicators that have them.
struct DescriptionGraphe2 {
    std::string titre_a;
    std::string titre_b;  // empty: one series
    int premier_a = 1;
    int premier_b = 1;
    std::vector<double> niveaux;
    std::optional<double> bas_fixe;
    std::optional<double> haut_fixe;
    bool barres = false;  // the volume, drawn as bars from 0
};
DescriptionGraphe2 description_graphe2(Graphe2 graphe2, const IndicatorPeriods& periodes);

// What a drawing of the second graph leaves for the cursor read-out.
struct TraceGraphe2 {
    int premier_a = 1;
    int premier_b = 0;  // 0: no second series
    int dernier = 0;    // R: the last day with a value (the forecast days have none)
    double haut = 0;    // values at the top and bottom of the pane
    double bas = 0;
};

// The value shown under the cursor for day d: "#0.0" for an indicator (both
// series, "a / b", where there are two), the number text of the volume; empty
// on a day without a value.
std::string valeur_graphe2(const TraceGraphe2& trace, const DaySeries& jours, Graphe2 graphe2, long long d);

// Draws the second graph in its pane under the prices, days 1..r of
// Serie_graphe2_a and Serie_graphe2_b at the x of the price chart of n days,
// with its own scale on its strip, its levels and its legend. When no day
// has a value yet, says how many days the indicator needs.
TraceGraphe2 DessineGraphe2(ui::Canvas& zone, ui::Canvas& echelle, const DaySeries& jours,
                            const ChartSettings& reglages, const base::ParametresAffichage& couleurs, int n, int r);

}  // namespace kestrane::charts
