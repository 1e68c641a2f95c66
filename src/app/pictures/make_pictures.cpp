// Draws the program's own pictures (window backgrounds, image buttons, the
// pointer, trend arrows, flags, logos and chart backgrounds) into a folder,
// flat, under the names the installer delivers them with.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

namespace {

// The folder that ecrit and ecrit_curseur join each name onto; main sets it once, before anything
// is written.
QString dossier_sortie;
// Failed writes are counted rather than stopping the run, so one bad picture doesn't prevent the
// rest; main exits with 1 when this is non-zero.
int echecs = 0;

// The format comes from the argument, not the name, so "acceuil.cd", "Flggerm.ico" and "12007.gif"
// all hold PNG data, which charge_image reads by content. On failure it reports the writer's
// error, counts it and returns false.
bool ecrit(const QImage& image, const QString& nom, const char* format) {
    QImageWriter writer(dossier_sortie + "/" + nom, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(nom), qPrintable(writer.errorString()));
        ++echecs;
        return false;
    }
    return true;
}

// Premultiplied ARGB filled with fond; the transparent default lets tiles, flags, balls and the
// pointer keep see-through corners.
QImage nouvelle(int l, int h, QColor fond = Qt::transparent) {
    QImage image(l, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fond);
    return image;
}

QFont police(double points, bool gras = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

// Window backgrounds: a quiet vertical gradient with a soft light from the
// top left and a thin band at the bottom.
QImage fond_fenetre(int l, int h, QColor haut, QColor bas, QColor bande, int hauteur_bande = 26) {
    QImage image = nouvelle(l, h, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Vertical gradient from haut at y = 0 to bas at y = h.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, haut);
    g.setColorAt(1, bas);
    p.fillRect(image.rect(), g);
    // Soft light centred at 20% across and 15% down with a radius of 70% of the width: for 800x600
    // the centre is (160, 90) and the radius 560, fading from alpha 70 to 0.
    QRadialGradient lumiere(QPointF(l * 0.2, h * 0.15), l * 0.7);
    lumiere.setColorAt(0, QColor(255, 255, 255, 70));
    lumiere.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), lumiere);
    // Faint diagonal lines give the surface some texture without hurting text.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // Each line runs at 45 degrees from (x, h) to (x + h, 0), every 14 px; starting at x = -h lets
    // lines that begin left of the image still cover its left part (for 800x600, x starts at
    // -600).
    for (int x = -h; x < l; x += 14) p.drawLine(x, h, x + h, 0);
    // The band fills the bottom hauteur_bande rows, from the band colour lightened by 130 at its
    // top to the plain colour at the bottom; main uses 70 for the home background, 4 for the
    // message one and 26 elsewhere.
    QLinearGradient b(0, h - hauteur_bande, 0, h);
    b.setColorAt(0, bande.lighter(130));
    b.setColorAt(1, bande);
    p.fillRect(QRect(0, h - hauteur_bande, l, hauteur_bande), b);
    return image;
}

// Image buttons: a rounded tile with a glyph; brighter under the pointer.
QImage bouton(const std::function<void(QPainter&, QRectF, QColor)>& glyphe, QColor teinte, bool survol) {
    // A 48-px tile; the rounded outline is inset 2 px so the thicker pen drawn under the pointer
    // stays inside the image.
    const int t = 48;
    QImage image = nouvelle(t, t);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(2, 2, t - 4, t - 4);
    QLinearGradient g(0, 0, 0, t);
    // Under the pointer the tile is lightened by 135, gets a gold 2.2-px outline instead of a
    // darker 1.2-px one, and a stronger gloss (alpha 80 instead of 55).
    const QColor base = survol ? teinte.lighter(135) : teinte;
    g.setColorAt(0, base.lighter(150));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(140));
    p.setPen(QPen(survol ? QColor(255, 230, 120) : base.darker(180), survol ? 2.2 : 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 9, 9);
    // Gloss on the upper half.
    QPainterPath reflet;
    // The gloss covers y = 4 to 24, the upper half less its margins (t / 2 - 4 = 20 px tall).
    reflet.addRoundedRect(QRectF(5, 4, t - 10, t / 2.0 - 4), 7, 7);
    p.fillPath(reflet, QColor(255, 255, 255, survol ? 80 : 55));
    // The glyph gets r inset by 10 on each side: (2, 2, 44, 44) becomes (12, 12, 24, 24), drawn in
    // white.
    glyphe(p, r.adjusted(10, 10, -10, -10), Qt::white);
    return image;
}

