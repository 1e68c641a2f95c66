#pragma once

// The chart's picture written by a program without windows (the command-line
// tool): the toolkit is started without a screen for the drawing, its notes
// about the session kept quiet, and the caller sees no toolkit type.

#include <filesystem>
#include <functional>

#include "charts/chart_picture.h"

namespace kestrane::drawing {

// As enregistre_image_graphique (chart_file.h). False when the file cannot be written.
bool ecrit_image_hors_ecran(const std::filesystem::path& fichier, charts::FormatImage format, int largeur, int hauteur,
                            bool volet, const std::function<void(charts::SurfacesImage)>& dessin);

}  // namespace kestrane::drawing
