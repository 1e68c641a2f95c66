#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::base {

// dd/mm/yyyy to yyyymmdd: characters 7-10, 4-5 and 1-2 of the text. Like the
// screens' date boxes, the text is taken as it is; a short text gives a short result.
std::string DateJMA_vers_AMJ(std::string_view jma);

// yyyymmdd to dd/mm/yyyy: characters 7-8, "/", 5-6, "/", 1-4 of the text.
std::string DateAMJ_vers_JMA(std::string_view amj);
std::string DateAMJ_vers_JMA(std::int32_t amj);

// True for a calendar date written exactly dd/mm/yyyy (years 100 to 9999).
bool Date_valide(std::string_view jma);

// Day of the week of a yyyymmdd date: 1 Sunday, 2 Monday ... 7 Saturday;
// nothing for an invalid date.
std::optional<int> Jour_semaine(std::int32_t amj);

// A yyyymmdd date read as a number from a file: nothing unless it is a whole
// number naming a calendar date (a NaN, a huge or a fractional value is none).
std::optional<std::int32_t> DateAMJ_de(double valeur);

// The next weekday (Monday to Friday) after a yyyymmdd date; no holiday calendar.
std::optional<std::int32_t> Jour_ouvre_suivant(std::int32_t amj);

}  // namespace kestrane::base
