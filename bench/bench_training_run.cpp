// Demarrer for the forecasting set-up: 3 layers 1-15-1 over a sliding window,
// 2000 iterations, up to 3 attempts, on 1000 closes; with the report list
// attached, and in fast mode.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/perceptron.h"
#include "engine/random.h"
#include "base/number_text.h"
#include "ui/report_list.h"

namespace {

using namespace kestrane;

// Keeps only a count, as a hidden list box would keep its lines.
class ListeComptant : public ui::ReportList {
public:
    bool add_line(const std::string& text) override {
        ++lignes;
        octets += text.size();
        return true;
    }
    void remove_last_line() override {
        if (lignes > 0) --lignes;
    }
    void clear() override { lignes = 0; }
    std::size_t line_count() const override { return lignes; }
    std::size_t lignes = 0;
    std::size_t octets = 0;
};

// 1000 closes of a wandering price, the same on every run.
std::string fichier_clotures() {
    static const std::string chemin = [] {
        const auto p = std::filesystem::temp_directory_path() / "kestrane-bench-clotures.dat";
        std::ofstream f(p);
        double prix = 40;
        unsigned graine = 1234;
        for (int i = 0; i < 1000; ++i) {
            graine = graine * 1103515245U + 12345U;
            prix = std::max(5.0, prix + (static_cast<double>((graine >> 16) % 200) - 99.5) / 80);
            f << base::texte_nombre(std::round(prix * 100) / 100) << "\n";
        }
        return p.string();
    }();
    return chemin;
}

void Demarrer(benchmark::State& state, bool rapide) {
    const std::string fichier = fichier_clotures();
    const auto poids = std::filesystem::temp_directory_path() / "kestrane-bench-clotures.app";
    ListeComptant liste;
    std::int64_t tentatives = 0;
    for (auto _ : state) {
        engine::ClsPerceptronMC reseau;
        reseau.Aleatoire().FixerGraine(7);
        reseau.iNbCouches(3);
        reseau.iNbNeuronesCouche(1, 1);
        reseau.iNbNeuronesCouche(2, 15);
        reseau.iNbNeuronesCouche(3, 1);
        reseau.InitialiserPerceptron();
        reseau.DimensionnerReseau();
        reseau.ControleAffichage(&liste);
        reseau.bModeRapide(rapide);
        reseau.bReinitialiserPoids(true);
        reseau.bFenetreGlissante(true);
        reseau.iNbSortiesSignif(1);
        reseau.lNbLignesApprentissageMax(999);
        reseau.iNbLignesAPredire(1);
        reseau.rToleranceErr(0.05F);
        reseau.lNbIterations(2000);
        reseau.rTauxResultatMin(60);
        reseau.rTauxErreurMax(0.1F);
        reseau.iNbTentativesMax(3);
        reseau.sCheminFichier(fichier);
        reseau.sCheminFichierPoids(poids.string());
        reseau.Demarrer();
        tentatives += reseau.EtatPerceptron().iTentative;
    }
    state.counters["attempts"] = benchmark::Counter(static_cast<double>(tentatives) / state.iterations());
    state.counters["report_lines"] = benchmark::Counter(static_cast<double>(liste.lignes) / state.iterations());
    std::error_code ec;
    std::filesystem::remove(poids, ec);
}

void BM_DemarrerAvecRapport(benchmark::State& state) { Demarrer(state, false); }
void BM_DemarrerModeRapide(benchmark::State& state) { Demarrer(state, true); }

BENCHMARK(BM_DemarrerAvecRapport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DemarrerModeRapide)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
