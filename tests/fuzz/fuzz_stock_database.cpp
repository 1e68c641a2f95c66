// Any bytes as a stock's quote database ".cgd", opened from memory: opening,
// the catalogue queries the program runs on a stock and the writes of the
// quote entry window give either their rows or a message, never a fault; a
// write that fails leaves the quotes as they were, and one that succeeds
// shows in the rows read after it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "quotes/database.h"

namespace {

using namespace kestrane::quotes;
using kestrane::fuzzing::exige;

// The quote table's rows, or nothing when it cannot be read.
std::optional<std::vector<std::vector<Valeur>>> cotations(const BaseCgd& base) {
    auto table = base.ouvre_table("cotations");
    if (!table) return std::nullopt;
    return table->lignes();
}

// Rows of the day, or nothing when they cannot be read.
std::optional<std::size_t> lignes_du_jour(const BaseCgd& base, std::int64_t amj) {
    auto jour = base.fiches("cotations", "DateAMJ", Valeur(amj));
    if (!jour) return std::nullopt;
    return jour->nombre_lignes();
}

// Runs one write: a failure is said and changes nothing that reads.
template <class Ecriture>
bool ecrit(BaseCgd& base, Ecriture&& ecriture) {
    const auto avant = cotations(base);
    const auto resultat = ecriture();
    if (resultat) return true;
    exige(!resultat.erreur().texte.empty());
    if (avant) exige(cotations(base) == avant);
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
    (void)ecrit(*base,
                [&] { return base->met_a_jour("cotations", "DateAMJ", Valeur(std::int64_t{20030102}), champs); });

    const std::vector<Champ> jour = {{"DateAMJ", Valeur(std::int64_t{20030103})},
                                     {"DateJMA", Valeur(std::string("03/01/2003"))},
                                     {"PremierCours", Valeur(10.0)},
                                     {"PlusHaut", Valeur(11.0)},
                                     {"PlusBas", Valeur(9.0)},
                                     {"dernierCours", Valeur(10.5)},
                                     {"Volume", Valeur(std::int64_t{1000})},
                                     {"Division", Valeur(std::int64_t{1})}};
    const auto avant_ajout = lignes_du_jour(*base, 20030103);
    if (ecrit(*base, [&] { return base->ajoute("cotations", jour); }) && avant_ajout) {
        const auto apres = lignes_du_jour(*base, 20030103);
        exige(apres && *apres == *avant_ajout + 1);
    }

    if (ecrit(*base, [&] { return base->supprime("cotations", "DateAMJ", Valeur(std::int64_t{20030102})); })) {
        const auto apres = lignes_du_jour(*base, 20030102);
        exige(!apres || *apres == 0);
    }
    verifie(base->interroge(Requete::CotationsParDate));
    return 0;
}
