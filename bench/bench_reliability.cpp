// A reliability test of 20 days on a stock with a learning period of 250
// trading days, with the window's network settings (2000 iterations), on 1
// and on 2 worker threads: the test days are independent, so 2 workers
// should take little more than half the time of one (goal: 1.8 times faster).
// Compare the wall times on a machine with nothing else to do; "split_speedup"
// gives the same answer from processor times on a busy one.
//
// The full year: 250 test days at 1 day ahead on the delivered CAC 40 sample
// (stock 350000, about 1,859 learning days), as `kestrane-cli backtest
// --stock 350000 --days 250` runs it. Goal: at most 10 s wall on 2 cores.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "forecast/reliability_run.h"
#include "setup/provisioning.h"
#include "support/generated_stock.h"

namespace {

using namespace kestrane;

// An application folder with stock 13000: 520 trading days of a wandering close.
class DossierApplication : public bench::DossierActionGenere {
public:
    DossierApplication() : DossierActionGenere("kestrane-bench-reliability", {20000103, 520, 80, 5, 4000, 14, {}}) {}

    forecast::ReglagesFiabilite reglages(unsigned travailleurs) const {
        forecast::ReglagesFiabilite r;
        r.dossier_application = chemin();
        r.code = "13000";
        r.debut_amj = jour(270);
        r.fin_amj = dernier_jour();
        r.travailleurs = travailleurs;
        return r;
    }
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

// An application folder provisioned from the build's distribution folder,
// which holds the delivered sample stocks.
class DossierLivre {
public:
    DossierLivre() : chemin_(std::filesystem::temp_directory_path() / "kestrane-bench-reliability-cac40") {
        std::error_code ignore;
        std::filesystem::remove_all(chemin_, ignore);
        const auto bilan = setup::provisionne(chemin_, KESTRANE_BENCH_DIST);
        benchmark::DoNotOptimize(bilan);
    }
    ~DossierLivre() {
        std::error_code ignore;
        std::filesystem::remove_all(chemin_, ignore);
    }
    DossierLivre(const DossierLivre&) = delete;
    DossierLivre& operator=(const DossierLivre&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }

private:
    std::filesystem::path chemin_;
};

void BM_FiabiliteAnneeCAC40(benchmark::State& state) {
    static const DossierLivre dossier;
    forecast::ReglagesFiabilite r;
    r.dossier_application = dossier.chemin();
    r.code = "350000";
    r.debut_amj = 19000101;  // the whole series
    r.fin_amj = 20991231;
    r.essais = 250;
    r.travailleurs = static_cast<unsigned>(state.range(0));
    // Second argument: 0 the levels, 1 the changes.
    r.methode = state.range(1) == 0 ? forecast::MethodePrevision::Niveaux : forecast::MethodePrevision::Variations;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        const auto resultat = forecast::lance_fiabilite(r);
        const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
        if (resultat.essais.size() != 250) state.SkipWithError("the run did not test 250 days");
        state.counters["wall_s"] = duree.count();
        benchmark::DoNotOptimize(resultat.bilan.erreur_programme);
    }
    state.counters["workers"] = static_cast<double>(state.range(0));
}
// One run lasts seconds: a single one per measure. Arguments: workers, method.
BENCHMARK(BM_FiabiliteAnneeCAC40)
    ->Args({2, 0})
    ->Args({1, 0})
    ->Args({2, 1})
    ->Args({1, 1})
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
