/*
 * Reads pictures and cursors from files. charge_curseur loads the picture through charge_image,
 * then takes the hot spot from the file's first 22 bytes.
 */
#include "app/picture_loader.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace kestrane::app {

QImage charge_image(const std::filesystem::path& fichier) {
    QImageReader lecteur(QString::fromStdString(fichier.string()));
    // The content, not the extension, picks the decoder.
    lecteur.setDecideFormatFromContent(true);
    QImage image = lecteur.read();
    return image;
}

std::optional<QCursor> charge_curseur(const std::filesystem::path& fichier) {
    const QImage image = charge_image(fichier);
    if (image.isNull()) return std::nullopt;
    int x = 0;
    int y = 0;
    // A cursor file is an icon directory of type 2 whose first entry holds the hot spot.
    QFile f(QString::fromStdString(fichier.string()));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray entete = f.read(22);
        // The little-endian 16-bit word at byte i.
        auto mot = [&](int i) {
            return static_cast<int>(static_cast<unsigned char>(entete[i])) |
                   (static_cast<int>(static_cast<unsigned char>(entete[i + 1])) << 8);
        };
        // A short file or any other header keeps the hot spot at (0, 0).
        if (entete.size() == 22 && mot(0) == 0 && mot(2) == 2 && mot(4) >= 1) {
            x = mot(10);
            y = mot(12);
        }
    }
    // A hot spot outside the picture falls back to its top-left corner.
    if (x >= image.width() || y >= image.height()) x = y = 0;
    return QCursor(QPixmap::fromImage(image), x, y);
}

}  // namespace kestrane::app
