/*
 * Checks the percentage helpers, the integer power Puissance, and the date helpers that convert
 * between the YYYYMMDD and DD/MM/YYYY text forms, validate dates, find weekdays and read dates
 * stored as numbers. Dates outside the calendar give std::nullopt rather than a wrong day.
 */
#include <cmath>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/date_text.h"
#include "base/percentages.h"

namespace kestrane::base {
namespace {

TEST(Pourcentages, GapRemoveAndApply) {
    // Ecart_pourcent gives the gap of the first value from the second as a percentage of the
    // second; Retire_pourcent divides by one plus the percent, so 110 less 10% is 100.
    EXPECT_NEAR(Ecart_pourcent(110.0, 100.0), 10.0, 1e-12);
    EXPECT_NEAR(Ecart_pourcent(90.0, 100.0), -10.0, 1e-12);
    EXPECT_DOUBLE_EQ(Retire_pourcent(110.0, 10.0), 100.0);
    EXPECT_DOUBLE_EQ(Applique_pourcent(100.0, 10.0), 110.0);
    EXPECT_DOUBLE_EQ(Applique_pourcent(100.0, -25.0), 75.0);
    // Removing what was applied gives the value back.
    EXPECT_DOUBLE_EQ(Retire_pourcent(Applique_pourcent(57.3, 4.2), 4.2), 57.3);
}

TEST(Puissance, ProductOfNFactors) {
    struct Cas {
        double x;
        std::int32_t n;
        double attendu;
    };
    // A count of zero or below gives 1, so 2 to the -3 is 1, not 0.125; 1 and -1 to the largest
    // count show that the result follows the count's parity, and large bases overflow to infinity
    // while 0.5 underflows to 0.
    const Cas cas[] = {
        {2.0, 10, 1024.0},
        {2.0, 0, 1.0},
        {2.0, -3, 1.0},
        {-2.0, 3, -8.0},
        {0.5, 2, 0.25},
        {0.0, 5, 0.0},
        {1.0, std::numeric_limits<std::int32_t>::max(), 1.0},
        {-1.0, std::numeric_limits<std::int32_t>::max(), -1.0},
        {-1.0, std::numeric_limits<std::int32_t>::max() - 1, 1.0},
        {10.0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<double>::infinity()},
        {0.5, std::numeric_limits<std::int32_t>::max(), 0.0},
        // Past the largest double the sign still follows the count of negative factors.
        {-10.0, 400, std::numeric_limits<double>::infinity()},
        {-10.0, 401, -std::numeric_limits<double>::infinity()},
        {-0.1, 401, -0.0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Puissance(c.x, c.n), c.attendu) << c.x << "^" << c.n;
        // EXPECT_EQ counts -0.0 equal to 0.0, so the sign is checked apart with signbit.
        EXPECT_EQ(std::signbit(Puissance(c.x, c.n)), std::signbit(c.attendu)) << c.x << "^" << c.n;
    }
}

TEST(Dates, ConvertBetweenTheTwoTextForms) {
    EXPECT_EQ(DateAMJ_vers_JMA("20030115"), "15/01/2003");
    EXPECT_EQ(DateAMJ_vers_JMA(20030115), "15/01/2003");
    EXPECT_EQ(DateJMA_vers_AMJ("15/01/2003"), "20030115");
    EXPECT_EQ(DateJMA_vers_AMJ(DateAMJ_vers_JMA("19991231")), "19991231");
    EXPECT_EQ(DateJMA_vers_AMJ("29/10/1930"), "19301029");
    // Short texts give short results rather than failing.
    EXPECT_EQ(DateJMA_vers_AMJ(""), "");
    // Missing parts come out empty: "15/01" has no year, so only month and day remain.
    EXPECT_EQ(DateJMA_vers_AMJ("15/01"), "0115");
    EXPECT_EQ(DateAMJ_vers_JMA("2003"), "//2003");
}

TEST(Dates, ValidDateText) {
    struct Cas {
        const char* texte;
        bool valide;
    };
    // A valid text is exactly a two-digit day and month and a four-digit year with slashes; 1900
    // is not a leap year but 2000 is, and a trailing blank or single-digit day is refused.
    const Cas cas[] = {
        {"15/01/2003", true},  {"29/02/2004", true},  {"29/02/2000", true},   {"29/02/1900", false},
        {"29/02/2003", false}, {"31/04/2003", false}, {"31/12/9999", true},   {"00/01/2003", false},
        {"01/13/2003", false}, {"01/00/2003", false}, {"1/1/2003", false},    {"  /  /    ", false},
        {"15-01-2003", false}, {"15/01/0099", false}, {"15/01/2003 ", false}, {"", false},
        {"aa/bb/cccc", false},
    };
    for (const auto& c : cas) EXPECT_EQ(Date_valide(c.texte), c.valide) << c.texte;
}

TEST(Dates, DayOfWeekAndNextWeekday) {
    EXPECT_EQ(Jour_semaine(20030115), 4);  // a Wednesday
    EXPECT_EQ(Jour_semaine(20030119), 1);  // Sunday
    EXPECT_EQ(Jour_semaine(20030118), 7);  // Saturday
    EXPECT_EQ(Jour_semaine(20030230), std::nullopt);
    // Jour_semaine counts from 1 on Sunday to 7 on Saturday; the next working day skips Saturday
    // and Sunday, and a date with no valid next day, like 0 or 99991231, gives nothing.
    EXPECT_EQ(Jour_ouvre_suivant(20030115), 20030116);
    EXPECT_EQ(Jour_ouvre_suivant(20030117), 20030120);  // Friday to Monday
    EXPECT_EQ(Jour_ouvre_suivant(20030118), 20030120);
    EXPECT_EQ(Jour_ouvre_suivant(20031231), 20040101);
    EXPECT_EQ(Jour_ouvre_suivant(20040227), 20040301);  // over a leap day that is a Sunday
    EXPECT_EQ(Jour_ouvre_suivant(0), std::nullopt);
    EXPECT_EQ(Jour_ouvre_suivant(99991231), std::nullopt);
}

TEST(Dates, DateReadAsANumberFromAFile) {
    EXPECT_EQ(DateAMJ_de(20030115), 20030115);
    EXPECT_EQ(DateAMJ_de(99991231), 99991231);
    // Only a whole positive number that names a real date is accepted; fractions, negatives,
    // values past eight digits, infinity and NaN give nothing.
    for (const double abimee : {0.0, -20030115.0, 20030230.0, 20030115.5, 1e300, -1e300, 1e10,
                                std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_EQ(DateAMJ_de(abimee), std::nullopt) << abimee;
    }
}

}  // namespace
}  // namespace kestrane::base
