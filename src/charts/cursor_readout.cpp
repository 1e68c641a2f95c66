/*
 * Turns a cursor position into the read-out's day, date, second-graph value and price, using the
 * frame of the last drawing.
 */
#include "charts/cursor_readout.h"

#include "charts/decimal_cut.h"
#include "charts/indicator_pane.h"
#include "base/date_text.h"
#include "charts/graph_helpers.h"
#include "base/number_text.h"

namespace kestrane::charts {

double TransformeY_YI(double y, const ChartFrame& cadre) {
    if (y == 0) return 0;
    const double prix = cadre.prix_y0 + y * cadre.prix_par_unite;
    return base::valeur_nombre(texte_prix_coupe(prix));
}

CursorReadout lecture_curseur(double x, double y, const ChartFrame& cadre, const DaySeries& jours, TypeGraphique type,
                              Graphe2 graphe2) {
    CursorReadout lecture;
    const int n = cadre.jours;
    // The day is clamped to 1..n. On an empty chart (n = 0) it first becomes 1, then 0.
    long long d = charts::Indice_graphique(n + 1, x);
    if (d < 1) d = 1;
    if (d >= n) d = n;
    lecture.jour = d;
    if (type != TypeGraphique::PointsEtFigures) {
        // A point-and-figure chart has no dates or second graph, so those labels keep their text.
        const auto i = static_cast<std::size_t>(d);
        // Forecast days have no date (0); a damaged one shows none either.
        if (const auto date = base::DateAMJ_de(jours.Serie_dates[i])) lecture.date = base::DateAMJ_vers_JMA(*date);
        lecture.valeur_graphe2 = valeur_graphe2(cadre.graphe2, jours, graphe2, d);
    }
    lecture.cours = TransformeY_YI(y, cadre);
    lecture.texte_cours = base::texte_nombre(lecture.cours);
    return lecture;
}

}  // namespace kestrane::charts
