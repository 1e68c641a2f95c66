#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <QTableWidget>
#include <initializer_list>

#include "app/image_button.h"

namespace kestrane::app {

class VelmoraWindow;

// A light panel over the window's background, with a thin rounded outline.
QFrame* panneau_clair(QWidget* parent, const QString& nom);

// The image button `Bouton_quitter` that closes a window and goes back to the home window.
ImageButton* bouton_retour_accueil(VelmoraWindow& fenetre);

// Column widths in design twips times the horizontal factor (1 when it is 0),
// each widened to its title so that no title is cut.
void largeurs_colonnes(QTableWidget* grille, std::initializer_list<int> twips, double echelle_x, double par_pixel);

// Widens each column of the grid that its titles or cells would not fit in.
void elargit_au_contenu(QTableWidget* grille);

// A panel that paints a skin picture over its whole surface, under its frame.
class PanneauPeau : public QFrame {
public:
    explicit PanneauPeau(QWidget* parent = nullptr) : QFrame(parent) {}
    void set_peau(const QImage& peau);
    const QImage& peau() const { return peau_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage peau_;
};

}  // namespace kestrane::app
