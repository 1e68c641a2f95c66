#pragma once

// What "chart" and "indicator" share: the "Graphique" tab's "Affichage" on
// the same files, without a screen. The stock is chosen as the market list
// does, its stored period and horizon are shown, and the chart is prepared
// exactly as the button prepares it.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "charts/analyse.h"
#include "charts/chart_colours.h"
#include "charts/chart_data.h"
#include "charts/chart_picture.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "cli/command_options.h"
#include "cli/command.h"

namespace kestrane::cli {

namespace graphique {

// A chart type by its caption, letter case aside.
std::optional<charts::TypeGraphique> type_graphique(std::string_view texte);

// The indicator names of the command line and the second-graph items they stand for.
struct NomIndicateur {
    std::string_view nom;
    charts::Graphe2 graphe2;
    std::size_t periodes;  // how many periods the computation takes
};
inline constexpr NomIndicateur kIndicateurs[] = {
    {"DI", charts::Graphe2::DIplusDImoins, 1},
    {"DX", charts::Graphe2::DX, 1},
    {"ADX", charts::Graphe2::ADX, 1},
    {"CCI", charts::Graphe2::CCI, 1},
    {"RSI", charts::Graphe2::RSI, 1},
    {"WILLIAMS", charts::Graphe2::RWilliam, 1},
    {"STOCH", charts::Graphe2::Stochastiques, 2},
    {"MACD", charts::Graphe2::MACD, 3},
    {"MOMENTUM", charts::Graphe2::Momentum, 1},
    {"ROC", charts::Graphe2::ROC, 1},
};

// The indicator of that name, letter case aside; nothing when unknown.
const NomIndicateur* indicateur(std::string_view nom);

// A second-graph item by its list caption or its indicator name, letter case aside.
std::optional<charts::Graphe2> graphe2(std::string_view texte);

// Puts the periods given on the command line into the computation's settings,
// each checked as the tab checks a typed period; the problem when one is refused.
std::optional<std::string> applique_periodes(const NomIndicateur& nom, const std::vector<std::string>& periodes,
                                             charts::IndicatorPeriods& p);

// The signal of the second graph's computation over days 1..r; 0 for the volume.
double signal(const charts::ChartSettings& reglages, const charts::DaySeries& jours, charts::IndicatorSeries& s, int r);

// The second graph has two series for these items.
bool deux_series(charts::Graphe2 g);

// A number for a CSV field: the program's number text with its 0 before the point.
std::string texte_csv(double v);

// The name of a stock in `ListesActions`; the code when it is not listed.
std::string nom_action(const std::filesystem::path& dossier, const std::string& code);

// The chart's colours from the display record; the chart's own defaults without one.
base::ParametresAffichage couleurs(const std::filesystem::path& dossier);

// What "Affichage" leaves for the drawing and the second graph.
struct Preparation {
    charts::ChartSettings reglages;
    std::unique_ptr<charts::DaySeries> jours = std::make_unique<charts::DaySeries>();
    std::unique_ptr<charts::IndicatorSeries> indicateurs = std::make_unique<charts::IndicatorSeries>();
    charts::AffichageResultat resultat;
    std::string debut;
    std::string fin;
    // The line saying why the forecasts have no range; empty when they have one.
    std::string sans_fourchette;
};

// Chooses the stock, shows its stored period and horizon (the options may
// replace the period) and prepares the chart as "Affichage" does. The window's
// messages go to the error stream. kExitOk when the chart is ready.
int prepare(CommandContext& context, const std::string& nom_commande, const OptionsCommande& options, Preparation& p);

inline constexpr int kTailleMin = 100;
inline constexpr int kTailleMax = 8000;

// "WxH" with both sides from kTailleMin to kTailleMax pixels.
std::optional<std::pair<int, int>> taille(const std::string& texte);

}  // namespace graphique

}  // namespace kestrane::cli
