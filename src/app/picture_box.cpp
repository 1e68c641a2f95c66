#include "app/picture_box.h"

#include <QPainter>
#include <QResizeEvent>

namespace kestrane::app {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), surface_(1, 1) {
    surface_.set_font(font());
}

double PictureBox::width() const { return surface_.width(); }
double PictureBox::height() const { return surface_.height(); }

void PictureBox::set_user_scale(double left, double top, double right, double bottom) {
    surface_.set_user_scale(left, top, right, bottom);
}

void PictureBox::clear() {
    surface_.clear();
    update();
}

void PictureBox::set_background(ui::Colour colour) { surface_.set_background(colour); }

void PictureBox::line(double x1, double y1, double x2, double y2, ui::Colour colour) {
    surface_.line(x1, y1, x2, y2, colour);
    update();
}

void PictureBox::rectangle(double x1, double y1, double x2, double y2, ui::Colour colour, bool filled) {
    surface_.rectangle(x1, y1, x2, y2, colour, filled);
    update();
}

void PictureBox::circle(double cx, double cy, double radius, ui::Colour colour) {
    surface_.circle(cx, cy, radius, colour);
    update();
}

void PictureBox::text(double x, double y, const std::string& text, ui::Colour colour) {
    surface_.text(x, y, text, colour);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(QPoint(0, 0), surface_.image());
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    surface_.redimensionner(event->size().width(), event->size().height());
    QWidget::resizeEvent(event);
}

}  // namespace kestrane::app
