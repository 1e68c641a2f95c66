#pragma once

// Reaches the private parts of the perceptron that the tests check directly.

#include <string>
#include <vector>

#include "engine/perceptron.h"

namespace kestrane::engine {

class PerceptronTestAccess {
public:
    static std::vector<TCouche>& couches(ClsPerceptronMC& p) { return p.arCouches_; }
    static std::vector<TLigneApprentissage>& lignes(ClsPerceptronMC& p) { return p.arLignes_; }
    static TEtatPerceptron& etat(ClsPerceptronMC& p) { return p.etat_; }
    static TPrmPerceptron& prm(ClsPerceptronMC& p) { return p.prm_; }
    static void InitialiserPoids(ClsPerceptronMC& p) { p.InitialiserPoids(); }
    static void SauverPoids(ClsPerceptronMC& p) { p.SauverPoids(); }
    static void RestaurerPoids(ClsPerceptronMC& p) { p.RestaurerPoids(); }
    static void EcrireFichierPoids(ClsPerceptronMC& p) { p.EcrireFichierPoids(); }
    static bool bLireFichierPoids(ClsPerceptronMC& p) { return p.bLireFichierPoids(); }

    // Weight slot k of neuron j of layer c (0 = input layer).
    static float& poids(ClsPerceptronMC& p, int c, int j, int k) {
        TCouche& couche = p.arCouches_[static_cast<std::size_t>(c)];
        return couche.arPoids[couche.Indice(j, k)];
    }
};

}  // namespace kestrane::engine
