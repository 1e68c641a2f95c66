/*
 * Paints gradient controls. couleur_depuis_entier unpacks a stored colour integer. Fill_Rectangle
 * copies the parent's background under the control, computes one colour per row from the top
 * colour to the bottom colour, blends the rows left to right with falling opacity, optionally
 * draws the vStyle edge, then writes the text at the place chosen by vTextAlign. Outside 0..8, the
 * text goes where the previous text ended.
 */
#include "app/cls_color.h"

#include <QFontMetrics>
#include <QPainter>
#include <vector>

namespace kestrane::app {

// Example: 255 gives red 255, and 200 × 65536 gives blue 200.
QColor couleur_depuis_entier(long valeur) {
    return QColor(static_cast<int>(valeur % 256), static_cast<int>((valeur / 256) % 256),
                  static_cast<int>((valeur / 65536) % 256));
}

namespace {

// The gradient fill takes each component as a 16-bit value (component x 256)
// and interpolates from the top row to the bottom row.
std::vector<QColor> colonne_degrade(int hauteur, QColor haut, QColor bas) {
    std::vector<QColor> colonne(static_cast<std::size_t>(hauteur));
    for (int y = 0; y < hauteur; ++y) {
        auto composante = [&](int a, int b) {
            const long a16 = static_cast<long>(a) * 256;
            const long b16 = static_cast<long>(b) * 256;
            // Example: height 3, from 0 to 255: row 1 gets 0 + 65280 × 1 / 2 = 32640, and 32640 /
            // 256 = 127. A single row takes the top colour, which avoids dividing by zero.
            const long v = hauteur > 1 ? a16 + (b16 - a16) * y / (hauteur - 1) : a16;
            return static_cast<int>(v / 256);
        };
        colonne[static_cast<std::size_t>(y)] =
            QColor(composante(haut.red(), bas.red()), composante(haut.green(), bas.green()),
                   composante(haut.blue(), bas.blue()));
    }
    return colonne;
}

int melange(int source, int destination, int opacite) {
    // Adding 127 rounds: source 255 over 0 at opacity 128 gives (32640 + 127) / 255 = 128.
    return (source * opacite + destination * (255 - opacite) + 127) / 255;
}

}  // namespace

void ClsColor::Fill_Rectangle(QImage& controle, const QImage& fond_parent, QPoint position, QColor couleur_haut,
                              QColor couleur_bas, const QString& texte, const QFont& police, QColor couleur_texte) {
    if (controle.isNull()) return;
    if (controle.format() != QImage::Format_RGB32) controle = controle.convertToFormat(QImage::Format_RGB32);
    const int largeur = controle.width();
    const int hauteur = controle.height();

    // The control first shows what lies behind it.
    if (!fond_parent.isNull()) {
        QPainter copie(&controle);
        copie.drawImage(QPoint(0, 0), fond_parent, QRect(position, controle.size()));
    }

    std::vector<QColor> colonne = colonne_degrade(hauteur, couleur_haut, couleur_bas);
    // The first and last rows take the edge colour before blending, so they too fade to the right.
    if (vStyle == 1 && hauteur > 0) {
        colonne.front() = vStyleColor;
        colonne.back() = vStyleColor;
    }

    // Opacity falls from 255 at the left edge to 0 at the right edge.
    for (int x = 0; x < largeur; ++x) {
        // Example: width 100, x = 50 gives 255 − 127 = 128.
        const int opacite = 255 - static_cast<int>(static_cast<long>(x) * 255 / largeur);
        for (int y = 0; y < hauteur; ++y) {
            const QColor source = colonne[static_cast<std::size_t>(y)];
            const QColor dessous = controle.pixelColor(x, y);
            controle.setPixelColor(
                x, y,
                QColor(melange(source.red(), dessous.red(), opacite), melange(source.green(), dessous.green(), opacite),
                       melange(source.blue(), dessous.blue(), opacite)));
        }
    }
    if (vStyle == 1) {
        // Drawn after blending, so the left column stays solid between the top and bottom rows.
        for (int y = 1; y < hauteur - 1; ++y) controle.setPixelColor(0, y, vStyleColor);
    }

    const QFontMetrics mesures(police);
    const int tw = mesures.horizontalAdvance(texte);
    const int th = mesures.height();
    int gauche = 0;
    int haut = 0;
    // vTextAlign / 3 picks left, centre or right, and vTextAlign % 3 picks top, middle or bottom;
    // 4 centres the text both ways.
    switch (vTextAlign) {
        case 0:
        case 1:
        case 2: gauche = 0; break;
        case 3:
        case 4:
        case 5: gauche = (largeur - tw) / 2; break;
        case 6:
        case 7:
        case 8: gauche = largeur - tw; break;
        default: gauche = position_impression_.x(); break;
    }
    switch (vTextAlign) {
        case 0:
        case 3:
        case 6: haut = 0; break;
        case 1:
        case 4:
        case 7: haut = (hauteur - th) / 2; break;
        case 2:
        case 5:
        // The bottom placement keeps 2 pixels clear of the lower edge.
        case 8: haut = hauteur - th - 2; break;
        default: haut = position_impression_.y(); break;
    }
    QPainter ecriture(&controle);
    ecriture.setFont(police);
    ecriture.setPen(couleur_texte);
    ecriture.drawText(QRect(gauche, haut, tw + 1, th), Qt::AlignLeft | Qt::AlignTop, texte);
    // Like a print statement, the next print starts at the left of the next line.
    position_impression_ = QPoint(0, haut + th);
}

}  // namespace kestrane::app
