// Any weights file, held in memory: the reader must refuse what it cannot
// hold, never allocate beyond the image's size, leave the network exactly as
// it was when it refuses, and leave a usable network when it accepts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "fuzz/fuzz_input.h"
#include "support/recording.h"

namespace {

using namespace kestrane::engine;

// What a load may change: the layer settings and the weights of each layer.
struct Image {
    std::vector<std::int16_t> tailles;
    std::vector<std::vector<float>> poids;
    bool operator==(const Image&) const = default;
};

Image image(ClsPerceptronMC& p) {
    Image i;
    for (std::int16_t c = 1; c <= p.iNbCouches(); ++c) i.tailles.push_back(p.iNbNeuronesCouche(c));
    // One forward step per input corner reads every weight through the outputs.
    const TEtatPerceptron etat = p.EtatPerceptron();
    for (const float x : {0.0F, 0.25F, 1.0F}) {
        std::vector<float> entree(static_cast<std::size_t>(etat.iNbEntrees) + 1, x);
        std::vector<float> cible(static_cast<std::size_t>(etat.iNbSorties) + 1, 0.0F);
        std::vector<float> sortie(cible.size());
        std::int16_t succes = 0;
        p.rSimuler(entree, sortie, cible, "", 0, succes, true, false, false, false, false);
        i.poids.push_back(sortie);
    }
    return i;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrane::fuzzing::exige;
    kestrane::testing::RecordingMessageService messages;
    ClsPerceptronMC p;
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 2);
    p.iNbNeuronesCouche(2, 2);
    p.iNbNeuronesCouche(3, 1);
    p.InitialiserPerceptron();
    p.Aleatoire().FixerGraine(7);
    if (!p.DimensionnerReseau()) return 0;
    p.ServiceMessages(&messages);
    p.sCheminFichierPoids("memoire.app");
    const Image avant = image(p);
    const bool charge = p.bLirePoids(std::span<const unsigned char>(data, size));
    if (!charge) {
        exige(image(p) == avant);
        return 0;
    }
    // Whatever was loaded, one learning step must run within the network.
    const TEtatPerceptron etat = p.EtatPerceptron();
    std::vector<float> entree(static_cast<std::size_t>(etat.iNbEntrees) + 1, 0.5F);
    std::vector<float> cible(static_cast<std::size_t>(etat.iNbSorties) + 1, 0.5F);
    std::vector<float> sortie(cible.size());
    std::int16_t succes = 0;
    p.rSimuler(entree, sortie, cible, "", 0, succes, false, false, false, true, false);
    return 0;
}
