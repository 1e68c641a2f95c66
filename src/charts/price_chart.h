#pragma once

#include "base/process_settings.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/indicator_pane.h"
#include "ui/canvas.h"

namespace kestrane::charts {

// Both chart areas use x from 0 (left) to 1110 (right), y from 0 (bottom) to 1110 (top).
inline constexpr double kLargeurGraphique = 1110;

// The drawing areas of the chart tab: the chart and its price scale strip,
// and, when the whole chart is drawn, the second graph's pane with its scale
// strip and the time axis under them.
struct ChartSurfaces {
    ui::Canvas& graph;               // GraphPicture
    ui::Canvas& echelle;             // echelle1
    ui::Canvas* graphe2 = nullptr;   // GraphPictureBis1
    ui::Canvas* echelle2 = nullptr;  // echelle2
    ui::Canvas* dates = nullptr;     // the time axis
};

// What a drawing leaves for the title panel and the cursor read-out.
struct ChartFrame {
    int jours = 0;         // N
    double plus_haut = 0;  // txtleplushaut
    double plus_bas = 0;   // txtleplusbas
    double haut = 0;       // price at the top of the scale
    double bas = 0;        // price at the bottom of the scale
    // The height-to-price mapping of what is drawn: price = prix_y0 + y * prix_par_unite.
    double prix_y0 = 0;
    double prix_par_unite = 0;
    // Point-and-figure: the box size asked for more rows than can be drawn.
    bool grille_trop_fine = false;
    // The second graph as drawn in its pane (nothing when it is not drawn).
    TraceGraphe2 graphe2;
};

// Dessinetablo1: measures days 1..n (n held to 0..5000), clears both areas,
// takes the rounded scale and draws the chosen chart type. Like the settings
// panel it stands for, it leaves "Echelle 2" selected, and for a
// point-and-figure chart the grid "Les deux" and one curve.
ChartFrame Dessinetablo1(ChartSurfaces surfaces, const DaySeries& jours, ChartSettings& reglages,
                         const base::ParametresAffichage& couleurs, int n);

// The whole chart: Dessinetablo1 on days 1..n, then, on a time chart, the
// second graph of days 1..r in its pane and the dates along the time axis.
// A point-and-figure chart has no time: the pane and the axis are left empty.
ChartFrame Dessine_graphique(ChartSurfaces surfaces, const DaySeries& jours, ChartSettings& reglages,
                             const base::ParametresAffichage& couleurs, int n, int r);

// Grid, scale labels, first curve (line, bars or candlesticks) and curves 2 to 4
// for days 1..n, prices mapped between bas (y = 0) and haut (y = 1100).
void DessineGraphTablo(ChartSurfaces surfaces, const DaySeries& jours, const ChartSettings& reglages,
                       const base::ParametresAffichage& couleurs, TypeGraphique type, int intervalles, double haut,
                       double bas, int n, TypeQuadrillage quadrillage, int nb_courbes);

}  // namespace kestrane::charts
