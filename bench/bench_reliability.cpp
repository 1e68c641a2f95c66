// A reliability test of 20 days on a stock with a learning period of 250
// trading days, with the window's network settings (2000 iterations), on 1
// and on 2 worker threads: the test days are independent, so 2 workers
// should take little more than half the time of one (goal: 1.8 times faster).
// Compare the wall times on a machine with nothing else to do; "split_speedup"
// gives the same answer from processor times on a busy one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "forecast/reliability_run.h"
#include "quotes/quote_row.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "ui/date_text.h"

namespace {

using namespace kestrane;

// An application folder with stock 13000: 520 trading days of a wandering close.
class DossierApplication {
public:
    DossierApplication() {
        dossier_ = std::filesystem::temp_directory_path() /
                   ("kestrane-bench-reliability-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dossier_ / "ctns");
        std::vector<quotes::Cotation> cotations;
        std::int32_t jour = 20000103;
        double prix = 80;
        unsigned graine = 14;
        for (int i = 0; i < 520; ++i) {
            graine = graine * 1103515245u + 12345u;
            prix = std::max(5.0, prix * (1 + (static_cast<double>((graine >> 16) % 200) - 99.5) / 4000));
            quotes::Cotation c;
            c.DateAMJ = jour;
            c.DateJMA = ui::DateAMJ_vers_JMA(jour);
            c.PremierCours = c.PlusHaut = c.PlusBas = c.dernierCours = std::round(prix * 100) / 100;
            c.Volume = 1000;
            c.Division = 1;
            cotations.push_back(c);
            fin_ = jour;
            if (i == 270) debut_ = jour;
            jour = ui::Jour_ouvre_suivant(jour).value_or(0);
        }
        const auto base = dossier_ / "ctns" / "13000.cgd";
        quotes::cree_modele_cotations(base);
        quotes::ecrit_cotations(base, cotations);
    }
    ~DossierApplication() {
        std::error_code ignore;
        std::filesystem::remove_all(dossier_, ignore);
    }

    forecast::ReglagesFiabilite reglages(unsigned travailleurs) const {
        forecast::ReglagesFiabilite r;
        r.dossier_application = dossier_;
        r.code = "13000";
        r.debut_amj = debut_;
        r.fin_amj = fin_;
        r.travailleurs = travailleurs;
        return r;
    }

private:
    std::filesystem::path dossier_;
    std::int32_t debut_ = 0;
    std::int32_t fin_ = 0;
};

double secondes_processeur(clockid_t horloge) {
    timespec t{};
    clock_gettime(horloge, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Besides the wall time, which other programs on the machine slow down, the
// processor time of the whole run and of its longest thread (the calling
// thread or the other one): their ratio is the speed-up the split reaches
// on cores with nothing else to do.
void BM_Fiabilite20Jours(benchmark::State& state) {
    static const DossierApplication dossier;
    const auto reglages = dossier.reglages(static_cast<unsigned>(state.range(0)));
    double total = 0.0;
    double plus_long = 0.0;
    for (auto _ : state) {
        const double processus = secondes_processeur(CLOCK_PROCESS_CPUTIME_ID);
        const double fil = secondes_processeur(CLOCK_THREAD_CPUTIME_ID);
        const auto r = forecast::lance_fiabilite(reglages);
        const double t = secondes_processeur(CLOCK_PROCESS_CPUTIME_ID) - processus;
        const double f = secondes_processeur(CLOCK_THREAD_CPUTIME_ID) - fil;
        total += t;
        plus_long += std::max(f, t - f);
        if (r.essais.size() != 20) state.SkipWithError("the run did not test 20 days");
        benchmark::DoNotOptimize(r.bilan.erreur_programme);
    }
    state.counters["workers"] = static_cast<double>(state.range(0));
    state.counters["cpu_s"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["longest_thread_s"] = benchmark::Counter(plus_long, benchmark::Counter::kAvgIterations);
    state.counters["split_speedup"] = plus_long > 0.0 ? total / plus_long : 0.0;
}
// One run lasts under a second and the first ones pay for a cold disk cache:
// several seconds a measure and five measures give a steady mean.
BENCHMARK(BM_Fiabilite20Jours)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->MinTime(3.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
