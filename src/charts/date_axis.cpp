#include "charts/date_axis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "base/date_text.h"
#include "charts/graph_helpers.h"

namespace kestrane::charts {

namespace {

constexpr double kCote = 1110;
// Space between two labels, in pixels.
constexpr double kEcart = 10;
constexpr std::array<std::string_view, 12> kMois = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                                    "juil.", "août",  "sept.", "oct.", "nov.", "déc."};

struct Jour {
    int indice;
    int annee;
    int mois;  // 1..12
    int jour;
};

std::string deux_chiffres(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

double x_pixels(int jour, int n, double largeur) { return charts::Abscisse_graphique(n + 1, jour) * largeur / kCote; }

// The last labels would run past the axis's end: they are left out.
void retire_debordants(std::vector<RepereDate>& reperes, int n, double largeur,
                       const std::function<double(const std::string&)>& mesure) {
    while (!reperes.empty() && x_pixels(reperes.back().jour, n, largeur) + 3 + mesure(reperes.back().texte) > largeur) {
        reperes.pop_back();
    }
}

// Marks that fit: each label starts at its tick and ends before the next tick.
bool tiennent(const std::vector<RepereDate>& reperes, int n, double largeur,
              const std::function<double(const std::string&)>& mesure) {
    for (std::size_t k = 0; k < reperes.size(); ++k) {
        if (k + 1 == reperes.size()) break;
        const double fin = x_pixels(reperes[k].jour, n, largeur) + 3 + mesure(reperes[k].texte) + kEcart;
        if (fin > x_pixels(reperes[k + 1].jour, n, largeur)) return false;
    }
    return true;
}

}  // namespace

std::vector<RepereDate> reperes_dates(const Serie& dates, int n, double largeur,
                                      const std::function<double(const std::string&)>& mesure) {
    n = std::clamp(n, 0, kCapaciteJours);
    std::vector<Jour> jours;
    for (int i = 1; i <= n; ++i) {
        // Forecast days have no date (0), and a damaged one is passed over.
        const auto amj = base::DateAMJ_de(dates[static_cast<std::size_t>(i)]);
        if (!amj) continue;
        jours.push_back({i, *amj / 10000, *amj / 100 % 100, *amj % 100});
    }
    if (jours.empty() || largeur <= 0) return {};

    // The first day of each month in the chart, the chart's first day included.
    std::vector<std::size_t> debuts_mois;
    for (std::size_t k = 0; k < jours.size(); ++k) {
        if (k == 0 || jours[k].mois != jours[k - 1].mois || jours[k].annee != jours[k - 1].annee) {
            debuts_mois.push_back(k);
        }
    }
    auto libelle_mois = [&](std::size_t k, bool premier) {
        const Jour& j = jours[k];
        if (j.mois == 1) return std::to_string(j.annee);
        std::string t(kMois[static_cast<std::size_t>(j.mois - 1)]);
        return premier ? t + " " + std::to_string(j.annee) : t;
    };

    std::vector<std::vector<RepereDate>> choix;
    if (debuts_mois.size() < 3) {
        // A short span: trading days, numbered from the chart's first.
        for (int pas : {1, 2, 5, 10, 20}) {
            std::vector<RepereDate> r;
            for (std::size_t k = 0; k < jours.size(); k += static_cast<std::size_t>(pas)) {
                const Jour& j = jours[k];
                std::string t = deux_chiffres(j.jour) + "/" + deux_chiffres(j.mois);
                if (k == 0) t += "/" + std::to_string(j.annee);
                r.push_back({j.indice, t});
            }
            choix.push_back(std::move(r));
        }
    }
    // Months: whole months of the calendar (every second month starts in
    // January, March...), not counted from the chart's first; over more than
    // three years, the years alone read better.
    for (int pas : {1, 2, 3, 6}) {
        if (debuts_mois.size() > 37) break;
        std::vector<RepereDate> r;
        for (std::size_t k : debuts_mois) {
            // The chart's first day is a mark only when it opens its month.
            if (k == 0 && jours[k].jour > 7 && debuts_mois.size() > 1) continue;
            if ((jours[k].mois - 1) % pas != 0) continue;
            r.push_back({jours[k].indice, libelle_mois(k, r.empty())});
        }
        choix.push_back(std::move(r));
    }
    for (int pas : {1, 2, 5, 10, 20, 50}) {
        std::vector<RepereDate> r;
        for (std::size_t k : debuts_mois) {
            if (jours[k].mois != 1 || jours[k].annee % pas != 0) continue;
            r.push_back({jours[k].indice, std::to_string(jours[k].annee)});
        }
        choix.push_back(std::move(r));
    }
    for (auto& r : choix) {
        retire_debordants(r, n, largeur, mesure);
        if (r.size() >= 2 && tiennent(r, n, largeur, mesure)) return r;
    }
    // Room for one label at most: the year of the first day.
    std::vector<RepereDate> seul{{jours.front().indice, std::to_string(jours.front().annee)}};
    retire_debordants(seul, n, largeur, mesure);
    return seul;
}

void DessineAxeDates(ui::Canvas& axe, const Serie& dates, int n, const base::ParametresAffichage& couleurs) {
    axe.set_background(couleurs.Bordures);
    axe.clear();
    axe.set_user_scale(0, kCote, kCote, 0);
    const double largeur = axe.width();
    const double hauteur = axe.height();
    if (largeur <= 0 || hauteur <= 0) return;
    const double ux = kCote / largeur;
    const double uy = kCote / hauteur;
    const auto reperes = reperes_dates(dates, n, largeur, [&axe](const std::string& t) { return axe.text_width(t); });
    const double trait = 4 * uy;
    for (const auto& r : reperes) {
        const double x = charts::Abscisse_graphique(n + 1, r.jour);
        axe.line(x, kCote, x, kCote - trait, couleurs.Colcaractere);
        axe.text(x + 3 * ux, kCote - trait, r.texte, couleurs.Colcaractere);
    }
}

}  // namespace kestrane::charts
