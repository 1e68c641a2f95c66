#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace kestrane::app {

// A colour as the program stores it: a 24-bit integer with red in the low byte.
QColor couleur_depuis_entier(long valeur);

// Paints a control with a vertical gradient that fades from opaque on the left
// to transparent on the right over what lies behind it, then writes a text.
// One object serves the whole program.
class ClsColor {
public:
    // 1: a one-pixel line down the left edge in vStyleColor.
    int vStyle = 0;
    QColor vStyleColor = Qt::black;
    // Text position 0..8 (left/centre/right by top/middle/bottom).
    int vTextAlign = 0;

    // Paints `controle` (the control's own surface, already sized) from the part
    // of `fond_parent` that lies at `position`, with the gradient from
    // `couleur_haut` to `couleur_bas`, then the text in the given font and colour.
    void Fill_Rectangle(QImage& controle, const QImage& fond_parent, QPoint position, QColor couleur_haut,
                        QColor couleur_bas, const QString& texte, const QFont& police, QColor couleur_texte);

private:
    // Where the previous text ended; a text position outside 0..8 prints there.
    QPoint position_impression_{0, 0};
};

}  // namespace kestrane::app
