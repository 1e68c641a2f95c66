#pragma once

// The commands of kestrane-cli, each in its own file <name>_command.cpp (its
// options and its run); command_table.cpp lists them.

#include <filesystem>
#include <functional>

#include "charts/chart_picture.h"
#include "cli/command.h"

namespace kestrane::cli {

// Writes the chart's picture of largeur x hauteur pixels to a file in a
// format, with or without the pane: `dessin` draws it on the picture's
// surfaces. False when the file cannot be written.
using EcritImage =
    std::function<bool(const std::filesystem::path& fichier, charts::FormatImage format, int largeur, int hauteur,
                       bool volet, const std::function<void(charts::SurfacesImage)>& dessin)>;

Command CommandeArch();
Command CommandeBacktest();
Command CommandeChart(EcritImage ecrit);
Command CommandeDemo();
Command CommandeExport();
Command CommandeForecast();
Command CommandeImport();
Command CommandeIndicator();
Command CommandeMeta();
Command CommandeNew();
Command CommandeProvision();
Command CommandeStocks();
Command CommandeTrain();
Command CommandeView();

}  // namespace kestrane::cli
