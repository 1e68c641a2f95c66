#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace kestrane::app {

// A rectangle in twips (1/1440 inch).
struct RectTwips {
    double gauche = 0;
    double haut = 0;
    double largeur = 0;
    double hauteur = 0;
    friend bool operator==(const RectTwips&, const RectTwips&) = default;
};

// Twips per pixel at the screen's logical resolution (15 at 96 dpi).
double twips_par_pixel(const QScreen* ecran);
// The screen of a widget, or the primary screen.
double twips_par_pixel(const QWidget* fenetre);
int twips_en_pixels(double twips, double par_pixel);
QRect rect_en_pixels(const RectTwips& r, double par_pixel);

// Size and place of a prepared window on a screen of the given size in twips:
// the design size 9600 x 7200 times the scale factors, centred, never off the
// top or left edge. A factor of 0 (or below) means the design size.
RectTwips position_fenetre(double ecran_largeur, double ecran_hauteur, double echelle_x, double echelle_y);

// Size and place of the message and question windows: their own design size
// times the scale factors, left edge at half the screen width minus 1882.5,
// top at half the height minus 975, both offsets times the factors so that
// the window stays centred. A factor of 0 (or below) means the design size.
RectTwips position_message(double ecran_largeur, double ecran_hauteur, double largeur, double hauteur,
                           double echelle_x = 0, double echelle_y = 0);

// Screen size in twips of the screen a widget is on.
RectTwips ecran_en_twips(const QWidget* fenetre);

}  // namespace kestrane::app
