// Any weights file: the reader must refuse what it cannot hold, never allocate
// beyond the file's size, and leave a usable network when it accepts.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/perceptron.h"
#include "ui/message_service.h"

namespace {

struct SansMessage : kestrane::ui::MessageService {
    void affiche_message(const std::string&, const std::string&) override {}
    bool demande_confirmation(const std::string&, const std::string&) override { return false; }
    void message_box(const std::string&, const std::string&, kestrane::ui::BoxIcon) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::engine;
    static const std::string chemin = "/tmp/kestrane_fuzz_weights_" + std::to_string(getpid()) + ".app";
    if (std::FILE* f = std::fopen(chemin.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    static SansMessage messages;
    ClsPerceptronMC p;
    p.iNbCouches(3);
    p.iNbNeuronesCouche(1, 2);
    p.iNbNeuronesCouche(2, 2);
    p.iNbNeuronesCouche(3, 1);
    p.InitialiserPerceptron();
    if (!p.DimensionnerReseau()) return 0;
    p.ServiceMessages(&messages);
    p.sCheminFichierPoids(chemin);
    p.ChargerPoids();
    // Whatever was loaded, one learning step must run within the network.
    const TEtatPerceptron etat = p.EtatPerceptron();
    std::vector<float> entree(static_cast<std::size_t>(etat.iNbEntrees) + 1, 0.5F);
    std::vector<float> cible(static_cast<std::size_t>(etat.iNbSorties) + 1, 0.5F);
    std::vector<float> sortie(cible.size());
    std::int16_t succes = 0;
    p.rSimuler(entree, sortie, cible, "", 0, succes, false, false, false, true, false);
    return 0;
}
