#pragma once

#include <cstdint>
#include <string>

#include "base/colour.h"

namespace kestrane::ui {

// A drawing surface in user coordinates. set_user_scale maps the left, top,
// right and bottom edges of the inner area to the given values; until it is
// called the units are the surface's own (origin at the top left).
class Canvas {
public:
    virtual ~Canvas() = default;
    // Inner size of the surface in its own units.
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void set_user_scale(double left, double top, double right, double bottom) = 0;
    // Fills the whole surface with its background colour.
    virtual void clear() = 0;
    virtual void set_background(base::Colour colour) = 0;
    virtual void line(double x1, double y1, double x2, double y2, base::Colour colour) = 0;
    virtual void rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) = 0;
    virtual void circle(double cx, double cy, double radius, base::Colour colour) = 0;
    // Text whose top-left corner stands at (x, y).
    virtual void text(double x, double y, const std::string& text, base::Colour colour) = 0;
    // Size of a text in the surface's own units, to lay labels out without
    // overlap. A surface that cannot measure gives an estimate for a small font.
    virtual double text_width(const std::string& text) const;
    virtual double text_height() const;
};

}  // namespace kestrane::ui
