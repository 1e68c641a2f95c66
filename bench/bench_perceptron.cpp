// One learning step of the perceptron (forward pass, back-propagation and
// weight update) on the topologies the program uses, and the reading of a
// 5000-line learning file. Where FANN is installed, the same step by FANN's
// incremental back-propagation with momentum runs beside it as a reference.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "engine/weights_file.h"

#ifdef KESTRANE_BENCH_FANN
#include <fann.h>
#endif

namespace {

using kestrane::engine::ClsPerceptronMC;

// Layer sizes from input to output. Benchmarks pick one by index, so their topology arguments run
// from 0 to 3.
const std::vector<std::vector<int>> kTopologies = {{1, 15, 1}, {3, 15, 1}, {15, 10, 1}, {14, 14, 98}};
// Patterns are cycled, so 64 fixed pairs serve any number of iterations.
constexpr int kNbMotifs = 64;

struct Motifs {
    std::vector<std::vector<float>> entrees, cibles;
};

Motifs motifs(int nb_entrees, int nb_sorties) {
    // The fixed seed 17 means every topology and every build trains on the same values.
    std::mt19937 gen(17);
    std::uniform_real_distribution<float> u(0.0F, 1.0F);
    Motifs m;
    for (int i = 0; i < kNbMotifs; ++i) {
        // Each input and target vector holds one more value than its layer has neurons, every
        // value drawn in 0..1.
        m.entrees.emplace_back(static_cast<std::size_t>(nb_entrees) + 1);
        m.cibles.emplace_back(static_cast<std::size_t>(nb_sorties) + 1);
        for (float& v : m.entrees.back()) v = u(gen);
        for (float& v : m.cibles.back()) v = u(gen);
    }
    return m;
}

// Connections of the network without a bias: sum of n(i - 1) * n(i).
double connexions(const std::vector<int>& t) {
    // Example: {3, 15, 1} gives 3*15 + 15*1 = 60, and {14, 14, 98} gives 196 + 1372 = 1568.
    double n = 0;
    for (std::size_t i = 1; i < t.size(); ++i) n += static_cast<double>(t[i - 1]) * t[i];
    return n;
}

void compteurs(benchmark::State& state, double nb_connexions) {
    // kIsRate divides by the measured time. One iteration is one pattern, so this reads as
    // patterns per second, and the next counter scales it by the connection count.
    state.counters["patterns/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["connections/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * nb_connexions, benchmark::Counter::kIsRate);
    state.counters["connections"] = nb_connexions;
}

// Random weights in -0.5..0.5 through a weights file, as a trained network
// would be loaded.
void charge_poids_aleatoires(ClsPerceptronMC& p, const std::vector<int>& t) {
    const std::filesystem::path chemin = std::filesystem::temp_directory_path() / "kestrane_bench_poids.app";
    std::vector<unsigned char> octets;
    // The layout written is the marker float, then the layer count and each layer size as int16,
    // then the weights.
    kestrane::engine::fichier_poids::EcrireFloat(octets, kestrane::engine::fichier_poids::kMarque);
    kestrane::engine::fichier_poids::EcrireInt16(octets, static_cast<std::int16_t>(t.size()));
    for (int n : t) kestrane::engine::fichier_poids::EcrireInt16(octets, static_cast<std::int16_t>(n));
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> u(-0.5F, 0.5F);
    for (std::size_t i = 1; i < t.size(); ++i) {
        // Each neuron of layer i gets t[i-1] + 1 weights, one more than its inputs. For {3, 15, 1}
        // that writes 15*4 + 1*16 = 76 floats.
        for (int j = 0; j < t[i] * (t[i - 1] + 1); ++j) kestrane::engine::fichier_poids::EcrireFloat(octets, u(gen));
    }
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before ChargerPoids reads them.
    std::ofstream(chemin, std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    p.sCheminFichierPoids(chemin.string());
    p.ChargerPoids();
    // The file is only needed for the load and is removed right after it.
    std::filesystem::remove(chemin);
}

// The step in the build the program would choose on this processor.
void BM_PasApprentissage(benchmark::State& state) {
    const std::vector<int>& t = kTopologies[static_cast<std::size_t>(state.range(0))];
    ClsPerceptronMC p;
    // With -1 the Variante call is skipped; 0 and above force that variant.
    if (state.range(1) >= 0) p.Variante(static_cast<kestrane::engine::VarianteCalcul>(state.range(1)));
    p.InitialiserPerceptron();
    charge_poids_aleatoires(p, t);
    const Motifs m = motifs(t.front(), t.back());
    // Sized like the targets, t.back() + 1.
    std::vector<float> sortie(static_cast<std::size_t>(t.back()) + 1);
    std::int16_t succes = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        // One call is one learning step on pattern i. The float it returns goes to DoNotOptimize.
        const float e = p.rSimuler(m.entrees[i], sortie, m.cibles[i], "", 0, succes, false, false, false, true, false);
        benchmark::DoNotOptimize(e);
        // After pattern 63 the index wraps back to 0.
        i = (i + 1) % kNbMotifs;
    }
    compteurs(state, connexions(t));
}
// The product with {-1} gives one run per topology, all with build -1.
BENCHMARK(BM_PasApprentissage)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(kTopologies.size()) - 1, 1), {-1}})
    ->ArgNames({"topologie", "build"});

