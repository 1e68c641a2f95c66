#pragma once

// A stock's quote database rebuilt beside the old one: the new file is made
// and filled under a temporary name, and takes the place of "\ctns\" + code +
// ".cgd" in one rename. Until then the old file is untouched; a new file that
// is never put in place is deleted.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>

#include "quotes/quote_row.h"
#include "quotes/store_result.h"

namespace kestrane::setup {

enum class DepartBase {
    Modele,    // an empty database from the template "\ctns\coursA.cgd"
    Actuelle,  // a copy of the stock's current database (the template when it has none)
};

class NouvelleBaseCotations {
public:
    // Makes the new file and writes the quotes into it (a day already there is
    // replaced). `suivi` hears the rows written and may abandon.
    static quotes::Resultat<NouvelleBaseCotations> prepare(const std::filesystem::path& dossier_application,
                                                           std::string_view code, DepartBase depart,
                                                           std::span<const quotes::Cotation> cotations,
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
    NouvelleBaseCotations(std::filesystem::path cible, std::filesystem::path provisoire)
        : cible_(std::move(cible)), provisoire_(std::move(provisoire)) {}

    std::filesystem::path cible_;
    std::filesystem::path provisoire_;  // empty once renamed or moved from
    std::size_t jours_ = 0;
};

}  // namespace kestrane::setup
