#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "base/decimal_separator.h"

namespace kestrane::base {

// Number formatting by pattern, as the windows and the run report show numbers.
//
// Patterns: "0" forces a digit, "#" shows a digit only when significant, "." places
// the decimal separator, "," between integer placeholders groups the digits by
// three, each "%" multiplies by 100 and is written; other characters before the
// first placeholder or after the last one are written as they are ("0.0%) ").
// Named patterns: "Fixed" (= "0.00"), "Standard" (= "#,##0.00"), "Percent"
// (= "0.00%"), "General Number" and "" (the general number form).
// Rounding is halves away from zero on the decimal value of the number (15
// significant digits for a double, 7 for a float): 2.345 with "0.00" is "2.35".
// A negative value that rounds to zero is written without its sign.
std::string Format(double v, std::string_view pattern);
std::string Format(float v, std::string_view pattern);
template <std::integral T>
std::string Format(T v, std::string_view pattern) {
    return Format(static_cast<double>(v), pattern);
}

// The same with explicit separators, for texts that are read back as numbers
// ("." and no grouping, whatever the screen uses).
std::string Format_avec_separateurs(double v, std::string_view pattern, char decimal, std::string_view milliers);

}  // namespace kestrane::base
