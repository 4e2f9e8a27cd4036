#pragma once

// Steps of the assistant journeys: signing in as the chat's user, opening the chat where the user
// finds it, and reading its last answer.
#include <gtest/gtest.h>

#include <QString>

class QWidget;

namespace vadavuv::test {

class JourneyDriver;

// The account the chat journeys add to the fake backend and sign in with.
extern const QString kChatUserEmail;
extern const QString kChatUserPassword;

// The chat answers only a signed-in user: the account menu's sign-in, as the user does it.
::testing::AssertionResult signInToChat(JourneyDriver& app);

// The chat as the user opens it: Home's side panel on the desktop (over a dashboard holding a
// widget, stored first), the Metrics page's vadavuv.ai on a phone. Null when none opened.
QWidget* openChat(JourneyDriver& app);

// The Metrics page's vadavuv.ai: the page by the sidebar (a phone's pages sheet), then its
// assistant button. Null when no chat opened.
QWidget* openMetricsChat(JourneyDriver& app);

// The last answer's text as the user reads it.
QString assistantText(JourneyDriver& app, QWidget* chat);
// Every text the last message draws, in order, joined by a blank line: its text, then its
// stream's error.
QString assistantMessageText(JourneyDriver& app, QWidget* chat);

}  // namespace vadavuv::test