// A right-pointing arrow: the shaft is 32% of the height (0.16 above and below the centre line)
// from the left edge to the centre, and the head runs from the centre to the right edge over the
// full height.
void glyphe_suivant(QPainter& p, QRectF r, QColor c) {
    QPainterPath fleche;
    const double cy = r.center().y();
    fleche.moveTo(r.left(), cy - r.height() * 0.16);
    fleche.lineTo(r.center().x(), cy - r.height() * 0.16);
    fleche.lineTo(r.center().x(), r.top());
    fleche.lineTo(r.right(), cy);
    fleche.lineTo(r.center().x(), r.bottom());
    fleche.lineTo(r.center().x(), cy + r.height() * 0.16);
    fleche.lineTo(r.left(), cy + r.height() * 0.16);
    fleche.closeSubpath();
    p.setPen(QPen(QColor(0, 0, 0, 90), 1));
    p.setBrush(c);
    p.drawPath(fleche);
}

// An outlined rounded square with a filled block across the middle half of its top 35% and an
// outlined rectangle over the lower 45%, 60% wide.
void glyphe_disque(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, 3, 3);
    p.fillRect(QRectF(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.35), c);
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.55, r.width() * 0.6, r.height() * 0.45));
}

// Two 4-px diagonals with round caps.
void glyphe_croix(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(c, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

void glyphe_sortie(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(c, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 120 degrees and sweeps 300
    // anticlockwise to 60, leaving a 60-degree gap at the top, where the next line runs from 2 px
    // above the area down to its centre.
    p.drawArc(r, 120 * 16, 300 * 16);
    p.drawLine(QPointF(r.center().x(), r.top() - 2), QPointF(r.center().x(), r.center().y()));
}

// The pointer: a pointing hand, written as a cursor file with its hot spot.
QImage image_main() {
    // A 32x32 outline traced from the fingertip at (9, 1), the point main passes to ecrit_curseur
    // as the hot spot, round the fingers and wrist and back; it is filled white with a black
    // 1.3-px edge.
    QImage image = nouvelle(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath main;
    main.moveTo(9, 1);
    main.cubicTo(11, 1, 12, 2, 12, 4);
    main.lineTo(12, 12);
    main.cubicTo(13, 10.5, 16, 10.5, 16.5, 12.5);
    main.cubicTo(17.5, 11, 20.5, 11, 21, 13.5);
    main.cubicTo(22, 12, 25, 12.5, 25, 15);
    main.lineTo(25, 22);
    main.cubicTo(25, 26, 22, 29, 18, 29);
    main.lineTo(14, 29);
    main.cubicTo(11, 29, 9.5, 27.5, 8, 25);
    main.lineTo(3.5, 17.5);
    main.cubicTo(2.5, 15.5, 5, 14, 6.5, 15.5);
    main.lineTo(6, 15.5);
    main.lineTo(6, 4);
    main.cubicTo(6, 2, 7, 1, 9, 1);
    p.setPen(QPen(Qt::black, 1.3));
    p.setBrush(Qt::white);
    p.drawPath(main);
    // Two grey strokes mark the gaps between the fingers.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(QPointF(16.5, 13), QPointF(16.5, 18));
    p.drawLine(QPointF(21, 14), QPointF(21, 18.5));
    return image;
}

// Builds a single-image cursor file byte by byte, all values little-endian, in the icon directory
// layout that charge_curseur reads back.
bool ecrit_curseur(const QImage& source, const QString& nom, int hx, int hy) {
    // Straight ARGB, so the colour bytes written are not scaled by alpha as in the premultiplied
    // source.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int l = image.width();
    const int h = image.height();
    QByteArray donnees;
    auto u8 = [&](int v) { donnees.append(static_cast<char>(v & 0xFF)); };
    auto u16 = [&](int v) {
        u8(v);
        u8(v >> 8);
    };
    auto u32 = [&](long v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>((v >> 16) & 0xFFFF));
    };
    // Mask rows hold one bit per pixel, padded to whole 4-byte words: width 32 gives ((32 + 31) /
    // 32) * 4 = 4 bytes and width 33 gives 8.
    const int masque_ligne = ((l + 31) / 32) * 4;
    // Bytes of image data after the directory: a 40-byte header, 4 bytes per pixel and the mask;
    // for 32x32 that is 40 + 4096 + 128 = 4264.
    const long taille_dib = 40 + static_cast<long>(l) * h * 4 + static_cast<long>(masque_ligne) * h;
    u16(0);
    u16(2);
    u16(1);  // directory: cursor, one image
    // The one directory entry: width and height as a byte each, then a zero colour count and a
    // zero reserved byte; the hot spot follows at file bytes 10 and 12, where charge_curseur reads
    // it.
    u8(l);
    u8(h);
    u8(0);
    u8(0);
    u16(hx);
    u16(hy);
    // Image size, then its offset 22: the 6-byte directory plus one 16-byte entry.
    u32(taille_dib);
    u32(6 + 16);
    // The 40-byte bitmap header; the height is doubled because it counts the colour rows and the
    // mask rows together, with one plane at 32 bits and the six remaining fields (compression,
    // sizes, resolution, colours) zero.
    u32(40);
    u32(l);
    u32(2L * h);
    u16(1);
    u16(32);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    // Rows go bottom to top, each pixel as blue, green, red and alpha.
    for (int y = h - 1; y >= 0; --y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < l; ++x) {
            u8(qBlue(ligne[x]));
            u8(qGreen(ligne[x]));
            u8(qRed(ligne[x]));
            u8(qAlpha(ligne[x]));
        }
    }
    // Mask bits are set, most significant first, where a pixel is fully transparent: x = 9 sets
    // 0x80 >> 1 = 0x40 in byte 1.
    for (int y = h - 1; y >= 0; --y) {
        const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray masque(masque_ligne, '\0');
        for (int x = 0; x < l; ++x) {
            if (qAlpha(ligne[x]) == 0) masque[x / 8] = static_cast<char>(masque[x / 8] | (0x80 >> (x % 8)));
        }
        donnees.append(masque);
    }
    QFile f(dossier_sortie + "/" + nom);
    // A short write counts as a failure, as an open failure does.
    if (!f.open(QIODevice::WriteOnly) || f.write(donnees) != donnees.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(nom));
        ++echecs;
        return false;
    }
    return true;
}

// Trend arrows beside the forecasts: green up, red down.
QImage fleche(bool hausse) {
    // Drawn on white and converted to RGB32 at the end, which drops alpha for the BMP file, so the
    // white stays as the background.
    QImage image = nouvelle(24, 24, QColor(255, 255, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = hausse ? QColor(30, 150, 60) : QColor(200, 40, 40);
    QPainterPath f;
    // The rising arrow has its tip at (12, 2), a head down to y = 13 and a shaft from x 8 to 16
    // down to y = 22; the falling one mirrors it about y = 12.
    if (hausse) {
        f.moveTo(12, 2);
        f.lineTo(22, 13);
        f.lineTo(16, 13);
        f.lineTo(16, 22);
        f.lineTo(8, 22);
        f.lineTo(8, 13);
        f.lineTo(2, 13);
    } else {
        f.moveTo(12, 22);
        f.lineTo(22, 11);
        f.lineTo(16, 11);
        f.lineTo(16, 2);
        f.lineTo(8, 2);
        f.lineTo(8, 11);
        f.lineTo(2, 11);
    }
    f.closeSubpath();
    // Diagonal gradient, lighter at the top left and darker at the bottom right.
    QLinearGradient g(0, 0, 24, 24);
    g.setColorAt(0, c.lighter(140));
    g.setColorAt(1, c.darker(120));
    p.setPen(QPen(c.darker(160), 1));
    p.setBrush(g);
    p.drawPath(f);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Advice pictures c1..c5: from strong buy to strong sell.
QImage conseil(int n) {
    // n must be 1 to 5: it picks the colour and sign at index n - 1; main writes c1.bc to c5.bc.
    QImage image = nouvelle(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor couleurs[] = {{20, 130, 50}, {90, 170, 70}, {210, 160, 30}, {220, 100, 40}, {190, 30, 30}};
    static const char* textes[] = {"++", "+", "=", "-", "--"};
    const QColor c = couleurs[n - 1];
    // The light spot sits above and left of the disc's centre, at (24, 22).
    QRadialGradient g(QPointF(24, 22), 40);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(160), 1.5));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 58, 58));
    p.setPen(Qt::white);
    p.setFont(police(18, true));
    // The sign is centred on the whole 64x64 square.
    p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QString::fromLatin1(textes[n - 1]));
    return image;
}

