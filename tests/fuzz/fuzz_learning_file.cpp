// Any learning file, read in any mode: the reader must neither crash nor read
// out of bounds. The first bytes choose the network and the mode; the rest is
// the file.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/number_scanner.h"
#include "engine/perceptron.h"
#include "ui/message_service.h"

namespace {

struct SansMessage : kestrane::ui::MessageService {
    void affiche_message(const std::string&, const std::string&) override {}
    bool demande_confirmation(const std::string&, const std::string&) override { return false; }
    void message_box(const std::string&, const std::string&, kestrane::ui::BoxIcon) override {}
};

const std::string& chemin_fichier() {
    static const std::string chemin = "/tmp/kestrane_fuzz_learning_" + std::to_string(getpid()) + ".dat";
    return chemin;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::engine;
    if (size < 8) return 0;
    const std::uint8_t* r = data;
    const auto entrees = static_cast<std::int16_t>(1 + r[0] % 16);
    const auto sorties = static_cast<std::int16_t>(1 + r[1] % 64);
    const std::uint8_t modes = r[2];
    const auto s_signif = static_cast<std::int16_t>(r[3] % 18);
    const auto max_lignes = static_cast<std::int32_t>(static_cast<std::int8_t>(r[4]));
    const auto a_predire = static_cast<std::int16_t>(r[5] % 40);
    const auto a_ignorer = static_cast<std::int16_t>(r[6] % 8);
    const std::string contenu(reinterpret_cast<const char*>(data + 8), size - 8);

    // The scanner alone, over memory.
    {
        LecteurNombres lecteur{std::string_view(contenu)};
        float v = 0;
        while (lecteur.bLireNombre(v) == LecteurNombres::Resultat::Nombre) {
        }
    }

    if (std::FILE* f = std::fopen(chemin_fichier().c_str(), "wb")) {
        std::fwrite(contenu.data(), 1, contenu.size(), f);
        std::fclose(f);
    }
    static SansMessage messages;
    ClsPerceptronMC p;
    p.iNbCouches(2);
    p.iNbNeuronesCouche(1, entrees);
    p.iNbNeuronesCouche(2, sorties);
    p.InitialiserPerceptron();
    if (!p.DimensionnerReseau()) return 0;
    p.ServiceMessages(&messages);
    p.sCheminFichier(chemin_fichier());
    p.sCheminFichierPoids("");
    p.bFenetreGlissante(modes & 1);
    p.bModeOCR(modes & 2);
    p.bModeLoto(modes & 4);
    p.bNormalisationIndep(modes & 8);
    p.sFormatSignal((modes & 16) ? "0.00" : "00");
    p.iNbSortiesSignif(s_signif);
    p.lNbLignesApprentissageMax(max_lignes);
    p.iNbLignesAPredire(a_predire);
    p.iNbLignesAIgnorerAuDebut(a_ignorer);
    if (p.bLireApprentissage((modes & 32) != 0)) {
        // Every line the run may use must be a full pattern.
        const auto lignes = p.LignesApprentissage();
        const TEtatPerceptron etat = p.EtatPerceptron();
        for (const TLigneApprentissage& l : lignes) {
            if (l.arEntree.size() < static_cast<std::size_t>(etat.iNbEntrees) ||
                l.arCible.size() < static_cast<std::size_t>(etat.iNbSorties)) {
                __builtin_trap();
            }
        }
        const int total = etat.iNbLignesAppr + p.iNbLignesAPredire();
        if (!(modes & 32) && (etat.iNbLignesAppr < 0 || total > static_cast<int>(lignes.size()))) __builtin_trap();
    }
    return 0;
}
