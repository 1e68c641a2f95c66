/*
 * Turns a label into a picture button: the constructor loads a rest and a hover picture from the
 * application's \btns folder and registers the control with its window. The first move over it
 * shows the hover picture, unless garde_image, and each move is reported to the window. Only
 * image_repos brings the rest picture back, since the control has no handler for the pointer
 * leaving.
 */
#include "app/image_button.h"

#include <QMouseEvent>

#include "app/app_path.h"
#include "app/picture_loader.h"
#include "app/velmora_window.h"

namespace kestrane::app {

ImageButton::ImageButton(VelmoraWindow& fenetre, const QString& prefixe, bool curseur_perso, bool garde_image)
    : QLabel(&fenetre), fenetre_(fenetre), prefixe_(prefixe), curseur_perso_(curseur_perso), garde_image_(garde_image) {
    const auto& dossier = fenetre.reglages().dossier_application;
    repos_ = charge_image(chemin_application(dossier, ("\\btns\\" + prefixe + "f1.bc").toStdString()));
    survol_ = charge_image(chemin_application(dossier, ("\\btns\\" + prefixe + "n1.bc").toStdString()));
    setMouseTracking(true);
    setScaledContents(true);
    if (curseur_perso_) fenetre.applique_curseur_perso(this);
    fenetre.enregistre_bouton(this);
    montre(repos_);
}

void ImageButton::montre(const QImage& image) {
    // A missing picture leaves the control as it is; it still answers clicks.
    if (!image.isNull()) setPixmap(QPixmap::fromImage(image));
}

void ImageButton::image_repos() {
    survole_ = false;
    montre(repos_);
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    if (!survole_ && !garde_image_) montre(survol_);
    survole_ = true;
    fenetre_.signale_survol();
    // Kept here: passed on, the window would take it for its background.
    event->accept();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    appuye_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    // The click needs a left press begun here and a left release inside the rect, so a press
    // dragged out and released elsewhere emits nothing.
    const bool clic = appuye_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    appuye_ = false;
    event->accept();
    if (clic) emit clicked();
}

}  // namespace kestrane::app
