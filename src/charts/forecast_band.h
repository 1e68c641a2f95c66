#pragma once

// The range around the forecast curve of the price chart: a shaded band from
// the last real close to the last forecast, drawn under the curves.

#include <optional>
#include <vector>

#include "base/colour.h"
#include "forecast/range_file.h"
#include "ui/canvas.h"

namespace kestrane::charts {

struct BandePrevision {
    int premier = 0;            // the day the band starts from (the last real close); 0 = no band
    std::vector<double> basse;  // days premier, premier + 1, ...
    std::vector<double> haute;
    bool vide() const { return premier <= 0 || basse.size() < 2; }
};

// The band of the forecasts at days n_reels + 1 .. l of `cours` (index 1 the
// oldest), from a kept range; empty without one or without forecasts. A day
// without a range ends the band.
BandePrevision bande_prevision(const std::vector<double>& cours, int n_reels, int l,
                               const std::optional<forecast::FourchetteGardee>& gardee);

// The colour of the band: the forecast curve's, faded toward the background.
base::Colour couleur_bande(base::Colour fond, base::Colour courbe);

// Draws the band on a chart of n days whose prices run from bas (y = 0) to
// haut (y = 1100), in the forecast curve's colour faded toward the
// background; what goes beyond the chart's height is cut at its edges.
void dessine_bande(ui::Canvas& graph, const BandePrevision& bande, int n, double haut, double bas, base::Colour fond,
                   base::Colour courbe);

}  // namespace kestrane::charts
