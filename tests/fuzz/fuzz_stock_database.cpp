// Any bytes as a stock's quote database ".cgd", opened from memory: opening,
// the catalogue queries the program runs on a stock and the writes of the
// quote entry window give either their rows or a message, never a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "quotes/database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::quotes;
    using kestrane::fuzzing::exige;
    auto base = BaseCgd::ouvre_image(std::span<const unsigned char>(data, size), "memoire.cgd");
    if (!base) {
        exige(!base.erreur().texte.empty());
        return 0;
    }
    const auto verifie = [&](const auto& resultat) {
        if (!resultat) exige(!resultat.erreur().texte.empty());
    };
    const Valeur debut(std::int64_t{19900101});
    const Valeur fin(std::int64_t{20301231});
    const std::vector<Valeur> periode = {debut, fin};
    verifie(base->interroge(Requete::CotationsPeriode, periode));
    verifie(base->interroge(Requete::CotationsParDate));
    verifie(base->ouvre_table("cotations"));
    verifie(base->fiches("cotations", "DateAMJ", Valeur(std::int64_t{20030102})));
    const std::vector<Champ> champs = {{"dernierCours", Valeur(12.5)}, {"Volume", Valeur(std::int64_t{100})}};
    verifie(base->met_a_jour("cotations", "DateAMJ", Valeur(std::int64_t{20030102}), champs));
    const std::vector<Champ> jour = {{"DateAMJ", Valeur(std::int64_t{20030103})},
                                     {"DateJMA", Valeur(std::string("03/01/2003"))},
                                     {"PremierCours", Valeur(10.0)},
                                     {"PlusHaut", Valeur(11.0)},
                                     {"PlusBas", Valeur(9.0)},
                                     {"dernierCours", Valeur(10.5)},
                                     {"Volume", Valeur(std::int64_t{1000})},
                                     {"Division", Valeur(std::int64_t{1})}};
    const auto ajout = base->ajoute("cotations", jour);
    if (!ajout) exige(!ajout.erreur().texte.empty());
    verifie(base->supprime("cotations", "DateAMJ", Valeur(std::int64_t{20030102})));
    verifie(base->interroge(Requete::CotationsParDate));
    return 0;
}
