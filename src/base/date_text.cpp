/*
 * Converts dates between dd/mm/yyyy text and yyyymmdd numbers or text, and checks them, finds the
 * weekday and finds the next weekday through std::chrono. The text conversions only rearrange
 * substrings and check nothing. The checked functions go through date_de, which limits the number
 * to the range below and rejects impossible days.
 */
#include "base/date_text.h"

#include <chrono>
#include <cmath>

namespace kestrane::base {
namespace {

// 1-based substring that, like the platform's, clamps to the text instead of failing.
std::string_view milieu(std::string_view t, std::size_t debut, std::size_t longueur) {
    // A start of 0 wraps debut - 1 to the largest size_t, and a start past the end gives an empty
    // view; substr clamps a length that runs past the end.
    if (debut - 1 >= t.size()) return {};
    return t.substr(debut - 1, longueur);
}

std::optional<std::chrono::year_month_day> date_de(std::int32_t amj) {
    // The bounds are the first day of year 100 and the last day of year 9999 written as yyyymmdd.
    if (amj < 1000101 || amj > 99991231) return std::nullopt;
    const std::chrono::year_month_day d{std::chrono::year{amj / 10000},
                                        std::chrono::month{static_cast<unsigned>(amj / 100 % 100)},
                                        std::chrono::day{static_cast<unsigned>(amj % 100)}};
    if (!d.ok()) return std::nullopt;
    return d;
}

}  // namespace

std::string DateJMA_vers_AMJ(std::string_view jma) {
    // Characters are moved by position only: "ab/cd/efgh" gives "efghcdab".
    std::string r(milieu(jma, 7, 4));
    r += milieu(jma, 4, 2);
    r += milieu(jma, 1, 2);
    return r;
}

std::string DateAMJ_vers_JMA(std::string_view amj) {
    std::string r(milieu(amj, 7, 2));
    r += '/';
    r += milieu(amj, 5, 2);
    r += '/';
    r += milieu(amj, 1, 4);
    return r;
}

std::string DateAMJ_vers_JMA(std::int32_t amj) { return DateAMJ_vers_JMA(std::to_string(amj)); }

bool Date_valide(std::string_view jma) {
    if (jma.size() != 10 || jma[2] != '/' || jma[5] != '/') return false;
    std::int32_t n = 0;
    // Digits are read year first, then month, then day, so n builds the yyyymmdd number directly;
    // any non-digit fails the check.
    for (const std::size_t i : {6u, 7u, 8u, 9u, 3u, 4u, 0u, 1u}) {
        const char c = jma[i];
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return date_de(n).has_value();
}

std::optional<int> Jour_semaine(std::int32_t amj) {
    const auto d = date_de(amj);
    if (!d) return std::nullopt;
    // c_encoding gives 0 for Sunday through 6 for Saturday, so adding 1 gives the range 1 to 7.
    return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{*d}}.c_encoding()) + 1;
}

std::optional<std::int32_t> DateAMJ_de(double valeur) {
    // Tested before the conversion: a double outside the range of the
    // integer is not converted at all.
    if (!(valeur >= 1000101 && valeur <= 99991231) || valeur != std::trunc(valeur)) return std::nullopt;
    // The range test above ensures the value fits the integer type; date_de then rejects
    // impossible days within that range.
    const auto amj = static_cast<std::int32_t>(valeur);
    if (!date_de(amj)) return std::nullopt;
    return amj;
}

std::optional<std::int32_t> Jour_ouvre_suivant(std::int32_t amj) {
    const auto d = date_de(amj);
    if (!d) return std::nullopt;
    std::chrono::sys_days jour{*d};
    // The do-while always moves at least one day, so a Friday gives the Monday three days later.
    do {
        jour += std::chrono::days{1};
    } while (std::chrono::weekday{jour} == std::chrono::Saturday || std::chrono::weekday{jour} == std::chrono::Sunday);
    const std::chrono::year_month_day suivant{jour};
    const auto annee = static_cast<int>(suivant.year());
    // Stepping past the last day of year 9999 would leave the yyyymmdd range, so nothing is
    // returned.
    if (annee > 9999) return std::nullopt;
    return annee * 10000 + static_cast<std::int32_t>(static_cast<unsigned>(suivant.month())) * 100 +
           static_cast<std::int32_t>(static_cast<unsigned>(suivant.day()));
}

}  // namespace kestrane::base
