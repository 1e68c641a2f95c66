/*
 * Builds the default chart colours. The fields it does not set (DBGrid1Color, DBGrid1textColor and
 * Graphique) keep the values ParametresAffichage gives them.
 */
#include "charts/chart_colours.h"

namespace kestrane::charts {

base::ParametresAffichage couleurs_par_defaut() {
    base::ParametresAffichage c;
    c.Fond = {255, 255, 255};
    c.Bordures = {192, 192, 192};
    c.PetitBordure = {224, 224, 224};
    c.Colcaractere = {0, 0, 0};
    c.ColCourbe1 = {0, 0, 160};
    c.ColCourbe2 = {200, 0, 0};
    c.ColCourbe3 = {0, 128, 0};
    c.ColCourbe4 = {128, 0, 128};
    c.Colquadrillage = {200, 200, 200};
    return c;
}

}  // namespace kestrane::charts
