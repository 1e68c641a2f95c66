/*
 * Wraps a 32-bit Mersenne Twister whose draws all pass through rUniforme, which rAleatoire and
 * iAleatoire scale to a range. A 64-bit value seeds it through a seed sequence. Reinitialiser
 * draws that value from the clock, or from the fixed seed and a count of reseeds that FixerGraine
 * restarts.
 */
#include "engine/random.h"

#include <chrono>
#include <cmath>

namespace kestrane::engine {
namespace {

std::uint64_t horloge() {
    const auto maintenant = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(maintenant).count());
}

}  // namespace

GenerateurAleatoire::GenerateurAleatoire() { seme(horloge()); }

void GenerateurAleatoire::seme(std::uint64_t valeur) {
    // Both 32-bit halves feed the sequence, so values that differ only in their high bits still
    // give different streams.
    std::seed_seq seq{static_cast<std::uint32_t>(valeur), static_cast<std::uint32_t>(valeur >> 32)};
    moteur_.seed(seq);
}

float GenerateurAleatoire::rUniforme() {
    // 24 random bits: every value is an exact float strictly below 1.
    const std::uint32_t bits = moteur_() >> 8;
    // Scaling by 1/2^24 maps 0 to 0 and the largest draw, 16777215, to 0.99999994.
    return static_cast<float>(bits) * (1.0F / 16777216.0F);
}

float GenerateurAleatoire::rAleatoire(float rMin, float rMax) {
    if (rMin == rMax) return rMin;
    // The offset and the width are computed in double, and the sum is rounded to float only once.
    const double u = rUniforme();
    return static_cast<float>(static_cast<double>(rMin) + u * (static_cast<double>(rMax) - rMin));
}

std::int16_t GenerateurAleatoire::iAleatoire(std::int16_t iMin, std::int16_t iMax) {
    if (iMin == iMax) return iMin;
    const double u = rUniforme();
    // For 1 to 6 the width is 6 and floor(u * 6) runs from 0 to 5, so the result runs from 1 to 6.
    const double etendue = static_cast<double>(iMax) - iMin + 1.0;
    return static_cast<std::int16_t>(iMin + static_cast<int>(std::floor(u * etendue)));
}

void GenerateurAleatoire::Reinitialiser() {
    if (graine_fixe_) {
        ++reinitialisations_;
        // The count is 1 at the first reseed after FixerGraine, so that reseed differs from the
        // seed itself. The product wraps modulo 2^64.
        seme(graine_ + reinitialisations_ * 0x9E3779B97F4A7C15ULL);
        return;
    }
    seme(horloge());
}

void GenerateurAleatoire::FixerGraine(std::uint64_t graine) {
    graine_fixe_ = true;
    graine_ = graine;
    reinitialisations_ = 0;
    seme(graine);
}

void GenerateurAleatoire::GraineHorloge() {
    graine_fixe_ = false;
    // The generator is reseeded from the clock straight away rather than at the next
    // Reinitialiser.
    Reinitialiser();
}

}  // namespace kestrane::engine
