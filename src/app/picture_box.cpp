/*
 * Shows a drawing kept in an off-screen image canvas. Each drawing call first brings the canvas to
 * the widget's size, then draws on it and schedules a repaint with update(). paintEvent copies the
 * whole image to the widget's top-left corner. The background, font and text measures reach the
 * canvas directly, without that size check.
 */
#include "app/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

namespace kestrane::app {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1) { surface_.set_font(font()); }

// Resizes only when the widget's size is valid and differs from the image's, passing garde_dessin_
// to say whether the drawing is kept. The 1x1 canvas made at construction is thus grown on first
// use.
ImageCanvas& PictureBox::surface_a_jour() const {
    const QSize taille = size();
    if (taille.isValid() && taille != surface_.image().size()) {
        surface_.redimensionne(taille.width(), taille.height(), garde_dessin_);
    }
    return surface_;
}

double PictureBox::width() const { return surface_a_jour().width(); }
double PictureBox::height() const { return surface_a_jour().height(); }

void PictureBox::set_user_scale(double left, double top, double right, double bottom) {
    surface_a_jour().set_user_scale(left, top, right, bottom);
}

void PictureBox::clear() {
    surface_a_jour().clear();
    update();
}

void PictureBox::set_background(base::Colour colour) { surface_.set_background(colour); }

void PictureBox::line(double x1, double y1, double x2, double y2, base::Colour colour) {
    surface_a_jour().line(x1, y1, x2, y2, colour);
    update();
}

void PictureBox::rectangle(double x1, double y1, double x2, double y2, base::Colour colour, bool filled) {
    surface_a_jour().rectangle(x1, y1, x2, y2, colour, filled);
    update();
}

void PictureBox::circle(double cx, double cy, double radius, base::Colour colour) {
    surface_a_jour().circle(cx, cy, radius, colour);
    update();
}

void PictureBox::text(double x, double y, const std::string& text, base::Colour colour) {
    surface_a_jour().text(x, y, text, colour);
    update();
}

double PictureBox::text_width(const std::string& text) const { return surface_.text_width(text); }

double PictureBox::text_height() const { return surface_.text_height(); }

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), surface_a_jour().image());
}

// Follows the new size before the base handling runs.
void PictureBox::resizeEvent(QResizeEvent* event) {
    surface_a_jour();
    QWidget::resizeEvent(event);
}

}  // namespace kestrane::app
