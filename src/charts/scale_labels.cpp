/*
 * Turns a scale value into the characters of its label, each placed on one of seven fixed x
 * columns so that decimal points line up down the scale. imprime_graduation then prints each
 * character on its own at its column.
 */
#include "charts/scale_labels.h"

#include <array>

#include "charts/decimal_cut.h"

namespace kestrane::charts {

namespace {

constexpr std::array<double, 7> kColonnes = {80, 230, 380, 530, 640, 710, 860};
constexpr int kColonnePoint = 5;
constexpr int kColonneUnites = 4;

}  // namespace

std::vector<CaractereGraduation> colonnes_graduation(double valeur) {
    std::vector<CaractereGraduation> placement;
    if (valeur > 9999) return placement;
    const std::string texte = texte_prix_coupe(valeur);
    const auto point = texte.find('.');
    // Column of the first character: the point (or the end of a whole number) is fixed.
    const int premiere = point == std::string::npos ? kColonneUnites - static_cast<int>(texte.size()) + 1
                                                    : kColonnePoint - static_cast<int>(point);
    for (std::size_t k = 0; k < texte.size(); ++k) {
        const int colonne = premiere + static_cast<int>(k);
        // Characters that would land left of column 1 or right of column 7 are dropped rather than
        // shifted.
        if (colonne < 1 || colonne > static_cast<int>(kColonnes.size())) continue;
        placement.push_back({kColonnes[static_cast<std::size_t>(colonne - 1)], texte[k]});
    }
    return placement;
}

void imprime_graduation(ui::Canvas& echelle, double valeur, double y, base::Colour couleur) {
    for (const auto& c : colonnes_graduation(valeur)) echelle.text(c.x, y, std::string(1, c.caractere), couleur);
}

}  // namespace kestrane::charts
