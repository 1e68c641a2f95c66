/*
 * Checks that execute_sans_epuisement reports success for a normal action and turns a
 * std::bad_alloc into false plus one error box.
 */
#include "ui/memory_exhaustion.h"

#include <gtest/gtest.h>

#include <new>

#include "support/recording.h"

namespace kestrane::ui {
namespace {

TEST(MemoryExhaustion, AnActionThatRunsOutOfMemoryEndsWithAMessage) {
    testing::RecordingMessageService messages;
    bool fait = false;
    EXPECT_TRUE(execute_sans_epuisement([&] { fait = true; }, messages, "notify"));
    EXPECT_TRUE(fait);
    EXPECT_TRUE(messages.boxes.empty());

    EXPECT_FALSE(execute_sans_epuisement([] { throw std::bad_alloc(); }, messages, "notify"));
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The title joins "Fonction : " with the name passed as the third argument.
    EXPECT_EQ(messages.boxes[0].title, "Fonction : notify");
    EXPECT_EQ(messages.boxes[0].icon, IconeBoite::Erreur);
    EXPECT_NE(messages.boxes[0].text.find("Mémoire insuffisante"), std::string::npos);
}

}  // namespace
}  // namespace kestrane::ui
