/*
 * Checks the two console adapters on string streams. The report list prints each accepted line at
 * once and refuses lines past its capacity until one is removed. The message service writes a
 * title and a text as two lines to the error stream; for a confirmation it reads answers from its
 * input unless a preset answer was given.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/console_message_service.h"
#include "cli/console_report_list.h"

namespace kestrane::cli {
namespace {

TEST(ConsoleReportList, PrintsEachLineAndRefusesBeyondItsCapacity) {
    std::ostringstream out;
    ConsoleReportList list(out, 2);
    EXPECT_TRUE(list.add_line("Fin."));
    EXPECT_TRUE(list.add_line(""));
    // Past the capacity of two the line is refused and never printed, as the output check just
    // after shows.
    EXPECT_FALSE(list.add_line("lost"));
    EXPECT_EQ(out.str(), "Fin.\n\n");
    list.remove_last_line();
    EXPECT_EQ(list.line_count(), 1u);
    EXPECT_TRUE(list.add_line("again"));
}

TEST(ConsoleMessageService, WritesMessagesAsTwoLinesAndReadsAnswers) {
    struct Case {
        std::string input;
        std::optional<bool> preset;
        bool expected;
    };
    const Case cases[] = {
        {"oui\n", std::nullopt, true},
        {"N\n", std::nullopt, false},
        {"peut-être\no\n", std::nullopt, true},  // asks again until it understands
        {"", std::nullopt, false},               // end of input answers "Non"
        {"n\n", true, true},                     // a preset answer asks nothing
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        std::istringstream in(c.input);
        ConsoleMessageService messages(err, in, c.preset);
        EXPECT_EQ(messages.demande_confirmation("Supprimer", "le fichier ?"), c.expected) << c.input;
        // Even with a preset answer the question is printed before anything else.
        EXPECT_EQ(err.str().rfind("Supprimer\nle fichier ?\n", 0), 0u);
    }
    std::ostringstream err;
    std::istringstream in;
    ConsoleMessageService messages(err, in);
    messages.affiche_message("Attention cette action", "n'existe pas");
    EXPECT_EQ(err.str(), "Attention cette action\nn'existe pas\n");
}

}  // namespace
}  // namespace kestrane::cli
