// Quote store: reading a stock's period as the learning data builder and the
// chart do, and writing quotes as the import and the quote window do.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "quotes/app_paths.h"
#include "quotes/quote_writer.h"
#include "quotes/readers.h"
#include "quotes/record_routines.h"
#include "quotes/schema.h"
#include "quotes/stock_code.h"
#include "ui/message_service.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrane::quotes;

// demande_confirmation always answers yes, so a save that asks for confirmation goes on without
// waiting.
class SilentMessages : public kestrane::ui::MessageService {
public:
    void affiche_message(const std::string&, const std::string&) override {}
    bool demande_confirmation(const std::string&, const std::string&) override { return true; }
    void affiche_boite_message(const std::string&, const std::string&, kestrane::ui::IconeBoite) override {}
};

std::vector<Cotation> trading_days(int count) {
    std::vector<Cotation> days;
    days.reserve(static_cast<std::size_t>(count));
    int year = 1990, month = 1, day = 1;
    for (int i = 0; i < count; ++i) {
        // The date as yyyymmdd: 5 March 1990 gives 19900305.
        const std::int32_t amj = year * 10000 + month * 100 + day;
        char jma[16];
        // The same date as dd/mm/yyyy. The modulos keep each field to its width, so the text fits
        // in the 16 bytes.
        std::snprintf(jma, sizeof jma, "%02d/%02d/%04d", day % 100, month % 100, year % 10000);
        // The close cycles through 100..149, the other prices are offsets from it, and the volume
        // is 1000 + i.
        const double close = 100.0 + (i % 50);
        days.push_back({amj, jma, close - 1, close + 2, close - 2, close, 1000 + i, 1});
        // Months have 28 days, so a year holds 336 rows and 5000 rows run from 1990 into 2004.
        if (++day > 28) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return days;
}

struct AppFolder {
    // Each benchmark gets a fresh folder, named with a clock count, holding stock 12007 with 5000
    // days written before any timing starts.
    AppFolder() {
        path = fs::temp_directory_path() /
               ("kestrane-bench-quotes-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(path / "ctns");
        // The result is dereferenced without a check, so code 12007 must give a path.
        stock = *chemin_cotations(path, "12007");
        cree_modele_cotations(stock);
        ecrit_cotations(stock, trading_days(5000));
    }
    ~AppFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
    fs::path stock;
};

void BM_ReadPeriod5000(benchmark::State& state) {
    AppFolder app;
    for (auto _ : state) {
        // The bounds 19000101..21001231 enclose every generated day from 1990 into 2004.
        auto rows = lit_cotations_periode(app.path, "12007", 19000101, 21001231);
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_ReadPeriod5000)->Unit(benchmark::kMillisecond);

void BM_WriteQuotes5000(benchmark::State& state) {
    AppFolder app;
    const auto days = trading_days(5000);
    for (auto _ : state) {
        // The same 5000 days are written over the same stock on every iteration.
        auto done = ecrit_cotations(app.stock, days);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_WriteQuotes5000)->Unit(benchmark::kMillisecond);

void BM_SaveOneRecord(benchmark::State& state) {
    AppFolder app;
    SilentMessages messages;
    // Names and values pair by position. DateAMJ 20030305 is the same day as DateJMA 05/03/2003.
    const std::vector<std::string> names{"DateJMA",      "PremierCours", "PlusHaut", "PlusBas",
                                         "dernierCours", "Volume",       "DateAMJ",  "Division"};
    const std::vector<std::string> values{"05/03/2003", "12.5", "13", "12", "12.75", "1500", "20030305", "1"};
    for (auto _ : state) {
        // Each iteration saves one record into the cotations table of stock 12007 under ctns, with
        // any prompt answered by SilentMessages.
        benchmark::DoNotOptimize(Enregistre_fiche(app.path, "ctns", "12007", "cotations", values, names, messages));
    }
}
BENCHMARK(BM_SaveOneRecord)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
