#pragma once

#include <string>
#include <vector>

#include "ui/canvas.h"

namespace kestrane::charts {

// One character of a scale label and the x of its fixed column on the scale strip.
struct CaractereGraduation {
    double x;
    char caractere;
};

// Places the label of a scale value on the seven fixed character columns
// (x = 80, 230, 380, 530, 640, 710, 860): the value is cut to 1 decimal above 3
// and to 2 at 3 or less, its decimal point falls in column 5 and a whole number
// ends in column 4. Values above 9999 get no label; characters that would fall
// outside the seven columns are left out.
std::vector<CaractereGraduation> colonnes_graduation(double valeur);

// Prints the label of a value on the scale strip, each character alone at its
// column, with the text's top at y.
void imprime_graduation(ui::Canvas& echelle, double valeur, double y, base::Colour couleur);

}  // namespace kestrane::charts
