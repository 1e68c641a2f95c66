#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kestrane::app {

namespace {
constexpr double largeur_conception = 9600;
constexpr double hauteur_conception = 7200;
constexpr double echelle_par_defaut = 1.25;
}  // namespace

double twips_par_pixel(const QScreen* ecran) {
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    const double dpi = ecran != nullptr ? ecran->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double twips_par_pixel(const QWidget* fenetre) {
    return twips_par_pixel(fenetre != nullptr ? fenetre->screen() : nullptr);
}

int twips_en_pixels(double twips, double par_pixel) { return static_cast<int>(std::lround(twips / par_pixel)); }

QRect rect_en_pixels(const RectTwips& r, double par_pixel) {
    return QRect(twips_en_pixels(r.gauche, par_pixel), twips_en_pixels(r.haut, par_pixel),
                 twips_en_pixels(r.largeur, par_pixel), twips_en_pixels(r.hauteur, par_pixel));
}

RectTwips position_fenetre(double ecran_largeur, double ecran_hauteur, double echelle_x, double echelle_y) {
    if (echelle_x <= 0) {
        echelle_x = 1;
        echelle_y = 1;
    } else if (echelle_y <= 0) {
        // A scale file with one line would leave a window of height 0.
        echelle_y = echelle_par_defaut;
    }
    RectTwips r;
    r.largeur = largeur_conception * echelle_x;
    r.hauteur = hauteur_conception * echelle_y;
    r.gauche = std::max(0.0, static_cast<double>(std::lround(std::round(ecran_largeur / 2) - 4800 * echelle_x)));
    r.haut = std::max(0.0, static_cast<double>(std::lround(std::round(ecran_hauteur / 2) - 3600 * echelle_y)));
    return r;
}

RectTwips position_message(double ecran_largeur, double ecran_hauteur, double largeur, double hauteur,
                           double echelle_x, double echelle_y) {
    if (echelle_x <= 0) {
        echelle_x = 1;
        echelle_y = 1;
    } else if (echelle_y <= 0) {
        echelle_y = echelle_par_defaut;
    }
    RectTwips r;
    r.largeur = largeur * echelle_x;
    r.hauteur = hauteur * echelle_y;
    r.gauche = std::max(0.0, ecran_largeur / 2 - 1882.5 * echelle_x);
    r.haut = std::max(0.0, ecran_hauteur / 2 - 975 * echelle_y);
    return r;
}

RectTwips ecran_en_twips(const QWidget* fenetre) {
    const QScreen* ecran = fenetre != nullptr ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (ecran == nullptr) return {0, 0, 9600, 7200};
    const double par_pixel = twips_par_pixel(ecran);
    const QRect g = ecran->geometry();
    return {g.x() * par_pixel, g.y() * par_pixel, g.width() * par_pixel, g.height() * par_pixel};
}

}  // namespace kestrane::app
