#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/process_settings.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"
#include "ui/canvas.h"

namespace kestrane::charts {

// The picture of the chart tab as saved to a file or drawn by the command
// line: a title band over the chart, its pane and its time axis.
enum class FormatImage { Png, Pdf };

// The format a file name asks for by its extension (".png" or ".pdf", letter case aside).
std::optional<FormatImage> format_image(std::string_view fichier);

// A rectangle of the picture in pixels, from its top-left corner.
struct Zone {
    double x = 0;
    double y = 0;
    double largeur = 0;
    double hauteur = 0;
};

// Where each area of the picture lies, in the tab's proportions (the scale
// strips are 975 twips wide beside a chart of 7095), and the pixel sizes of
// the texts that read well at that size.
struct DispositionImage {
    Zone titre;
    Zone echelle;
    Zone graph;
    Zone echelle2;
    Zone graphe2;
    Zone coin;  // under the scale strips, beside the time axis
    Zone dates;
    int police_titre = 0;
    int police_echelle = 0;
    int police_texte = 0;
};
// Without the pane (volet false) the chart takes the pane's and the time
// axis's height, and their zones are empty.
DispositionImage disposition_image(int largeur, int hauteur, bool volet = true);

// Point-and-figure columns are not days: that chart has no second graph and no time axis.
bool a_un_volet(TypeGraphique type);

// The surfaces of a picture: the title band (in pixels, no user scale) and the chart's areas.
struct SurfacesImage {
    ui::Canvas& titre;
    ui::Canvas& coin;
    ChartSurfaces graphique;
};

// The title band: the stock's name on the left, "+ haut" and "+ bas" with
// the chart's highest and lowest prices in their small boxes on the right.
void DessineTitre(ui::Canvas& bandeau, const std::string& nom, const ChartFrame& cadre,
                  const base::ParametresAffichage& couleurs);

// The whole picture: the chart (Dessine_graphique on days 1..n, second graph
// on days 1..r), then its title band.
ChartFrame DessineImage(SurfacesImage surfaces, const std::string& nom, const DaySeries& jours, ChartSettings& reglages,
                        const base::ParametresAffichage& couleurs, int n, int r);

}  // namespace kestrane::charts
