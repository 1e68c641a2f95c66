// CSV quote import: a 10-year daily file (2,500 rows) and a 5,000-row file,
// English (",", ISO dates) and French (";", decimal comma, dd/mm/yyyy), from
// the text to the stock's database in place: detection, reading, and the
// database rebuilt beside the old one then renamed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "quotes/app_paths.h"
#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "quotes/stock_code.h"
#include "setup/csv_detection.h"
#include "setup/csv_import.h"
#include "setup/csv_quotes.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrane;

// Pads to two digits: 7 gives "07", and 12 stays "12".
std::string deux_chiffres(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// `lignes` trading days from 1990, prices around 100 with cents.
std::string fichier_csv(int lignes, bool francais) {
    // The French header ends lines with CRLF and has no Adj Close column. The English one uses LF
    // and later repeats the close as Adj Close.
    std::string texte = francais ? "Date;Ouverture;Plus haut;Plus bas;Clôture;Volume\r\n"
                                 : "Date,Open,High,Low,Close,Adj Close,Volume\n";
    int annee = 1990, mois = 1, jour = 1;
    for (int i = 0; i < lignes; ++i) {
        // Units cycle with i % 50 and cents with i % 100, so row 7 closes at 107.07, written
        // "107,07" in the French file.
        const std::string cloture = std::to_string(100 + i % 50) + (francais ? "," : ".") + deux_chiffres(i % 100);
        const std::string ouverture = std::to_string(99 + i % 50) + (francais ? ",5" : ".5");
        if (francais) {
            // French rows write the date as dd/mm/yyyy and the volume with spaces between the
            // thousands.
            texte += deux_chiffres(jour) + "/" + deux_chiffres(mois) + "/" + std::to_string(annee) + ";" + ouverture +
                     ";" + std::to_string(102 + i % 50) + ";" + std::to_string(98 + i % 50) + ";" + cloture + ";" +
                     "1 234 567\r\n";
        } else {
            texte += std::to_string(annee) + "-" + deux_chiffres(mois) + "-" + deux_chiffres(jour) + "," + ouverture +
                     "," + std::to_string(102 + i % 50) + "," + std::to_string(98 + i % 50) + "," + cloture + "," +
                     cloture + ",1234567\n";
        }
        // Every month has 28 days, so every date is valid and a year holds 336 rows. For example,
        // 2,500 rows end on 1997-06-08.
        if (++jour > 28) {
            jour = 1;
            if (++mois > 12) {
                mois = 1;
                ++annee;
            }
        }
    }
    return texte;
}

// Builds an application folder under a name carrying a clock count, so separate runs get separate
// folders. It holds ctns and gestn, every reference database, the two quote models and a quote
// database for stock 12007. The destructor deletes it all and ignores failures.
struct DossierApplication {
    DossierApplication() {
        chemin = fs::temp_directory_path() /
                 ("kestrane-bench-csv-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(chemin / "ctns");
        fs::create_directories(chemin / "gestn");
        for (quotes::TypeBase type : quotes::bases_reference()) {
            quotes::cree_base(quotes::chemin_base_reference(chemin, type), type);
        }
        quotes::cree_modele_cotations(quotes::chemin_modele_a(chemin));
        quotes::cree_modele_cotations(quotes::chemin_modele_b(chemin));
        // The path is dereferenced without a check, so code 12007 must give one.
        quotes::cree_modele_cotations(*quotes::chemin_cotations(chemin, "12007"));
    }
    ~DossierApplication() {
        std::error_code ignore;
        fs::remove_all(chemin, ignore);
    }
    fs::path chemin;
};

// state.range(0): rows; state.range(1): 1 for the French file.
void BM_ImportCsv(benchmark::State& state) {
    // The folder and the file are made before the loop, so only detection and import are timed.
    DossierApplication app;
    const std::string contenu = fichier_csv(static_cast<int>(state.range(0)), state.range(1) == 1);
    setup::DestinationImport destination;
    destination.code = "12007";
    destination.mode = setup::ModeImport::Remplacement;
    for (auto _ : state) {
        const setup::DetectionCsv detection = setup::detecte_format_csv(contenu);
        // Every iteration imports the same text into stock 12007 in Remplacement mode.
        const setup::BilanImport bilan = setup::importe_csv(app.chemin, destination, contenu, detection.format);
        // A failed import marks the run as errored, using the second message.
        if (!bilan.ok) state.SkipWithError(bilan.message_2.c_str());
        benchmark::DoNotOptimize(bilan);
    }
    // Items are rows, so the rate reads as rows per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Arguments are the row count, then 1 for the French file.
BENCHMARK(BM_ImportCsv)
    ->Args({2500, 0})
    ->Args({2500, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

// The same 5,000 days merged into a stock that holds them already.
void BM_MergeCsv5000(benchmark::State& state) {
    DossierApplication app;
    const std::string contenu = fichier_csv(5000, false);
    // Detection runs once here and is not timed, unlike in BM_ImportCsv.
    const setup::DetectionCsv detection = setup::detecte_format_csv(contenu);
    setup::DestinationImport destination;
    destination.code = "12007";
    destination.mode = setup::ModeImport::Remplacement;
    // An untimed first import fills the stock, so every timed Fusion meets all 5,000 days already
    // present.
    setup::importe_csv(app.chemin, destination, contenu, detection.format);
    destination.mode = setup::ModeImport::Fusion;
    for (auto _ : state) {
        const setup::BilanImport bilan = setup::importe_csv(app.chemin, destination, contenu, detection.format);
        if (!bilan.ok) state.SkipWithError(bilan.message_2.c_str());
        benchmark::DoNotOptimize(bilan);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_MergeCsv5000)->Unit(benchmark::kMillisecond);

// Detection and reading alone, without the database.
void BM_ReadCsv5000(benchmark::State& state) {
    // No application folder is needed, since only the text is parsed.
    const std::string contenu = fichier_csv(5000, state.range(0) == 1);
    for (auto _ : state) {
        const setup::DetectionCsv detection = setup::detecte_format_csv(contenu);
        const setup::LectureCsv lecture = setup::lit_cotations_csv(contenu, detection.format);
        benchmark::DoNotOptimize(lecture);
    }
    state.SetItemsProcessed(state.iterations() * 5000);
}
// 0 is the English file and 1 the French one.
BENCHMARK(BM_ReadCsv5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
