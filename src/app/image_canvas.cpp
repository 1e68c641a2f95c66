/*
 * Keeps the drawing in an RGB32 image: the ZoneCanvas base draws through peint, which hands it a
 * painter on that image. Each resize swaps in a new image filled with the background, and the zone
 * follows its pixel size.
 */
#include "app/image_canvas.h"

#include <QPainter>
#include <algorithm>

namespace kestrane::app {

// Sizes under 1 become 1, so 0×300 gives a 1×300 image and zone.
ImageCanvas::ImageCanvas(int largeur, int hauteur, base::Colour fond)
    : drawing::ZoneCanvas(QRectF(0, 0, std::max(1, largeur), std::max(1, hauteur)), fond),
      image_(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32) {
    image_.fill(ZoneCanvas::fond());
}

void ImageCanvas::peint(const std::function<void(QPainter&)>& dessin) {
    QPainter p(&image_);
    dessin(p);
}

void ImageCanvas::redimensionne(int largeur, int hauteur, bool garder_dessin) {
    const QImage ancienne = image_;
    image_ = QImage(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32);
    image_.fill(fond());
    if (garder_dessin) {
        QPainter p(&image_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(image_.rect(), ancienne);
    }
    set_zone(QRectF(0, 0, image_.width(), image_.height()));
}

bool ImageCanvas::enregistre_png(const QString& fichier) const { return image_.save(fichier, "PNG"); }

}  // namespace kestrane::app
