#include "features/assistant/api/sse_events.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/model/agent_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <set>

namespace vadavuv::assistant {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

TEST(AgentRecords, StoredConversationsComeBackByteForByte) {
  const char* cases[] = {
      // A new conversation without messages or context.
      R"({"schemaVersion":2,"id":"1718000000000","title":"New Chat","messages":[],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:00.000","isActive":true,"conversationRevision":0,"lastHydratedAt":null,"lastHydratedRevision":null,"lastHydratedSessionId":null})",
      // Every message field, nested records included, microseconds kept.
      R"({"schemaVersion":2,"id":"1718000000001","title":"Weekly distance","messages":[{"id":"assistant_1_0_7","type":"assistant","content":"Done","status":"completed","timestamp":"2024-06-10T08:00:01.250123","toolResults":[{"toolName":"get_users_sport_types","success":true,"result":{"polar":["running"]},"error":null,"timestamp":"2024-06-10T08:00:01.000","metadata":{"k":1},"messageToUser":"Executed get_users_sport_types","arguments":{},"toolCallId":"c1"}],"assistantContentBlocks":[{"type":"text","text":"Done"},{"type":"widget","widgetId":"w1","widgetConfig":{"title":"T"}},{"type":"question_prompt","promptId":"p1","model":{"text":"More?","prompt":"More"}}],"pendingToolCalls":[{"id":"c2","toolName":"create_or_update_dashboard_widget","arguments":{"a":[1,2.5]},"status":"rejected","timestamp":"2024-06-10T08:00:02.000","description":"Execute tool","toolCallId":"c2"}],"processingTime":1500,"metadata":{"streamProtocol":"assistant-v2"},"currentToolName":null,"currentToolIndex":2,"totalTools":3,"progressPercentage":0.5,"streamingContent":null,"isStreaming":false,"elicitationData":{"elicitationId":"e","prompt":"p","inputs":[],"isCompleted":false,"isCancelled":false},"attachments":[{"id":"w9","type":"widget","title":"Sleep","metadata":{"widget_id":"w9"}}],"tokenUsage":{"session":{"input":1,"output":2,"total":3},"currentRequest":{"input":1,"output":2,"total":3},"maxContextTokens":100,"percentageUsed":3.0,"remainingTokens":97},"thinkingSteps":[{"type":"agentStep","title":"Looking","content":"sessions","timestamp":"2024-06-10T08:00:00.500","statusKey":"tools.run"}],"currentToolMessage":null,"planSteps":[{"id":"s1","title":"Read","status":"inProgress"}],"confirmationRequest":{"confirmationId":"k","confirmationPrompt":"Sure?","confirmationOptions":[],"status":"pending"}}],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:03.000","isActive":false,"context":{"modules":["training","scheduling"]},"conversationRevision":7,"lastHydratedAt":"2024-06-10T08:00:00.100","lastHydratedRevision":6,"lastHydratedSessionId":"s-9"})",
  };
  for (const char* text : cases) {
    const AgentConversation c = AgentConversation::fromJson(parsed(text));
    EXPECT_EQ(c.toJson().dump(), parsed(text).dump()) << text;
  }
}

TEST(AgentRecords, ReadingIsStrictWhereItMustBeAndDefaultsElsewhere) {
  const Json base = parsed(
      R"({"id":"1","title":"t","messages":[],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:00.000"})");
  const AgentConversation old = AgentConversation::fromJson(base);
  EXPECT_EQ(old.schemaVersion, 1);
  EXPECT_TRUE(old.isActive);
  EXPECT_EQ(old.conversationRevision, 0);

  const Json message = parsed(R"({"id":"m","type":"user","content":"hi","status":"sent","timestamp":"2024-06-10T08:00:00.000"})");
  struct Broken {
    const char* what;
    std::function<void(Json&)> change;
  };
  const std::vector<Broken> broken = {
      {"missing id", [](Json& c) { c.erase("id"); }},
      {"title not text", [](Json& c) { c["title"] = 3; }},
      {"date not ISO", [](Json& c) { c["createdAt"] = "yesterday"; }},
      {"unknown status", [&](Json& c) {
         Json m = message;
         m["status"] = "done";
         c["messages"].push_back(m);
       }},
      {"unknown type", [&](Json& c) {
         Json m = message;
         m["type"] = "robot";
         c["messages"].push_back(m);
       }},
      {"unknown block", [&](Json& c) {
         Json m = message;
         m["assistantContentBlocks"] = Json::array({Json{{"type", "x"}}});
         c["messages"].push_back(m);
       }},
      {"message not object", [](Json& c) { c["messages"].push_back(1); }},
  };
  for (const auto& b : broken) {
    Json c = base;
    b.change(c);
    EXPECT_THROW(AgentConversation::fromJson(c), AgentRecordError) << b.what;
  }
  Json withMessages = base;
  withMessages["messages"] = Json::array({message, message});
  EXPECT_EQ(AgentConversation::fromJson(withMessages).conversationRevision, 2);
}

