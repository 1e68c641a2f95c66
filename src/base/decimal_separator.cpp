#include "base/decimal_separator.h"

#include <locale>
#include <mutex>
#include <utility>

namespace kestrane::base {
namespace {

struct Separateurs {
    char decimal = '.';
    std::string milliers = ",";
};

// The grouping character of a comma locale is a (narrow) no-break space that
// numpunct<char> cannot carry; use the no-break space.
std::string milliers_assortis(char decimal) { return decimal == ',' ? std::string("\xC2\xA0") : std::string(","); }

Separateurs depuis_locale_utilisateur() {
    Separateurs s;
    try {
        const std::locale utilisateur("");
        const auto& ponctuation = std::use_facet<std::numpunct<char>>(utilisateur);
        s.decimal = ponctuation.decimal_point();
    } catch (const std::exception&) {
        // An unknown locale name in the environment: keep the C conventions.
    }
    if (s.decimal != '.' && s.decimal != ',') s.decimal = '.';
    s.milliers = milliers_assortis(s.decimal);
    return s;
}

std::mutex verrou;
bool initialise = false;
Separateurs courants;

Separateurs& separateurs() {
    if (!initialise) {
        courants = depuis_locale_utilisateur();
        initialise = true;
    }
    return courants;
}

}  // namespace

void set_separateur_decimal(char c) {
    std::lock_guard lock(verrou);
    separateurs().decimal = c;
    separateurs().milliers = milliers_assortis(c);
}

char separateur_decimal() {
    std::lock_guard lock(verrou);
    return separateurs().decimal;
}

void set_separateur_milliers(std::string s) {
    std::lock_guard lock(verrou);
    separateurs().milliers = std::move(s);
}

std::string separateur_milliers() {
    std::lock_guard lock(verrou);
    return separateurs().milliers;
}

}  // namespace kestrane::base
