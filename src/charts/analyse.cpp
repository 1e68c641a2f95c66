/*
 * Computes the chart's technical indicators on 1-based day series and returns a trading signal as
 * a double. Each Calcul_ function clamps n, zeroes its own outputs over days 1..n, fills them, and
 * reads the signal from day n. The DMI, CCI and stochastic computations keep intermediate sums in
 * the shared IndicatorSeries::travail slots, which any later computation on the same
 * IndicatorSeries overwrites. Outputs stay apart. Several steps cut or round through the number
 * text, using coupe_deux_decimales or base::Arrondi_deux_decimales, rather than keeping full
 * precision.
 */
#include "charts/analyse.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "charts/graph_helpers.h"
#include "base/number_text.h"
#include "base/percentages.h"
#include "base/rounding.h"

namespace kestrane::charts {

namespace {

// Keeps n within 0..kCapaciteJours so that every loop bound below stays within the series.
int jours_tenus(int n) { return std::clamp(n, 0, kCapaciteJours); }

// Day 0 is left untouched; only days 1..n are cleared.
void remet_a_zero(Serie& serie, int n) { std::fill(serie.begin() + 1, serie.begin() + 1 + n, 0.0); }

// Value of day k; days before the chart read 0 (the signal looks back five
// days, which a chart of fewer days does not have).
// The k-th working series, zeroed over days 0..n.
Serie& travail(IndicatorSeries& sortie, std::size_t k, int n) {
    // Unlike remet_a_zero, this also clears day 0, so leftovers from a computation on a longer
    // chart cannot leak in.
    Serie& serie = sortie.travail[k];
    std::fill(serie.begin(), serie.begin() + 1 + n, 0.0);
    return serie;
}

// A day index below 0 reads as 0, which lets signals look five days back on charts shorter than
// five days.
double jour(const Serie& serie, int k) { return k >= 0 ? serie[k] : 0.0; }

// Minus the number of days among c-4..c with a >= b.
int depassements_sur_cinq(const Serie& a, const Serie& b, int c) {
    // Calcul_DMI and Calcul_MACD take -1 when this count is -4 or below, and 1 otherwise.
    return charts::Compte_depassements(jour(a, c - 4), jour(a, c - 3), jour(a, c - 2), jour(a, c - 1), jour(a, c),
                                       jour(b, c - 4), jour(b, c - 3), jour(b, c - 2), jour(b, c - 1), jour(b, c));
}

// Cut (not rounded) to two decimals, on the written number.
double coupe_deux_decimales(double v) { return base::valeur_nombre(base::Tronque_texte(base::texte_nombre(v))); }

}  // namespace

double Calcul_DMI(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    for (auto* s : {&sortie.Serie_DIplus, &sortie.Serie_DImoins, &sortie.Serie_DX, &sortie.Serie_ADX}) {
        remet_a_zero(*s, n);
    }
    if (p < 1 || n < 1) return 0;
    const Serie& H = jours.Serie_haut;
    const Serie& L = jours.Serie_bas;
    const Serie& C = jours.Serie_dernier;
    Serie& dm_plus = travail(sortie, 0, n);
    Serie& dm_moins = travail(sortie, 1, n);
    Serie& tr = travail(sortie, 2, n);
    // Day 1 has no previous day, so the directional moves and true range start at day 2. The true
    // range is the largest of high-low, high-previous close and low-previous close.
    for (int i = 2; i <= n; ++i) {
        const double haut = H[i] - H[i - 1];
        const double bas = L[i - 1] - L[i];
        dm_plus[i] = haut > 0 ? haut : 0;
        dm_moins[i] = bas > 0 ? bas : 0;
        tr[i] = std::max({std::fabs(H[i] - L[i]), std::fabs(H[i] - C[i - 1]), std::fabs(L[i] - C[i - 1])});
    }
    Serie& di_plus = sortie.Serie_DIplus;
    Serie& di_moins = sortie.Serie_DImoins;
    Serie& dx = sortie.Serie_DX;
    Serie& adx = sortie.Serie_ADX;
    // A chart shorter than the period keeps every value at 0; the signal is
    // still read from those zeros.
    if (p <= n) {
        Serie& s_plus = travail(sortie, 3, n);
        Serie& s_moins = travail(sortie, 4, n);
        Serie& s_tr = travail(sortie, 5, n);
        // The first sum at day p covers the p - 1 moves of days 2..p.
        for (int i = 2; i <= p; ++i) {
            s_plus[p] += dm_plus[i];
            s_moins[p] += dm_moins[i];
            s_tr[p] += tr[i];
        }
        // Smoothing: each later sum keeps (p-1)/p of the previous one and adds the new move. For p
        // = 14 that keeps 13/14.
        const double lissage = (p - 1.0) / p;
        for (int i = p + 1; i <= n; ++i) {
            s_plus[i] = lissage * s_plus[i - 1] + dm_plus[i];
            s_moins[i] = lissage * s_moins[i - 1] + dm_moins[i];
            s_tr[i] = lissage * s_tr[i - 1] + tr[i];
        }
        for (int i = p; i <= n; ++i) {
            // Where the smoothed true range is 0, both DI values stay 0 and so does DX.
            if (s_tr[i] != 0) {
                di_plus[i] = s_plus[i] / s_tr[i] * 100;
                di_moins[i] = s_moins[i] / s_tr[i] * 100;
            }
            const double somme = di_plus[i] + di_moins[i];
            // DX is cut to a whole number.
            if (somme != 0) dx[i] = std::trunc(std::fabs(di_plus[i] - di_moins[i]) / somme * 100);
        }
        // ADX starts at day 2p - 1 as the mean of the p DX values of days p..2p-1, then it is
        // smoothed. For p = 14 its first value is at day 27.
        if (2 * p - 1 <= n) {
            double somme = 0;
            for (int i = p; i <= 2 * p - 1; ++i) somme += dx[i];
            adx[2 * p - 1] = somme / p;
            for (int i = 2 * p; i <= n; ++i) adx[i] = ((p - 1) * adx[i - 1] + dx[i]) / p;
        }
    }
    const int c = n;
    // Neutral when DI+ lies outside DI-/1.05 .. DI-×1.05. With DI- = 21 the band is 20 to 22.05.
    if (di_plus[c] < base::Retire_pourcent(di_moins[c], 5) || di_plus[c] > base::Applique_pourcent(di_moins[c], 5))
        return 0;
    return depassements_sur_cinq(di_plus, di_moins, c) <= -4 ? -1 : 1;
}

// The typical price is (L + C + H) / 3, but the moving average is taken on closes. The deviation
// is the mean absolute gap between the typical price and that average. On days before p, the
// average and the deviation both hold the close itself.
double Calcul_CCI(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    Serie& cci = sortie.Serie_CCI;
    remet_a_zero(cci, n);
    if (p < 1 || n < 1) return 0;
    const Serie& H = jours.Serie_haut;
    const Serie& L = jours.Serie_bas;
    const Serie& C = jours.Serie_dernier;
    // Working series of their own: the chart's curves are never touched.
    Serie& typique = travail(sortie, 0, n);
    Serie& moyenne = travail(sortie, 1, n);
    Serie& ecart = travail(sortie, 2, n);
    for (int i = 1; i <= n; ++i) typique[i] = (L[i] + C[i] + H[i]) / 3;
    for (int i = 1; i <= n; ++i) {
        if (i < p) {
            moyenne[i] = C[i];
            continue;
        }
        double somme = 0;
        for (int k = i - p + 1; k <= i; ++k) somme += C[k];
        moyenne[i] = coupe_deux_decimales(somme / p);
    }
    for (int i = 1; i <= n; ++i) {
        if (i < p) {
            ecart[i] = C[i];
            continue;
        }
        double somme = 0;
        for (int k = i - p + 1; k <= i; ++k) somme += std::fabs(typique[k] - moyenne[k]);
        double d = somme / p;
        // A deviation below 1 becomes 0.1 before the cut, so 0.75 gives 0.1.
        if (std::trunc(d) == 0) d = 0.1;
        ecart[i] = coupe_deux_decimales(d);
    }
    for (int i = 1; i <= n; ++i) {
        // A deviation of 0 or below leaves that day's CCI at 0.
        if (ecart[i] > 0) cci[i] = (typique[i] - moyenne[i]) / (0.015 * ecart[i]);
    }
    // -100 or below means buy, 100 or above means sell.
    if (cci[n] <= -100) return 1;
    if (cci[n] >= 100) return -1;
    return 0;
}

// On each day i from p, gains and losses are summed over the p - 1 changes of days i-p+2..i, and
// both sums are divided by p. With p = 3 and closes 10, 11, 10.5, the gains are 1 and the losses
// 0.5, so the RSI is 100 - 100/3 ≈ 66.67. Zero losses give 100.
double Calcul_RSI(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    Serie& rsi = sortie.Serie_RSI;
    remet_a_zero(rsi, n);
    if (p < 1 || n < 1 || n < p) return 0;
    const Serie& C = jours.Serie_dernier;
    for (int i = p; i <= n; ++i) {
        double gains = 0;
        double pertes = 0;
        for (int k = i - p + 2; k <= i; ++k) {
            const double variation = C[k] - C[k - 1];
            if (variation > 0) {
                gains += variation;
            } else {
                pertes -= variation;
            }
        }
        rsi[i] = pertes / p == 0 ? 100 : 100 - 100 / (1 + (gains / p) / (pertes / p));
    }
    // 30 or below means buy, 70 or above means sell.
    if (rsi[n] <= 30) return 1;
    if (rsi[n] >= 70) return -1;
    return 0;
}

double Calcul_RWilliam(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    Serie& williams = sortie.Serie_RWilliam;
    remet_a_zero(williams, n);
    if (p < 1 || n < 1) return 0;
    const Serie& H = jours.Serie_haut;
    const Serie& L = jours.Serie_bas;
    const Serie& C = jours.Serie_dernier;
    double r = 0;
    if (n >= p) {
        // Index 0 of these buffers is unused. Entries 1..p hold the p days of the window ending on
        // day j.
        std::vector<double> hauts(p + 1, 0.0), bas(p + 1, 0.0);
        for (int j = p; j <= n; ++j) {
            for (int k = 1; k <= p; ++k) {
                hauts[k] = H[j - p + k];
                bas[k] = L[j - p + k];
            }
            const double plus_haut = charts::Maximum_serie(hauts, p);
            const double plus_bas = charts::Minimum_serie(bas, p);
            // A flat window (high equals low) leaves r at its previous value, so the day repeats
            // the last computed value, or 0. Otherwise r runs from -100 at the low to 0 at the
            // high.
            if (plus_haut != plus_bas) r = (plus_haut - C[j]) / (plus_haut - plus_bas) * -100;
            williams[j] = r;
        }
    }
    // The signal reads r, the last value computed: -20 or above means sell, -80 or below means
    // buy.
    if (r >= -20) return -1;
    if (r <= -80) return 1;
    return 0;
}

double Calcul_Stochastique(const DaySeries& jours, IndicatorSeries& sortie, int n, int k_periode, int s) {
    n = jours_tenus(n);
    Serie& stoch_k = sortie.Serie_stochK;
    Serie& stoch_d = sortie.Serie_stochD;
    remet_a_zero(stoch_k, n);
    remet_a_zero(stoch_d, n);
    if (k_periode < 1 || s < 1 || n < 1) return 0;
    const Serie& H = jours.Serie_haut;
    const Serie& L = jours.Serie_bas;
    const Serie& C = jours.Serie_dernier;
    // Extremes of the K-day window ending on each day, for the whole chart.
    Serie& plus_bas = travail(sortie, 0, n);
    Serie& plus_haut = travail(sortie, 1, n);
    // The window extremes start at day K, the first day with K days behind it.
    for (int i = k_periode; i <= n; ++i) {
        double bas = L[i - k_periode + 1];
        double haut = H[i - k_periode + 1];
        for (int k = i - k_periode + 2; k <= i; ++k) {
            bas = std::min(bas, L[k]);
            haut = std::max(haut, H[k]);
        }
        plus_bas[i] = bas;
        plus_haut[i] = haut;
    }
    // %K is slowed by summing s days of (close - low) over s days of (high - low). It starts at
    // day K + s - 1; for K = 14 and s = 5 that is day 18. A zero denominator leaves that day at 0.
    for (int l = k_periode + s - 1; l <= n; ++l) {
        double numerateur = 0;
        double denominateur = 0;
        for (int i = l - s + 1; i <= l; ++i) {
            numerateur += C[i] - plus_bas[i];
            denominateur += plus_haut[i] - plus_bas[i];
        }
        if (denominateur != 0) stoch_k[l] = numerateur / denominateur * 100;
    }
    // %D, the s-day mean of %K cut to two decimals, starts at day 2s + K - 1; for K = 14 and s = 5
    // that is day 23.
    for (int l = 2 * s + k_periode - 1; l <= n; ++l) {
        double somme = 0;
        for (int i = l - s + 1; i <= l; ++i) somme += stoch_k[i];
        stoch_d[l] = coupe_deux_decimales(somme / s);
    }
    // 80 or above means sell, 20 or below means buy.
    if (stoch_k[n] >= 80) return -1;
    if (stoch_k[n] <= 20) return 1;
    return 0;
}

namespace {

// The program's weighted average: weights 0.91^0, 0.91^1, ... from day i back,
// with 1 added to the weighted sum.
class MoyennePonderee {
public:
    // The weights 0.91^k for k = 0..periode-1 and their sum are computed once, and each call
    // reuses them.
    explicit MoyennePonderee(int periode) : poids_(periode) {
        for (int k = 0; k < periode; ++k) {
            poids_[k] = base::Puissance(0.91, k);
            somme_poids_ += poids_[k];
        }
    }
    // Reads valeurs[i - periode + 1 .. i], so i must be at least periode - 1. With periode 2 the
    // weights are 1 and 0.91, summing to 1.91. Values 10 at day i and 20 at day i-1 give (10 +
    // 18.2 + 1) / 1.91 ≈ 15.29.
    double operator()(const std::vector<double>& valeurs, int i) const {
        double somme = 0;
        for (std::size_t k = 0; k < poids_.size(); ++k) somme += valeurs[i - static_cast<int>(k)] * poids_[k];
        return (somme + 1) / somme_poids_;
    }

private:
    std::vector<double> poids_;
    double somme_poids_ = 0;
};

}  // namespace

double Calcul_MACD(const DaySeries& jours, IndicatorSeries& sortie, int n, int p1, int p2, int p3) {
    n = jours_tenus(n);
    Serie& macd = sortie.Serie_MACD;
    Serie& signal = sortie.Serie_signal_MACD;
    remet_a_zero(macd, n);
    remet_a_zero(signal, n);
    if (p1 < 1 || p2 < 1 || p3 < 1 || n < 1) return 0;
    const Serie& C = jours.Serie_dernier;
    const MoyennePonderee moyenne1(p1), moyenne2(p2), moyenne3(p3);
    // MACD starts at day p2. Where p1 is longer than p2, days before p1 use 0 as the first
    // average.
    for (int i = p2; i <= n; ++i) {
        const double e1 = i >= p1 ? moyenne1(C, i) : 0;
        macd[i] = e1 - moyenne2(C, i);
    }
    // The signal starts at day p2 + p3, so its p3 values are all computed MACD days.
    for (int i = p2 + p3; i <= n; ++i) signal[i] = moyenne3(macd, i);
    const int c = n;
    // Neutral unless MACD and its signal are within 0.1 of each other on day n.
    if (std::fabs(signal[c] - macd[c]) > 0.1) return 0;
    return depassements_sur_cinq(macd, signal, c) <= -4 ? -1 : 1;
}

double Calcul_Momentum(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    Serie& momentum = sortie.Serie_momentum;
    remet_a_zero(momentum, n);
    if (p < 1 || n < 1) return 0;
    const Serie& C = jours.Serie_dernier;
    if (n >= p) {
        // The difference spans p - 1 days, C[i] - C[i-p+1], rounded to two decimals.
        for (int i = p; i <= n; ++i) momentum[i] = base::Arrondi_deux_decimales(C[i] - C[i - p + 1]);
    }
    const double plus_haut = charts::Maximum_serie(momentum, n);
    const double plus_bas = charts::Minimum_serie(momentum, n);
    const double dernier = momentum[n];
    // Retire_pourcent(x, 80) is x / 1.8. With a highest momentum of 9, a positive last value of 5
    // or more means sell. With a lowest momentum of -9, a last value of -5 or less means buy.
    if (dernier > 0) return dernier >= base::Retire_pourcent(plus_haut, 80) ? -1 : 0;
    return dernier <= base::Retire_pourcent(plus_bas, 80) ? 1 : 0;
}

double Calcul_ROC(const DaySeries& jours, IndicatorSeries& sortie, int n, int p) {
    n = jours_tenus(n);
    Serie& roc = sortie.Serie_ROC;
    remet_a_zero(roc, n);
    if (p < 1 || n < 1) return 0;
    const Serie& C = jours.Serie_dernier;
    if (n >= p) {
        // Days before p read 100. A zero close in the divisor leaves that day at 0.
        for (int i = 1; i < p; ++i) roc[i] = 100;
        for (int i = p; i <= n; ++i) {
            const double diviseur = C[i - p + 1];
            if (diviseur != 0) roc[i] = base::Arrondi_deux_decimales(C[i] / diviseur * 100);
        }
    }
    // 90 or below means buy, 120 or above means sell.
    if (roc[n] <= 90) return 1;
    if (roc[n] >= 120) return -1;
    return 0;
}

}  // namespace kestrane::charts
