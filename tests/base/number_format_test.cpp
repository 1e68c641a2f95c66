/*
 * Checks Format, which renders a number through a pattern of 0, #, comma, point and percent signs
 * or through a named format such as Fixed, Standard, Percent or General Number, and
 * Format_avec_separateurs, which takes its separators as arguments. Format reads the separators
 * set through set_separateur_decimal and set_separateur_milliers, so the fixture puts '.' back
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "base/number_format.h"

namespace kestrane::base {
namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { set_separateur_decimal('.'); }
    void TearDown() override { set_separateur_decimal('.'); }
};

struct FormatCas {
    double valeur;
    const char* pattern;
    const char* texte;
};

TEST_F(FormatTest, PatternsOfTheProgram) {
    // Rounding goes half away from zero on the decimal value: 2.5 gives 3, -2.5 gives -3, and
    // 1.005 gives 1.01 although its double lies just below 1.005; a result that rounds to zero,
    // such as -0.001, loses its minus sign.
    const FormatCas cas[] = {
        {0.85, "0.00%", "85.00%"},
        {0.123456, "0.00%", "12.35%"},
        {1.0, "0.00%", "100.00%"},
        {0.0123, "0.0000", "0.0123"},
        {0.45, "0%", "45%"},
        {0.455, "0%", "46%"},
        {0.05, "0.0", "0.1"},
        {0.25, "#0.0", "0.3"},
        {2.345, "#0.00", "2.35"},
        {-2.345, "#0.00", "-2.35"},
        {1.005, "#0.00", "1.01"},
        {12.0, "###0.00", "12.00"},
        {-3.14159, "###0.00", "-3.14"},
        {1234567.891, "##,##0.00", "1,234,567.89"},
        {999.999, "##,##0.00", "1,000.00"},
        {0.5, "##,##0.00", "0.50"},
        {7.0, "00", "07"},
        {123.0, "00", "123"},
        {7.5, "00", "08"},
        {42.0, "000", "042"},
        {42.0, "0000", "0042"},
        {42.0, "00000", "00042"},
        {0.0512, "00.00%", "05.12%"},
        {0.0512, "000.00%", "005.12%"},
        {0.000123, "0.0000%", "0.0123%"},
        {0.5, "0.0%) ", "50.0%) "},
        {3.14159, "0.00000", "3.14159"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {1.0 / 3.0, "Fixed", "0.33"},
        {1234.5, "Fixed", "1234.50"},
        {1234.5, "fixed", "1234.50"},
        {1234.5, "Standard", "1,234.50"},
        {0.25, "Percent", "25.00%"},
        {0.75, "General Number", "0.75"},
        {-0.001, "0.00", "0.00"},
        {-0.004, "0%", "0%"},
        {0.5, "#.00", ".50"},
        {0.0, "#", ""},
        {5.0, "0.##", "5."},
        {5.25, "0.##", "5.25"},
        {1e20, "0", "100000000000000000000"},
        {12.0, "-", "-"},
    };
    // Text that is no placeholder, like ") " or a lone "-", is copied as is, and '#' drops a
    // leading zero, so 0 through "#" gives an empty text.
    for (const auto& c : cas) EXPECT_EQ(Format(c.valeur, c.pattern), c.texte) << c.valeur << " " << c.pattern;
}

TEST_F(FormatTest, ScreenSeparatorsFollowTheSetting) {
    set_separateur_decimal(',');
    EXPECT_EQ(Format(0.85, "0.00%"), "85,00%");
    EXPECT_EQ(Format(0.75, ""), "0,75");
    // With ',' as decimal separator and no thousands separator set, grouping uses a no-break
    // space, U+00A0.
    EXPECT_EQ(Format(1234567.891, "##,##0.00"), "1\u00a0234\u00a0567,89");
    set_separateur_milliers(" ");
    EXPECT_EQ(Format(1234.5, "Standard"), "1 234,50");
    // Explicit '.' and an empty grouping string override both settings, so the comma in the
    // pattern adds no separator.
    EXPECT_EQ(Format_avec_separateurs(1234.5, "##,##0.00", '.', ""), "1234.50");
}

TEST_F(FormatTest, FloatsRoundOnTheirSevenDigitText) {
    // 1.005f is 1.00499999523... in binary; its written form 1.005 rounds up.
    EXPECT_EQ(Format(1.005f, "0.00"), "1.01");
    EXPECT_EQ(Format(0.3f, "0%"), "30%");
    EXPECT_EQ(Format(0.1f, ""), "0.1");
    EXPECT_EQ(Format(3, "000"), "003");
}

TEST_F(FormatTest, ProgressCaptionExample) {
    // 900 / 2000 is 0.45, shown as 45% by the "0%" pattern.
    const std::string ligne = "1 / 3  Avancement : " + Format(900.0 / 2000.0, "0%") +
                              "  Résultat : " + Format(0.85, "0.00%") + "  Erreur : " + Format(0.0123, "0.0000");
    EXPECT_EQ(ligne, "1 / 3  Avancement : 45%  Résultat : 85.00%  Erreur : 0.0123");
}

}  // namespace
}  // namespace kestrane::base