// Every build this processor runs, to compare them.
void BM_PasApprentissageParBuild(benchmark::State& state) {
    // A variant this processor lacks is reported as an error instead of being run.
    const auto disponibles = kestrane::engine::VariantesDisponibles();
    const auto v = static_cast<kestrane::engine::VarianteCalcul>(state.range(1));
    if (std::find(disponibles.begin(), disponibles.end(), v) == disponibles.end()) {
        state.SkipWithError("not supported by this processor");
        return;
    }
    // Here range(1) is 0, 1 or 2, so BM_PasApprentissage forces that variant.
    BM_PasApprentissage(state);
}
BENCHMARK(BM_PasApprentissageParBuild)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(kTopologies.size()) - 1, 1), {0, 1, 2}})
    ->ArgNames({"topologie", "build"});

#ifdef KESTRANE_BENCH_FANN
void BM_FannIncremental(benchmark::State& state) {
    const std::vector<int>& t = kTopologies[static_cast<std::size_t>(state.range(0))];
    std::vector<unsigned int> couches(t.begin(), t.end());
    // FANN gets the same layer sizes, a learning rate of 0.25, momentum 0.9, sigmoid layers and
    // weights in -0.5..0.5, as a reference for the same step.
    fann* ann = fann_create_standard_array(static_cast<unsigned int>(couches.size()), couches.data());
    fann_set_training_algorithm(ann, FANN_TRAIN_INCREMENTAL);
    fann_set_learning_rate(ann, 0.25F);
    fann_set_learning_momentum(ann, 0.9F);
    fann_set_activation_function_hidden(ann, FANN_SIGMOID);
    fann_set_activation_function_output(ann, FANN_SIGMOID);
    fann_randomize_weights(ann, -0.5F, 0.5F);
    const Motifs m = motifs(t.front(), t.back());
    std::size_t i = 0;
    for (auto _ : state) {
        // fann_train takes non-const pointers, hence the const_cast. Patterns cycle as in
        // BM_PasApprentissage.
        fann_train(ann, const_cast<float*>(m.entrees[i].data()), const_cast<float*>(m.cibles[i].data()));
        i = (i + 1) % kNbMotifs;
    }
    // Per connection FANN counts its bias connections too.
    compteurs(state, static_cast<double>(fann_get_total_connections(ann)));
    // The network is freed only after the counters have read its connection count.
    fann_destroy(ann);
}
BENCHMARK(BM_FannIncremental)->DenseRange(0, static_cast<int>(kTopologies.size()) - 1)->ArgName("topologie");
#endif

