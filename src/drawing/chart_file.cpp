/*
 * Writes a chart picture to a PNG or PDF file. compose lays out the areas with disposition_image,
 * wraps each in a PainterCanvas on one shared painter, and hands them to the caller's drawing
 * function. PNG paints onto a white QImage. PDF maps a window in the picture's pixels onto the
 * page, so one drawing code and one set of coordinates serve both.
 */
#include "drawing/chart_file.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>

#include "drawing/zone_canvas.h"

namespace kestrane::drawing {

namespace {

QFont police_pixels(int pixels) {
    QFont police;
    // Font sizes computed for small pictures may reach zero or less; they are raised to one pixel.
    police.setPixelSize(std::max(1, pixels));
    return police;
}

QRectF rect(const charts::Zone& z) { return QRectF(z.x, z.y, z.largeur, z.hauteur); }

// Lays the picture's areas on a painter whose coordinates are the picture's pixels, and draws.
void compose(QPainter& peintre, int largeur, int hauteur, bool volet, const DessinImage& dessin) {
    const charts::DispositionImage d = charts::disposition_image(largeur, hauteur, volet);
    PainterCanvas titre(peintre, rect(d.titre));
    PainterCanvas coin(peintre, rect(d.coin));
    PainterCanvas echelle(peintre, rect(d.echelle));
    PainterCanvas graph(peintre, rect(d.graph));
    PainterCanvas echelle2(peintre, rect(d.echelle2));
    PainterCanvas graphe2(peintre, rect(d.graphe2));
    PainterCanvas dates(peintre, rect(d.dates));
    QFont grasse = police_pixels(d.police_titre);
    grasse.setBold(true);
    titre.set_font(grasse);
    echelle.set_font(police_pixels(d.police_echelle));
    graph.set_font(police_pixels(d.police_echelle));
    for (PainterCanvas* zone : {&echelle2, &graphe2, &dates}) zone->set_font(police_pixels(d.police_texte));
    // Without the pane, the second graph, its scale and the dates are passed as null, though their
    // areas are still laid out.
    if (volet) {
        dessin({titre, coin, {graph, echelle, &graphe2, &echelle2, &dates}});
    } else {
        dessin({titre, coin, {graph, echelle, nullptr, nullptr, nullptr}});
    }
}

}  // namespace

bool enregistre_image_graphique(const QString& fichier, charts::FormatImage format, int largeur, int hauteur,
                                bool volet, const DessinImage& dessin) {
    if (format == charts::FormatImage::Png) {
        QImage image(largeur, hauteur, QImage::Format_RGB32);
        if (image.isNull()) return false;
        image.fill(Qt::white);
        {
            QPainter peintre(&image);
            compose(peintre, largeur, hauteur, volet, dessin);
        }
        return image.save(fichier, "PNG");
    }
    // A page of the picture's size at 96 pixels to the inch, drawn in the picture's pixels.
    QPdfWriter pdf(fichier);
    pdf.setResolution(96);
    pdf.setPageSize(QPageSize(QSizeF(largeur, hauteur), QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Kestrane"));
    QPainter peintre;
    if (!peintre.begin(&pdf)) return false;
    // For example, an 800 by 600 picture gives a page of 800 by 600 points, about 1067 by 800
    // device units at 96 per inch, and the window scales the picture's pixels onto them.
    peintre.setWindow(0, 0, largeur, hauteur);
    peintre.setViewport(0, 0, pdf.width(), pdf.height());
    compose(peintre, largeur, hauteur, volet, dessin);
    return peintre.end();
}

}  // namespace kestrane::drawing
