#include "charts/chart_colours.h"

namespace kestrane::charts {

ui::Colour couleur_rgb(std::int32_t valeur) {
    const auto v = static_cast<std::uint32_t>(valeur);
    return {static_cast<std::uint8_t>(v & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
            static_cast<std::uint8_t>((v >> 16) & 0xFF)};
}

ChartColours couleurs_graphique(const quotes::ParametresAffichage& p) {
    ChartColours c;
    c.Fond = couleur_rgb(p.Fond);
    c.Bordures = couleur_rgb(p.Bordures);
    c.PetitBordure = couleur_rgb(p.PetitBordure);
    c.Colcaractere = couleur_rgb(p.Colcaractere);
    c.ColCourbe1 = couleur_rgb(p.ColCourbe1);
    c.ColCourbe2 = couleur_rgb(p.ColCourbe2);
    c.ColCourbe3 = couleur_rgb(p.ColCourbe3);
    c.ColCourbe4 = couleur_rgb(p.ColCourbe4);
    c.Colquadrillage = couleur_rgb(p.Colquadrillage);
    return c;
}

}  // namespace kestrane::charts
