#include "engine/step_variants.h"

#include <algorithm>

namespace kestrane::engine {

const NoyauxPas& Noyaux(VarianteCalcul variante) {
    switch (variante) {
        case VarianteCalcul::Avx2: return kNoyauxAvx2;
        case VarianteCalcul::Avx512: return kNoyauxAvx512;
        case VarianteCalcul::Base: break;
    }
    return kNoyauxBase;
}

const NoyauGroupe& NoyauGroupeDe(VarianteCalcul variante) {
    switch (variante) {
        case VarianteCalcul::Avx2: return kGroupeAvx2;
        case VarianteCalcul::Avx512: return kGroupeAvx512;
        case VarianteCalcul::Base: break;
    }
    return kGroupeBase;
}

std::vector<VarianteCalcul> VariantesDisponibles() {
    std::vector<VarianteCalcul> variantes{VarianteCalcul::Base};
    // The checks include the system's support for the wider registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) variantes.push_back(VarianteCalcul::Avx2);
    if (__builtin_cpu_supports("avx512f")) variantes.push_back(VarianteCalcul::Avx512);
    return variantes;
}

// AVX2 where it runs: the networks the program trains are small, their step
// is a chain of dependent passes, and measured on such networks the 512-bit
// build is no faster (some processors split its operations in two or slow
// their clock for it).
VarianteCalcul MeilleureVariante() {
    static const VarianteCalcul meilleure = [] {
        const auto disponibles = VariantesDisponibles();
        return std::find(disponibles.begin(), disponibles.end(), VarianteCalcul::Avx2) != disponibles.end()
                   ? VarianteCalcul::Avx2
                   : VarianteCalcul::Base;
    }();
    return meilleure;
}

VarianteCalcul VarianteGroupe() {
    static const VarianteCalcul plus_large = VariantesDisponibles().back();
    return plus_large;
}

const char* NomVariante(VarianteCalcul variante) {
    switch (variante) {
        case VarianteCalcul::Avx2: return "avx2";
        case VarianteCalcul::Avx512: return "avx512";
        case VarianteCalcul::Base: break;
    }
    return "base";
}

}  // namespace kestrane::engine
