#pragma once

#include <string>

namespace kestrane::base {

// Screen texts use the system's decimal separator; files always use ".".
// The separators are process-wide. Until set, they come from the user's
// locale (LC_ALL / LC_NUMERIC / LANG), read once without installing it, so
// the C library keeps formatting and parsing with ".".
// Setting the decimal separator also sets the matching group separator
// ("," for ".", a no-break space for ",").
void set_separateur_decimal(char c);
char separateur_decimal();

// Digit-group separator of "##,##0.00"; may be several bytes (UTF-8 no-break space).
void set_separateur_milliers(std::string s);
std::string separateur_milliers();

}  // namespace kestrane::base
