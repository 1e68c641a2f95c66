#pragma once

#include <array>
#include <string_view>

#include "charts/analyse.h"
#include "ui/canvas.h"

namespace kestrane::charts {

enum class TypeGraphique { Courbe, BarCharts, Chandeliers, PointsEtFigures };
enum class TypeQuadrillage { Aucun, Horizontal, Vertical, LesDeux };
enum class Echelle { Echelle1, Echelle2 };

// Items of the chart settings lists, in list order (the captions are the program's own).
inline constexpr std::array<std::string_view, 4> kItemsTypeGraphique = {"Courbe", "Bar charts", "Chandeliers",
                                                                        "Points et figures"};
inline constexpr std::array<std::string_view, 4> kItemsQuadrillage = {"Auncun", "Horizontal", "Vertical", "Les deux"};
inline constexpr std::array<std::string_view, 2> kItemsEchelle = {"Echelle 1", "Echelle 2"};

// What the second graph under the prices holds: list "Graphique 2:".
enum class Graphe2 { Volume, DIplusDImoins, DX, ADX, CCI, RSI, RWilliam, Stochastiques, MACD, Momentum, ROC };
inline constexpr std::array<std::string_view, 11> kItemsGraphe2 = {
    "Volume", "DI+, DI-", "DX", "ADX", "CCI", "R.S.I", "R% WILLIAM", "STOCASTIQUES", "MACD", "Momentum", "ROC"};

// The chart and indicator settings, with the values the window starts with.
struct ChartSettings {
    TypeGraphique txtTypeGraphique = TypeGraphique::Courbe;
    TypeQuadrillage txtTypeQuadrillage = TypeQuadrillage::Horizontal;
    Echelle txtEchelle = Echelle::Echelle1;
    Graphe2 txtGraph1 = Graphe2::Volume;
    int txtNbrecourbes = 2;
    // Curves 2, 3 and 4 are drawn only for days after these day numbers.
    double txtmoyenne1 = 20;
    double txtmoyenne2 = 50;
    double txtmoyenne3 = 100;
    // Point-and-figure box size (price units) and reversal (boxes).
    double txtPF = 2;
    int txtPFretournement = 3;
    IndicatorPeriods periodes;
};

}  // namespace kestrane::charts
