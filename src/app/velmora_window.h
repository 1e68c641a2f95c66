#pragma once

#include <QCursor>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <optional>
#include <vector>

#include "app/cls_color.h"
#include "app/twips.h"
#include "app/window_settings.h"

namespace kestrane::app {

class ImageButton;

// The painted title bar `BarreWindows`: drags the window when title bars are on.
class TitleBar : public QWidget {
    Q_OBJECT
public:
    TitleBar(QWidget* parent, bool deplacable);
    void set_image(const QImage& image);
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
    bool deplacable_;
    std::optional<QPoint> prise_;
};

// The close box `PictureEnd`: a click ends the program.
class CloseBox : public QWidget {
    Q_OBJECT
public:
    explicit CloseBox(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A borderless fixed-size window of the program, with its painted title bar,
// close box, outlines, background picture, custom pointer and image buttons.
// Controls are placed in design twips and scaled by the window's factors.
class VelmoraWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QColor couleur_barre_haut{97, 94, 154};
    static inline const QColor couleur_barre_bas{10, 16, 242};
    static constexpr double kHauteurBarreConception = 270;

    VelmoraWindow(const ReglagesFenetres& reglages, QWidget* parent, Qt::WindowFlags type);

    const ReglagesFenetres& reglages() const { return reglages_; }

    // Set-up of the home window: pointer, background "\inters\" + name, size and place.
    void Prepare_fenetre_accueil(const QString& fond);
    // Set-up of the installation and forecasting windows (background "fm2.cd").
    void Prepare_fenetre();
    // Lays out and paints the chrome; called at the end of the load step.
    void Prepare_barre_titre();
    void Dessine_barre_titre();

    // Places a control at its design place in twips; `hauteur_fixe` for lists
    // whose height cannot be set (their height is not scaled).
    void placer(QWidget* controle, double gauche, double haut, double largeur, double hauteur,
                bool hauteur_fixe = false);
    // Moves and sizes every placed control by the scale factors.
    void Appliquer_echelle();

    // Size and place on the screen from the scale factors.
    void taille_et_position();
    void charge_fond(const QString& fichier_inters);
    void charge_fond_btns(const QString& fichier_btns);
    void charge_curseur_perso();
    void applique_curseur_perso(QWidget* controle);
    bool a_curseur_perso() const { return curseur_.has_value(); }

    // Gives the grids DBGrid1 ... DBGrid<n> of the window the data grids'
    // background and text colours of the display parameters.
    void Couleurs_grilles(int n);

    // The Enter key in a box presses no button of the window.
    void sans_bouton_par_defaut();

    // Image buttons.
    void enregistre_bouton(ImageButton* bouton);
    void signale_survol() { survol_ = true; }
    bool survol() const { return survol_; }

    TitleBar* BarreWindows() const { return barre_; }
    CloseBox* PictureEnd() const { return fin_; }
    // The window's background as drawn behind its controls.
    QImage image_fond() const;
    double par_pixel() const { return par_pixel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Place {
        RectTwips conception;
        bool hauteur_fixe = false;
    };

    ReglagesFenetres reglages_;
    double par_pixel_;
    QImage fond_;
    std::optional<QCursor> curseur_;
    TitleBar* barre_ = nullptr;
    CloseBox* fin_ = nullptr;
    QHash<QWidget*, Place> places_;
    std::vector<QPointer<ImageButton>> boutons_;
    bool survol_ = false;
};

}  // namespace kestrane::app
