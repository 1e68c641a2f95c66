#pragma once

// A stock's quotes as the CSV file that spreadsheets and the CSV import read:
// header Date,Open,High,Low,Close,Volume,Division, ISO dates, decimal point,
// oldest day first.

#include <string>
#include <vector>

#include "quotes/quote_row.h"

namespace kestrane::setup {

std::string texte_csv_cotations(std::vector<quotes::Cotation> cotations);

}  // namespace kestrane::setup
