// Indicator computations and a full chart drawing over the 5000-day capacity.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>

#include "charts/analyse.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "charts/price_chart.h"
#include "ui/canvas.h"
#include "charts/chart_colours.h"

namespace {

using namespace kestrane;

// Every benchmark here works over this many days, the full capacity of a series: the indicator
// calls, the drawing and the item counts all use it.
constexpr int kJours = charts::kCapaciteJours;

// A wandering price with a daily range, the same on every run.
std::unique_ptr<charts::DaySeries> series_5000() {
    // This loop writes indices 1 through kJours only, so index 0 keeps whatever the DaySeries
    // constructor gave it.
    auto jours = std::make_unique<charts::DaySeries>();
    double prix = 60;
    unsigned graine = 2026;
    for (int i = 1; i <= kJours; ++i) {
        // A linear congruential step from a fixed seed, so every run draws the same sequence and
        // timings stay comparable.
        graine = graine * 1103515245u + 12345u;
        // (graine >> 16) % 200 lies in 0..199, so after subtracting 99.5 and dividing by 60 the
        // daily move stays within about 1.66 either way; a draw of 150 gives +0.84. The price is
        // never let below 5.
        prix = std::max(5.0, prix + (static_cast<double>((graine >> 16) % 200) - 99.5) / 60);
        // Rounded to cents, so 61.237 becomes 61.24. Open, high and low are fixed offsets from it,
        // so high minus low is always 0.75.
        const double cloture = std::round(prix * 100) / 100;
        jours->Serie_premier[i] = cloture - 0.1;
        jours->Serie_haut[i] = cloture + 0.35;
        jours->Serie_bas[i] = cloture - 0.4;
        jours->Serie_dernier[i] = cloture;
        jours->Serie_prevision[i] = cloture;
        // Volume cycles through 1000..1096.
        jours->Serie_volume[i] = 1000 + i % 97;
    }
    return jours;
}

// Counts what a drawing asks for, and keeps the values alive.
class CanevasComptant : public ui::Canvas {
public:
    // A fixed size gives every drawing the same scale. set_user_scale and set_background do
    // nothing and are not counted.
    double width() const override { return 7095; }
    double height() const override { return 4575; }
    void set_user_scale(double, double, double, double) override {}
    // clear counts as a call but adds nothing to somme.
    void clear() override { ++appels; }
    void set_background(base::Colour) override {}
    void line(double x1, double y1, double x2, double y2, base::Colour) override {
        ++appels;
        // Summing the coordinates uses every argument, and somme goes to DoNotOptimize, so the
        // drawing's arithmetic cannot be dropped.
        somme += x1 + y1 + x2 + y2;
    }
    void rectangle(double x1, double y1, double x2, double y2, base::Colour, bool) override {
        ++appels;
        somme += x1 + y1 + x2 + y2;
    }
    void circle(double cx, double cy, double r, base::Colour) override {
        ++appels;
        somme += cx + cy + r;
    }
    void text(double x, double y, const std::string& t, base::Colour) override {
        ++appels;
        somme += x + y + static_cast<double>(t.size());
    }
    // Counts the calls to clear, line, rectangle, circle and text.
    std::size_t appels = 0;
    double somme = 0;
};

// The series is built once outside the timed loop and the output buffer is reused, so each
// iteration times only the computation.
template <typename Calcul>
void indicateur(benchmark::State& state, Calcul calcul) {
    const auto jours = series_5000();
    auto sortie = std::make_unique<charts::IndicatorSeries>();
    for (auto _ : state) {
        // The result goes to DoNotOptimize, and ClobberMemory makes the stores into sortie
        // observable, so neither the call nor its writes can be removed.
        benchmark::DoNotOptimize(calcul(*jours, *sortie));
        benchmark::ClobberMemory();
    }
    // Items are days, iterations times kJours, so the rate reads as days per second.
    state.SetItemsProcessed(state.iterations() * kJours);
}

// Default periods, shared by every indicator benchmark below.
const charts::IndicatorPeriods kPeriodes;

void BM_DMI(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_DMI(j, o, kJours, kPeriodes.txtDMI); });
}
void BM_CCI(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_CCI(j, o, kJours, kPeriodes.txtCCI); });
}
void BM_RSI(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_RSI(j, o, kJours, kPeriodes.txtNrejourRSI); });
}
void BM_RWilliam(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_RWilliam(j, o, kJours, kPeriodes.txtRWilliam); });
}
void BM_Stochastique(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) {
        return charts::Calcul_Stochastique(j, o, kJours, kPeriodes.txtStoch1, kPeriodes.txtStoch2);
    });
}
void BM_MACD(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) {
        return charts::Calcul_MACD(j, o, kJours, kPeriodes.txtMoyMACD1, kPeriodes.txtMoyMACD2, kPeriodes.txtMoyMACD3);
    });
}
void BM_Momentum(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_Momentum(j, o, kJours, kPeriodes.txtmomentum); });
}
void BM_ROC(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) { return charts::Calcul_ROC(j, o, kJours, kPeriodes.txtROC); });
}
void BM_AllEightIndicators(benchmark::State& s) {
    indicateur(s, [](auto& j, auto& o) {
        const auto& p = kPeriodes;
        // The eight results are added so that each call feeds DoNotOptimize. All eight write into
        // the same output series o.
        return charts::Calcul_DMI(j, o, kJours, p.txtDMI) + charts::Calcul_CCI(j, o, kJours, p.txtCCI) +
               charts::Calcul_RSI(j, o, kJours, p.txtNrejourRSI) +
               charts::Calcul_RWilliam(j, o, kJours, p.txtRWilliam) +
               charts::Calcul_Stochastique(j, o, kJours, p.txtStoch1, p.txtStoch2) +
               charts::Calcul_MACD(j, o, kJours, p.txtMoyMACD1, p.txtMoyMACD2, p.txtMoyMACD3) +
               charts::Calcul_Momentum(j, o, kJours, p.txtmomentum) + charts::Calcul_ROC(j, o, kJours, p.txtROC);
    });
}

