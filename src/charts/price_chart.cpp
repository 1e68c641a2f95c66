/*
 * Draws the price chart of days 1..n and returns the frame that the title panel and the cursor
 * read-out use to turn a height back into a price. Dessine_graphique calls Dessinetablo1 first.
 * Dessinetablo1 measures the highest high and the lowest low, clears the chart and its scale, and
 * forces the rounded scale into the settings. It then either builds a point-and-figure grid or
 * hands a time chart to DessineGraphTablo. Only a time chart then gets the second graph's pane and
 * the date axis filled; a point-and-figure chart leaves them cleared.
 */
#include "charts/price_chart.h"

#include <algorithm>
#include <cmath>

#include "charts/date_axis.h"
#include "charts/forecast_band.h"
#include "charts/point_figure_chart.h"
#include "charts/scale_labels.h"
#include "charts/graph_helpers.h"
#include "base/number_text.h"

namespace kestrane::charts {

namespace {

constexpr base::Colour kBlanc{255, 255, 255};
constexpr base::Colour kNoir{0, 0, 0};
// The height over which a time chart maps bas..haut. The read-out's price per unit uses it so that
// it matches what is drawn, not the full kLargeurGraphique.
constexpr double kHauteurPrix = 1100;

// The background is set before the clear so that the clear paints the chosen colour. Every later
// draw call assumes the 0..kLargeurGraphique coordinates set here.
void prepare(ui::Canvas& zone, base::Colour fond) {
    zone.set_background(fond);
    zone.clear();
    zone.set_user_scale(0, kLargeurGraphique, kLargeurGraphique, 0);
}

bool avec_horizontales(TypeQuadrillage q) { return q == TypeQuadrillage::Horizontal || q == TypeQuadrillage::LesDeux; }
bool avec_verticales(TypeQuadrillage q) { return q == TypeQuadrillage::Vertical || q == TypeQuadrillage::LesDeux; }

// Graduation of the whole part of a price (toward zero), as its number text.
std::string partie_entiere(double v) { return base::texte_nombre(std::trunc(v)); }

}  // namespace

ChartFrame Dessinetablo1(ChartSurfaces surfaces, const DaySeries& jours, ChartSettings& reglages,
                         const base::ParametresAffichage& couleurs, int n) {
    ChartFrame cadre;
    // Any n outside 0..kCapaciteJours is pulled back into range; n = 0 leaves plus_haut and
    // plus_bas to whatever the series helpers give for no days.
    n = std::clamp(n, 0, kCapaciteJours);
    cadre.jours = n;
    cadre.plus_haut = charts::Maximum_serie(jours.Serie_haut, n);
    cadre.plus_bas = charts::Minimum_serie(jours.Serie_bas, n);
    prepare(surfaces.graph, couleurs.Fond);
    prepare(surfaces.echelle, couleurs.Bordures);

    // The chart always takes the rounded scale, whatever was selected.
    reglages.txtEchelle = Echelle::Echelle2;
    // The graduations are computed from the whole part only; for example, a high of 123.7 is
    // passed as the text of 123.
    cadre.haut = charts::Graduation_haute(partie_entiere(cadre.plus_haut));
    cadre.bas = charts::Graduation_basse(partie_entiere(cadre.plus_bas));
    constexpr int kIntervalles = 10;

    // For point and figure, the grid and curve-count settings are overwritten in the caller's
    // settings, not just for this drawing.
    if (reglages.txtTypeGraphique == TypeGraphique::PointsEtFigures) {
        reglages.txtTypeQuadrillage = TypeQuadrillage::LesDeux;
        reglages.txtNbrecourbes = 1;
        const PointFigureGrid grille = prepare_grille_points_figures(cadre.haut, cadre.bas, reglages.txtPF);
        DessineGraphTabloPointsFigures(surfaces, jours.Serie_dernier, n, grille, reglages.txtTypeQuadrillage,
                                       reglages.txtPFretournement, couleurs);
        cadre.grille_trop_fine = grille.trop_de_rangees;
        // Rows run from the bottom of the last row (P - B at y = 0) to T at the top.
        if (grille.K >= 0 && grille.B > 0) {
            cadre.prix_y0 = grille.P - grille.B;
            // For example, P = 100, B = 5 and K = 4 give T = 120 and y0 = 95. The 25 price units
            // spread over 1110 give 25/1110 per unit.
            cadre.prix_par_unite = (grille.T - grille.P + grille.B) / kLargeurGraphique;
        }
        return cadre;
    }
    DessineGraphTablo(surfaces, jours, reglages, couleurs, reglages.txtTypeGraphique, kIntervalles, cadre.haut,
                      cadre.bas, n, reglages.txtTypeQuadrillage, reglages.txtNbrecourbes);
    cadre.prix_y0 = cadre.bas;
    // For example, bas 100 and haut 210 give 110 / 1100 = 0.1 price per unit; a flat scale gives
    // 0.
    cadre.prix_par_unite = cadre.haut == cadre.bas ? 0 : (cadre.haut - cadre.bas) / kHauteurPrix;
    return cadre;
}

ChartFrame Dessine_graphique(ChartSurfaces surfaces, const DaySeries& jours, ChartSettings& reglages,
                             const base::ParametresAffichage& couleurs, int n, int r) {
    ChartFrame cadre = Dessinetablo1(surfaces, jours, reglages, couleurs, n);
    // Every chart type except point and figure has a time axis.
    const bool temps = reglages.txtTypeGraphique != TypeGraphique::PointsEtFigures;
    // The pane is only touched when both of its canvases were given; a missing one leaves both as
    // they were.
    if (surfaces.graphe2 && surfaces.echelle2) {
        if (temps) {
            cadre.graphe2 =
                DessineGraphe2(*surfaces.graphe2, *surfaces.echelle2, jours, reglages, couleurs, cadre.jours, r);
        } else {
            prepare(*surfaces.graphe2, couleurs.Fond);
            prepare(*surfaces.echelle2, couleurs.Bordures);
        }
    }
    if (surfaces.dates) {
        if (temps) {
            DessineAxeDates(*surfaces.dates, jours.Serie_dates, cadre.jours, couleurs);
        } else {
            prepare(*surfaces.dates, couleurs.Bordures);
        }
    }
    return cadre;
}

void DessineGraphTablo(ChartSurfaces surfaces, const DaySeries& jours, const ChartSettings& reglages,
                       const base::ParametresAffichage& couleurs, TypeGraphique type, int intervalles, double haut,
                       double bas, int n, TypeQuadrillage quadrillage, int nb_courbes) {
    ui::Canvas& graph = surfaces.graph;
    // Clamped again because DessineGraphTablo can be called directly, not only through
    // Dessinetablo1.
    n = std::clamp(n, 0, kCapaciteJours);
    // With fewer than one interval there are no horizontal lines and no scale labels.
    if (intervalles >= 1) {
        const double pas = kLargeurGraphique / intervalles;
        for (int j = 0; j < intervalles; ++j) {
            // Lines run from the top down, 111 units apart for 10 intervals. j = 0 is the top
            // edge, at y = 1110.
            const double y = kLargeurGraphique - j * pas;
            if (avec_horizontales(quadrillage)) graph.line(0, y, kLargeurGraphique, y, couleurs.Colquadrillage);
            // The top line gets no label. For example, with haut 200, bas 100 and 10 intervals, j
            // = 1 labels 190 at y = 999, and its text top sits 30 units higher.
            if (j == 0) continue;
            const double valeur = haut - j * (haut - bas) / intervalles;
            imprime_graduation(surfaces.echelle, valeur, y + 30, couleurs.Colcaractere);
        }
    }
    if (avec_verticales(quadrillage)) {
        // The n + 1 verticals use the same abscissa function as the points, so each day falls on
        // its own grid line.
        for (int i = 1; i <= n + 1; ++i) {
            const double x = charts::Abscisse_graphique(n + 1, i);
            graph.line(x, 0, x, kLargeurGraphique, couleurs.Colquadrillage);
        }
    }

    auto x_de = [n](int i) { return charts::Abscisse_graphique(n + 1, i); };
    auto y_de = [haut, bas](double v) { return charts::Ordonnee_graphique(haut, bas, v); };
    const Serie& O = jours.Serie_premier;
    const Serie& H = jours.Serie_haut;
    const Serie& L = jours.Serie_bas;
    const Serie& C = jours.Serie_dernier;

    // Under the curves, so that the forecast stays in sight within its range.
    if (nb_courbes > 1) dessine_bande(graph, jours.bande, n, haut, bas, couleurs.Fond, couleurs.ColCourbe2);

    switch (type) {
        case TypeGraphique::Courbe:
            // Joins each close to the one before it, so fewer than 2 days draws nothing.
            for (int i = 2; i <= n; ++i) {
                graph.line(x_de(i - 1), y_de(C[i - 1]), x_de(i), y_de(C[i]), couleurs.ColCourbe1);
            }
            break;
        case TypeGraphique::BarCharts:
            // Each bar has a low-to-high stroke, a 5-unit open tick to the left and a 5-unit close
            // tick to the right.
            for (int i = 1; i <= n; ++i) {
                const double x = x_de(i);
                graph.line(x, y_de(L[i]), x, y_de(H[i]), couleurs.ColCourbe1);
                graph.line(x - 5, y_de(O[i]), x, y_de(O[i]), couleurs.ColCourbe1);
                graph.line(x, y_de(C[i]), x + 5, y_de(C[i]), couleurs.ColCourbe1);
            }
            break;
        case TypeGraphique::Chandeliers:
            for (int i = 1; i <= n; ++i) {
                const double x = x_de(i);
                const double o = O[i], h = H[i], l = L[i], c = C[i];
                // These tests are separate ifs, so one day can match more than one. An unchanged
                // day gets a white cross. A falling day gets a black body with a black wick over
                // its whole range. A rising day gets a white body, with wicks drawn only beyond
                // the body.
                if (o == c) {
                    graph.line(x, y_de(l), x, y_de(h), kBlanc);
                    graph.line(x - 5, y_de(o), x + 5, y_de(o), kBlanc);
                }
                if (o == h && c == l) graph.rectangle(x - 5, y_de(h), x + 5, y_de(l), kNoir, false);
                if (o == l && c == h) graph.rectangle(x - 5, y_de(h), x + 5, y_de(l), kBlanc, false);
                if (o > c) {
                    graph.line(x, y_de(l), x, y_de(h), kNoir);
                    graph.rectangle(x - 5, y_de(o), x + 5, y_de(c), kNoir, false);
                }
                if (o < c) {
                    graph.rectangle(x - 5, y_de(o), x + 5, y_de(c), kBlanc, false);
                    if (h > c) graph.line(x, y_de(h), x, y_de(c), kBlanc);
                    if (l < o) graph.line(x, y_de(o), x, y_de(l), kBlanc);
                }
            }
            break;
        // Point-and-figure columns are drawn by DessineGraphTabloPointsFigures, so nothing is
        // drawn here.
        case TypeGraphique::PointsEtFigures: break;
    }

    for (int i = 2; i <= n; ++i) {
        // Each extra curve starts only after its txtmoyenne day. For example, with txtmoyenne1 =
        // 20, the first segment joins day 20 to day 21.
        if (nb_courbes > 1 && i > reglages.txtmoyenne1) {
            graph.line(x_de(i - 1), y_de(jours.Serie_prevision[i - 1]), x_de(i), y_de(jours.Serie_prevision[i]),
                       couleurs.ColCourbe2);
        }
        if (nb_courbes > 2 && i > reglages.txtmoyenne2) {
            graph.line(x_de(i - 1), y_de(jours.Serie_courbe3[i - 1]), x_de(i), y_de(jours.Serie_courbe3[i]),
                       couleurs.ColCourbe3);
        }
        if (nb_courbes > 3 && i > reglages.txtmoyenne3) {
            graph.line(x_de(i - 1), y_de(jours.Serie_courbe4[i - 1]), x_de(i), y_de(jours.Serie_courbe4[i]),
                       couleurs.ColCourbe4);
        }
    }
}

}  // namespace kestrane::charts
