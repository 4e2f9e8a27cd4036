/*
 * Checks how server answers to widget requests become widgets or readable failures. A fake HTTP
 * server supplies a status and a body, a real backend client fetches them, and the assistant
 * decodes the tool instruction inside, then places the widget where the request asked. Answers
 * come through callbacks, so the test runs the event loop until one has arrived. Generating and
 * copying share this path but treat the widget's size differently.
 */
#include "features/assistant/api/assistant_backend.h"
#include "features/home/assistant/backend_widget_assistant.h"
#include "support/event_driving.h"
#include "support/fake_assistant_backend.h"
#include "support/manual_http_timers.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

// The backend's widget answers, each checked as the composers rely on them.
TEST(BackendWidgetAssistant, AnswersBecomePlacedWidgetsOrTheirFailureTexts) {
  // Declared first because the fake backend refers to it and the client needs its address; the
  // server must be started before `baseUrl()` is read.
  test::FakeHttpServer server;
  ASSERT_TRUE(server.start());
  test::FakeAssistantBackend fake(server);
  assistant::AssistantBackendOptions options;
  options.baseUrl = server.baseUrl();
  options.accessToken = [] { return std::optional<QString>(test::FakeHttpServer::kFakeAccessToken); };
  options.timers = std::make_shared<test::ManualHttpTimers>();
  // The id maker returns a fixed text, so the checks can see that the answer's own id, "source",
  // is replaced.
  BackendWidgetAssistant widgets(std::make_shared<assistant::AssistantBackend>(std::move(options)), [] { return QString("new-id"); });

  VadavuvWidgetSpecV2 table;
  table.id = "source";
  table.title = "Nights";
  ui::TablePresentation presentation;
  // Only one column is given. The generated widget is expected to have the calendar date put in
  // front of it.
  presentation.columns = {"sleep.duration"};
  table.presentation = presentation;
  ui::AnalyticsQueryData query;
  query.dataset = QString("sleep");
  table.data = query;
  // A width chosen by the source, used below to tell a generated widget, which takes the default
  // size of its view, from a copy, which keeps 7.
  table.layout.width = 7;
  const Json tableMap = table.toMap();
  // Wraps a payload in the instruction the assistant expects. The payload may be an object, the
  // same object as text, or something wrong such as the number 5.
  const auto tool = [](Json widget) {
    return Json{{"type", "tool_instruction"}, {"tool", "create_or_update_dashboard_widget"}, {"arguments", {{"vadavuv_widget", widget}}}};
  };
  // Identical to the valid widget except for its version, so the version check alone can refuse
  // it.
  Json version1 = tableMap;
  version1["version"] = 1;
  struct Case {
    const char* what;
    int status;
    Json answer;
    // Compared as the start of the message, so the actual text may go on with further detail.
    QString failure;  // empty: a widget
  };
  const std::vector<Case> cases = {
      {"object", 200, tool(tableMap), ""},
      {"text", 200, tool(tableMap.dump()), ""},
      {"reported", 200, Json{{"type", "error"}, {"message", "quota used up"}}, "quota used up"},
      {"other tool", 200, Json{{"type", "tool_instruction"}, {"tool", "x"}, {"arguments", Json::object()}}, "Unexpected tool from server: x"},
      {"no widget", 200, Json{{"type", "tool_instruction"}, {"tool", "create_or_update_dashboard_widget"}, {"arguments", Json::object()}},
       "No widget data in response"},
      {"bad text", 200, tool("{nope"), "Failed to parse widget data: not valid JSON"},
      {"number", 200, tool(5), "Invalid widget data format: number"},
      {"old version", 200, tool(version1), "Unsupported widget schema version. Expected VadavuvWidgetSpecV2 with version: 2."},
      {"not an object", 200, Json::array(), "Invalid response format from server."},
      {"rate limited", 429, Json::object(), "Too many requests. Please wait a few moments before trying again."},
      {"missing", 404, Json::object(), "Widget generate service is not available. Please try again later."},
      {"refused", 400, Json::object(), "Backend error: HTTP 400. Please try again."},
  };
  for (const auto& c : cases) {
    // The fake is set anew before each request, since status and body together decide the outcome;
    // the last three rows fail on their status alone.
    fake.widgetStatus = c.status;
    fake.widgetGenerateAnswer = c.answer;
    std::optional<WidgetAssistant::Answer> answer;
    widgets.generateWidgetAsync({"sleep table", 2, 3, 4, {}}, [&](WidgetAssistant::Answer a) { answer = std::move(a); });
    // ASSERT stops the test here if no answer comes, as reading the empty optional below would be
    // undefined.
    ASSERT_TRUE(test::pumpUntil([&] { return answer.has_value(); })) << c.what;
    if (c.failure.isEmpty()) {
      ASSERT_TRUE(answer->isSuccess()) << c.what << ": " << answer->error().message.toStdString();
      const auto& spec = answer->value();
      EXPECT_EQ(spec.id, "new-id");
      // The request's 2, 3 and 4 become x, y and z in place of whatever position the answer
      // carried.
      EXPECT_EQ(spec.layout.x, 2);
      EXPECT_EQ(spec.layout.y, 3);
      EXPECT_EQ(spec.layout.z, 4);
      EXPECT_EQ(spec.layout.width, VadavuvWidgetSpecV2::getDefaultDimensions(spec.view()).width);
      EXPECT_EQ(spec.presentation.as<ui::TablePresentation>()->columns,
                (std::vector<QString>{"sleep.calendar_date", "sleep.duration"}));
    } else {
      ASSERT_TRUE(answer->isFailure()) << c.what;
      EXPECT_TRUE(answer->error().message.startsWith(c.failure)) << c.what << ": " << answer->error().message.toStdString();
    }
  }
  const auto sent = server.requestsTo("/api/ai/widget-generate");
  ASSERT_FALSE(sent.empty());
  // The user's words are sent inside a tag, which keeps them apart from attached context.
  EXPECT_EQ(Json::parse(sent[0].body.toStdString())["input"], "<user_input>sleep table</user_input>");

  // A copy keeps the sizes it was given and is sent with its source.
  fake.widgetStatus = 200;
  fake.widgetCopyAnswer = tool(tableMap);
  std::optional<WidgetAssistant::Answer> copied;
  // No z is given here, which the request allows by taking an empty optional.
  widgets.copyWidgetWithAdditionsAsync({"add naps", table, 1, 0, std::nullopt}, [&](WidgetAssistant::Answer a) { copied = std::move(a); });
  ASSERT_TRUE(test::pumpUntil([&] { return copied.has_value(); }));
  ASSERT_TRUE(copied->isSuccess());
  EXPECT_EQ(copied->value().layout.width, 7);
  EXPECT_EQ(copied->value().layout.x, 1);
  const std::string input = Json::parse(server.requestsTo("/api/ai/widget-copy")[0].body.toStdString())["input"];
  // Searching backwards from position 0 can only match at the very start, so this tests for a
  // prefix. The typed text comes first and the source widget follows as context.
  EXPECT_EQ(input.rfind("<user_input>add naps</user_input><user_attached_context>{\"vadavuv_widget\":", 0), 0u);

  std::optional<WidgetAssistant::Answer> blank;
  widgets.generateWidgetAsync({"  ", 0, 0, std::nullopt, {}}, [&](WidgetAssistant::Answer a) { blank = std::move(a); });
  // Checked without running the event loop: blank input must be answered before the call returns,
  // with no wait for a server.
  ASSERT_TRUE(blank && blank->isFailure());
  EXPECT_EQ(widgetCreationFailureMessage(blank->error()), "User input cannot be empty");
}

}  // namespace
}  // namespace vadavuv::home