TEST(AgentRecords, InterruptedTurnsAreClosedWithTheNoticeOnce) {
  AgentConversation c = AgentConversation::create(std::nullopt);
  AgentMessage running = AgentMessage::assistant();
  running.content = "Half an answer";
  c = c.addMessage(AgentMessage::user("hello")).addMessage(running);
  const auto marked = c.markInterruptedTurns();
  ASSERT_TRUE(marked);
  const AgentMessage& m = marked->messages[1];
  EXPECT_EQ(m.status, AgentMessageStatus::cancelled);
  EXPECT_EQ(m.content, QString("Half an answer\n\n") + kInterruptionNotice);
  EXPECT_EQ((*m.metadata)["previousStatus"], "streaming");
  EXPECT_EQ(marked->conversationRevision, c.conversationRevision + 1);
  EXPECT_FALSE(marked->markInterruptedTurns());
}

TEST(AgentRecords, ConversationsMadeInTheSameMillisecondGetTheirOwnIds) {
  std::set<QString> ids;
  for (int i = 0; i < 50; ++i) ids.insert(AgentConversation::create(std::nullopt).id);
  EXPECT_EQ(ids.size(), 50u);
}

std::vector<SSEEvent> readAll(const QList<QByteArray>& pieces) {
  SseLineReader reader;
  std::vector<SSEEvent> out;
  for (const auto& p : pieces) {
    auto some = reader.feed(p);
    out.insert(out.end(), some.begin(), some.end());
  }
  auto rest = reader.finish();
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

TEST(SseLineReader, EventsSurviveAnySplitAndEveryLineEnding) {
  for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
    const QByteArray stream = "data: {\"type\":\"assistant_text_delta\",\"delta\":\"h\xc3\xa9\"}" + ending + ending +
                              ": a comment" + ending + "event: message" + ending + "data: [DONE]" + ending +
                              "data:{\"type\":\"done\"}" + ending + "data: {\"type\":\"done\"}" + ending;
    for (int cut = 0; cut <= stream.size(); ++cut) {
      const auto events = readAll({stream.left(cut), stream.mid(cut)});
      ASSERT_EQ(events.size(), 2u) << "cut at " << cut;
      EXPECT_EQ(events[0].type, SSEEventType::assistantTextDelta);
      EXPECT_EQ(events[0].delta, QString::fromUtf8("h\xc3\xa9")) << "cut at " << cut;
      EXPECT_EQ(events[1].type, SSEEventType::done);
    }
  }
}

TEST(SseLineReader, BadPayloadsBecomeErrorEventsAndReadingGoesOn) {
  struct Case {
    QByteArray line;
    SSEEventType type;
    const char* rawType;  // the raw data's "type"
  };
  const std::vector<Case> cases = {
      {"data: {not json}", SSEEventType::error, "parse_error"},
      {"data: [1,2]", SSEEventType::error, "parse_error"},
      {"data: {\"type\":\"assistant_text_delta\",\"delta\":5}", SSEEventType::error, "parse_error"},
      {"data: {\"type\":\"mystery\"}", SSEEventType::error, "mystery"},
      {"data: {\"type\":\"reasoning_step\",\"thinking_type\":\"agent_step\",\"thinking_content\":{\"title\":\"t\"}}",
       SSEEventType::thinking, "reasoning_step"},
  };
  for (const auto& c : cases) {
    const auto events = readAll({c.line + "\n" + "data: {\"type\":\"done\"}\n"});
    ASSERT_EQ(events.size(), 2u) << c.line.constData();
    EXPECT_EQ(events[0].type, c.type) << c.line.constData();
    EXPECT_EQ(events[0].rawSseEventData["type"], c.rawType) << c.line.constData();
    EXPECT_EQ(events[1].type, SSEEventType::done);
  }
  const auto thinking =
      readAll({"data: {\"type\":\"reasoning_step\",\"thinking_type\":\"agent_step\",\"thinking_content\":{}}\n"});
  EXPECT_EQ(thinking[0].thinkingType, ThinkingType::agentStep);

  // Bytes that are not UTF-8 end the stream with one error: nothing after them is trusted.
  const auto broken = readAll({"data: {\"type\":\"done\",\"message\":\"\xff\"}\n", "data: {\"type\":\"done\"}\n"});
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].type, SSEEventType::error);
}

