#pragma once

#include <QString>
#include <functional>

#include "charts/chart_picture.h"

namespace kestrane::drawing {

// Draws the chart's picture of largeur x hauteur pixels (its areas laid out
// by charts::disposition_image) and writes it: a PNG picture, or a one-page
// PDF document whose page has the picture's proportions and holds the same
// drawing in vector form. False when the file cannot be written.
using DessinImage = std::function<void(charts::SurfacesImage)>;
// Without the pane (volet false) the picture has no second graph and no time axis.
bool enregistre_image_graphique(const QString& fichier, charts::FormatImage format, int largeur, int hauteur,
                                bool volet, const DessinImage& dessin);

}  // namespace kestrane::drawing
