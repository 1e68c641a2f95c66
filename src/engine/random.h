#pragma once

// A uniform random generator. Each network owns one, so networks trained on
// several threads at once neither share nor disturb each other's draws.

#include <cstdint>
#include <random>

namespace kestrane::engine {

class GenerateurAleatoire {
public:
    // Seeded from the clock until FixerGraine.
    GenerateurAleatoire();

    // A uniform value in [0, 1).
    float rUniforme();
    // rMin when rMin = rMax, else rMin + u * (rMax - rMin), u uniform in [0, 1).
    float rAleatoire(float rMin, float rMax);
    // iMin when iMin = iMax, else iMin + floor(u * (iMax - iMin + 1)).
    std::int16_t iAleatoire(std::int16_t iMin, std::int16_t iMax);

    // Reseeds before an attempt or a test: from the clock, or, after
    // FixerGraine, from that seed and the number of reseeds so far, so a whole
    // run repeats exactly.
    void Reinitialiser();
    // Seeds the generator now and makes every later reseed deterministic.
    void FixerGraine(std::uint64_t graine);
    // Back to reseeding from the clock.
    void GraineHorloge();

private:
    void seme(std::uint64_t valeur);

    std::mt19937 moteur_{5489U};
    bool graine_fixe_ = false;
    std::uint64_t graine_ = 0;
    std::uint64_t reinitialisations_ = 0;
};

}  // namespace kestrane::engine
