#pragma once

// Looks at a CSV quote file before anything is written: which delimiter,
// decimal mark and date order it uses, what each column holds, and its first
// rows for a preview.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "setup/csv_format.h"

namespace kestrane::setup {

struct DetectionCsv {
    bool reconnu = false;  // false: `probleme` says why, and nothing can be read
    ProblemeCsv probleme;
    FormatCsv format;
    // Day-first and month-first both fit every date: format.ordre_date holds
    // day-first, and the user chooses.
    bool date_ambigue = false;
    bool cloture_seule = false;                    // a date and one price per line
    std::vector<std::string> entetes;              // the header's fields, empty without a header
    std::vector<std::vector<std::string>> apercu;  // the fields of the first data lines
    std::size_t lignes_donnees = 0;                // non-empty lines after the header
};

inline constexpr std::size_t kLignesApercu = 10;

// `contenu` is the whole file (UTF-8 with or without BOM, CR LF or LF).
DetectionCsv detecte_format_csv(std::string_view contenu);

// One line of the detection for the user: "séparateur « ; », décimale « , »,
// dates jj/mm/aaaa, colonnes Date, Ouverture, ..., 250 lignes".
std::string resume_detection(const DetectionCsv& detection);

}  // namespace kestrane::setup
