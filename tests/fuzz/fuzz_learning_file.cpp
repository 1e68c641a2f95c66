// Any learning file, read in any mode: the reader must neither crash nor read
// out of bounds, and every line it keeps must be a whole pattern. The first
// bytes choose the network and the mode; the rest is the file, held in memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/number_scanner.h"
#include "engine/perceptron.h"
#include "fuzz/fuzz_input.h"
#include "support/recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::engine;
    using kestrane::fuzzing::exige;
    kestrane::fuzzing::Entree e(data, size);
    const auto entrees = static_cast<std::int16_t>(1 + e.octet() % 16);
    const auto sorties = static_cast<std::int16_t>(1 + e.octet() % 64);
    const std::uint8_t modes = e.octet();
    const auto s_signif = static_cast<std::int16_t>(e.octet() % 18);
    const auto max_lignes = static_cast<std::int32_t>(static_cast<std::int8_t>(e.octet()));
    const auto a_predire = static_cast<std::int16_t>(e.octet() % 40);
    const auto a_ignorer = static_cast<std::int16_t>(e.octet() % 8);
    const std::string_view contenu = e.texte();

    // The scanner alone.
    {
        LecteurNombres lecteur{contenu};
        float v = 0;
        while (lecteur.bLireNombre(v) == LecteurNombres::Resultat::Nombre) {}
    }

    kestrane::testing::RecordingMessageService messages;
    ClsPerceptronMC p;
    p.iNbCouches(2);
    p.iNbNeuronesCouche(1, entrees);
    p.iNbNeuronesCouche(2, sorties);
    p.InitialiserPerceptron();
    if (!p.DimensionnerReseau()) return 0;
    p.ServiceMessages(&messages);
    p.sCheminFichier("memoire.dat");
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
    const bool simple = (modes & 32) != 0;
    if (p.bLireApprentissage(simple, contenu)) {
        const auto lignes = p.LignesApprentissage();
        const TEtatPerceptron etat = p.EtatPerceptron();
        for (const TLigneApprentissage& l : lignes) {
            exige(l.arEntree.size() >= static_cast<std::size_t>(etat.iNbEntrees) &&
                  l.arCible.size() >= static_cast<std::size_t>(etat.iNbSorties));
        }
        const int total = etat.iNbLignesAppr + p.iNbLignesAPredire();
        if (!simple) exige(etat.iNbLignesAppr >= 0 && total <= static_cast<int>(lignes.size()));
    } else {
        // A refusal always says why.
        exige(!messages.boxes.empty());
    }
    return 0;
}
