#pragma once

// The one way every import replaces a stock's quote database. Under the
// stock's lock, the new file is built beside the old one under a temporary
// name of its own, with SQLite (a copy by its backup, never a byte copy of a
// live database), filled, checked (integrity, rows), flushed, and renamed over
// "\ctns\" + code + ".cgd"; the folder is flushed after the rename. Until then
// the old file is untouched; a new file that is never put in place is
// deleted, and the leftovers of a killed import are removed, never merged from.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "quotes/quote_row.h"
#include "quotes/stock_lock.h"
#include "quotes/store_result.h"
#include "setup/quote_merge.h"

namespace kestrane::setup {

enum class DepartBase {
    Modele,    // an empty database from the template "\ctns\coursA.cgd"
    Actuelle,  // a copy of the stock's current database (the template when it has none)
};

class NouvelleBaseCotations {
public:
    // Takes the stock's lock and makes the new file. From the current base,
    // a day the stock has takes only the columns `donnes` says the file gave
    // (empty: every column); other days are added. Each day written goes
    // through `vers_stockage` first. `suivi` hears the rows written and may
    // abandon.
    static quotes::Resultat<NouvelleBaseCotations> prepare(const std::filesystem::path& dossier_application,
                                                           std::string_view code, DepartBase depart,
                                                           std::span<const quotes::Cotation> cotations,
                                                           std::span<const ChampsDonnes> donnes = {},
                                                           const VersStockage& vers_stockage = {},
                                                           const std::function<bool(std::size_t)>& suivi = {});

    NouvelleBaseCotations(NouvelleBaseCotations&& autre) noexcept;
    NouvelleBaseCotations& operator=(NouvelleBaseCotations&&) = delete;
    ~NouvelleBaseCotations();

    // The days the new file holds.
    std::size_t nombre_jours() const { return jours_; }
    const std::filesystem::path& cible() const { return cible_; }

    // Renames the new file over the stock's database.
    quotes::Statut met_en_place();

private:
    NouvelleBaseCotations(quotes::VerrouAction verrou, std::filesystem::path cible)
        : verrou_(std::move(verrou)), cible_(std::move(cible)) {}
    quotes::Statut remplit(const std::filesystem::path& dossier_application, DepartBase depart,
                           std::span<const quotes::Cotation> cotations, std::span<const ChampsDonnes> donnes,
                           const VersStockage& vers_stockage, const std::function<bool(std::size_t)>& suivi);

    quotes::VerrouAction verrou_;
    std::filesystem::path cible_;
    std::filesystem::path provisoire_;  // empty once renamed or moved from
    std::size_t jours_ = 0;
};

// The leftovers of imports of this stock that a kill cut short (with their
// journals). Only under the stock's lock.
void supprime_restes_import(const std::filesystem::path& cible);

}  // namespace kestrane::setup
