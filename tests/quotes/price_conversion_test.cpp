/*
 * Checks the four-decimal fixed-point price type and the conversions built on it. These are francs
 * to euros with a cent rounding rule, a quote converted by date, split factor and rate, and volume
 * adjusted by a factor. One test changes the process-wide currency factor, so it resets the
 * process settings before and after to leave defaults for the other tests.
 */
#include <gtest/gtest.h>

#include <limits>

#include "quotes/price_conversion.h"
#include "base/process_settings.h"

namespace kestrane::quotes {
namespace {

TEST(Fixe4, RoundsToFourDecimalsOnTheWrittenValue) {
    // Half rounds away from zero on both signs: 12.34565 gives 123457 and -12.34565 gives -123457.
    // NaN gives 0, and values beyond range saturate to plus or minus the int64 maximum, not to its
    // minimum.
    EXPECT_EQ(Fixe4::depuis(12.34565).dix_milliemes, 123457);
    EXPECT_EQ(Fixe4::depuis(-12.34565).dix_milliemes, -123457);
    EXPECT_EQ(Fixe4::depuis(0.00004).dix_milliemes, 0);
    EXPECT_EQ(Fixe4::depuis(100).dix_milliemes, 1000000);
    EXPECT_EQ(Fixe4::depuis(std::numeric_limits<double>::quiet_NaN()).dix_milliemes, 0);
    EXPECT_EQ(Fixe4::depuis(1e300).dix_milliemes, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Fixe4::depuis(-1e300).dix_milliemes, -std::numeric_limits<std::int64_t>::max());
}

struct FrancsCas {
    double francs;
    double euros;
};

TEST(FrancsEnEuros, ConvertsThenAppliesTheCentRule) {
    const FrancsCas cas[] = {
        {100.0, 15.24},  // 15.2449: third decimal 4, cut
        {6.55957, 1.00},      {0.0, 0.0},
        {1.0, 0.15},        // 0.1524
        {10.0, 1.52},       // 1.5245: only the third decimal counts
        {3.34, 0.51},       // 0.5092
        {1234.56, 188.21},  // 188.2075
        {1.41, 0.22},       // 0.214953 kept as 0.2150 first, so the third decimal is 5
        {0.03, 0.0},        // 0.0046
        {-100.0, -15.24},     {-1.41, -0.22},
        {655957.0, 100000.0}, {900000000000.0, 137204115513.67},  // large amounts do not overflow
    };
    for (const auto& c : cas) EXPECT_EQ(Francs_en_euros(Fixe4::depuis(c.francs)), Fixe4::depuis(c.euros)) << c.francs;
}

TEST(CoursConverti, FrancsBeforeTheEuroThenRateAndSplit) {
    struct Cas {
        double prix;
        std::int32_t date;
        std::int32_t division;
        double taux;
        double attendu;
    };
    // Dates before 19990101 are read as francs and converted first; from that day on the price is
    // kept as is. Division 0 gives 0. Otherwise the price is divided, multiplied by the rate and
    // kept to cents: 10/3 gives 3.33 and 20/3 gives 6.67. An old 100 becomes 15.24 before the
    // rate, hence 99.97.
    const Cas cas[] = {
        {100.0, 19981231, 1, 1.0, 15.24},  {100.0, 19990104, 1, 1.0, 100.0},     {100.0, 19990101, 1, 1.0, 100.0},
        {100.0, 20030115, 2, 1.0, 50.0},   {100.0, 20030115, 0, 1.0, 0.0},       {100.0, 19981231, 0, 1.0, 0.0},
        {12.345, 20030115, 1, 1.0, 12.35}, {10.0, 20030115, 3, 1.0, 3.33},       {20.0, 20030115, 3, 1.0, 6.67},
        {100.0, 20030115, 1, 0.9, 90.0},   {100.0, 19981231, 1, 6.55957, 99.97},  // 15.24 x 6.55957 = 99.9678...
        {-5.0, 20030115, 1, 1.0, -5.0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Cours_converti_au_taux(Fixe4::depuis(c.prix), c.date, c.division, c.taux), c.attendu)
            << c.prix << " " << c.date << " /" << c.division << " x" << c.taux;
}

TEST(CoursConverti, UsesTheProcessCurrencyFactor) {
    base::reinitialise_reglages_processus();
    EXPECT_EQ(Cours_converti(100.0, 19981231, 1), 15.24);
    EXPECT_EQ(Cours_converti(Fixe4{1000000}, 19990104, 1), 100.0);
    base::reglages_processus().TauxMonnaie = 1.1;
    // 100 x 1.1 is 110.00000000000001, whose text "110" has no decimals: R keeps it.
    EXPECT_DOUBLE_EQ(Cours_converti(100.0, 20030115, 1), 110.0);
    EXPECT_EQ(Cours_converti(12.34, 20030115, 2), 6.79);  // 6.787
    base::reinitialise_reglages_processus();
}

TEST(VolumeAjuste, MultipliesByTheFactorAndIgnoresTheDate) {
    // The factor multiplies even before the euro date (1500 x 2 = 3000), and the result is kept to
    // cents: 12.3456 gives 12.35. Fixe4{15000000} holds 1500.0000, so x3 gives 4500.
    EXPECT_EQ(Volume_ajuste(1500.0, 19981231, 2), 3000.0);
    EXPECT_EQ(Volume_ajuste(1500.0, 20030115, 0), 0.0);
    EXPECT_EQ(Volume_ajuste(1500.0, 19900101, 1), 1500.0);
    EXPECT_EQ(Volume_ajuste(12.3456, 20030115, 1), 12.35);
    EXPECT_EQ(Volume_ajuste(Fixe4{15000000}, 20030115, 3), 4500.0);
}

}  // namespace
}  // namespace kestrane::quotes
