#include "charts/point_figure_chart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "charts/scale_labels.h"
#include "base/number_text.h"

namespace kestrane::charts {

PointFigureGrid prepare_grille_points_figures(double haut, double bas, double taille_case) {
    PointFigureGrid grille;
    grille.P = bas;
    grille.B = taille_case;
    if (!(taille_case > 0) || !std::isfinite(taille_case)) {
        grille.K = -1;
        return grille;
    }
    const double rapport = (haut - bas) / taille_case;
    if (!std::isfinite(rapport) || rapport >= kRangeesMaxPointsFigures) {
        grille.K = -1;
        grille.trop_de_rangees = true;
        return grille;
    }
    // A ratio with a decimal part is raised by 1; decided on the written number
    // so that 29.999999999999996 computed for 30 stays 30.
    const std::string texte = base::texte_nombre(rapport);
    const double entier = std::trunc(rapport);
    const bool decimal = texte.find('.') != std::string::npos && !base::est_forme_exposant(texte);
    grille.K = std::max(0, static_cast<int>(decimal ? entier + 1 : std::round(rapport)));
    grille.T = grille.P + grille.K * grille.B;
    return grille;
}

namespace {

enum class Direction { Aucune, Haut, Bas };

class GrillePointsFigures {
public:
    GrillePointsFigures(ChartSurfaces surfaces, const PointFigureGrid& g, const base::ParametresAffichage& couleurs)
        : graph_(surfaces.graph), g_(g), couleurs_(couleurs) {}

    int rangees() const { return g_.K + 1; }
    // Price of level a (a = 1..K+2): the top of row a and the bottom of row a - 1.
    double niveau(int a) const { return g_.T - (a - 1) * g_.B; }
    double ligne_y(int a) const { return kLargeurGraphique - (a - 1) * kLargeurGraphique / rangees(); }

    // First row from the top with level r >= v >= level r + 1; row 1 when none.
    int rangee(double v) const {
        // A price far off the grid (or not a number) lands on row 1.
        const double ecart = std::ceil((g_.T - v) / g_.B);
        if (!(ecart >= -2 && ecart <= rangees() + 2)) return 1;
        const int estimation = static_cast<int>(ecart);
        const int debut = std::clamp(estimation - 2, 1, rangees());
        const int fin = std::clamp(estimation + 2, 1, rangees());
        for (int r = debut; r <= fin; ++r) {
            if (niveau(r) >= v && v >= niveau(r + 1)) return r;
        }
        return 1;
    }

    double gauche(int c) const { return kLargeurGraphique * c / 51; }
    double droite(int c) const { return kLargeurGraphique * (c + 1) / 51; }

    void croix(int c, int r) {
        graph_.line(gauche(c), ligne_y(r), droite(c), ligne_y(r + 1), couleurs_.ColCourbe1);
        graph_.line(droite(c), ligne_y(r), gauche(c), ligne_y(r + 1), couleurs_.ColCourbe1);
    }
    void rond(int c, int r, base::Colour couleur) {
        graph_.circle((gauche(c) + droite(c)) / 2, (ligne_y(r) + ligne_y(r + 1)) / 2, (droite(c) - gauche(c)) / 2,
                      couleur);
    }

