/*
 * Checks texte_nombre, which writes numbers in the file form, texte_nombre_ecran for the screen
 * form, and the readers valeur_nombre and valeur_entiere. The file form uses '.' whatever the
 * settings or C locale, drops the zero before the point, keeps 15 significant digits for doubles
 * and 7 for floats, and switches to E notation with a signed exponent of at least two digits
 * outside its fixed range. Reading back what was written gives the value again.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "base/decimal_separator.h"
#include "base/number_text.h"

namespace kestrane::base {
namespace {

struct TexteCas {
    double valeur;
    const char* texte;
};

TEST(TexteNombre, WritesTheFileForm) {
    // Fixed notation holds from 0.00001 up to 15 integer digits: 1234567890123456 and 1E+15 go to
    // E notation, as does 0.0000099; -0.0 is written as plain 0.
    const TexteCas cas[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {12.5, "12.5"},
        {101.0, "101"},
        {0.75, ".75"},
        {-0.5, "-.5"},
        {1234.56, "1234.56"},
        {-1.23, "-1.23"},
        {2.345, "2.345"},
        {0.1 + 0.2, ".3"},  // 15 significant digits hide the binary error
        {1.0 / 3.0, ".333333333333333"},
        {2.0 / 3.0, ".666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {1e15, "1E+15"},
        {999999999999999.9, "1E+15"},  // rounding to 15 digits crosses the bound
        {0.00001, ".00001"},
        {0.000012345, ".000012345"},
        {0.0000099, "9.9E-06"},
        {1e-6, "1E-06"},
        {-1.5e-7, "-1.5E-07"},
        {1e100, "1E+100"},
        {1e-300, "1E-300"},
        {20030115.0, "20030115"},
    };
    for (const auto& c : cas) EXPECT_EQ(texte_nombre(c.valeur), c.texte) << c.valeur;
}

TEST(TexteNombre, FloatsUseSevenDigitsAndIntegersTheirDigits) {
    EXPECT_EQ(texte_nombre(0.1f), ".1");
    EXPECT_EQ(texte_nombre(1.01f), "1.01");
    EXPECT_EQ(texte_nombre(-2.5f), "-2.5");
    EXPECT_EQ(texte_nombre(9999999.0f), "9999999");
    EXPECT_EQ(texte_nombre(12345678.0f), "1.234568E+07");
    EXPECT_EQ(texte_nombre(0), "0");
    EXPECT_EQ(texte_nombre(-42), "-42");
    EXPECT_EQ(texte_nombre(20030115L), "20030115");
}

TEST(TexteNombre, NonFiniteValuesGiveAReadableText) {
    EXPECT_EQ(texte_nombre(std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(texte_nombre(std::numeric_limits<double>::infinity()), "Inf");
    EXPECT_EQ(texte_nombre(-std::numeric_limits<double>::infinity()), "-Inf");
}

TEST(TexteNombre, ScreenFormUsesTheScreenSeparatorAndALeadingZero) {
    // The screen form keeps the zero before the separator and uses the separator set here; the
    // test puts '.' back so later tests see the usual setting.
    set_separateur_decimal(',');
    EXPECT_EQ(texte_nombre_ecran(0.75), "0,75");
    EXPECT_EQ(texte_nombre_ecran(-0.5), "-0,5");
    EXPECT_EQ(texte_nombre_ecran(12.5), "12,5");
    EXPECT_EQ(texte_nombre_ecran(1.5e-6), "1,5E-06");
    EXPECT_EQ(texte_nombre_ecran(0.1f), "0,1");
    EXPECT_EQ(texte_nombre(12.5), "12.5");  // files keep "."
    set_separateur_decimal('.');
    EXPECT_EQ(texte_nombre_ecran(0.75), "0.75");
}

TEST(TexteNombre, RoundTripsThroughTheReader) {
    const double valeurs[] = {12.5, 0.75, -0.5, 1234.56, 1e-6, 1.5e15, -33.33, 20030115.0};
    for (const double v : valeurs) EXPECT_DOUBLE_EQ(valeur_nombre(texte_nombre(v)), v) << v;
}

struct LectureCas {
    const char* texte;
    double valeur;
};

TEST(ValeurNombre, ReadsTheLeadingNumber) {
    // Reading skips blanks around and between digits, so "1 234" is 1234, stops at the first other
    // character, so "12,5" is 12 and "1.2.3" is 1.2, gives 0 when no digit comes first, and lets
    // exponents overflow to infinity or underflow to 0.
    const LectureCas cas[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"12.5", 12.5},
        {"  12.5  ", 12.5},
        {".75", 0.75},
        {"-.5", -0.5},
        {"+3", 3.0},
        {"12.5abc", 12.5},
        {"1 234", 1234.0},
        {"12,5", 12.0},
        {"1E-06", 1e-6},
        {"1.5E+15", 1.5e15},
        {"2e", 2.0},
        {"1.2.3", 1.2},
        {"-", 0.0},
        {".", 0.0},
        {"1E999", std::numeric_limits<double>::infinity()},
        {"1E-999", 0.0},
    };
    for (const auto& c : cas) EXPECT_EQ(valeur_nombre(c.texte), c.valeur) << c.texte;
}

TEST(ValeurEntiere, CutsTowardZeroWithinTheRangeOfALong) {
    constexpr long kMax = std::numeric_limits<long>::max();
    constexpr long kMin = std::numeric_limits<long>::min();
    // Fractions are cut toward zero, a leading zero does not make "08" octal, and values beyond a
    // long clamp to its limits.
    const std::pair<const char*, long> cas[] = {
        {"", 0},   {"x", 0},      {" 120 ", 120},  {"12.7", 12},     {"-12.7", -12},
        {"08", 8}, {"1E3", 1000}, {"1E999", kMax}, {"-1E999", kMin}, {"20010102", 20010102},
    };
    for (const auto& [texte, valeur] : cas) EXPECT_EQ(valeur_entiere(texte), valeur) << texte;
}

TEST(ValeurNombre, IgnoresTheCLocale) {
    // setlocale returns a pointer that the next call may overwrite, so the old name is copied into
    // a string first; the old locale is restored before the checks so no later test runs under the
    // French one.
    const std::string precedente = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) GTEST_SKIP() << "fr_FR.UTF-8 is not installed";
    const double lu = valeur_nombre("49.96");
    const std::string ecrit = texte_nombre(49.96);
    std::setlocale(LC_ALL, precedente.c_str());
    EXPECT_EQ(lu, 49.96);
    EXPECT_EQ(ecrit, "49.96");
}

}  // namespace
}  // namespace kestrane::base