// Flags: simple bands and crosses, enough to tell the markets apart.
QImage drapeau(const QString& pays) {
    // The flag fills a 30x20 rectangle at (1, 6) on a transparent 32x32 square; a name matched by
    // no branch leaves only the grey border.
    QImage image = nouvelle(32, 32);
    QPainter p(&image);
    const QRect r(1, 6, 30, 20);
    // Three vertical bands, each 10 px wide.
    auto bandes_v = [&](QColor a, QColor b, QColor c) {
        p.fillRect(QRect(r.left(), r.top(), 10, r.height()), a);
        p.fillRect(QRect(r.left() + 10, r.top(), 10, r.height()), b);
        p.fillRect(QRect(r.left() + 20, r.top(), 10, r.height()), c);
    };
    // Three horizontal bands: t = 20 / 3 = 6, so the bands are 6, 7 and 7 rows tall.
    auto bandes_h = [&](QColor a, QColor b, QColor c) {
        const int t = r.height() / 3;
        p.fillRect(QRect(r.left(), r.top(), r.width(), t), a);
        p.fillRect(QRect(r.left(), r.top() + t, r.width(), t + 1), b);
        p.fillRect(QRect(r.left(), r.top() + 2 * t + 1, r.width(), r.height() - 2 * t - 1), c);
    };
    // A border cross 6 px wide is drawn only when bord is valid (the default QColor() is not),
    // then a 4-px centre cross whose arms start 8 px from the left and top edges.
    auto croix = [&](QColor fond, QColor bord, QColor centre) {
        p.fillRect(r, fond);
        if (bord.isValid()) {
            p.fillRect(QRect(r.left() + 7, r.top(), 6, r.height()), bord);
            p.fillRect(QRect(r.left(), r.top() + 7, r.width(), 6), bord);
        }
        p.fillRect(QRect(r.left() + 8, r.top(), 4, r.height()), centre);
        p.fillRect(QRect(r.left(), r.top() + 8, r.width(), 4), centre);
    };
    const QColor bleu(0, 60, 160), blanc(255, 255, 255), rouge(210, 30, 40), vert(0, 140, 70), jaune(250, 200, 20),
        noir(20, 20, 20);
    if (pays == "germ")
        bandes_h(noir, rouge, jaune);
    else if (pays == "belg")
        bandes_v(noir, jaune, rouge);
    else if (pays == "fran")
        bandes_v(bleu, blanc, rouge);
    else if (pays == "italy")
        bandes_v(vert, blanc, rouge);
    else if (pays == "spain") {
        bandes_h(rouge, jaune, rouge);
        // Widens the yellow to rows 5 to 14 of the flag, leaving 5 red rows above and below.
        p.fillRect(QRect(r.left(), r.top() + 5, r.width(), 10), jaune);
    } else if (pays == "den")
        croix(rouge, QColor(), blanc);
    else if (pays == "fin")
        croix(blanc, QColor(), bleu);
    else if (pays == "norw")
        croix(rouge, blanc, bleu);
    else if (pays == "swed")
        croix(QColor(0, 90, 170), QColor(), jaune);
    else if (pays == "switz") {
        p.fillRect(r, rouge);
        // Absolute coordinates: the white cross spans x 13 to 18 and y 9 to 22, near the flag's
        // centre.
        p.fillRect(QRect(13, 9, 6, 14), blanc);
        p.fillRect(QRect(9, 13, 14, 6), blanc);
    } else if (pays == "port") {
        p.fillRect(QRect(r.left(), r.top(), 12, r.height()), vert);
        p.fillRect(QRect(r.left() + 12, r.top(), 18, r.height()), rouge);
        p.setBrush(jaune);
        p.setPen(Qt::NoPen);
        // The disc sits on the line between the two bands, at x = 13.
        p.drawEllipse(QPoint(r.left() + 12, r.center().y()), 4, 4);
    } else if (pays == "japan") {
        p.fillRect(r, blanc);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(rouge);
        p.setPen(Qt::NoPen);
        // For the rectangle (1, 6, 30, 20) center() is (15, 15), so the disc is centred at (16,
        // 16).
        p.drawEllipse(r.center() + QPoint(1, 1), 6, 6);
    } else if (pays == "can") {
        bandes_v(rouge, blanc, rouge);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(rouge);
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.center() + QPoint(1, 1), 3, 4);
    } else if (pays == "usa") {
        // Stripes 2 px tall every 3 rows, red for even i and white for odd; then a red top row and
        // a 13x10 blue canton at the top left.
        for (int i = 0; i < 7; ++i) p.fillRect(QRect(r.left(), r.top() + i * 3, r.width(), 2), i % 2 ? blanc : rouge);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), rouge);
        p.fillRect(QRect(r.left(), r.top(), 13, 10), bleu);
    } else if (pays == "uk") {
        p.fillRect(r, bleu);
        p.setPen(QPen(blanc, 4));
        // White 4-px diagonals first, then a 6-px white cross and a 4-px red cross over it.
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
        p.fillRect(QRect(r.left() + 12, r.top(), 6, r.height()), blanc);
        p.fillRect(QRect(r.left(), r.top() + 7, r.width(), 6), blanc);
        p.fillRect(QRect(r.left() + 13, r.top(), 4, r.height()), rouge);
        p.fillRect(QRect(r.left(), r.top() + 8, r.width(), 4), rouge);
    }
    // Every flag gets a grey 1-px border; the rectangle is shrunk by one so the pen stays inside
    // r.
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return image;
}

