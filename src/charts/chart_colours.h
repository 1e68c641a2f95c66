#pragma once

#include <cstdint>

#include "charts/chart_settings.h"
#include "quotes/readers.h"
#include "ui/canvas.h"

namespace kestrane::charts {

// A 24-bit colour of the display parameters, red in the low byte.
ui::Colour couleur_rgb(std::int32_t valeur);

// The chart's colours from the display parameters.
ChartColours couleurs_graphique(const quotes::ParametresAffichage& parametres);

}  // namespace kestrane::charts
