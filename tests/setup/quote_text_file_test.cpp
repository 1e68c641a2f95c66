/*
 * Checks how quote text is parsed: every seven lines make one day, in the order date, division,
 * open, low, high, close, volume. cotation_depuis turns one parsed day into a table row and
 * refuses impossible dates or divisions.
 */
#include "setup/quote_text_file.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrane::setup {
namespace {

TEST(QuoteTextFile, ReadsGroupsOfSevenLines) {
    const std::string text =
        "20030115\r\n1\r\n12.5\r\n12\r\n13.25\r\n12.75\r\n15000\r\n"
        "20030114\r\n2\r\n.75\r\n.7\r\n.8\r\n.76\r\n0\r\n";
    const LectureTexte lecture = lit_cotations_texte(text);
    ASSERT_TRUE(lecture.ok()) << lecture.raison;
    ASSERT_EQ(lecture.cotations.size(), 2u);
    EXPECT_EQ(lecture.cotations[0], *cotation_depuis(JourTexte{20030115, 1, 12.5, 12.0, 13.25, 12.75, 15000}));
    // Line 4 is the low, line 5 the high.
    EXPECT_EQ(lecture.cotations[1], *cotation_depuis(JourTexte{20030114, 2, 0.75, 0.7, 0.8, 0.76, 0}));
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

    // Rejected dates: zero, 30 February, month 13, seven digits, nine digits and a negative value.
    for (const std::int64_t date : {0LL, 20030230LL, 20031301LL, 2003011LL, 200301150LL, -20030115LL}) {
        EXPECT_FALSE(cotation_depuis(JourTexte{date, 1, 1, 1, 1, 1, 1}).has_value()) << date;
    }
    // A division this large is refused, even when every other field is valid.
    EXPECT_FALSE(cotation_depuis(JourTexte{20030115, 5000000000LL, 1, 1, 1, 1, 1}).has_value());
    // 29 February 2000 is accepted, because 2000 is a leap year.
    EXPECT_TRUE(cotation_depuis(JourTexte{20000229, 1, 1, 1, 1, 1, 1}).has_value());
}

}  // namespace
}  // namespace kestrane::setup
