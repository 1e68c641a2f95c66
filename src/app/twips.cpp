/*
 * Converts between twips and pixels at a screen's logical resolution and works out where windows
 * go on a screen measured in twips. Callers take the screen size from ecran_en_twips and place a
 * window with position_fenetre or position_message. They then turn the result into pixels with
 * rect_en_pixels.
 */
#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kestrane::app {

namespace {
constexpr double kTwipsParPouce = 1440;
// The size every window is drawn at before the scale factors.
constexpr double kLargeurConception = 9600;
constexpr double kHauteurConception = 7200;
constexpr double kEchelleParDefaut = 1.25;
// How far left of and above the screen's centre the message and question
// windows stand, before the scale factors.
constexpr double kEcartGaucheMessage = 1882.5;
constexpr double kEcartHautMessage = 975;
}  // namespace

double twips_par_pixel(const QScreen* ecran) {
    // Without a screen, and where the logical resolution is not positive, 96 dpi is assumed,
    // giving 15 twips per pixel.
    if (ecran == nullptr) ecran = QGuiApplication::primaryScreen();
    const double dpi = ecran != nullptr ? ecran->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? kTwipsParPouce / dpi : kTwipsParPouce / 96.0;
}

double twips_par_pixel(const QWidget* fenetre) {
    return twips_par_pixel(fenetre != nullptr ? fenetre->screen() : nullptr);
}

// 9600 twips at 15 per pixel gives 640 pixels; 337.5 twips gives 22.5, which rounds away from zero
// to 23.
int twips_en_pixels(double twips, double par_pixel) { return static_cast<int>(std::lround(twips / par_pixel)); }

QRect rect_en_pixels(const RectTwips& r, double par_pixel) {
    return QRect(twips_en_pixels(r.gauche, par_pixel), twips_en_pixels(r.haut, par_pixel),
                 twips_en_pixels(r.largeur, par_pixel), twips_en_pixels(r.hauteur, par_pixel));
}

RectTwips position_fenetre(double ecran_largeur, double ecran_hauteur, double echelle_x, double echelle_y) {
    // A non-positive X factor resets both factors to 1; a non-positive Y factor alone becomes
    // 1.25.
    if (echelle_x <= 0) {
        echelle_x = 1;
        echelle_y = 1;
    } else if (echelle_y <= 0) {
        // A scale file with one line would leave a window of height 0.
        echelle_y = kEchelleParDefaut;
    }
    RectTwips r;
    r.largeur = kLargeurConception * echelle_x;
    r.hauteur = kHauteurConception * echelle_y;
    // Centred: half the screen less half the window, on whole twips.
    const double gauche = std::round(ecran_largeur / 2) - kLargeurConception / 2 * echelle_x;
    const double haut = std::round(ecran_hauteur / 2) - kHauteurConception / 2 * echelle_y;
    r.gauche = std::max(0.0, static_cast<double>(std::lround(gauche)));
    r.haut = std::max(0.0, static_cast<double>(std::lround(haut)));
    return r;
}

RectTwips position_message(double ecran_largeur, double ecran_hauteur, double largeur, double hauteur, double echelle_x,
                           double echelle_y) {
    if (echelle_x <= 0) {
        echelle_x = 1;
        echelle_y = 1;
    } else if (echelle_y <= 0) {
        echelle_y = kEchelleParDefaut;
    }
    RectTwips r;
    r.largeur = largeur * echelle_x;
    r.hauteur = hauteur * echelle_y;
    // Not rounded, unlike position_fenetre: on a 28800-twip-wide screen at factor 1, the left edge
    // is 12517.5.
    r.gauche = std::max(0.0, ecran_largeur / 2 - kEcartGaucheMessage * echelle_x);
    r.haut = std::max(0.0, ecran_hauteur / 2 - kEcartHautMessage * echelle_y);
    return r;
}

RectTwips ecran_en_twips(const QWidget* fenetre) {
    const QScreen* ecran = fenetre != nullptr ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (ecran == nullptr) return {0, 0, kLargeurConception, kHauteurConception};
    const double par_pixel = twips_par_pixel(ecran);
    const QRect g = ecran->geometry();
    // The screen's origin is kept, so a window can be placed on a screen that does not start at
    // the desktop's origin.
    return {g.x() * par_pixel, g.y() * par_pixel, g.width() * par_pixel, g.height() * par_pixel};
}

}  // namespace kestrane::app
