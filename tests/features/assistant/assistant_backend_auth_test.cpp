// The assistant's requests as the backend checks them: every one carries the signed-in user's
// token, a 401 renews the session once and the request goes again with the new token, and a
// session that cannot be renewed leaves the 401 as the answer.
#include "features/assistant/api/assistant_backend.h"
#include "features/assistant/model/agent_records.h"
#include "support/event_driving.h"
#include "support/fake_assistant_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace vadavuv::assistant {
namespace {

using test::FakeAssistantBackend;
using test::pumpUntil;

// The token source of a signed-in user whose session the test ends and renews.
struct Session {
  std::mutex mutex;
  QString current = QStringLiteral("old");
  // What a refresh gives; empty: the sign-in service refuses it.
  QString renewed = QStringLiteral("new");
  std::atomic<int> refreshes{0};
  std::optional<QString> token() {
    std::lock_guard lock(mutex);
    return current;
  }
  std::optional<QString> refresh(const std::optional<QString>&) {
    ++refreshes;
    std::lock_guard lock(mutex);
    if (renewed.isEmpty()) return std::nullopt;
    current = renewed;
    return current;
  }
};

// One request of each kind the chat sends; what each one got back.
struct Outcomes {
  bool started = false;
  bool hydrated = false;
  QString streamError;  // empty: the stream answered
  bool toolResultTaken = false;
  int widgetStatus = 0;
};

Outcomes sendEveryKind(AssistantBackend& backend) {
  Outcomes out;
  std::optional<AssistantBackend::SessionAnswer> started;
  backend.startSession([&](const AssistantBackend::SessionAnswer& a) { started = a; });
  EXPECT_TRUE(pumpUntil([&] { return started.has_value(); }));
  out.started = started && started->isSuccess();
  const QString session = out.started ? started->value() : QStringLiteral("session-0");

  AgentConversation conversation = AgentConversation::create(std::nullopt);
  conversation.messages.push_back(AgentMessage::user(QStringLiteral("How far did I run?")));
  std::optional<AssistantBackend::SessionAnswer> hydrated;
  backend.hydrateSession(conversation, [&](const AssistantBackend::SessionAnswer& a) { hydrated = a; });
  EXPECT_TRUE(pumpUntil([&] { return hydrated.has_value(); }));
  out.hydrated = hydrated && hydrated->isSuccess();

  bool ended = false;
  AssistantBackend::StreamCallbacks callbacks;
  callbacks.onEvent = [&](const SSEEvent& e) {
    if (e.type == SSEEventType::error) out.streamError = e.message.value_or(QStringLiteral("error"));
  };
  callbacks.onEnd = [&] { ended = true; };
  auto stream = backend.openStream(session, QStringLiteral("How far?"), std::nullopt, std::nullopt, callbacks);
  EXPECT_TRUE(pumpUntil([&] { return ended; }));

  std::optional<bool> taken;
  backend.sendToolResult(Json{{"ok", true}}, session, true, QStringLiteral("c1"), [&](bool ok) { taken = ok; });
  EXPECT_TRUE(pumpUntil([&] { return taken.has_value(); }));
  out.toolResultTaken = taken.value_or(false);

  std::optional<AssistantBackend::JsonAnswer> widget;
  backend.postJson(QStringLiteral("/ai/widget-generate"), Json{{"input", "<user_input>pace</user_input>"}}, std::chrono::seconds(30),
                   std::chrono::seconds(30), [&](const AssistantBackend::JsonAnswer& a) { widget = a; });
  EXPECT_TRUE(pumpUntil([&] { return widget.has_value(); }));
  out.widgetStatus = widget ? widget->status : 0;
  return out;
}

TEST(AssistantBackendAuth, EveryRequestCarriesTheTokenAndA401RenewsItOnceForAll) {
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  // The backend knows one live token at a time.
  QString live = QStringLiteral("old");
  server.setAuthorizer([&](const QByteArray& header) { return header == "Bearer " + live.toUtf8(); });
  FakeAssistantBackend fake(server);
  fake.widgetGenerateAnswer = Json{{"type", "error"}, {"message", "no widget"}};
  Session session;
  AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  options.accessToken = [&] { return session.token(); };
  options.refreshAccessToken = [&](const std::optional<QString>& used) { return session.refresh(used); };
  AssistantBackend backend(std::move(options));

  struct Case {
    const char* what;
    QString liveToken;     // the backend's from now on
    QString renewedToken;  // what the next refresh gives (empty: refused)
    bool answered;
    int refreshes;         // in all, after this round
    QString sentWith;      // the token of the last request
  };
  const std::vector<Case> cases = {
      {"a live token", "old", "new", true, 0, "old"},
      // One refresh serves every later request: they take the renewed token.
      {"the token ran out", "new", "new", true, 1, "new"},
      // Each request meets the 401 and asks once; none is sent again.
      {"the session cannot be renewed", "newer", "", false, 6, "new"},
  };
  for (const auto& c : cases) {
    live = c.liveToken;
    {
      std::lock_guard lock(session.mutex);
      session.renewed = c.renewedToken;
    }
    const std::size_t before = server.requests().size();
    const Outcomes out = sendEveryKind(backend);
    EXPECT_EQ(out.started, c.answered) << c.what;
    EXPECT_EQ(out.hydrated, c.answered) << c.what;
    EXPECT_EQ(out.streamError.isEmpty(), c.answered) << c.what << ": " << out.streamError.toStdString();
    EXPECT_EQ(out.toolResultTaken, c.answered) << c.what;
    EXPECT_EQ(out.widgetStatus, c.answered ? 200 : 401) << c.what;
    EXPECT_EQ(session.refreshes.load(), c.refreshes) << c.what;
    if (!c.answered) {
      EXPECT_EQ(out.streamError, "Backend error: HTTP 401. Please try again.");
    }
    ASSERT_GT(server.requests().size(), before);
    for (std::size_t i = before; i < server.requests().size(); ++i)
      EXPECT_TRUE(server.requests()[i].headers.value("authorization").startsWith("Bearer ")) << c.what << server.requests()[i].path.toStdString();
    EXPECT_EQ(server.requests().back().headers.value("authorization"), "Bearer " + c.sentWith.toUtf8()) << c.what;
  }
}

// What the backend refuses the client reports as refused, never as an answer.
TEST(AssistantBackendAuth, AMalformedOrOversizedRequestIsRefusedAsTheBackendRefusesIt) {
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  FakeAssistantBackend fake(server);
  fake.maxRequestBytes = 4096;
  AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  options.accessToken = [] { return std::optional<QString>(test::FakeHttpServer::kFakeAccessToken); };
  AssistantBackend backend(std::move(options));
  struct Case {
    const char* what;
    Json body;
    int status;
  };
  const std::vector<Case> cases = {
      {"no input", Json::object(), 400},
      {"an input that is no text", Json{{"input", 5}}, 400},
      {"too large", Json{{"input", std::string(8192, 'x')}}, 413},
  };
  for (const auto& c : cases) {
    std::optional<AssistantBackend::JsonAnswer> answer;
    backend.postJson(QStringLiteral("/ai/widget-copy"), c.body, std::chrono::seconds(30), std::chrono::seconds(30),
                     [&](const AssistantBackend::JsonAnswer& a) { answer = a; });
    ASSERT_TRUE(pumpUntil([&] { return answer.has_value(); })) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
  }
  // A hydration of another conversation's form, and a stream to a session never started.
  std::optional<AssistantBackend::SessionAnswer> hydrated;
  AgentConversation big = AgentConversation::create(std::nullopt);
  big.messages.push_back(AgentMessage::user(QString(8192, QLatin1Char('y'))));
  backend.hydrateSession(big, [&](const AssistantBackend::SessionAnswer& a) { hydrated = a; });
  ASSERT_TRUE(pumpUntil([&] { return hydrated.has_value(); }));
  ASSERT_TRUE(hydrated->isFailure());
  EXPECT_EQ(hydrated->error(), "Failed to hydrate MCP session: Backend error: 413");
  bool ended = false;
  QString error;
  AssistantBackend::StreamCallbacks callbacks;
  callbacks.onEvent = [&](const SSEEvent& e) {
    if (e.type == SSEEventType::error) error = e.message.value_or(QString());
  };
  callbacks.onEnd = [&] { ended = true; };
  auto stream = backend.openStream(QStringLiteral("never-started"), QStringLiteral("hi"), std::nullopt, std::nullopt, callbacks);
  ASSERT_TRUE(pumpUntil([&] { return ended; }));
  EXPECT_EQ(error, "Backend error: HTTP 410. Please try again.");
}

}  // namespace
}  // namespace vadavuv::assistant
