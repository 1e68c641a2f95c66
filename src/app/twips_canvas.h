#pragma once

#include "app/picture_box.h"
#include "ui/canvas.h"

namespace kestrane::app {

// A picture box seen in twips: the network's curves keep margins of 113.4
// units, which only leave room to draw when a unit is a twip, not a pixel.
class TwipsCanvas : public ui::Canvas {
public:
    TwipsCanvas(PictureBox& boite, double twips_par_pixel);

    double width() const override;
    double height() const override;
    void set_user_scale(double left, double top, double right, double bottom) override;
    void clear() override;
    void set_background(base::Colour colour) override;
    void line(double x1, double y1, double x2, double y2, base::Colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) override;
    void circle(double cx, double cy, double radius, base::Colour colour) override;
    void text(double x, double y, const std::string& text, base::Colour colour) override;

private:
    double px(double twips) const { return twips / par_pixel_; }

    PictureBox& boite_;
    double par_pixel_;
};

}  // namespace kestrane::app
