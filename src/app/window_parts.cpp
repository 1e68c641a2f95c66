/*
 * Builds pieces of window chrome: a light styled panel, the image button that returns to the home
 * window, column-width setters for table grids, and a frame that paints a stretched skin image.
 * Column widths start from twips times a horizontal factor, are converted by twips_en_pixels, and
 * are never narrower than the header's size hint.
 */
#include "app/window_parts.h"

#include <QHeaderView>
#include <QPainter>
#include <algorithm>

#include "app/twips.h"
#include "app/velmora_window.h"
#include "base/process_settings.h"

namespace kestrane::app {

QFrame* panneau_clair(QWidget* parent, const QString& nom) {
    auto* p = new QFrame(parent);
    p->setObjectName(nom);
    // The #name selector limits the style to this frame, so child widgets do not inherit the
    // background and border.
    p->setStyleSheet(QStringLiteral("#%1 { background: rgba(255, 255, 255, 165); border: 1px solid "
                                    "rgb(120, 134, 180); border-radius: 5px; }")
                         .arg(nom));
    return p;
}

ImageButton* bouton_retour_accueil(VelmoraWindow& fenetre) {
    auto* bouton = new ImageButton(fenetre, QString::fromStdString(base::reglages_processus().prefixes.quitter), true);
    bouton->setObjectName(QStringLiteral("Bouton_quitter"));
    bouton->setToolTip(QStringLiteral("Retour à l'accueil"));
    return bouton;
}

void largeurs_colonnes(QTableWidget* grille, std::initializer_list<int> twips, double echelle_x, double par_pixel) {
    // A factor of 0 is treated as 1, so the twips are converted unscaled.
    const double ex = echelle_x == 0 ? 1.0 : echelle_x;
    int colonne = 0;
    for (int largeur : twips) {
        const int titre = grille->horizontalHeader()->sectionSizeHint(colonne);
        // The nth twips value sets column n; taking the larger of it and the header hint keeps the
        // title whole.
        grille->setColumnWidth(colonne, std::max(twips_en_pixels(largeur * ex, par_pixel), titre));
        ++colonne;
    }
}

void elargit_au_contenu(QTableWidget* grille) {
    for (int c = 0; c < grille->columnCount(); ++c) {
        const int largeur = grille->columnWidth(c);
        // resizeColumnToContents may shrink a column, so the earlier width is put back when it was
        // wider: a column at 120 that fits in 80 stays at 120.
        grille->resizeColumnToContents(c);
        if (grille->columnWidth(c) < largeur) grille->setColumnWidth(c, largeur);
    }
}

void PanneauPeau::set_peau(const QImage& peau) {
    peau_ = peau;
    update();
}

void PanneauPeau::paintEvent(QPaintEvent* event) {
    if (!peau_.isNull()) {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image fills the whole rectangle without keeping its aspect ratio; smooth
        // transformation softens the scaling.
        p.drawImage(rect(), peau_);
    }
    // The base frame is painted after the skin, so its border appears over the image.
    QFrame::paintEvent(event);
}

}  // namespace kestrane::app
