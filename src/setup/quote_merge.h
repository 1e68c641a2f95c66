#pragma once

// A day of an imported file meeting a day the stock already has: the file
// changes only the columns it has.

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "quotes/quote_row.h"

namespace kestrane::setup {

// Which columns a day of the file gave; the date and the close always come.
struct ChampsDonnes {
    bool ouverture = true;
    bool haut = true;
    bool bas = true;
    bool volume = true;
    bool division = true;
    friend bool operator==(const ChampsDonnes&, const ChampsDonnes&) = default;
};

// Turns a day as the file gives it into the day as the store keeps it; it
// sees the merged day, whose volume decides whether it was traded.
using VersStockage = std::function<void(quotes::Cotation&)>;

// The stored day with the columns the file gave replaced by the file's.
quotes::Cotation fusionne(const quotes::Cotation& stockee, const quotes::Cotation& importee,
                          const ChampsDonnes& donnes);

// What a merge would do to the stock: days it adds, days whose values it
// changes, days it leaves as they are.
struct ApercuFusion {
    std::size_t nouveaux = 0;
    std::size_t modifies = 0;
    std::size_t inchanges = 0;
};

// `donnes` is empty (every column given) or one per imported day; both lists
// in any order.
ApercuFusion apercu_fusion(std::span<const quotes::Cotation> stockees, std::span<const quotes::Cotation> importees,
                           std::span<const ChampsDonnes> donnes, const VersStockage& vers_stockage = {});

// The rows a merge writes: each imported day, merged with the stored day of
// the same date when there is one, then through `vers_stockage`.
std::vector<quotes::Cotation> lignes_fusionnees(std::span<const quotes::Cotation> stockees,
                                                std::span<const quotes::Cotation> importees,
                                                std::span<const ChampsDonnes> donnes,
                                                const VersStockage& vers_stockage = {});

}  // namespace kestrane::setup
