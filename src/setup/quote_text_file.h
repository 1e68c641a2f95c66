#pragma once

// Quote text files, "\arch\" + code + ".txt": seven lines per trading day
// (DateAMJ, Division, PremierCours, PlusBas, PlusHaut, dernierCours, Volume),
// CR LF or LF line ends, days in any order. Note low before high.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quotes/quote_row.h"

namespace kestrane::setup {

// One group of seven lines, each read as the number it starts with ("." as
// the decimal point, 0 when the line does not start with a number); the
// date, the division and the volume rounded to whole numbers.
struct JourTexte {
    std::int64_t DateAMJ = 0;
    std::int64_t Division = 0;
    double PremierCours = 0.0;
    double PlusBas = 0.0;
    double PlusHaut = 0.0;
    double dernierCours = 0.0;
    std::int64_t Volume = 0;
    friend bool operator==(const JourTexte&, const JourTexte&) = default;
};

// The row of `cotations` for a day, with DateJMA made from DateAMJ; nothing
// when DateAMJ is not a calendar date yyyymmdd or the division does not fit
// its column.
std::optional<quotes::Cotation> cotation_depuis(const JourTexte& jour);

// A line longer than this (a number takes a few characters) is refused where
// it stands.
inline constexpr std::size_t kLongueurMaxLigneTexte = 256;

// The quotes of a seven-line text, checked: every line of a complete group
// starts with a number and the date line is a calendar date; a volume of -1
// is a traded day of unknown volume. On the first bad line, or when the text
// holds no complete group: nothing, and `ligne` (counted from 1, 0 for the
// whole text) and `raison` say where and why.
struct LectureTexte {
    std::vector<quotes::Cotation> cotations;
    std::size_t ligne = 0;
    std::string raison;
    bool ok() const { return raison.empty(); }
};
LectureTexte lit_cotations_texte(std::string_view contenu);

// Writes the days as a seven-line text, newest first, numbers as number text,
// CR LF; an unknown volume as -1.
std::string texte_cotations(std::vector<quotes::Cotation> cotations);

}  // namespace kestrane::setup
