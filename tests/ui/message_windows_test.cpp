#include <gtest/gtest.h>

#include "support/recording.h"
#include "ui/message_windows.h"
#include "ui/process_settings.h"

namespace kestrane::ui {
namespace {

TEST(MessageWindows, QuestionsKeepTheLastAnswerAndMessagesDoNotChangeIt) {
    reinitialise_reglages_processus();
    testing::RecordingMessageService messages;
    messages.answers = {true, false};
    EXPECT_TRUE(Demande_confirmation(messages, "Voulez-vous", "supprimer ?"));
    EXPECT_TRUE(reglages_processus().ReponseOui);
    Affiche_message(messages, "Attention cette action", "n'existe pas");
    EXPECT_TRUE(reglages_processus().ReponseOui);
    EXPECT_FALSE(Demande_confirmation(messages, "Encore", "?"));
    EXPECT_FALSE(reglages_processus().ReponseOui);
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_FALSE(messages.shown[1].question);
    EXPECT_EQ(messages.shown[1].second, "n'existe pas");
    reinitialise_reglages_processus();
}

}  // namespace
}  // namespace kestrane::ui
