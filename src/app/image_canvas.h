#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include "ui/canvas.h"

namespace kestrane::app {

QColor en_qcolor(ui::Colour c);

// A drawing surface on an image in memory, with a user coordinate system.
// It backs the picture boxes on screen and draws charts off screen for PNG export.
class ImageCanvas : public ui::Canvas {
public:
    ImageCanvas(int largeur, int hauteur, ui::Colour fond = {255, 255, 255});

    double width() const override;
    double height() const override;
    void set_user_scale(double left, double top, double right, double bottom) override;
    void clear() override;
    void set_background(ui::Colour colour) override;
    void line(double x1, double y1, double x2, double y2, ui::Colour colour) override;
    void rectangle(double x1, double y1, double x2, double y2, ui::Colour colour, bool filled) override;
    void circle(double cx, double cy, double radius, ui::Colour colour) override;
    void text(double x, double y, const std::string& text, ui::Colour colour) override;

    // Changes the surface size; the drawing is lost and the scale kept.
    void redimensionner(int largeur, int hauteur);
    void set_font(const QFont& police) { police_ = police; }
    const QImage& image() const { return image_; }
    // Writes the drawing as a PNG file; false when it cannot be written.
    bool enregistrer_png(const QString& fichier) const;
    // Pixel position of a point in user coordinates.
    QPointF en_pixels(double x, double y) const;

private:
    QImage image_;
    QColor fond_;
    QFont police_;
    bool echelle_utilisateur_ = false;
    double gauche_ = 0, haut_ = 0, droite_ = 1, bas_ = 1;
};

}  // namespace kestrane::app
