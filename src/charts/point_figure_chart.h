#pragma once

#include "base/process_settings.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"

namespace kestrane::charts {

// The box grid of a point-and-figure chart: K boxes of size B between the
// scale bottom P and the top T = P + K * B, drawn as K + 1 rows (the last one
// below P), and the number of columns.
struct PointFigureGrid {
    int K = 0;
    double T = 0;
    double P = 0;
    double B = 0;
    int colonnes = 50;
    // The box size asked for more rows than kRangeesMaxPointsFigures.
    bool trop_de_rangees = false;
    bool valide() const { return B > 0 && K >= 0; }
};

// More rows than this would be thinner than a unit of the drawing area (and
// a tiny box size could ask for millions of them).
inline constexpr int kRangeesMaxPointsFigures = 1000;

// K = (haut - bas) / B raised to the next whole number, T = bas + K * B.
// A box size of 0 or less, or one that needs more than
// kRangeesMaxPointsFigures rows (or prices that are not finite), gives a grid
// that is not valid (nothing is drawn).
PointFigureGrid prepare_grille_points_figures(double haut, double bas, double taille_case);

// Draws the grid, the scale labels of the price levels and the columns of
// crosses and circles of the closes 1..n; a reversal takes `retournement` boxes.
void DessineGraphTabloPointsFigures(ChartSurfaces surfaces, const Serie& clotures, int n, const PointFigureGrid& grille,
                                    TypeQuadrillage quadrillage, int retournement,
                                    const base::ParametresAffichage& couleurs);

}  // namespace kestrane::charts
