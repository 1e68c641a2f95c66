#pragma once

// A stock's quotes as the CSV file that spreadsheets and the CSV import read:
// header Date,Open,High,Low,Close,Volume,Division, ISO dates, decimal point,
// oldest day first, an unknown volume as an empty field.

#include <string>
#include <vector>

#include "quotes/quote_row.h"

namespace kestrane::setup {

enum class ValeursExportees {
    Montrees,  // prices as the program shows them: those in francs turned into euros
    Stockees,  // prices as the store keeps them
};

std::string texte_csv_cotations(std::vector<quotes::Cotation> cotations,
                                ValeursExportees valeurs = ValeursExportees::Montrees);

}  // namespace kestrane::setup