// A 96x48 rounded tile shaded from teinte lightened by 150 down to teinte, with the code centred
// in bold 12-point white.
QImage logo(const QString& code, QColor teinte) {
    QImage image = nouvelle(96, 48, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 48);
    g.setColorAt(0, teinte.lighter(150));
    g.setColorAt(1, teinte);
    p.setPen(QPen(teinte.darker(150), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, 92, 44), 8, 8);
    p.setPen(Qt::white);
    p.setFont(police(12, true));
    p.drawText(QRect(0, 0, 96, 48), Qt::AlignCenter, code);
    return image;
}

// A 16-px ball whose highlight is centred at (6, 5), above and left of its centre.
QImage bille(QColor c) {
    QImage image = nouvelle(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, c.lighter(190));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(170), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return image;
}

// Chart backgrounds of "\graph\": a quiet gradient per set, sized by role.
QImage fond_graphique(const QString& nom) {
    // The name is read by position: "ecr2_cb" gives set 2 from character 3 and role "cb" from
    // character 5 on.
    const int jeu = nom.mid(3, 1).toInt();
    const QString role = nom.mid(5);
    static const QColor teintes[] = {{235, 240, 250}, {240, 240, 236}, {232, 244, 236}, {248, 242, 228}};
    // Sets 1 to 4 map to the four tints in order.
    const QColor t = teintes[(jeu - 1) % 4];
    int l = 760;
    int h = 320;
    // Size by the role's first letter, tested in this order: h gives 760x40, g or d gives 60x320,
    // b gives 760x120, and any other gives 760x320; "ecr3_bg" is thus 760x120 and "ecr1_dh"
    // 60x320.
    if (role.startsWith('h'))
        h = 40;
    else if (role.startsWith('g'))
        l = 60;
    else if (role.startsWith('d'))
        l = 60;
    else if (role.startsWith('b'))
        h = 120;
    QImage image = nouvelle(l, h, Qt::white);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, t.lighter(104));
    g.setColorAt(1, t.darker(106));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0, 0, 0, 16));
    // Faint horizontal lines every 20 px.
    for (int y = 0; y < h; y += 20) p.drawLine(0, y, l, y);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Eight 8-px colour bars 48 px tall over a 16-px black-to-white ramp.
