#pragma once

#include <QWidget>

#include "app/image_canvas.h"

namespace kestrane::app {

// A picture box on screen: it draws into its own image, which persists
// between repaints, in a user coordinate system.
class PictureBox : public QWidget, public ui::Canvas {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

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
    // The font of the texts drawn from now on (the widget's own when made).
    void set_font(const QFont& police) { surface_.set_font(police); }

    const ImageCanvas& surface() const { return surface_a_jour(); }
    // A box whose drawing cannot be made again (a run's curves) keeps it,
    // stretched, when it is resized; by default a resize clears it.
    void set_garde_dessin(bool garder) { garde_dessin_ = garder; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A hidden widget gets no resize event: follow its size before each use.
    ImageCanvas& surface_a_jour() const;

    mutable ImageCanvas surface_;
    bool garde_dessin_ = false;
};

}  // namespace kestrane::app
