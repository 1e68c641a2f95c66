#pragma once

// Reads the quotes of a CSV file in a known format (see csv_detection.h).

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "quotes/quote_row.h"
#include "setup/csv_format.h"
#include "setup/quote_merge.h"

namespace kestrane::setup {

// Called now and then with the lines done and the total; returning false
// cancels the work. An empty function never cancels.
using SuiviAvancement = std::function<bool(std::size_t fait, std::size_t total)>;

struct LectureCsv {
    std::vector<quotes::Cotation> cotations;  // oldest first, one per date
    std::vector<ChampsDonnes> donnes;         // for each day, the columns the file gave
    std::vector<ProblemeCsv> problemes;       // the first ones, empty when the whole file read well
    std::size_t nombre_problemes = 0;         // all of them
    bool annulee = false;
    bool ok() const { return problemes.empty() && !annulee; }
};

// Every data line becomes one trading day: a missing open, high or low is the
// close, a missing volume is kVolumeInconnu (the day has prices, so it was
// traded) and a missing division 1; `donnes` says which were missing. Unreadable
// dates, prices that are not numbers, negative or a zero close, a high below
// the low, a wrong number of fields and a date seen twice are reported by line.
LectureCsv lit_cotations_csv(std::string_view contenu, const FormatCsv& format, const SuiviAvancement& suivi = {});

}  // namespace kestrane::setup
