/*
 * Checks that Demande_confirmation stores each answer in the process setting ReponseOui while
 * Affiche_message leaves it alone, both passing their lines through to the message service.
 */
#include <gtest/gtest.h>

#include "support/recording.h"
#include "ui/message_windows.h"
#include "base/process_settings.h"

namespace kestrane::ui {
namespace {

TEST(MessageWindows, QuestionsKeepTheLastAnswerAndMessagesDoNotChangeIt) {
    // Settings are process-wide, so they are reset before and after the test to keep other tests
    // from seeing its answers.
    base::reinitialise_reglages_processus();
    testing::RecordingMessageService messages;
    messages.answers = {true, false};
    EXPECT_TRUE(Demande_confirmation(messages, "Voulez-vous", "supprimer ?"));
    EXPECT_TRUE(base::reglages_processus().ReponseOui);
    Affiche_message(messages, "Attention cette action", "n'existe pas");
    EXPECT_TRUE(base::reglages_processus().ReponseOui);
    EXPECT_FALSE(Demande_confirmation(messages, "Encore", "?"));
    EXPECT_FALSE(base::reglages_processus().ReponseOui);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(messages.shown[1].question);
    EXPECT_EQ(messages.shown[1].second, "n'existe pas");
    base::reinitialise_reglages_processus();
}

}  // namespace
}  // namespace kestrane::ui
