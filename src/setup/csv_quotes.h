#pragma once

// Reads the quotes of a CSV file in a known format (see csv_detection.h).

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "quotes/quote_row.h"
#include "setup/csv_format.h"

namespace kestrane::setup {

// Called now and then with the lines done and the total; returning false
// cancels the work. An empty function never cancels.
using SuiviAvancement = std::function<bool(std::size_t fait, std::size_t total)>;

struct LectureCsv {
    std::vector<quotes::Cotation> cotations;  // oldest first, one per date
    std::vector<ProblemeCsv> problemes;       // empty when the whole file read well
    bool annulee = false;
    bool ok() const { return problemes.empty() && !annulee; }
};

// Every data line becomes one trading day: a close-only line gives open = high
// = low = close and volume 0; a missing open, high or low is the close; no
// volume reads 0 and no division 1. Unreadable dates, prices that are not
// numbers, a wrong number of fields and a date seen twice are reported by line.
LectureCsv lit_cotations_csv(std::string_view contenu, const FormatCsv& format, const SuiviAvancement& suivi = {});

}  // namespace kestrane::setup
