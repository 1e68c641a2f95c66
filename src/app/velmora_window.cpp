/*
 * Draws and runs the program's borderless windows. Each window paints its stretched background and
 * outlines, a painted title bar moves it, and a close box ends the program. Controls are placed in
 * design twips through placer, which remembers each place so Appliquer_echelle can rescale from
 * it. Prepare_barre_titre sizes the bar from the window's width, so it belongs after the
 * Prepare_fenetre functions have fixed size and place.
 */
#include "app/velmora_window.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include "app/app_path.h"
#include "app/image_button.h"
#include "app/picture_loader.h"
#include "app/program_end.h"
#include "base/process_settings.h"

namespace kestrane::app {

namespace {

// One painter serves every title bar of the program.
ClsColor& peintre_titres() {
    // Its style and alignment fields are set again before each title is drawn, since every window
    // shares them.
    static ClsColor peintre;
    return peintre;
}

const QColor couleur_contour{24, 28, 64};
const QColor couleur_boite_fermeture{150, 190, 240};

}  // namespace

TitleBar::TitleBar(QWidget* parent, bool deplacable) : QWidget(parent), deplacable_(deplacable) {}

void TitleBar::set_image(const QImage& image) {
    image_ = image;
    update();
}

void TitleBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!image_.isNull()) p.drawImage(QPoint(0, 0), image_);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
    if (!deplacable_ || event->button() != Qt::LeftButton) return;
    QWidget* fenetre = window();
    // The system's interactive move, as if the caption had been grabbed; where
    // the platform has none, the bar follows the mouse itself.
    if (fenetre->windowHandle() != nullptr && fenetre->windowHandle()->startSystemMove()) return;
    // Offset of the press from the window's corner, kept until release so moves keep the same grip
    // point.
    prise_ = event->globalPosition().toPoint() - fenetre->pos();
}

void TitleBar::mouseMoveEvent(QMouseEvent* event) {
    if (prise_ && (event->buttons() & Qt::LeftButton)) window()->move(event->globalPosition().toPoint() - *prise_);
}

void TitleBar::mouseReleaseEvent(QMouseEvent*) { prise_.reset(); }

CloseBox::CloseBox(QWidget* parent) : QWidget(parent) {}

void CloseBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QColor(255, 255, 255));
    p.setBrush(couleur_boite_fermeture);
    p.drawRect(r);
    p.setPen(QPen(QColor(20, 30, 90), 1.6));
    const double m = r.width() * 0.28;
    p.drawLine(r.topLeft() + QPointF(m, m), r.bottomRight() - QPointF(m, m));
    p.drawLine(r.topRight() + QPointF(-m, m), r.bottomLeft() + QPointF(m, -m));
}

void CloseBox::mouseReleaseEvent(QMouseEvent* event) {
    // Acts on release, and only inside the box, so a press dragged out of it ends nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Terminer_programme();
}

VelmoraWindow::VelmoraWindow(const ReglagesFenetres& reglages, QWidget* parent, Qt::WindowFlags type)
    : QDialog(parent, type | Qt::FramelessWindowHint), reglages_(reglages), par_pixel_(twips_par_pixel(parent)) {
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(8.5);
    setFont(police);
    barre_ = new TitleBar(this, reglages_.AvecBarreWindows == 1);
    // A child of the bar, so it hides and shows with it and is placed in the bar's coordinates.
    fin_ = new CloseBox(barre_);
}

void VelmoraWindow::charge_fond(const QString& fichier_inters) {
    fond_ =
        charge_image(chemin_application(reglages_.dossier_application, ("\\inters\\" + fichier_inters).toStdString()));
    update();
}

void VelmoraWindow::charge_fond_btns(const QString& fichier_btns) {
    fond_ = charge_image(chemin_application(reglages_.dossier_application, ("\\btns\\" + fichier_btns).toStdString()));
    update();
}

void VelmoraWindow::charge_curseur_perso() {
    curseur_ = charge_curseur(chemin_application(reglages_.dossier_application, "\\mod\\main.cur"));
    applique_curseur_perso(fin_);
}

void VelmoraWindow::applique_curseur_perso(QWidget* controle) {
    // Without the pointer file the control keeps the arrow.
    if (curseur_) controle->setCursor(*curseur_);
}

void VelmoraWindow::taille_et_position() {
    const RectTwips ecran = ecran_en_twips(this);
    const RectTwips r = position_fenetre(ecran.largeur, ecran.hauteur, reglages_.EchelleX, reglages_.EchelleY);
    // The screen's origin is added so the window lands on its own screen; at 15 per pixel, 9600 x
    // 7200 twips become 640 x 480 pixels.
    const QRect pixels =
        rect_en_pixels({ecran.gauche + r.gauche, ecran.haut + r.haut, r.largeur, r.hauteur}, par_pixel_);
    setFixedSize(pixels.size());
    move(pixels.topLeft());
}

void VelmoraWindow::Prepare_fenetre_accueil(const QString& fond) {
    charge_curseur_perso();
    charge_fond(fond);
    taille_et_position();
}

void VelmoraWindow::Prepare_fenetre() {
    charge_curseur_perso();
    charge_fond(QStringLiteral("fm2.cd"));
    taille_et_position();
}

void VelmoraWindow::placer(QWidget* controle, double gauche, double haut, double largeur, double hauteur,
                           bool hauteur_fixe) {
    // Insert replaces an earlier place of the same control. The design rectangle is kept unscaled
    // so rescaling never compounds.
    places_.insert(controle, Place{{gauche, haut, largeur, hauteur}, hauteur_fixe});
    controle->setGeometry(rect_en_pixels({gauche, haut, largeur, hauteur}, par_pixel_));
}

