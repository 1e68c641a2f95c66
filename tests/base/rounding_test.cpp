/*
 * Checks the two-decimal rounding, cutting and percent-change helpers against tables of inputs and
 * expected results. Each row is run in turn, and its input is streamed into the failure message so
 * that a failing row can be found. Arrondi_texte and Arrondi_deux_decimales round halves away from
 * zero. Tronque_texte cuts decimal text without rounding, and Variation_pourcent gives the percent
 * change between two number texts. The separator test leaves the global screen separator set to a
 * point.
 */
#include <gtest/gtest.h>

#include "base/decimal_separator.h"
#include "base/number_text.h"
#include "base/rounding.h"

namespace kestrane::base {
namespace {

struct ArrondiCas {
    double x;
    double attendu;
};

TEST(ArrondiTexte, DecidesOnTheThirdDecimalOfTheText) {
    // 2.345 and -2.345 go away from zero although neither is exact as a double. 0.125 gives 0.13,
    // and tiny or huge values such as 1e-6 and 1.5e15 come back unchanged.
    const ArrondiCas cas[] = {
        {2.345, 2.35},  {2.3449, 2.34},   {1.999, 2.0},  {-2.345, -2.35},     {7.0, 7.0},
        {7.5, 7.5},     {7.25, 7.25},     {1.995, 2.0},  {0.995, 1.0},        {-1.295, -1.3},
        {-0.995, -1.0}, {0.004, 0.0},     {0.005, 0.01}, {-0.004, 0.0},       {99.9951, 100.0},
        {1e-6, 1e-6},   {1.5e15, 1.5e15}, {0.125, 0.13}, {12.3449999, 12.34},
    };
    for (const auto& c : cas) EXPECT_EQ(Arrondi_texte(c.x), c.attendu) << c.x;
    // The result is the double nearest the written two-decimal value.
    EXPECT_EQ(texte_nombre(Arrondi_texte(2.345)), "2.35");
    // Compared as printed text; -1.295 gives "-1.3", with the trailing zero dropped.
    EXPECT_EQ(texte_nombre(Arrondi_texte(-1.295)), "-1.3");
}

TEST(ArrondiDeuxDecimales, RoundsHalvesAwayFromZeroWhateverTheScreenSeparator) {
    const ArrondiCas cas[] = {
        {2.345, 2.35}, {2.3449, 2.34}, {-2.345, -2.35},      {1.005, 1.01},
        {12.0, 12.0},  {-0.001, 0.0},  {1234.5678, 1234.57},
    };
    // The same table is run under a comma and then a point, so the result cannot depend on the
    // separator setting; 1.005 still goes up to 1.01.
    set_separateur_decimal(',');
    for (const auto& c : cas) EXPECT_EQ(Arrondi_deux_decimales(c.x), c.attendu) << c.x;
    set_separateur_decimal('.');
    for (const auto& c : cas) EXPECT_EQ(Arrondi_deux_decimales(c.x), c.attendu) << c.x;
}

struct TronqueCas {
    const char* texte;
    const char* attendu;
};

TEST(TronqueTexte, CutsToTwoDecimalsWithoutRounding) {
    // A missing whole part is kept as written for "-.5" but gains a 0 for ".5". Blanks are
    // trimmed, short decimals are padded with zeros, and exponent text is returned unchanged.
    const TronqueCas cas[] = {
        {"12.349", "12.34"},
        {".5", "0.50"},
        {"-.5", "-.50"},
        {"7", "7"},
        {"  7  ", "7"},
        {"12.3", "12.30"},
        {"12.34", "12.34"},
        {"-3.999", "-3.99"},
        {"", ""},
        {"12.", "12.00"},
        {"1.5E-06", "1.5E-06"},
        {"1E-06", "1E-06"},
        {"1.23456789012346E+15", "1.23456789012346E+15"},
    };
    for (const auto& c : cas) EXPECT_EQ(Tronque_texte(c.texte), c.attendu) << c.texte;
}

struct VariationCas {
    const char* a;
    const char* b;
    double attendu;
};

TEST(VariationPourcent, ChangeFromAToBInPercent) {
    // Results are rounded to two places: 3 to 2 gives -33.33 and 1.5 to 1.51 gives 0.67. A start
    // of 0, empty or non-numeric text and the 1E-300 to 1E+300 pair all give 0.
    const VariationCas cas[] = {
        {"20", "25", 25.0},
        {"25", "20", -20.0},
        {"0", "5", 0.0},
        {"3", "2", -33.33},
        {"2", "3", 50.0},
        {"12.5", "12.5", 0.0},
        {"", "5", 0.0},
        {"abc", "5", 0.0},
        {"100", "100.000000001", 0.0},  // a change whose text is in exponent form counts as none
        {"3", "4", 33.33},
        {"1.5", "1.51", 0.67},
        {"1E-300", "1E+300", 0.0},
    };
    for (const auto& c : cas) EXPECT_EQ(Variation_pourcent(c.a, c.b), c.attendu) << c.a << " -> " << c.b;
}

}  // namespace
}  // namespace kestrane::base