// Dessinetablo1 over 5000 days for each chart type, with both grids.
void BM_ChartDrawing(benchmark::State& state) {
    const auto jours = series_5000();
    const base::ParametresAffichage couleurs = charts::couleurs_par_defaut();
    // range(0) picks the chart type; DenseRange(0, 3) gives the runs 0, 1, 2 and 3.
    const auto type = static_cast<charts::TypeGraphique>(state.range(0));
    std::size_t appels = 0;
    for (auto _ : state) {
        // Settings and both canvases are rebuilt inside the loop, so each drawing starts from
        // defaults with zeroed counters; their construction is timed too.
        charts::ChartSettings reglages;
        reglages.txtTypeGraphique = type;
        reglages.txtTypeQuadrillage = charts::TypeQuadrillage::LesDeux;
        reglages.txtmoyenne1 = kJours - 30;
        CanevasComptant graph, echelle;
        const auto cadre = charts::Dessinetablo1({graph, echelle}, *jours, reglages, couleurs, kJours);
        benchmark::DoNotOptimize(cadre);
        benchmark::DoNotOptimize(graph.somme);
        // Assigned, not added: every iteration draws the same thing, so the last count stands for
        // each drawing.
        appels = graph.appels + echelle.appels;
    }
    state.counters["draw_calls"] = static_cast<double>(appels);
    state.SetItemsProcessed(state.iterations() * kJours);
    // The same index names the run, so kItemsTypeGraphique must hold at least four entries.
    state.SetLabel(std::string(charts::kItemsTypeGraphique[static_cast<std::size_t>(state.range(0))]));
}

}  // namespace

BENCHMARK(BM_DMI);
BENCHMARK(BM_CCI);
BENCHMARK(BM_RSI);
BENCHMARK(BM_RWilliam);
BENCHMARK(BM_Stochastique);
BENCHMARK(BM_MACD);
BENCHMARK(BM_Momentum);
BENCHMARK(BM_ROC);
BENCHMARK(BM_AllEightIndicators);
BENCHMARK(BM_ChartDrawing)->DenseRange(0, 3);

BENCHMARK_MAIN();
