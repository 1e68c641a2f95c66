/*
 * Lets drawing code work in twips on a pixel picture box. Every coordinate and radius is divided
 * by the twips per pixel, and the box's size is reported in twips.
 */
#include "app/twips_canvas.h"

namespace kestrane::app {

TwipsCanvas::TwipsCanvas(PictureBox& boite, double twips_par_pixel)
    : boite_(boite), par_pixel_(twips_par_pixel > 0 ? twips_par_pixel : 15.0) {}

// A 400-pixel-wide box at 15 reports 6000 twips, so a 113.4 margin is about 7.6 pixels.
double TwipsCanvas::width() const { return boite_.width() * par_pixel_; }
double TwipsCanvas::height() const { return boite_.height() * par_pixel_; }

// A scale given by the caller is in its own units: the box maps it itself.
void TwipsCanvas::set_user_scale(double left, double top, double right, double bottom) {
    boite_.set_user_scale(left, top, right, bottom);
}

void TwipsCanvas::clear() { boite_.clear(); }
void TwipsCanvas::set_background(base::Colour colour) { boite_.set_background(colour); }

void TwipsCanvas::line(double x1, double y1, double x2, double y2, base::Colour colour) {
    boite_.line(px(x1), px(y1), px(x2), px(y2), colour);
}

void TwipsCanvas::rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) {
    boite_.rectangle(px(x1), px(y1), px(x2), px(y2), colour, filled);
}

void TwipsCanvas::circle(double cx, double cy, double radius, base::Colour colour) {
    boite_.circle(px(cx), px(cy), px(radius), colour);
}

void TwipsCanvas::text(double x, double y, const std::string& text, base::Colour colour) {
    boite_.text(px(x), px(y), text, colour);
}

}  // namespace kestrane::app
