/*
 * Implements the canvas primitives on a rectangle of a paint device. Each primitive converts user
 * coordinates with en_pixels and passes a drawing to peint, which subclasses run with a painter.
 * Until set_user_scale succeeds, coordinates are pixel offsets from the rectangle's top-left
 * corner; after that they are mapped linearly from the user rectangle. PainterCanvas runs every
 * drawing on a shared open painter, clipped to its area.
 */
#include "drawing/zone_canvas.h"

#include <QFontMetricsF>
#include <cmath>

namespace kestrane::drawing {

QColor en_qcolor(base::Colour c) { return QColor(c.r, c.g, c.b); }

ZoneCanvas::ZoneCanvas(QRectF zone, base::Colour fond) : zone_(zone), fond_(en_qcolor(fond)) {
    // Texts use 8 points until set_font gives another font.
    police_.setPointSize(8);
}

double ZoneCanvas::width() const { return zone_.width(); }
double ZoneCanvas::height() const { return zone_.height(); }

void ZoneCanvas::set_user_scale(double left, double top, double right, double bottom) {
    // A scale of zero width or height cannot map anything: keep the previous one.
    if (right == left || bottom == top) return;
    gauche_ = left;
    haut_ = top;
    droite_ = right;
    bas_ = bottom;
    echelle_utilisateur_ = true;
}

void ZoneCanvas::clear() {
    peint([this](QPainter& p) { p.fillRect(zone_, fond_); });
}

void ZoneCanvas::set_background(base::Colour colour) { fond_ = en_qcolor(colour); }

QPointF ZoneCanvas::en_pixels(double x, double y) const {
    if (!echelle_utilisateur_) return zone_.topLeft() + QPointF(x, y);
    // For example, a zone at (10,20) of 200 by 100, with scale left 0, top 1, right 10 and bottom
    // 0, maps (5,0.5) to (110,70); a bottom below top makes the y axis point upward.
    return zone_.topLeft() +
           QPointF((x - gauche_) * zone_.width() / (droite_ - gauche_), (y - haut_) * zone_.height() / (bas_ - haut_));
}

void ZoneCanvas::line(double x1, double y1, double x2, double y2, base::Colour colour) {
    peint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(en_qcolor(colour), 1.0));
        p.drawLine(en_pixels(x1, y1), en_pixels(x2, y2));
    });
}

void ZoneCanvas::rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) {
    peint([&](QPainter& p) {
        // Normalizing lets the corners come in any order, as they do once an axis is reversed.
        const QRectF r = QRectF(en_pixels(x1, y1), en_pixels(x2, y2)).normalized();
        if (filled) {
            p.fillRect(r, en_qcolor(colour));
        } else {
            p.setPen(QPen(en_qcolor(colour), 1.0));
            p.drawRect(r);
        }
    });
}

void ZoneCanvas::circle(double cx, double cy, double radius, base::Colour colour) {
    peint([&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(en_qcolor(colour), 1.0));
        // The radius is measured along the horizontal axis.
        const double rayon = echelle_utilisateur_ ? std::abs(radius * zone_.width() / (droite_ - gauche_)) : radius;
        p.drawEllipse(en_pixels(cx, cy), rayon, rayon);
    });
}

void ZoneCanvas::text(double x, double y, const std::string& text, base::Colour colour) {
    peint([&](QPainter& p) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(police_);
        p.setPen(en_qcolor(colour));
        const QString texte = QString::fromStdString(text);
        const QFontMetricsF mesures(police_);
        // The point (x,y) is the text's top-left corner, in a box of the text's measured width
        // plus one and the font's height.
        p.drawText(QRectF(en_pixels(x, y), QSizeF(mesures.horizontalAdvance(texte) + 1, mesures.height())),
                   Qt::AlignLeft | Qt::AlignTop, texte);
    });
}

double ZoneCanvas::text_width(const std::string& text) const {
    return QFontMetricsF(police_).horizontalAdvance(QString::fromStdString(text));
}

double ZoneCanvas::text_height() const { return QFontMetricsF(police_).height(); }

PainterCanvas::PainterCanvas(QPainter& peintre, QRectF zone, base::Colour fond)
    : ZoneCanvas(zone, fond), peintre_(peintre) {}

void PainterCanvas::peint(const std::function<void(QPainter&)>& dessin) {
    // Saving and restoring keeps this area's clip, pen, font and hints from reaching the next area
    // drawn with the same painter.
    peintre_.save();
    peintre_.setClipRect(zone());
    dessin(peintre_);
    peintre_.restore();
}

}  // namespace kestrane::drawing
