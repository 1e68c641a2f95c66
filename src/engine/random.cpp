#include "engine/random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace kestrane::engine {
namespace {

struct Generateur {
    std::mt19937 moteur{5489U};
    bool graine_fixe = false;
    std::uint64_t graine = 0;
    std::uint64_t reinitialisations = 0;
};

Generateur& generateur() {
    static Generateur g;
    return g;
}

std::seed_seq graine_de(std::uint64_t valeur) {
    return std::seed_seq{static_cast<std::uint32_t>(valeur), static_cast<std::uint32_t>(valeur >> 32)};
}

void semer(std::uint64_t valeur) {
    auto seq = graine_de(valeur);
    generateur().moteur.seed(seq);
}

}  // namespace

float rUniforme() {
    // 24 random bits: every value is an exact float strictly below 1.
    const std::uint32_t bits = generateur().moteur() >> 8;
    return static_cast<float>(bits) * (1.0F / 16777216.0F);
}

float rAleatoire(float rMin, float rMax) {
    if (rMin == rMax) return rMin;
    const double u = rUniforme();
    return static_cast<float>(static_cast<double>(rMin) + u * (static_cast<double>(rMax) - rMin));
}

std::int16_t iAleatoire(std::int16_t iMin, std::int16_t iMax) {
    if (iMin == iMax) return iMin;
    const double u = rUniforme();
    const double etendue = static_cast<double>(iMax) - iMin + 1.0;
    return static_cast<std::int16_t>(iMin + static_cast<int>(std::floor(u * etendue)));
}

void ReinitialiserAleatoire() {
    Generateur& g = generateur();
    if (g.graine_fixe) {
        ++g.reinitialisations;
        semer(g.graine + g.reinitialisations * 0x9E3779B97F4A7C15ULL);
        return;
    }
    const auto maintenant = std::chrono::system_clock::now().time_since_epoch();
    semer(static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(maintenant).count()));
}

void FixerGraineAleatoire(std::uint64_t graine) {
    Generateur& g = generateur();
    g.graine_fixe = true;
    g.graine = graine;
    g.reinitialisations = 0;
    semer(graine);
}

void GraineAleatoireHorloge() {
    generateur().graine_fixe = false;
    ReinitialiserAleatoire();
}

}  // namespace kestrane::engine
