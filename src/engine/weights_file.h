#pragma once

// The weights file's bytes: the 1.01 mark, the layer count and sizes as 16-bit
// integers, then n + 1 float weights per neuron, all little-endian.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/perceptron.h"

namespace kestrane::engine::fichier_poids {

inline constexpr float kMarque = 1.01F;

// The file image of a network (its layers as they stand).
std::vector<unsigned char> Encoder(const std::vector<TCouche>& couches);

// Number of weights a file with these layer sizes holds (sum over layers
// i >= 1 of size(i) * (size(i - 1) + 1)).
std::int64_t NombrePoids(std::span<const std::int16_t> tailles);

// A weights file read whole and checked: its layer sizes and the bytes of its
// weights, in file order.
struct ContenuPoids {
    std::vector<std::int16_t> tailles;
    std::vector<unsigned char> poids;
};

enum class LecturePoids {
    Lu,
    AutreFormat,  // another format mark: refused without a message
    Refuse,       // missing, unreadable, cut short or describing no buildable network
};

// Reads and checks a weights file without touching any network: the sizes are
// checked (for the lanes of `variante`) and the file's length is known to hold
// every weight before the weights are read. `erreur` gets the text of a
// refusal.
LecturePoids Lire(const std::string& chemin, VarianteCalcul variante, ContenuPoids& contenu, std::string& erreur);

// The same over the bytes of a weights file held in memory; `chemin` only names it.
LecturePoids Lire(std::span<const unsigned char> octets, const std::string& chemin, VarianteCalcul variante,
                  ContenuPoids& contenu, std::string& erreur);

// True when the file would load into a network of the best variant.
bool Chargeable(const std::string& chemin);

void EcrireInt16(std::vector<unsigned char>& octets, std::int16_t v);
void EcrireFloat(std::vector<unsigned char>& octets, float v);
std::int16_t LireInt16(const unsigned char* p);
float LireFloat(const unsigned char* p);

}  // namespace kestrane::engine::fichier_poids
