#pragma once

// Reads one field of a CSV quote file as a number or a date, without regard
// to the process locale.

#include <cstdint>
#include <optional>
#include <string_view>

#include "setup/csv_format.h"

namespace kestrane::setup {

// A number written with `decimale` as decimal mark: an optional sign, digits
// that may be grouped by threes with blanks, apostrophes, non-breaking spaces
// or the other of '.' and ',', an optional fraction and exponent, a leading
// '$' or a trailing '€' or '$'. nullopt for anything else (words, "null",
// "inf", an empty field).
std::optional<double> lit_nombre_csv(std::string_view texte, char decimale);

// The three numbers of a date and its shape, before its order is known; a
// time after a blank or a 'T' is left out.
struct PartiesDate {
    enum class Forme { AnneeDevant, AnneeDerriere, Collee } forme = Forme::Collee;
    int a = 0, b = 0, c = 0;  // in the order written
};
std::optional<PartiesDate> parties_date(std::string_view texte);

// The date as yyyymmdd when it is a calendar date written in that order.
std::optional<std::int32_t> lit_date_csv(std::string_view texte, OrdreDate ordre);

}  // namespace kestrane::setup