    // Crosses the rows of the prices s, s + B, ... up to m in column c; returns
    // the top price of the last row crossed, or f when none is.
    double croix_montantes(int c, double s, double m, double f) {
        for (int k = 0; k <= rangees() + 2; ++k) {
            const double prix = s + k * g_.B;
            if (prix > m) break;
            const int r = rangee(prix);
            croix(c, r);
            f = niveau(r);
        }
        return f;
    }
    // Circles the rows of the prices s, s - B, ... down to m in column c; returns
    // the bottom price of the last row circled, or f when none is.
    double ronds_descendants(int c, double s, double m, double f) {
        for (int k = 0; k <= rangees() + 2; ++k) {
            const double prix = s - k * g_.B;
            if (prix < m) break;
            const int r = rangee(prix);
            rond(c, r, couleurs_.ColCourbe1);
            f = niveau(r + 1);
        }
        return f;
    }
    double bas_de_rangee(double v) const { return niveau(rangee(v) + 1); }

private:
    ui::Canvas& graph_;
    const PointFigureGrid& g_;
    const base::ParametresAffichage& couleurs_;
};

}  // namespace

void DessineGraphTabloPointsFigures(ChartSurfaces surfaces, const Serie& C, int n, const PointFigureGrid& g,
                                    TypeQuadrillage quadrillage, int retournement,
                                    const base::ParametresAffichage& couleurs) {
    if (!g.valide()) return;
    n = std::clamp(n, 0, std::min(kCapaciteJours, static_cast<int>(C.size()) - 1));
    GrillePointsFigures grille(surfaces, g, couleurs);

    for (int a = 1; a <= g.K + 1; ++a) {
        const double y = grille.ligne_y(a);
        if (quadrillage == TypeQuadrillage::Horizontal || quadrillage == TypeQuadrillage::LesDeux) {
            surfaces.graph.line(0, y, kLargeurGraphique, y, couleurs.Colquadrillage);
        }
        if (a > 1) imprime_graduation(surfaces.echelle, grille.niveau(a), y + 30, couleurs.Colcaractere);
    }
    if (quadrillage == TypeQuadrillage::Vertical || quadrillage == TypeQuadrillage::LesDeux) {
        for (int i = 1; i <= 51; ++i) {
            const double x = kLargeurGraphique * i / 51;
            surfaces.graph.line(x, 0, x, kLargeurGraphique, couleurs.Colquadrillage);
        }
    }
    if (n < 1 || retournement < 1) return;

    const double B = g.B;
    const double R = retournement;
    int c = 1;
    const int b0 = grille.rangee(C[1]);
    const double haut_case = grille.niveau(b0);
    const double bas_case = grille.niveau(b0 + 1);
    grille.rond(c, b0, couleurs.ColCourbe3);

    Direction sens = Direction::Aucune;
    double f = 0, m = 0, s = 0;
    int jour_decisif = 0;
    for (int k = 2; k <= n - 1; ++k) {
        if (C[k] >= haut_case) {
            sens = Direction::Haut;
            m = grille.bas_de_rangee(C[k]);
            s = haut_case;
            f = grille.croix_montantes(c, s, m, haut_case);
        } else if (C[k] <= bas_case) {
            sens = Direction::Bas;
            m = grille.bas_de_rangee(C[k]);
            s = bas_case - B;
            // A close on the first box's bottom circles nothing: the first box stays the bottom.
            f = grille.ronds_descendants(c, s, m, bas_case);
        } else {
            continue;
        }
        jour_decisif = k;
        break;
    }
    // No close leaves the first box: only the first box is drawn.
    if (sens == Direction::Aucune) return;

    for (int j = jour_decisif + 1; j <= n; ++j) {
        if (sens == Direction::Haut) {
            if (C[j] >= f) {
                m = grille.bas_de_rangee(C[j]);
                f = grille.croix_montantes(c, s, m, f);
            } else if (C[j] < f - R * B) {
                sens = Direction::Bas;
                ++c;
                const double h = grille.bas_de_rangee(C[j]);
                s = m - B;
                f = grille.ronds_descendants(c, s, h, f);
                m = h;
            }
        } else {
            if (C[j] < f) {
                m = grille.bas_de_rangee(C[j]);
                f = grille.ronds_descendants(c, s, m, f);
            } else if (C[j] >= f + R * B) {
                sens = Direction::Haut;
                ++c;
                const double haut = grille.bas_de_rangee(C[j]);
                s = m + B;
                f = grille.croix_montantes(c, s, haut, f);
                m = haut;
            }
        }
    }
}

}  // namespace kestrane::charts
