/*
 * Draws the second graph under the price chart and reads its values back for the cursor.
 * description_graphe2 turns the chosen indicator and its periods into legends, first valid days,
 * reference levels and fixed bounds. DessineGraphe2 uses that description to size its vertical
 * scale. It draws bars or curves up to day r at the price chart's x positions, then the legend and
 * the scale labels, and returns a TraceGraphe2. valeur_graphe2 uses that trace to know which days
 * of the two series hold values.
 */
#include "charts/indicator_pane.h"

#include <algorithm>
#include <cmath>

#include "charts/decimal_cut.h"
#include "charts/graph_helpers.h"
#include "base/number_format.h"
#include "base/number_text.h"

namespace kestrane::charts {

namespace {

// Both surfaces run 0..1110 units each way, whatever their pixel size.
constexpr double kCote = 1110;

std::string texte(int v) { return std::to_string(v); }

// A scale label: short enough for the strip whatever the magnitude.
std::string etiquette(double v) {
    // Examples: 2500000 reads "2.5 M", 15000 "15 k", 42 "42"; 12.34 keeps one decimal and 0.5
    // keeps two.
    const double a = std::fabs(v);
    if (a >= 1e9) return base::Format(v / 1e9, "#0.0") + " G";
    if (a >= 1e6) return base::Format(v / 1e6, "#0.0") + " M";
    if (a >= 1e4) return base::Format(v / 1e3, "#0") + " k";
    if (a >= 100 || v == std::round(v)) return base::Format(v, "#0");
    if (a >= 10) return base::Format(v, "#0.0");
    return base::Format(v, "#0.00");
}

// Surface units per pixel along each axis of a surface in 0..1110 coordinates.
double unites_x(const ui::Canvas& c) { return c.width() > 0 ? kCote / c.width() : 0; }
double unites_y(const ui::Canvas& c) { return c.height() > 0 ? kCote / c.height() : 0; }

}  // namespace

DescriptionGraphe2 description_graphe2(Graphe2 graphe2, const IndicatorPeriods& p) {
    DescriptionGraphe2 d;
    switch (graphe2) {
        case Graphe2::Volume:
            d.titre_a = "Volume";
            d.barres = true;
            d.bas_fixe = 0;
            break;
        case Graphe2::DIplusDImoins:
            d.titre_a = "DI+ " + texte(p.txtDMI);
            d.titre_b = "DI- " + texte(p.txtDMI);
            d.premier_a = d.premier_b = p.txtDMI;
            break;
        case Graphe2::DX:
            d.titre_a = "DX " + texte(p.txtDMI);
            d.premier_a = p.txtDMI;
            break;
        case Graphe2::ADX:
            d.titre_a = "ADX " + texte(p.txtDMI);
            // With a DMI period of 14, ADX starts at day 2 * 14 - 1 = 27.
            d.premier_a = 2 * p.txtDMI - 1;
            break;
        case Graphe2::CCI:
            d.titre_a = "CCI " + texte(p.txtCCI);
            d.premier_a = p.txtCCI;
            d.niveaux = {-100, 100};
            break;
        case Graphe2::RSI:
            d.titre_a = "R.S.I " + texte(p.txtNrejourRSI);
            d.premier_a = p.txtNrejourRSI;
            d.niveaux = {30, 70};
            d.bas_fixe = 0;
            d.haut_fixe = 100;
            break;
        case Graphe2::RWilliam:
            d.titre_a = "R% WILLIAM " + texte(p.txtRWilliam);
            d.premier_a = p.txtRWilliam;
            d.niveaux = {-80, -20};
            d.bas_fixe = -100;
            d.haut_fixe = 0;
            break;
        case Graphe2::Stochastiques:
            d.titre_a = "%K " + texte(p.txtStoch1) + ", " + texte(p.txtStoch2);
            d.titre_b = "%D";
            // With periods 14 and 3, %K starts at day 14 + 3 - 1 = 16 and %D at 2 * 3 + 14 - 1 =
            // 19.
            d.premier_a = p.txtStoch1 + p.txtStoch2 - 1;
            d.premier_b = 2 * p.txtStoch2 + p.txtStoch1 - 1;
            d.niveaux = {20, 80};
            d.bas_fixe = 0;
            d.haut_fixe = 100;
            break;
        case Graphe2::MACD:
            d.titre_a = "MACD " + texte(p.txtMoyMACD1) + ", " + texte(p.txtMoyMACD2);
            d.titre_b = "signal " + texte(p.txtMoyMACD3);
            d.premier_a = p.txtMoyMACD2;
            // With periods 12, 26 and 9, MACD starts at day 26 and its signal at 35.
            d.premier_b = p.txtMoyMACD2 + p.txtMoyMACD3;
            d.niveaux = {0};
            break;
        case Graphe2::Momentum:
            d.titre_a = "Momentum " + texte(p.txtmomentum);
            d.premier_a = p.txtmomentum;
            d.niveaux = {-10, 10};
            break;
        case Graphe2::ROC:
            // The rate is the close as a percentage of an earlier one: 10 above and below is 110 and 90.
            d.titre_a = "ROC " + texte(p.txtROC);
            d.premier_a = p.txtROC;
            d.niveaux = {90, 110};
            break;
    }
    // A period of 0 or less would start before day 1, so day 1 is the earliest start.
    d.premier_a = std::max(1, d.premier_a);
    d.premier_b = std::max(1, d.premier_b);
    return d;
}

std::string valeur_graphe2(const TraceGraphe2& trace, const DaySeries& jours, Graphe2 graphe2, long long d) {
    // There is no value at day 0, before the first series starts, or after the last real day.
    if (d < 1 || d < trace.premier_a || d > trace.dernier) return {};
    const auto i = static_cast<std::size_t>(d);
    // The volume is shown as its plain number text rather than with one decimal.
    if (graphe2 == Graphe2::Volume) return base::texte_nombre(jours.Serie_graphe2_a[i]);
    std::string valeur = formate_une_decimale(jours.Serie_graphe2_a[i]);
    // The second value joins only once its own series has started: with stochastics 14, 3, day 17
    // shows %K alone.
    if (trace.premier_b > 0 && d >= trace.premier_b) valeur += " / " + formate_une_decimale(jours.Serie_graphe2_b[i]);
    return valeur;
}

TraceGraphe2 DessineGraphe2(ui::Canvas& zone, ui::Canvas& echelle, const DaySeries& jours,
                            const ChartSettings& reglages, const base::ParametresAffichage& couleurs, int n, int r) {
    // n and r are held so every index below stays inside the series, with r never past n.
    n = std::clamp(n, 0, kCapaciteJours);
    r = std::clamp(r, 0, n);
    const DescriptionGraphe2 d = description_graphe2(reglages.txtGraph1, reglages.periodes);
    const bool deux = !d.titre_b.empty();
    TraceGraphe2 trace;
    trace.premier_a = d.premier_a;
    // 0 tells valeur_graphe2 there is no second series.
    trace.premier_b = deux ? d.premier_b : 0;
    trace.dernier = r;

    zone.set_background(couleurs.Fond);
    zone.clear();
    zone.set_user_scale(0, kCote, kCote, 0);
    echelle.set_background(couleurs.Bordures);
    echelle.clear();
    echelle.set_user_scale(0, kCote, kCote, 0);
    const Serie& a = jours.Serie_graphe2_a;
    const Serie& b = jours.Serie_graphe2_b;

    // The scale: the fixed bounds of a bounded indicator, otherwise the
    // values drawn and the levels with a margin.
    bool valeurs = false;
    double bas = 0;
    double haut = 0;
    // The first value sets both bounds; each later one widens them.
    auto etend = [&](double v) {
        bas = valeurs ? std::min(bas, v) : v;
        haut = valeurs ? std::max(haut, v) : v;
        valeurs = true;
    };
    for (int i = d.premier_a; i <= r; ++i) etend(a[static_cast<std::size_t>(i)]);
    if (deux) {
        for (int i = d.premier_b; i <= r; ++i) etend(b[static_cast<std::size_t>(i)]);
    }
    // Taken before the levels and bounds join in: false when no day from the first value to r has
    // anything to draw, which brings up the note below.
    const bool a_tracer = valeurs;
    for (double niveau : d.niveaux) etend(niveau);
    if (d.bas_fixe) etend(*d.bas_fixe);
    if (d.haut_fixe) etend(*d.haut_fixe);
    // A flat scale would divide by zero in y_de, so one unit goes above, and one below unless the
    // bottom is fixed.
    if (haut == bas) {
        haut += 1;
        if (!d.bas_fixe) bas -= 1;
    }
    // An 8% margin on each side that is not fixed: a free span of 0..50 becomes -4..54, while RSI
    // stays 0..100.
    const double marge = (haut - bas) * 0.08;
    if (!d.haut_fixe) haut += marge;
    if (!d.bas_fixe) bas -= marge;
    trace.haut = haut;
    trace.bas = bas;
    // Unlike Ordonnee_graphique, the pane uses its full 1110-unit height.
    auto y_de = [&](double v) { return (v - bas) * kCote / (haut - bas); };
    // Uses n + 1 slots, as the forecast band does, so day i sits under day i of the prices.
    auto x_de = [n](int i) { return charts::Abscisse_graphique(n + 1, i); };

    // A rule along the top parts the pane from the prices above it.
    zone.line(0, kCote, kCote, kCote, couleurs.Bordures);
    for (double niveau : d.niveaux) zone.line(0, y_de(niveau), kCote, y_de(niveau), couleurs.ColCourbe4);
    if (d.barres) {
        // The bars rise from y_de(0), the pane's bottom, since the volume's scale is fixed at 0.
        for (int i = d.premier_a; i <= r; ++i) {
            zone.line(x_de(i), y_de(0), x_de(i), y_de(a[static_cast<std::size_t>(i)]), couleurs.ColCourbe1);
        }
    } else {
        auto courbe = [&](const Serie& s, int premier, base::Colour couleur) {
            // Segments start at premier + 1, so no segment reaches back to a day that has no
            // value.
            for (int i = premier + 1; i <= r; ++i) {
                const auto k = static_cast<std::size_t>(i);
                zone.line(x_de(i - 1), y_de(s[k - 1]), x_de(i), y_de(s[k]), couleur);
            }
        };
        courbe(a, d.premier_a, couleurs.ColCourbe1);
        if (deux) courbe(b, d.premier_b, couleurs.ColCourbe3);
    }

    // Legend in the top-left corner, in the colours of the series.
    const double ux = unites_x(zone);
    const double uy = unites_y(zone);
    // Text sizes come in pixels; multiplying by units per pixel puts them in surface units.
    const double haut_texte = zone.text_height() * uy;
    const double y_legende = kCote - 2 * uy;
    double x_legende = 6 * ux;
    zone.text(x_legende, y_legende, d.titre_a, couleurs.ColCourbe1);
    if (deux) {
        // The second legend follows the first after a 12-pixel gap.
        x_legende += (zone.text_width(d.titre_a) + 12) * ux;
        zone.text(x_legende, y_legende, d.titre_b, couleurs.ColCourbe3);
    }
    if (!a_tracer) {
        // With r at 0 there is no real day at all; otherwise there are too few days for the first
        // value.
        const std::string note = r == 0 ? std::string("Aucun jour à afficher")
                                        : "Pas assez de jours pour " +
                                              std::string(kItemsGraphe2[static_cast<std::size_t>(reglages.txtGraph1)]) +
                                              " (" + texte(d.premier_a) + " au moins)";
        zone.text(kCote / 2 - zone.text_width(note) * ux / 2, kCote / 2 + haut_texte / 2, note, couleurs.Colcaractere);
    }

    // Scale labels, right-aligned on the strip and centred on their height;
    // a label too close to one already set is left out.
    std::vector<double> graduations = d.niveaux;
    if (d.bas_fixe) graduations.push_back(*d.bas_fixe);
    if (d.haut_fixe) graduations.push_back(*d.haut_fixe);
    // A side that is not fixed is labelled at the data's extreme inside the margin, not at the
    // pane's edge; the volume's 0 is labelled through bas_fixe.
    if (!d.haut_fixe) graduations.push_back(haut - marge);
    if (!d.bas_fixe && !d.barres) graduations.push_back(bas + marge);
    const double uxe = unites_x(echelle);
    const double uye = unites_y(echelle);
    const double hauteur_ligne = echelle.text_height();
    std::vector<double> places;
    for (double v : graduations) {
        const double y = y_de(v);
        // The spacing is checked in pixels, the same unit as the text height it is compared with.
        const double y_pixels = y / (uye > 0 ? uye : 1);
        // Labels are placed in list order, so when they crowd, levels win over the fixed bounds
        // and the data extremes.
        const bool trop_pres = std::any_of(places.begin(), places.end(),
                                           [&](double p) { return std::fabs(p - y_pixels) < hauteur_ligne; });
        if (trop_pres) continue;
        places.push_back(y_pixels);
        const std::string t = etiquette(v);
        // The label's top sits half a line above its tick, and is held so the whole text stays on
        // the strip.
        const double haut_label = std::clamp(y + hauteur_ligne * uye / 2, hauteur_ligne * uye, kCote);
        // Labels end 60 units from the right edge; the tick takes the last 40 units.
        echelle.text(kCote - 60 - echelle.text_width(t) * uxe, haut_label, t, couleurs.Colcaractere);
        echelle.line(kCote - 40, y, kCote, y, couleurs.Colcaractere);
    }
    return trace;
}

}  // namespace kestrane::charts