TEST(SseEvents, WidgetAndQuestionBlocksAreReadAsTheBackendSendsThem) {
  const SSEEvent blank = SSEEvent::fromJson(parsed(R"({"type":"assistant_widget","widget_id":"  "})"));
  EXPECT_FALSE(blank.contentBlock);
  const SSEEvent widget =
      SSEEvent::fromJson(parsed(R"({"type":"assistant_widget","widget_id":" w1 ","widget_config":{"a":1}})"));
  ASSERT_TRUE(widget.contentBlock);
  EXPECT_EQ(widget.contentBlock->widgetId, "w1");
  const SSEEvent question = SSEEvent::fromJson(parsed(
      R"({"type":"assistant_question_prompt","prompt_id":"p","question_text":"Plan a week?","prompt_config":{"display":"Plan"}})"));
  ASSERT_TRUE(question.contentBlock);
  EXPECT_EQ(question.contentBlock->model.dump(), R"({"display":"Plan","text":"Plan","prompt":"Plan a week?"})");
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

TEST(MCP, EveryToolAnswerBecomesAResultAndNothingEscapes) {
  MCP mcp;
  mcp.registerTool("echo", [](const Json& a) { return a; });
  mcp.registerTool("wrapped", [](const Json&) { return Json{{"data", {1, 2}}, {"metadata", {{"rows", 2}}}}; });
  mcp.registerTool("refuses", [](const Json&) { return Json{{"success", false}, {"message", "cancelled: too busy"}}; });
  mcp.registerTool("fails", [](const Json&) { return Json{{"success", false}, {"error", "no data"}}; });
  mcp.registerTool("bare", [](const Json&) { return Json{{"success", false}}; });
  mcp.registerTool("throws", [](const Json&) -> Json { throw std::runtime_error("disk full"); });
  const AgentToolOverrides overrides{{"echo", [](const Json&) { return Json{{"overridden", true}}; }}};
  struct Case {
    QString tool;
    Json arguments;
    const AgentToolOverrides* overrides;
    std::optional<QString> error;
    Json result;
  };
  const std::vector<Case> cases = {
      {"mcp.echo", Json{{"arguments", {{"x", 1}}}}, nullptr, std::nullopt, Json{{"x", 1}}},
      {"echo", Json{{"x", 1}}, &overrides, std::nullopt, Json{{"overridden", true}}},
      {"wrapped", Json::object(), nullptr, std::nullopt, Json{1, 2}},
      {"refuses", Json::object(), nullptr, QString("cancelled: too busy"), nullptr},
      {"fails", Json::object(), nullptr, QString("no data"), nullptr},
      {"bare", Json::object(), nullptr, QString("Tool execution failed"), nullptr},
      {"throws", Json::object(), nullptr, QString("Error executing tool throws: disk full"), nullptr},
      {"missing", Json::object(), nullptr, QString("Unknown tool: missing"), nullptr},
  };
  for (const auto& c : cases) {
    const ToolExecutionResult r = mcp.execute(ToolCall{c.tool, c.arguments, QString("id-1")}, c.overrides);
    EXPECT_EQ(r.error, c.error) << c.tool.toStdString();
    EXPECT_EQ(r.result, c.result) << c.tool.toStdString();
    EXPECT_EQ(r.arguments, c.arguments) << c.tool.toStdString();
    EXPECT_EQ(r.toolCallId, QString("id-1"));
  }
  // Arguments nested past the bound never reach a tool.
  Json deep = Json::object();
  for (int i = 0; i < 100; ++i) deep = Json{{"n", deep}};
  EXPECT_TRUE(mcp.execute(ToolCall{"echo", deep, std::nullopt}).error.has_value());
}

}  // namespace
}  // namespace vadavuv::assistant
