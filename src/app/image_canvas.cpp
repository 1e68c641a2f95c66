#include "app/image_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kestrane::app {

QColor en_qcolor(ui::Colour c) { return QColor(c.r, c.g, c.b); }

ImageCanvas::ImageCanvas(int largeur, int hauteur, ui::Colour fond)
    : image_(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32), fond_(en_qcolor(fond)) {
    police_.setPointSize(8);
    image_.fill(fond_);
}

double ImageCanvas::width() const { return image_.width(); }
double ImageCanvas::height() const { return image_.height(); }

void ImageCanvas::set_user_scale(double left, double top, double right, double bottom) {
    // A scale of zero width or height cannot map anything: keep the previous one.
    if (right == left || bottom == top) return;
    gauche_ = left;
    haut_ = top;
    droite_ = right;
    bas_ = bottom;
    echelle_utilisateur_ = true;
}

void ImageCanvas::clear() { image_.fill(fond_); }

void ImageCanvas::set_background(ui::Colour colour) { fond_ = en_qcolor(colour); }

QPointF ImageCanvas::en_pixels(double x, double y) const {
    if (!echelle_utilisateur_) return {x, y};
    return {(x - gauche_) * image_.width() / (droite_ - gauche_), (y - haut_) * image_.height() / (bas_ - haut_)};
}

void ImageCanvas::line(double x1, double y1, double x2, double y2, ui::Colour colour) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(en_qcolor(colour), 1.0));
    p.drawLine(en_pixels(x1, y1), en_pixels(x2, y2));
}

void ImageCanvas::rectangle(double x1, double y1, double x2, double y2, ui::Colour colour, bool filled) {
    QPainter p(&image_);
    const QRectF r = QRectF(en_pixels(x1, y1), en_pixels(x2, y2)).normalized();
    if (filled) {
        p.fillRect(r, en_qcolor(colour));
    } else {
        p.setPen(QPen(en_qcolor(colour), 1.0));
        p.drawRect(r);
    }
}

void ImageCanvas::circle(double cx, double cy, double radius, ui::Colour colour) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(en_qcolor(colour), 1.0));
    // The radius is measured along the horizontal axis.
    const double rayon = echelle_utilisateur_ ? std::abs(radius * image_.width() / (droite_ - gauche_)) : radius;
    p.drawEllipse(en_pixels(cx, cy), rayon, rayon);
}

void ImageCanvas::text(double x, double y, const std::string& text, ui::Colour colour) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(police_);
    p.setPen(en_qcolor(colour));
    const QString texte = QString::fromStdString(text);
    const QFontMetricsF mesures(police_);
    const QPointF coin = en_pixels(x, y);
    p.drawText(QRectF(coin, QSizeF(mesures.horizontalAdvance(texte) + 1, mesures.height())),
               Qt::AlignLeft | Qt::AlignTop, texte);
}

void ImageCanvas::redimensionner(int largeur, int hauteur) {
    image_ = QImage(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32);
    image_.fill(fond_);
}

bool ImageCanvas::enregistrer_png(const QString& fichier) const { return image_.save(fichier, "PNG"); }

}  // namespace kestrane::app
