#pragma once

#include <string_view>

namespace kestrane::forecast {

// The key of the scrambled data files: three capital letters and three digits.
// Every caller passes this one value, so files made by one part of the program
// read back in every other.
inline constexpr std::string_view kCleDonnees = "KRV274";

}  // namespace kestrane::forecast
