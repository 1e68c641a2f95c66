/*
 * Builds a temporary application folder with "ia" and "ctns" subfolders and a quote base for stock
 * 13000 holding a repeatable random walk of closes. The constructor advances the seed, moves the
 * price by a proportional step, sets all four prices of the day to the rounded close, lets
 * `retouche` adjust the row, and records each date for `jour()` and `dernier_jour()`. The
 * destructor deletes the whole folder.
 */
#include "support/generated_stock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>
#include <vector>

#include "quotes/quote_writer.h"
#include "quotes/schema.h"
#include "base/date_text.h"

namespace kestrane::bench {

DossierActionGenere::DossierActionGenere(const std::string& nom, const MarcheAleatoire& marche) {
    // The steady-clock tick suffix keeps two folders made with the same name apart.
    dossier_ = std::filesystem::temp_directory_path() /
               (nom + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dossier_ / "ia");
    std::filesystem::create_directories(dossier_ / "ctns");
    std::vector<quotes::Cotation> cotations;
    std::int32_t jour = marche.premier_jour;
    double prix = marche.prix;
    unsigned graine = marche.graine;
    for (std::size_t i = 0; i < marche.jours; ++i) {
        graine = graine * 1103515245u + 12345u;
        const double pas = (static_cast<double>((graine >> 16) % 200) - 99.5) / marche.amplitude;
        // The step is proportional: with amplitude 1000 a day moves by at most 99.5 / 1000, about
        // 9.95 % of the price, and never below the floor.
        prix = std::max(marche.plancher, prix * (1 + pas));
        quotes::Cotation c;
        c.DateAMJ = jour;
        c.DateJMA = base::DateAMJ_vers_JMA(jour);
        c.PremierCours = c.PlusHaut = c.PlusBas = c.dernierCours = std::round(prix * 100) / 100;
        c.Volume = 1000;
        c.Division = 1;
        if (marche.retouche) marche.retouche(i, c);
        cotations.push_back(c);
        jours_.push_back(jour);
        // When no next trading day is found, the following dates become 0.
        jour = base::Jour_ouvre_suivant(jour).value_or(0);
    }
    const auto base = dossier_ / "ctns" / "13000.cgd";
    quotes::cree_modele_cotations(base);
    quotes::ecrit_cotations(base, cotations);
}

DossierActionGenere::~DossierActionGenere() {
    std::error_code ignore;
    // The error code keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(dossier_, ignore);
}

std::int32_t DossierActionGenere::jour(std::size_t i) const { return jours_.at(i); }

std::int32_t DossierActionGenere::dernier_jour() const { return jours_.empty() ? 0 : jours_.back(); }

}  // namespace kestrane::bench
