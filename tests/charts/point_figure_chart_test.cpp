#include "charts/point_figure_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "charts/chart_data.h"
#include "support/recording.h"
#include "charts/chart_colours.h"

namespace kestrane::charts {
namespace {

using testing::DrawCall;
using testing::RecordingCanvas;

// A cell as (column, row) with its kind of mark.
using Case = std::pair<int, int>;

struct Marques {
    std::set<Case> croix;
    std::set<Case> ronds;
    std::set<Case> premiere_case;
};

struct PointsFigures {
    RecordingCanvas graph;
    RecordingCanvas echelle;
    base::ParametresAffichage couleurs = couleurs_par_defaut();
    ChartSettings reglages;
    ChartFrame cadre;

    PointsFigures() { reglages.txtTypeGraphique = TypeGraphique::PointsEtFigures; }

    void dessine(const std::vector<double>& c) {
        DaySeries jours;
        for (std::size_t i = 0; i < c.size(); ++i) {
            jours.Serie_dernier[i + 1] = c[i];
            jours.Serie_haut[i + 1] = c[i];
            jours.Serie_bas[i + 1] = c[i];
        }
        cadre = Dessinetablo1({graph, echelle}, jours, reglages, couleurs, static_cast<int>(c.size()));
    }

    // Reads the marks back into cells of the grid of K boxes.
    Marques marques(int K) const {
        const double largeur = 1110.0 / 51;
        const double hauteur = 1110.0 / (K + 1);
        auto colonne = [&](double x) { return static_cast<int>(std::lround(x / largeur)); };
        auto rangee = [&](double y_haut) { return static_cast<int>(std::lround((1110 - y_haut) / hauteur)) + 1; };
        Marques m;
        for (const auto& c : graph.calls) {
            if (c.kind == DrawCall::Kind::Circle) {
                const Case cellule{colonne(c.x1 - largeur / 2), rangee(c.y1 + hauteur / 2)};
                EXPECT_NEAR(c.x2, largeur / 2, 1e-9);
                (c.colour == couleurs.ColCourbe3 ? m.premiere_case : m.ronds).insert(cellule);
            } else if (c.kind == DrawCall::Kind::Line && c.colour == couleurs.ColCourbe1 && c.x1 < c.x2) {
                m.croix.insert({colonne(c.x1), rangee(c.y1)});
            }
        }
        return m;
    }
};

TEST(PointFigureChart, GridPreparationRaisesThePartialBox) {
    struct Cas {
        double haut, bas, b;
        int K;
        double T;
    };
    const std::vector<Cas> cas = {{70, 60, 2, 5, 70}, {70, 60, 3, 4, 72}, {70, 40, 0.1, 300, 70}, {9, 5, 0.5, 8, 9}};
    for (const auto& c : cas) {
        const auto g = prepare_grille_points_figures(c.haut, c.bas, c.b);
        EXPECT_EQ(g.K, c.K) << c.b;
        EXPECT_NEAR(g.T, c.T, 1e-9) << c.b;
        EXPECT_TRUE(g.valide());
    }
    EXPECT_FALSE(prepare_grille_points_figures(70, 60, 0).valide());
    EXPECT_FALSE(prepare_grille_points_figures(70, 60, -2).valide());
}

TEST(PointFigureChart, FirstBoxThenAColumnOfCrosses) {
    PointsFigures pf;
    pf.dessine({61, 63, 65});
    // Scale 60..70, B = 2: K = 5 boxes, six rows from 70-68 (row 1) to 60-58 (row 6).
    EXPECT_EQ(pf.reglages.txtTypeQuadrillage, TypeQuadrillage::LesDeux);
    EXPECT_EQ(pf.reglages.txtNbrecourbes, 1);
    const auto m = pf.marques(5);
    EXPECT_EQ(m.premiere_case, (std::set<Case>{{1, 5}}));  // 60-62
    EXPECT_EQ(m.croix, (std::set<Case>{{1, 4}, {1, 3}}));  // 62-64, then 64-66
    EXPECT_TRUE(m.ronds.empty());
}

TEST(PointFigureChart, GridLinesAndLevelLabels) {
    PointsFigures pf;
    pf.dessine({61, 63, 65});
    std::size_t horizontales = 0, verticales = 0;
    for (const auto& c : pf.graph.calls) {
        if (c.kind != DrawCall::Kind::Line || c.colour != pf.couleurs.Colquadrillage) continue;
        (c.y1 == c.y2 ? horizontales : verticales) += 1;
    }
    EXPECT_EQ(horizontales, 6u);  // K + 1
    EXPECT_EQ(verticales, 51u);
    // Levels 68 down to 60 are labelled, the top level 70 is not.
    std::string texte;
    for (const auto& c : pf.echelle.calls) {
        if (c.kind == DrawCall::Kind::Text) texte += c.text;
    }
    EXPECT_EQ(texte, "6866646260");
}

TEST(PointFigureChart, ReversalNeedsThreeBoxes) {
    // Crosses topped at 66 (f = 66); 61 stays, 59.9 < 60 reverses.
    PointsFigures pf;
    pf.dessine({61, 63, 65, 61, 59.9});
    // Scale 50..70: K = 10, rows of 2 from 70 down; row r spans 72 - 2r .. 70 - 2r.
    const auto m = pf.marques(10);
    EXPECT_EQ(m.premiere_case, (std::set<Case>{{1, 5}}));  // 60-62
    EXPECT_EQ(m.croix, (std::set<Case>{{1, 4}, {1, 3}}));
    // One box below the highest cross (64-66): 62-64 down to the row of 59.9 (58-60).
    EXPECT_EQ(m.ronds, (std::set<Case>{{2, 4}, {2, 5}, {2, 6}}));

    PointsFigures sans;
    sans.dessine({61, 63, 65, 61, 60});
    EXPECT_TRUE(sans.marques(10).ronds.empty());
}

TEST(PointFigureChart, CloseOnALevel) {
    // In a column of crosses, 66 exactly adds the row above it (66-68).
    PointsFigures pf;
    pf.dessine({61, 63, 66, 62});
    EXPECT_EQ(pf.marques(5).croix, (std::set<Case>{{1, 4}, {1, 3}, {1, 2}}));

    // In a column of circles, a close on its bottom level adds nothing.
    PointsFigures bas;
    bas.dessine({65, 63, 62, 62});
    // Scale 60..70; first box 64-66 (row 3); 63 circles 62-64 (row 4): bottom 62.
    const auto m = bas.marques(5);
    EXPECT_EQ(m.premiere_case, (std::set<Case>{{1, 3}}));
    EXPECT_EQ(m.ronds, (std::set<Case>{{1, 4}}));
}

TEST(PointFigureChart, UndecidedStartDrawsOnlyTheFirstBox) {
    PointsFigures pf;
    pf.dessine({61, 61.5, 61.2, 75});  // the last day never decides the first move
    const auto m = pf.marques(prepare_grille_points_figures(80, 60, 2).K);
    EXPECT_EQ(m.premiere_case.size(), 1u);
    EXPECT_TRUE(m.croix.empty());
    EXPECT_TRUE(m.ronds.empty());
}

TEST(PointFigureChart, InvalidBoxOrReversalDrawsNoColumn) {
    PointsFigures sans_case;
    sans_case.reglages.txtPF = 0;
    sans_case.dessine({61, 63, 65});
    EXPECT_EQ(sans_case.graph.count(DrawCall::Kind::Circle), 0u);
    EXPECT_EQ(sans_case.graph.count(DrawCall::Kind::Line), 0u);

    PointsFigures sans_retournement;
    sans_retournement.reglages.txtPFretournement = 0;
    sans_retournement.dessine({61, 63, 65});
    EXPECT_EQ(sans_retournement.graph.count(DrawCall::Kind::Circle), 0u);
}

TEST(PointFigureChart, ABoxTooSmallForThePricesIsRefusedNotDrawnRowByRow) {
    // Scale 60..70: a box of .0001 would make 100000 rows, one of 1E-300 a
    // number of rows no integer holds.
    for (const double taille_case : {0.0001, 1e-300, 5e-324}) {
        PointsFigures pf;
        pf.reglages.txtPF = taille_case;
        pf.dessine({61, 63, 65});
        EXPECT_TRUE(pf.cadre.grille_trop_fine) << taille_case;
        EXPECT_EQ(pf.graph.count(DrawCall::Kind::Line), 0u) << taille_case;
        EXPECT_EQ(pf.graph.count(DrawCall::Kind::Circle), 0u) << taille_case;
    }
    // A close of 1E300 lies far off any grid: it is put in the top row
    // instead of being turned into a row number no integer holds.
    PointsFigures enorme;
    enorme.dessine({61, 1e300, 65, 1e300});
    EXPECT_FALSE(enorme.cadre.grille_trop_fine);
    EXPECT_LT(enorme.graph.count(DrawCall::Kind::Line), 200u);
    EXPECT_FALSE(prepare_grille_points_figures(70, 60, 0.0001).valide());
    EXPECT_TRUE(prepare_grille_points_figures(70, 60, 0.0001).trop_de_rangees);
    // The largest grid still drawn.
    const auto g = prepare_grille_points_figures(70, 60, 10.0 / (kRangeesMaxPointsFigures - 1));
    EXPECT_TRUE(g.valide());
    EXPECT_FALSE(g.trop_de_rangees);
    EXPECT_FALSE(message_grille_trop_fine().ligne1.empty());
}

TEST(PointFigureChart, ReadOutFollowsTheRows) {
    PointsFigures pf;
    pf.dessine({61, 63, 65});
    // y = 0 is the bottom of the last row (58), y = 1110 the top (70).
    EXPECT_NEAR(pf.cadre.prix_y0, 58, 1e-9);
    EXPECT_NEAR(pf.cadre.prix_y0 + 1110 * pf.cadre.prix_par_unite, 70, 1e-9);
}

}  // namespace
}  // namespace kestrane::charts