void VelmoraWindow::Appliquer_echelle() {
    // An X factor of 0 keeps the design places; a missing Y factor counts as 1.25, as in
    // position_fenetre.
    if (reglages_.EchelleX == 0) return;
    const double ex = reglages_.EchelleX;
    const double ey = reglages_.EchelleY > 0 ? reglages_.EchelleY : 1.25;
    for (auto it = places_.cbegin(); it != places_.cend(); ++it) {
        const RectTwips& d = it.value().conception;
        const double hauteur = it.value().hauteur_fixe ? d.hauteur : d.hauteur * ey;
        // At factors 1.5 and 1.25 and 15 per pixel, place 100, 60, 1100, 300 becomes 10, 5, 110,
        // 25 pixels, or height 20 when fixed.
        it.key()->setGeometry(rect_en_pixels({d.gauche * ex, d.haut * ey, d.largeur * ex, hauteur}, par_pixel_));
    }
}

QImage VelmoraWindow::image_fond() const {
    QImage image(size(), QImage::Format_RGB32);
    // Filled with the window colour first, so a missing background still yields an opaque image
    // the size of the window.
    image.fill(palette().color(QPalette::Window));
    if (!fond_.isNull()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(image.rect(), fond_);
    }
    return image;
}

void VelmoraWindow::Prepare_barre_titre() {
    const int largeur = width();
    if (reglages_.AvecBarreWindows != 1) {
        // Hidden, and the window repainted so paintEvent drops the bar's outline.
        barre_->hide();
        update();
        return;
    }
    const double echelle_y = reglages_.EchelleX == 0 ? 1.0 : (reglages_.EchelleY > 0 ? reglages_.EchelleY : 1.25);
    // 270 design twips times the Y factor: at 1.25 and 15 per pixel, 337.5 twips give 23 pixels.
    const int hauteur_barre = twips_en_pixels(kHauteurBarreConception * echelle_y, par_pixel_);
    // Inset by one pixel so the window outline stays visible around it.
    barre_->setGeometry(1, 1, largeur - 2, hauteur_barre);
    // The close box is placed in the bar's own twips.
    const double largeur_barre_twips = (largeur - 2) * par_pixel_;
    // Unscaled: 300 twips in from the bar's right end, 70 down, 200 square; a 638-pixel bar puts
    // it at 618, 5, 13 by 13.
    fin_->setGeometry(rect_en_pixels({largeur_barre_twips - 300, 70, 200, 200}, par_pixel_));
    applique_curseur_perso(fin_);
    barre_->show();
    barre_->raise();
    Dessine_barre_titre();
    update();
}

void VelmoraWindow::Dessine_barre_titre() {
    QImage image(barre_->size(), QImage::Format_RGB32);
    QFont police = font();
    police.setBold(true);
    police.setPointSizeF(9);
    ClsColor& peintre = peintre_titres();
    peintre.vStyle = 0;
    peintre.vTextAlign = 1;
    // Drawn into an image the bar's size, from the window background and the bar's place on it,
    // with the title in bold white.
    peintre.Fill_Rectangle(image, image_fond(), barre_->pos(), couleur_barre_haut, couleur_barre_bas,
                           QStringLiteral("Velmora"), police, Qt::white);
    barre_->set_image(image);
}

void VelmoraWindow::Couleurs_grilles(int n) {
    const auto& affichage = base::reglages_processus().affichage;
    const auto couleur = [](base::Colour c) { return QColor(c.r, c.g, c.b); };
    // Without a display record both colours are black: the grids keep their own
    // rather than show black text on black.
    if (affichage.DBGrid1Color == affichage.DBGrid1textColor) return;
    for (int k = 1; k <= n; ++k) {
        // Grids are found by object name. Missing numbers are skipped, and n below 1 changes
        // nothing.
        auto* grille = findChild<QAbstractItemView*>(QStringLiteral("DBGrid%1").arg(k));
        if (grille == nullptr) continue;
        QPalette palette = grille->palette();
        palette.setColor(QPalette::Base, couleur(affichage.DBGrid1Color));
        palette.setColor(QPalette::Text, couleur(affichage.DBGrid1textColor));
        grille->setPalette(palette);
    }
}

void VelmoraWindow::sans_bouton_par_defaut() {
    for (QPushButton* bouton : findChildren<QPushButton*>()) {
        // Both flags are cleared, since a dialog makes its push buttons auto-default and Enter
        // would otherwise press one.
        bouton->setAutoDefault(false);
        bouton->setDefault(false);
    }
}

// Held by QPointer, so buttons deleted later turn null and are skipped.
void VelmoraWindow::enregistre_bouton(ImageButton* bouton) { boutons_.emplace_back(bouton); }

void VelmoraWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!fond_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), fond_);
    }
    // Contour2Shape: the window outline; Contour1Shape: the title bar outline.
    p.setPen(couleur_contour);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (reglages_.AvecBarreWindows == 1 && barre_->isVisible()) {
        // The bar sits at 1, 1, so a rectangle one pixel larger than it outlines its edge.
        p.drawRect(QRect(0, 0, barre_->width() + 1, barre_->height() + 1));
    }
}

void VelmoraWindow::mouseMoveEvent(QMouseEvent* event) {
    // Over the background: the arrow, and every image button back at rest.
    if (survol_) {
        // Mouse tracking, set in the constructor, brings these moves without a button held; the
        // reset runs once per reported hover.
        survol_ = false;
        for (const auto& bouton : boutons_) {
            if (bouton) bouton->image_repos();
        }
    }
    QDialog::mouseMoveEvent(event);
}

void VelmoraWindow::keyPressEvent(QKeyEvent* event) {
    // These windows close only through their own buttons.
    if (event->key() == Qt::Key_Escape) {
        // Accepted here because QDialog would otherwise close the window on Escape.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kestrane::app
