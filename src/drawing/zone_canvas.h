#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <functional>

#include "ui/canvas.h"

namespace kestrane::drawing {

QColor en_qcolor(base::Colour c);

// A drawing surface on a rectangle of a paint device, with a user coordinate
// system. Subclasses say how a painter is had for one drawing: the picture
// boxes' images on screen, and the areas of a picture or a PDF page being
// saved, so that one drawing code serves them all.
class ZoneCanvas : public ui::Canvas {
public:
    double width() const override;
    double height() const override;
    void set_user_scale(double left, double top, double right, double bottom) override;
    void clear() override;
    void set_background(base::Colour colour) override;
    void line(double x1, double y1, double x2, double y2, base::Colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) override;
    void circle(double cx, double cy, double radius, base::Colour colour) override;
    void text(double x, double y, const std::string& text, base::Colour colour) override;
    double text_width(const std::string& text) const override;
    double text_height() const override;

    void set_font(const QFont& police) { police_ = police; }
    // Device position of a point in user coordinates.
    QPointF en_pixels(double x, double y) const;

protected:
    ZoneCanvas(QRectF zone, base::Colour fond);
    void set_zone(QRectF zone) { zone_ = zone; }
    QRectF zone() const { return zone_; }
    QColor fond() const { return fond_; }
    // Runs one drawing with a painter on the device.
    virtual void peint(const std::function<void(QPainter&)>& dessin) = 0;

private:
    QRectF zone_;
    QColor fond_;
    QFont police_;
    bool echelle_utilisateur_ = false;
    double gauche_ = 0, haut_ = 0, droite_ = 1, bas_ = 1;
};

// An area of a painter already open on its device (a picture or a PDF page
// being composed); drawings are clipped to the area.
class PainterCanvas : public ZoneCanvas {
public:
    PainterCanvas(QPainter& peintre, QRectF zone, base::Colour fond = {255, 255, 255});

protected:
    void peint(const std::function<void(QPainter&)>& dessin) override;

private:
    QPainter& peintre_;
};

}  // namespace kestrane::drawing
