#pragma once

#include <QImage>
#include <QString>

#include "drawing/zone_canvas.h"

namespace kestrane::app {

// A drawing surface on an image in memory, with a user coordinate system.
// It backs the picture boxes on screen.
class ImageCanvas : public drawing::ZoneCanvas {
public:
    ImageCanvas(int largeur, int hauteur, base::Colour fond = {255, 255, 255});

    // Changes the surface size; the drawing is lost and the scale kept, or,
    // with garder_dessin, stretched to the new size.
    void redimensionne(int largeur, int hauteur, bool garder_dessin = false);
    const QImage& image() const { return image_; }
    // Writes the drawing as a PNG file; false when it cannot be written.
    bool enregistre_png(const QString& fichier) const;

protected:
    void peint(const std::function<void(QPainter&)>& dessin) override;

private:
    QImage image_;
};

}  // namespace kestrane::app
