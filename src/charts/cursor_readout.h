#pragma once

#include <optional>
#include <string>

#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"

namespace kestrane::charts {

// Price at the height y of the chart as the read-out shows it: 0 at y = 0;
// otherwise the price drawn at that height (the mapping of the last drawing),
// cut to 1 decimal above 3 and to 2 decimals at 3 or less.
double TransformeY_YI(double y, const ChartFrame& cadre);

// What the three read-out labels show for a cursor position.
struct CursorReadout {
    long long jour = 0;                         // day under the cursor, 1..N (0 on an empty chart)
    std::optional<std::string> date;            // Affichage_Date_du_jour; empty: keep its text
    std::optional<std::string> valeur_graphe2;  // ValeurGraph2 (blank on a day without a value); empty: keep its text
    double cours = 0;                           // Calcul_Cours
    std::string texte_cours;                    // Calcul_Cours as number text
};

// Read-out for the cursor at (x, y) in chart coordinates. On a point-and-figure
// chart only the price follows the cursor.
CursorReadout lecture_curseur(double x, double y, const ChartFrame& cadre, const DaySeries& jours, TypeGraphique type,
                              Graphe2 graphe2);

}  // namespace kestrane::charts
