// A 30-day forecast on a fresh stock of 1100 trading days, end to end, in a
// temporary application folder with a generated quote database; then the
// same forecast on a stock whose model exists (no training), and the
// learning data build alone, to show where the time goes.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/random.h"
#include "forecast/fiche_ia.h"
#include "forecast/forecast_run.h"
#include "forecast/learning_data_builder.h"
#include "quotes/quote_row.h"
#include "support/generated_stock.h"
#include "ui/message_service.h"
#include "base/process_settings.h"

namespace {

using namespace kestrane;

constexpr std::size_t kJours = 1100;

class MessagesMuets : public ui::MessageService {
public:
    void affiche_message(const std::string&, const std::string&) override {}
    bool demande_confirmation(const std::string&, const std::string&) override { return true; }
    void affiche_boite_message(const std::string&, const std::string&, ui::IconeBoite) override {}
};

// An application folder holding stock 13000: a wandering close from 1998 on
// (francs first), with a split and a few days without trading.
class DossierApplication : public bench::DossierActionGenere {
public:
    DossierApplication()
        : DossierActionGenere("kestrane-bench-forecast",
                              {19980105, kJours, 300, 20, 5000, 2026, [](std::size_t i, quotes::Cotation& c) {
                                   c.Volume = i % 97 == 50 ? 0 : 1000 + static_cast<std::int64_t>(i % 13);
                                   c.Division = i == 700 ? 2 : 1;
                               }}) {}

    // Back to an untrained stock.
    void oublie_modele() const {
        for (const char* ext : {".dat", ".tim", ".vlm", ".app"}) {
            std::error_code ignore;
            std::filesystem::remove(chemin() / "ia" / (std::string("13000") + ext), ignore);
        }
    }
};

const DossierApplication& dossier() {
    static DossierApplication d;
    return d;
}

// The window with the defaults it opens with, the whole period chosen.
struct Fenetre {
    MessagesMuets messages;
    forecast::Fiche_IA fiche;
    explicit Fenetre(const std::string& horizon)
        : fiche(forecast::ContexteFiche{dossier().chemin(), &messages, nullptr, 2000, 7}) {
        fiche.txtCodeSicovam.set_texte("13000");
        fiche.txtCodeSicovamGraph.set_texte("13000");
        fiche.txtdate1.set_texte("01/01/1998");
        fiche.txtDate2.set_texte("31/12/2003");
        fiche.txtNbrejourPeriode.set_texte(horizon);
    }
};

void BM_Prevision30JoursActionNeuve(benchmark::State& state) {
    int reussies = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dossier().oublie_modele();
        Fenetre f("30");
        state.ResumeTiming();
        reussies += forecast::Command1_Click(f.fiche) == forecast::IssuePrevision::Reussie;
    }
    state.counters["reussies"] = reussies;
}
BENCHMARK(BM_Prevision30JoursActionNeuve)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same 30 steps once the model exists: cut-back, 30 loads of the weights,
// tests, forecasts and appends, no training.
void BM_Prevision30JoursModeleExistant(benchmark::State& state) {
    dossier().oublie_modele();
    {
        Fenetre premiere("1");
        premiere.fiche.txtTauxresultatMin.set_texte("0");
        forecast::Command1_Click(premiere.fiche);
    }
    for (auto _ : state) {
        Fenetre f("30");
        benchmark::DoNotOptimize(forecast::Command1_Click(f.fiche));
    }
}
BENCHMARK(BM_Prevision30JoursModeleExistant)->Unit(benchmark::kMillisecond)->Iterations(3);

// The learning data build alone: query, conversions, two file writes.
void BM_Creer_fichier_Dat(benchmark::State& state) {
    Fenetre f("1");
    for (auto _ : state) benchmark::DoNotOptimize(forecast::Creer_fichier_Dat(f.fiche));
    state.counters["jours"] = static_cast<double>(kJours);
}
BENCHMARK(BM_Creer_fichier_Dat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
