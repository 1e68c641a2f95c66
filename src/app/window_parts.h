#pragma once

#include <QFrame>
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

}  // namespace kestrane::app
