#include "setup/quote_text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/temp_app_folder.h"

namespace kestrane::setup {
namespace {

using testing::TempAppFolder;

TEST(QuoteTextFile, ReadsGroupsOfSevenLines) {
    const std::string text =
        "20030115\r\n1\r\n12.5\r\n12\r\n13.25\r\n12.75\r\n15000\r\n"
        "20030114\r\n2\r\n.75\r\n.7\r\n.8\r\n.76\r\n0\r\n";
    const auto jours = analyser_cotations_texte(text);
    ASSERT_EQ(jours.size(), 2u);
    EXPECT_EQ(jours[0], (JourTexte{20030115, 1, 12.5, 12.0, 13.25, 12.75, 15000}));
    // Line 4 is the low, line 5 the high.
    EXPECT_EQ(jours[1], (JourTexte{20030114, 2, 0.75, 0.7, 0.8, 0.76, 0}));
}

TEST(QuoteTextFile, BadInputReadsAsDefinedValues) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<JourTexte> expected;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"fifteen lines give two days, the last line is ignored",
         "1\n1\n1\n1\n1\n1\n1\n2\n2\n2\n2\n2\n2\n2\n3\n", {{1, 1, 1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2, 2}}},
        {"six lines give nothing", "20030115\n1\n1\n1\n1\n1\n", {}},
        {"lines that are not numbers read 0", "date\nx\n\n-\n.\ne5\nvolume\n", {{0, 0, 0, 0, 0, 0, 0}}},
        {"leading number of each line", " 20030115 mer.\n1x\n12.5EUR\n1,5\n+2\n-3\n100.6\n",
         {{20030115, 1, 12.5, 1, 2, -3, 101}}},
        {"whole fields rounded halves to even", "20030115.5\n2.5\n1\n1\n1\n1\n3.5\n", {{20030116, 2, 1, 1, 1, 1, 4}}},
        {"overflowing numbers read 0", "1e400\n1e300\n1e400\n1\n1\n1\n-1e300\n", {{0, 0, 0, 1, 1, 1, 0}}},
        {"CR LF, LF and a last line without end", "1\r\n2\n3\r\n4\n5\n6\n7", {{1, 2, 3, 4, 5, 6, 7}}},
        {"NUL bytes and binary noise", std::string("1\0x\n", 4) + "\xff\xfe\n3\n4\n5\n6\n7\n", {{1, 0, 3, 4, 5, 6, 7}}},
    };
    for (const auto& c : cases) EXPECT_EQ(analyser_cotations_texte(c.text), c.expected) << c.what;
}

TEST(QuoteTextFile, FileThatCannotBeReadGivesNothing) {
    TempAppFolder app;
    EXPECT_FALSE(lire_fichier_cotations_texte(app.path() / "12007.txt").has_value());
    EXPECT_FALSE(lire_fichier_cotations_texte(app.path()).has_value()) << "a folder";
    app.write("12007.txt", "20030115\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
    const auto jours = lire_fichier_cotations_texte(app.path() / "12007.txt");
    ASSERT_TRUE(jours.has_value());
    EXPECT_EQ(jours->size(), 1u);
}

TEST(QuoteTextFile, RowOfTheQuoteTable) {
    const auto cotation = cotation_depuis(JourTexte{20030115, 2, 12.5, 12, 13.25, 12.75, 15000});
    ASSERT_TRUE(cotation.has_value());
    EXPECT_EQ(cotation->DateAMJ, 20030115);
    EXPECT_EQ(cotation->DateJMA, "15/01/2003");
    EXPECT_DOUBLE_EQ(cotation->PremierCours, 12.5);
    EXPECT_DOUBLE_EQ(cotation->PlusBas, 12.0);
    EXPECT_DOUBLE_EQ(cotation->PlusHaut, 13.25);
    EXPECT_DOUBLE_EQ(cotation->dernierCours, 12.75);
    EXPECT_EQ(cotation->Volume, 15000);
    EXPECT_EQ(cotation->Division, 2);

    for (const std::int64_t date : {0LL, 20030230LL, 20031301LL, 2003011LL, 200301150LL, -20030115LL}) {
        EXPECT_FALSE(cotation_depuis(JourTexte{date, 1, 1, 1, 1, 1, 1}).has_value()) << date;
    }
    EXPECT_FALSE(cotation_depuis(JourTexte{20030115, 5000000000LL, 1, 1, 1, 1, 1}).has_value());
    EXPECT_TRUE(cotation_depuis(JourTexte{20000229, 1, 1, 1, 1, 1, 1}).has_value());
}

}  // namespace
}  // namespace kestrane::setup