QImage mire() {
    QImage image = nouvelle(64, 64, Qt::white);
    QPainter p(&image);
    const QColor couleurs[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue, Qt::black};
    for (int i = 0; i < 8; ++i) p.fillRect(QRect(i * 8, 0, 8, 48), couleurs[i]);
    QLinearGradient g(0, 0, 64, 0);
    g.setColorAt(0, Qt::black);
    g.setColorAt(1, Qt::white);
    p.fillRect(QRect(0, 48, 64, 16), g);
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    // Exactly one argument, the output folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestrane_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    dossier_sortie = QString::fromLocal8Bit(argv[1]);

    // Window backgrounds and tab pictures.
    const QColor bleu_haut(214, 224, 240), bleu_bas(168, 186, 214), bande(58, 74, 128);
    // The home background has a 70-px band; most other window backgrounds use the default 26.
    ecrit(fond_fenetre(800, 600, bleu_haut, bleu_bas, bande, 70), "acceuil.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(222, 228, 238), QColor(186, 196, 216), bande), "ecr.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(226, 230, 238), QColor(190, 198, 214), bande), "fm0.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(230, 232, 226), QColor(196, 200, 188), QColor(80, 88, 70)), "fm1.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(220, 228, 240), QColor(178, 192, 216), bande), "fm2.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(228, 232, 240), QColor(196, 204, 222), bande), "interfacea.cd", "png");
    ecrit(fond_fenetre(800, 600, QColor(232, 236, 242), QColor(204, 210, 226), bande), "interfaceb.cd", "png");
    ecrit(fond_fenetre(720, 60, QColor(236, 240, 248), QColor(206, 214, 232), QColor(120, 134, 180)), "onglet.cd",
          "png");
    ecrit(fond_fenetre(360, 300, QColor(240, 242, 248), QColor(214, 220, 234), QColor(140, 150, 190)), "pan1.cd",
          "png");
    ecrit(fond_fenetre(360, 300, QColor(238, 244, 240), QColor(210, 226, 214), QColor(120, 160, 130)), "pan2.cd",
          "png");
    ecrit(fond_fenetre(360, 300, QColor(246, 242, 234), QColor(228, 218, 200), QColor(170, 150, 110)), "pan3.cd",
          "png");

    // Image buttons, at rest and under the pointer, and the message background.
    struct Bouton {
        const char* prefixe;
        std::function<void(QPainter&, QRectF, QColor)> glyphe;
        QColor teinte;
    };
    // Each button gives two files, its prefix plus "f1.bc" at rest and plus "n1.bc" under the
    // pointer: "b_nf1.bc" and "b_nn1.bc" for the first.
    const Bouton boutons[] = {{"b_n", glyphe_suivant, QColor(50, 90, 170)},
                              {"b_e", glyphe_disque, QColor(40, 130, 90)},
                              {"b_s", glyphe_croix, QColor(170, 60, 50)},
                              {"b_q", glyphe_sortie, QColor(90, 90, 110)}};
    for (const auto& b : boutons) {
        ecrit(bouton(b.glyphe, b.teinte, false), QString::fromLatin1(b.prefixe) + "f1.bc", "png");
        ecrit(bouton(b.glyphe, b.teinte, true), QString::fromLatin1(b.prefixe) + "n1.bc", "png");
    }
    // The message background: 250x132 with a 4-px band.
    ecrit(fond_fenetre(250, 132, QColor(240, 243, 250), QColor(206, 214, 232), QColor(120, 134, 180), 4), "msg.bc",
          "png");
    for (int n = 1; n <= 5; ++n) ecrit(conseil(n), QString("c%1.bc").arg(n), "png");

    // Pointer and trend pictures.
    ecrit_curseur(image_main(), "main.cur", 9, 1);
    // The arrows are written as BMP, matching their RGB32 form.
    ecrit(fleche(true), "haut.bmp", "bmp");
    ecrit(fleche(false), "bas.bmp", "bmp");

    const char* drapeaux[] = {"germ",  "uk",   "belg", "can",  "den",   "spain", "fin",  "fran",
                              "italy", "norw", "port", "swed", "switz", "usa",   "japan"};
    // Each flag is named "Flg" plus its key, such as "Flggerm.ico", and holds PNG data.
    for (const char* pays : drapeaux) ecrit(drapeau(pays), QString("Flg%1.ico").arg(pays), "png");

    const struct {
        const char* code;
        QColor teinte;
    } logos[] = {{"12007", QColor(40, 80, 150)},
                 {"12040", QColor(150, 60, 50)},
                 {"12592", QColor(40, 120, 80)},
                 {"13000", QColor(110, 70, 140)},
                 {"350000", QColor(60, 100, 120)}};
    // Each logo is named after its code, such as "12007.gif", and holds PNG data.
    for (const auto& l : logos) ecrit(logo(l.code, l.teinte), QString("%1.gif").arg(l.code), "png");
    ecrit(bille(QColor(40, 90, 200)), "b-bleu.gif", "png");
    ecrit(bille(QColor(200, 40, 40)), "b-rouge.gif", "png");
    ecrit(bille(QColor(40, 160, 60)), "b-vert.gif", "png");

    const QStringList graphiques = {"ecr1_c",  "ecr1_d",  "ecr1_dh", "ecr1_g",  "ecr1_h",  "ecr2_c",  "ecr2_cb",
                                    "ecr2_db", "ecr2_dc", "ecr2_dh", "ecr2_g",  "ecr2_gb", "ecr2_h",  "ecr3_b",
                                    "ecr3_bg", "ecr3_c",  "ecr3_g",  "ecr3_h",  "ecr4_c",  "ecr4_cb", "ecr4_db",
                                    "ecr4_dc", "ecr4_dh", "ecr4_g",  "ecr4_gb", "ecr4_h"};
    // Each chart background takes its list entry as the name, with ".bmp".
    for (const QString& g : graphiques) ecrit(fond_graphique(g), g + ".bmp", "bmp");
    ecrit(mire(), "test.bmp", "bmp");
    // Exit code 1 if any picture failed to write, otherwise 0.
    return echecs == 0 ? 0 : 1;
}
