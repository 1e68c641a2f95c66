/*
 * Merges imported quote days with stored ones by date. lignes_fusionnees merges each imported day
 * with the stored day of the same date, and apercu_fusion reruns that merge to count the outcome
 * against the same index, whose pointers require the stored span to outlive it.
 */
#include "setup/quote_merge.h"

#include <unordered_map>

namespace kestrane::setup {

namespace {

using quotes::Cotation;

std::unordered_map<std::int32_t, const Cotation*> par_date(std::span<const Cotation> jours) {
    std::unordered_map<std::int32_t, const Cotation*> index;
    index.reserve(jours.size());
    // A date present twice in the stored list keeps its later entry.
    for (const Cotation& c : jours) index[c.DateAMJ] = &c;
    return index;
}

const ChampsDonnes& donnes_du_jour(std::span<const ChampsDonnes> donnes, std::size_t i) {
    static const ChampsDonnes tout;
    // Non-empty `donnes` must hold one entry per imported day, matched by position.
    return donnes.empty() ? tout : donnes[i];
}

}  // namespace

Cotation fusionne(const Cotation& stockee, const Cotation& importee, const ChampsDonnes& donnes) {
    // Fields the file did not give keep their stored values; e.g. with volume false, a stored
    // volume of 1200 stays 1200.
    Cotation jour = stockee;
    jour.DateAMJ = importee.DateAMJ;
    jour.DateJMA = importee.DateJMA;
    jour.dernierCours = importee.dernierCours;
    if (donnes.ouverture) jour.PremierCours = importee.PremierCours;
    if (donnes.haut) jour.PlusHaut = importee.PlusHaut;
    if (donnes.bas) jour.PlusBas = importee.PlusBas;
    if (donnes.volume) jour.Volume = importee.Volume;
    if (donnes.division) jour.Division = importee.Division;
    return jour;
}

std::vector<Cotation> lignes_fusionnees(std::span<const Cotation> stockees, std::span<const Cotation> importees,
                                        std::span<const ChampsDonnes> donnes, const VersStockage& vers_stockage) {
    const auto index = par_date(stockees);
    std::vector<Cotation> lignes;
    lignes.reserve(importees.size());
    for (std::size_t i = 0; i < importees.size(); ++i) {
        const auto trouve = index.find(importees[i].DateAMJ);
        // One row per imported day, in import order; stored days without an imported match are not
        // in the result.
        lignes.push_back(trouve == index.end() ? importees[i]
                                               : fusionne(*trouve->second, importees[i], donnes_du_jour(donnes, i)));
        // Applied after the merge, so the conversion sees stored values kept for missing columns.
        if (vers_stockage) vers_stockage(lignes.back());
    }
    return lignes;
}

ApercuFusion apercu_fusion(std::span<const Cotation> stockees, std::span<const Cotation> importees,
                           std::span<const ChampsDonnes> donnes, const VersStockage& vers_stockage) {
    const auto index = par_date(stockees);
    ApercuFusion apercu;
    for (const Cotation& jour : lignes_fusionnees(stockees, importees, donnes, vers_stockage)) {
        const auto trouve = index.find(jour.DateAMJ);
        if (trouve == index.end()) {
            ++apercu.nouveaux;
        } else if (jour == *trouve->second) {
            ++apercu.inchanges;
        } else {
            ++apercu.modifies;
        }
    }
    return apercu;
}

}  // namespace kestrane::setup
