#pragma once

// A temporary application folder holding one stock, stock 13000, whose
// closes wander from a starting price by a fixed pseudo-random walk: the
// same series at every run, so that the figures of two runs compare.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "quotes/quote_row.h"

namespace kestrane::bench {

struct MarcheAleatoire {
    std::int32_t premier_jour = 0;  // yyyymmdd, a trading day
    std::size_t jours = 0;
    double prix = 0;
    double plancher = 0;   // the close never falls below it
    double amplitude = 0;  // a day moves by at most 100 / amplitude of the price
    unsigned graine = 0;
    // Gives day i its volume, split and so on once its prices are set.
    std::function<void(std::size_t i, quotes::Cotation& c)> retouche;
};

class DossierActionGenere {
public:
    // `nom` names the folder under the system's temporary folder.
    DossierActionGenere(const std::string& nom, const MarcheAleatoire& marche);
    ~DossierActionGenere();
    DossierActionGenere(const DossierActionGenere&) = delete;
    DossierActionGenere& operator=(const DossierActionGenere&) = delete;

    const std::filesystem::path& chemin() const { return dossier_; }
    // The date of day i (0 = the first), yyyymmdd.
    std::int32_t jour(std::size_t i) const;
    std::int32_t dernier_jour() const;

private:
    std::filesystem::path dossier_;
    std::vector<std::int32_t> jours_;
};

}  // namespace kestrane::bench
