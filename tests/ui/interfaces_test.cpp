/*
 * Checks two recording doubles: the report list's capacity bound and the message service's answer
 * queue with its default.
 */
#include <gtest/gtest.h>

#include "support/recording.h"

namespace kestrane::testing {
namespace {

TEST(RecordingReportList, RefusesLinesBeyondItsCapacity) {
    RecordingReportList list(2);
    EXPECT_TRUE(list.add_line("a"));
    EXPECT_TRUE(list.add_line("b"));
    EXPECT_FALSE(list.add_line("c"));
    // After refusing c the list holds two lines, so one removal leaves one.
    list.remove_last_line();
    EXPECT_EQ(list.line_count(), 1u);
}

TEST(RecordingMessageService, AnswersQuestionsInOrderThenWithTheDefault) {
    RecordingMessageService messages;
    messages.answers = {false, true};
    messages.default_answer = false;
    EXPECT_FALSE(messages.demande_confirmation("a", "b"));
    EXPECT_TRUE(messages.demande_confirmation("c", "d"));
    // The queue is now empty, so the third question gets default_answer.
    EXPECT_FALSE(messages.demande_confirmation("e", "f"));
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_TRUE(messages.shown[2].question);
}

}  // namespace
}  // namespace kestrane::testing