void BM_LectureFichier5000Lignes(benchmark::State& state) {
    const std::filesystem::path chemin = std::filesystem::temp_directory_path() / "kestrane_bench_5000.dat";
    {
        std::ofstream f(chemin, std::ios::binary);
        std::mt19937 gen(3);
        std::uniform_real_distribution<double> u(20.0, 80.0);
        // Writes 5000 lines of one value each, drawn in 20..80 and truncated to cents, each ended
        // by CRLF. For example, 45.6789 becomes 4567 / 100 = 45.67.
        for (int i = 0; i < 5000; ++i) f << static_cast<int>(u(gen) * 100) / 100.0 << "\r\n";
    }
    ClsPerceptronMC p;
    // A 1-15-1 network with its layers numbered from 1. It is sized before DimensionnerReseau, and
    // the file path is set before any read.
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 1);
    p.iNbNeuronesCouche(2, 15);
    p.iNbNeuronesCouche(3, 1);
    p.InitialiserPerceptron();
    p.DimensionnerReseau();
    p.bFenetreGlissante(true);
    p.iNbSortiesSignif(1);
    p.sCheminFichier(chemin.string());
    for (auto _ : state) {
        // Each iteration reads the whole file again.
        benchmark::DoNotOptimize(p.bLireApprentissage(false));
    }
    state.counters["lines/s"] =
        benchmark::Counter(5000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Bytes per second come from the file size, read after the loop and before the file is
    // removed.
    state.SetBytesProcessed(static_cast<std::int64_t>(std::filesystem::file_size(chemin)) * state.iterations());
    std::filesystem::remove(chemin);
}
BENCHMARK(BM_LectureFichier5000Lignes);

}  // namespace

// The console report, then for each topology the step's patterns per second
// against FANN's and their ratio (medians over repetitions).
class RapportAvecRatios : public benchmark::ConsoleReporter {
public:
    // OO_Tabular prints the counters as columns.
    RapportAvecRatios() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        // The usual console output comes first; then the patterns/s values are collected per
        // topology.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // With repetitions the median stands for the runs.
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const auto compteur = r.counters.find("patterns/s");
            if (compteur == r.counters.end()) continue;
            const std::string nom = r.run_name.str();
            const auto pos = nom.find("topologie:");
            if (pos == std::string::npos) continue;
            // Takes the number after "topologie:", which is 10 characters long. For
            // "BM_PasApprentissage/topologie:2/build:-1", stoi("2/build:-1") gives 2, stopping at
            // the slash.
            const int topologie = std::stoi(nom.substr(pos + 10));
            // The trailing slash keeps the BM_PasApprentissageParBuild runs out of notre_; they
            // land in autres_.
            auto& valeurs = nom.starts_with("BM_PasApprentissage/")  ? notre_
                            : nom.starts_with("BM_FannIncremental/") ? fann_
                                                                     : autres_;
            // An aggregate reaching here can only be the median. It clears the single runs stored
            // for that topology, so with repetitions the median alone remains.
            if (r.run_type == Run::RT_Aggregate) valeurs[topologie].clear();
            valeurs[topologie].push_back(compteur->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        // Without FANN runs there is nothing to compare, so only the console report appears.
        if (fann_.empty()) return;
        std::printf("\nLearning step against FANN (%s build), patterns per second, median:\n",
                    kestrane::engine::NomVariante(kestrane::engine::MeilleureVariante()));
        // Only topologies present in both maps are printed, named like "3-15-1".
        for (const auto& [topologie, valeurs] : notre_) {
            const auto f = fann_.find(topologie);
            if (f == fann_.end()) continue;
            std::string nom;
            for (int n : kTopologies[static_cast<std::size_t>(topologie)])
                nom += (nom.empty() ? "" : "-") + std::to_string(n);
            const double a = mediane(valeurs), b = mediane(f->second);
            // A ratio above 1 means this perceptron handles more patterns per second than FANN.
            std::printf("  %-9s ours %10.0f   FANN %10.0f   ratio %.2fx\n", nom.c_str(), a, b, a / b);
        }
    }

private:
    // Sorts a copy. An odd size gives the middle value and an even size averages the two middle
    // ones: {4, 1, 3, 2} sorts to 1, 2, 3, 4, so m = 2 and the median is (2 + 3) / 2 = 2.5. Every
    // vector here holds at least one value, since each new entry gets a push right away.
    static double mediane(std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
    }

    // Patterns per second by topology index: notre_ for the build -1 runs, fann_ for FANN, and
    // autres_ for any other run.
    std::map<int, std::vector<double>> notre_, fann_, autres_;
};

// A custom main takes the place of BENCHMARK_MAIN so the ratio reporter can be passed in.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RapportAvecRatios rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
    return 0;
}
