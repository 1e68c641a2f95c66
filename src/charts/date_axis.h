#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/process_settings.h"
#include "charts/chart_settings.h"
#include "charts/day_series.h"
#include "ui/canvas.h"

namespace kestrane::charts {

// A mark of the time axis: the day it stands at and its label.
struct RepereDate {
    int jour = 0;
    std::string texte;
    friend bool operator==(const RepereDate&, const RepereDate&) = default;
};

// The marks of the time axis of a chart of n days whose dates (yyyymmdd, 0 on
// the forecast days) are in `dates`: the first trading day of every month,
// every 2, 3 or 6 months, or of every 1, 2, 5, 10 or 20 years, the finest
// that leaves room between the labels; over less than two months, every 1,
// 2, 5 or 10 trading days. A month is labelled by its short name, January by
// its year, and the first mark carries the year too. `largeur` is the axis
// width and `mesure` the width of a label, both in pixels.
std::vector<RepereDate> reperes_dates(const Serie& dates, int n, double largeur,
                                      const std::function<double(const std::string&)>& mesure);

// Draws the time axis strip under the chart: a tick and a label for each
// mark, at the x of its day on the price chart.
void DessineAxeDates(ui::Canvas& axe, const Serie& dates, int n, const base::ParametresAffichage& couleurs);

}  // namespace kestrane::charts
