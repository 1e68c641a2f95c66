/*
 * Builds the shaded range around the forecast curve from a kept range, and draws it.
 * bande_prevision starts both edges at the last real close, then asks forecast::bornes_fourchette
 * for the low and high of each forecast day in turn, and stops at the first day that has none.
 * dessine_bande maps each pair of consecutive days to chart coordinates. It fills the gap between
 * them with narrow rectangles and draws the two edges as lines. The fill and edge colours come
 * from one per-channel blend of the background and curve colours, at 0.25 and 0.5.
 */
#include "charts/forecast_band.h"

#include <algorithm>
#include <cmath>

#include "charts/graph_helpers.h"
#include "forecast/range_view.h"

namespace kestrane::charts {

namespace {

// Top of the chart in units; every y is held to 0..kHauteur, so the band is cut at the chart's
// edges.
constexpr double kHauteur = 1110;
// Width of the strips that fill the band between two days, in chart units.
constexpr double kLargeurBande = 1.5;

// A linear blend of one channel: part 0 gives the background, 1 the curve; a 200 background with a
// 0 curve at 0.25 gives 150.
std::uint8_t melange(std::uint8_t fond, std::uint8_t courbe, double part) {
    return static_cast<std::uint8_t>(std::lround((1.0 - part) * fond + part * courbe));
}

base::Colour melange(base::Colour fond, base::Colour courbe, double part) {
    return {melange(fond.r, courbe.r, part), melange(fond.g, courbe.g, part), melange(fond.b, courbe.b, part)};
}

}  // namespace

BandePrevision bande_prevision(const std::vector<double>& cours, int n_reels, int l,
                               const std::optional<forecast::FourchetteGardee>& gardee) {
    BandePrevision bande;
    // The band needs a kept range, at least one real day, at least one forecast day after it, and
    // day l inside cours.
    if (!gardee || n_reels < 1 || l <= n_reels || static_cast<std::size_t>(l) >= cours.size()) return bande;
    const double dernier = cours[static_cast<std::size_t>(n_reels)];
    // Both edges start at the last close, so the band opens from a single point.
    bande.basse.push_back(dernier);
    bande.haute.push_back(dernier);
    for (int jour = 1; n_reels + jour <= l; ++jour) {
        const auto b = forecast::bornes_fourchette(*gardee, jour, cours[static_cast<std::size_t>(n_reels + jour)]);
        if (!b) break;
        bande.basse.push_back((*b)[0]);
        bande.haute.push_back((*b)[1]);
    }
    // Only the start point is left when the first forecast day has no range, so there is no band.
    if (bande.basse.size() < 2) return {};
    bande.premier = n_reels;
    return bande;
}

base::Colour couleur_bande(base::Colour fond, base::Colour courbe) { return melange(fond, courbe, 0.25); }

void dessine_bande(ui::Canvas& graph, const BandePrevision& bande, int n, double haut, double bas, base::Colour fond,
                   base::Colour courbe) {
    if (bande.vide() || haut == bas) return;
    const base::Colour couleur = couleur_bande(fond, courbe);
    const base::Colour bord = melange(fond, courbe, 0.5);
    auto x_de = [n](int i) { return Abscisse_graphique(n + 1, i); };
    auto y_de = [haut, bas](double v) { return std::clamp(Ordonnee_graphique(haut, bas, v), 0.0, kHauteur); };
    for (std::size_t k = 1; k < bande.basse.size(); ++k) {
        const int jour = bande.premier + static_cast<int>(k);
        // Days past the chart's last slot are not drawn.
        if (jour > n) break;
        const double x0 = x_de(jour - 1);
        const double x1 = x_de(jour);
        // The canvas fills rectangles only: thin strips follow the slopes.
        const int bandes = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kLargeurBande)));
        for (int s = 0; s < bandes; ++s) {
            // Each strip takes the edges at its middle: with 3 strips, t is 1/6, 1/2 and 5/6 of
            // the way between the two days.
            const double t = (s + 0.5) / bandes;
            const double basse = bande.basse[k - 1] + t * (bande.basse[k] - bande.basse[k - 1]);
            const double haute = bande.haute[k - 1] + t * (bande.haute[k] - bande.haute[k - 1]);
            const double xa = x0 + (x1 - x0) * s / bandes;
            const double xb = x0 + (x1 - x0) * (s + 1) / bandes;
            graph.rectangle(xa, y_de(basse), xb, y_de(haute), couleur, true);
        }
        graph.line(x0, y_de(bande.basse[k - 1]), x1, y_de(bande.basse[k]), bord);
        graph.line(x0, y_de(bande.haute[k - 1]), x1, y_de(bande.haute[k]), bord);
    }
}

}  // namespace kestrane::charts
