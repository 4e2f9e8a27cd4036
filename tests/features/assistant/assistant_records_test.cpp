/*
 * Feeds hand-written JSON to the assistant's stored records, its event stream reader and its tool
 * runner, and compares what comes out with the expected text or fields. The record tests go from
 * text to Json to a typed record and back, so the written form is held as firmly as the read one.
 * The stream tests push raw bytes through one reader per stream and collect the events it returns.
 * The tool tests register small lambdas and look at how each answer or exception ends up in the
 * result. Both unnamed namespace blocks below are the same namespace in this source file, which is
 * why the attachment tests can call parsed() from the first block.
 */
#include "features/assistant/api/sse_events.h"
#include "features/assistant/engine/mcp.h"
#include "features/assistant/model/agent_records.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <set>

namespace vadavuv::assistant {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

// Guards the stored form in both directions: a field that is dropped, renamed, moved or given a
// different default changes the dumped text. The first conversation has no "context" key and the
// second has one, so an absent context must stay absent, while the lastHydrated fields must be
// written as explicit nulls.
TEST(AgentRecords, StoredConversationsComeBackByteForByte) {
  const char* cases[] = {
      // A new conversation without messages or context.
      R"({"schemaVersion":2,"id":"1718000000000","title":"New Chat","messages":[],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:00.000","isActive":true,"conversationRevision":0,"lastHydratedAt":null,"lastHydratedRevision":null,"lastHydratedSessionId":null})",
      // Every message field, nested records included, microseconds kept.
      R"({"schemaVersion":2,"id":"1718000000001","title":"Weekly distance","messages":[{"id":"assistant_1_0_7","type":"assistant","content":"Done","status":"completed","timestamp":"2024-06-10T08:00:01.250123","toolResults":[{"toolName":"get_users_sport_types","success":true,"result":{"polar":["running"]},"error":null,"timestamp":"2024-06-10T08:00:01.000","metadata":{"k":1},"messageToUser":"Executed get_users_sport_types","arguments":{},"toolCallId":"c1"}],"assistantContentBlocks":[{"type":"text","text":"Done"},{"type":"widget","widgetId":"w1","widgetConfig":{"title":"T"}},{"type":"question_prompt","promptId":"p1","model":{"text":"More?","prompt":"More"}}],"pendingToolCalls":[{"id":"c2","toolName":"create_or_update_dashboard_widget","arguments":{"a":[1,2.5]},"status":"rejected","timestamp":"2024-06-10T08:00:02.000","description":"Execute tool","toolCallId":"c2"}],"processingTime":1500,"metadata":{"streamProtocol":"assistant-v2"},"currentToolName":null,"currentToolIndex":2,"totalTools":3,"progressPercentage":0.5,"streamingContent":null,"isStreaming":false,"elicitationData":{"elicitationId":"e","prompt":"p","inputs":[],"isCompleted":false,"isCancelled":false},"attachments":[{"type":"widget","id":"w9","widgetId":"w9","widgetName":"Sleep","metadata":{}}],"tokenUsage":{"session":{"input":1,"output":2,"total":3},"currentRequest":{"input":1,"output":2,"total":3},"maxContextTokens":100,"percentageUsed":3.0,"remainingTokens":97},"thinkingSteps":[{"type":"agentStep","title":"Looking","content":"sessions","timestamp":"2024-06-10T08:00:00.500","statusKey":"tools.run"}],"currentToolMessage":null,"planSteps":[{"id":"s1","title":"Read","status":"inProgress"}],"confirmationRequest":{"confirmationId":"k","confirmationPrompt":"Sure?","confirmationOptions":[],"status":"pending"}}],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:03.000","isActive":false,"context":{"modules":["training","scheduling"]},"conversationRevision":7,"lastHydratedAt":"2024-06-10T08:00:00.100","lastHydratedRevision":6,"lastHydratedSessionId":"s-9"})",
  };
  for (const char* text : cases) {
    const AgentConversation c = AgentConversation::fromJson(parsed(text));
    // Both sides pass through dump(), so spacing in the literal does not matter, but key order
    // does: Json keeps keys in the order they were inserted.
    EXPECT_EQ(c.toJson().dump(), parsed(text).dump()) << text;
  }
}

// Separates fields that may be absent from those that must be present and well formed. An absent
// schemaVersion, isActive or conversationRevision gets a default, while a bad id, title, date,
// status, type or block makes the whole conversation throw.
TEST(AgentRecords, ReadingIsStrictWhereItMustBeAndDefaultsElsewhere) {
  const Json base = parsed(
      R"({"id":"1","title":"t","messages":[],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:00.000"})");
  const AgentConversation old = AgentConversation::fromJson(base);
  EXPECT_EQ(old.schemaVersion, 1);
  EXPECT_TRUE(old.isActive);
  EXPECT_EQ(old.conversationRevision, 0);

  // A valid message that the cases below copy and spoil in one place, so that the one change is
  // what causes the throw.
  const Json message = parsed(R"({"id":"m","type":"user","content":"hi","status":"sent","timestamp":"2024-06-10T08:00:00.000"})");
  struct Broken {
    const char* what;
    // Edits a copy of base in place. The lambdas that capture by reference read message, which
    // therefore has to outlive the table.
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
         // The fault sits two levels down, in a block inside a message, and must still surface
         // from AgentConversation::fromJson.
         m["assistantContentBlocks"] = Json::array({Json{{"type", "x"}}});
         c["messages"].push_back(m);
       }},
      {"message not object", [](Json& c) { c["messages"].push_back(1); }},
  };
  for (const auto& b : broken) {
    // A fresh copy for each case keeps one case's damage out of the next.
    Json c = base;
    b.change(c);
    EXPECT_THROW(AgentConversation::fromJson(c), AgentRecordError) << b.what;
  }
  Json withMessages = base;
  withMessages["messages"] = Json::array({message, message});
  // With no stored revision, the number of messages stands in for it: two messages give 2, and the
  // empty list above gives 0. The two messages share the id "m" and both still count.
  EXPECT_EQ(AgentConversation::fromJson(withMessages).conversationRevision, 2);
}

// A turn left streaming is closed as cancelled, keeps the text it had, and remembers its former
// status in the metadata.
TEST(AgentRecords, InterruptedTurnsAreClosedWithTheNoticeOnce) {
  AgentConversation c = AgentConversation::create(std::nullopt);
  // A new assistant message starts out as streaming, which is what makes this turn count as
  // interrupted; the previousStatus check below relies on it.
  AgentMessage running = AgentMessage::assistant();
  running.content = "Half an answer";
  // addMessage() hands back the changed conversation, so the result has to be assigned for the
  // messages to be kept.
  c = c.addMessage(AgentMessage::user("hello")).addMessage(running);
  const auto marked = c.markInterruptedTurns();
  ASSERT_TRUE(marked);
  const AgentMessage& m = marked->messages[1];
  EXPECT_EQ(m.status, AgentMessageStatus::cancelled);
  // The partial answer stays in front, and the notice follows after a blank line.
  EXPECT_EQ(m.content, QString("Half an answer\n\n") + kInterruptionNotice);
  EXPECT_EQ((*m.metadata)["previousStatus"], "streaming");
  // The change is made on the returned conversation, so c still holds the old revision to compare
  // with.
  EXPECT_EQ(marked->conversationRevision, c.conversationRevision + 1);
  // The cancelled turn no longer counts as running, so a second pass returns nothing and the
  // notice cannot be added twice.
  EXPECT_FALSE(marked->markInterruptedTurns());
}

TEST(AgentRecords, ConversationsMadeInTheSameMillisecondGetTheirOwnIds) {
  std::set<QString> ids;
  // The set folds equal ids into one, so a size below 50 means that two conversations got the same
  // id.
  for (int i = 0; i < 50; ++i) ids.insert(AgentConversation::create(std::nullopt).id);
  EXPECT_EQ(ids.size(), 50u);
}

// Runs one stream through a new reader, one feed() per piece, and gathers the events in order.
// Unfinished input carries over between the pieces of a call but not between calls. Only what
// feed() returns is collected, so the streams in these tests end with a line ending.
std::vector<SSEEvent> readAll(const QList<QByteArray>& pieces) {
  SseLineReader reader;
  std::vector<SSEEvent> out;
  for (const auto& p : pieces) {
    auto some = reader.feed(p);
    out.insert(out.end(), some.begin(), some.end());
  }
  reader.finish();
  return out;
}

// Network reads can break a stream at any byte, so the result must not depend on where the pieces
// begin and end.
TEST(SseLineReader, EventsSurviveAnySplitAndEveryLineEnding) {
  for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")}) {
    // Mixes the line forms the reader has to cope with: a comment, an event field, the [DONE]
    // mark, and data both with and without a space after the colon. The é takes two bytes, so one
    // of the cuts falls inside a character.
    const QByteArray stream = "data: {\"type\":\"assistant_text_delta\",\"delta\":\"h\xc3\xa9\"}" + ending + ending +
                              ": a comment" + ending + "event: message" + ending + "data: [DONE]" + ending +
                              "data:{\"type\":\"done\"}" + ending + "data: {\"type\":\"done\"}" + ending;
    // The range includes 0 and the full size, so an empty first piece and an empty second piece
    // are covered too. With "\r\n", some cuts part the two bytes of one line ending, which must
    // not count as two lines that change the result.
    for (int cut = 0; cut <= stream.size(); ++cut) {
      const auto events = readAll({stream.left(cut), stream.mid(cut)});
      // The text delta is one event, and the [DONE] mark with the two "done" payloads after it
      // gives one more, not three. The assertion also guards the indexing below.
      ASSERT_EQ(events.size(), 2u) << "cut at " << cut;
      EXPECT_EQ(events[0].type, SSEEventType::assistantTextDelta);
      EXPECT_EQ(events[0].delta, QString::fromUtf8("h\xc3\xa9")) << "cut at " << cut;
      EXPECT_EQ(events[1].type, SSEEventType::done);
    }
  }
}

// A payload that cannot be read costs only its own line. Broken JSON, JSON that is not an object
// and a field of the wrong type are reported as "parse_error", while an unknown event type is an
// error that keeps its own name, here "mystery", in the raw data.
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
    // The "done" line after each payload shows that the reader went on past the error.
    const auto events = readAll({c.line + "\n" + "data: {\"type\":\"done\"}\n"});
    ASSERT_EQ(events.size(), 2u) << c.line.constData();
    EXPECT_EQ(events[0].type, c.type) << c.line.constData();
    EXPECT_EQ(events[0].rawSseEventData["type"], c.rawType) << c.line.constData();
    EXPECT_EQ(events[1].type, SSEEventType::done);
  }
  // An agent step is recognised by thinking_type alone; an empty thinking_content does not turn it
  // into an error.
  const auto thinking =
      readAll({"data: {\"type\":\"reasoning_step\",\"thinking_type\":\"agent_step\",\"thinking_content\":{}}\n"});
  EXPECT_EQ(thinking[0].thinkingType, ThinkingType::agentStep);

  // Bytes that are not UTF-8 end the stream with one error: nothing after them is trusted.
  const auto broken = readAll({"data: {\"type\":\"done\",\"message\":\"\xff\"}\n", "data: {\"type\":\"done\"}\n"});
  // The second piece is well formed and would give an event of its own, so a size of 1 shows that
  // it was ignored. This differs from the bad JSON above, after which the next line is still read.
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0].type, SSEEventType::error);
}

TEST(SseEvents, WidgetAndQuestionBlocksAreReadAsTheBackendSendsThem) {
  // The widget id is trimmed before use: two spaces leave nothing, so the event carries no content
  // block, while " w1 " below becomes "w1".
  const SSEEvent blank = SSEEvent::fromJson(parsed(R"({"type":"assistant_widget","widget_id":"  "})"));
  EXPECT_FALSE(blank.contentBlock);
  const SSEEvent widget =
      SSEEvent::fromJson(parsed(R"({"type":"assistant_widget","widget_id":" w1 ","widget_config":{"a":1}})"));
  ASSERT_TRUE(widget.contentBlock);
  EXPECT_EQ(widget.contentBlock->widgetId, "w1");
  const SSEEvent question = SSEEvent::fromJson(parsed(
      R"({"type":"assistant_question_prompt","prompt_id":"p","question_text":"Plan a week?","prompt_config":{"display":"Plan"}})"));
  ASSERT_TRUE(question.contentBlock);
  // The block's model starts from prompt_config and gains two keys at its end: "text" takes the
  // value of display, and "prompt" takes question_text.
  EXPECT_EQ(question.contentBlock->model.dump(), R"({"display":"Plan","text":"Plan","prompt":"Plan a week?"})");
}

}  // namespace
}  // namespace vadavuv::assistant

namespace vadavuv::assistant {
namespace {

// Whatever a tool does, execute() returns a ToolExecutionResult: plain data, a wrapped answer, a
// refusal, an exception or an unregistered name all come back through the same fields.
TEST(MCP, EveryToolAnswerBecomesAResultAndNothingEscapes) {
  MCP mcp;
  mcp.registerTool("echo", [](const Json& a) { return a; });
  // An answer with "data" is unwrapped, so the result is [1,2] without the metadata beside it.
  mcp.registerTool("wrapped", [](const Json&) { return Json{{"data", {1, 2}}, {"metadata", {{"rows", 2}}}}; });
  // Gives its reason under "message" instead of "error"; both have to reach the result's error.
  // The "bare" tool gives neither and gets the general text.
  mcp.registerTool("refuses", [](const Json&) { return Json{{"success", false}, {"message", "cancelled: too busy"}}; });
  mcp.registerTool("fails", [](const Json&) { return Json{{"success", false}, {"error", "no data"}}; });
  mcp.registerTool("bare", [](const Json&) { return Json{{"success", false}}; });
  // The return type has to be spelled out, because a lambda that only throws would otherwise be
  // deduced to return void.
  mcp.registerTool("throws", [](const Json&) -> Json { throw std::runtime_error("disk full"); });
  // Uses the name of a registered tool on purpose: the override must win, giving
  // {"overridden":true} where the registered echo would return {"x":1}.
  const AgentToolOverrides overrides{{"echo", [](const Json&) { return Json{{"overridden", true}}; }}};
  struct Case {
    QString tool;
    Json arguments;
    const AgentToolOverrides* overrides;
    // Empty means that the call succeeded; in the failing cases the expected result is a JSON
    // null.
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
    // The result keeps the arguments as the caller sent them. For "mcp.echo" the tool itself gets
    // {"x":1}, with the name's prefix and the outer "arguments" taken off, yet the result still
    // reports the wrapped form.
    EXPECT_EQ(r.arguments, c.arguments) << c.tool.toStdString();
    EXPECT_EQ(r.toolCallId, QString("id-1"));
  }
  // Arguments nested past the bound never reach a tool.
  Json deep = Json::object();
  // Each round wraps the previous value in one more object, so the arguments end up 100 objects
  // deep around the empty one.
  for (int i = 0; i < 100; ++i) deep = Json{{"n", deep}};
  // The echo tool would return these arguments unchanged and without an error, so an error here
  // can only come from execute() itself.
  EXPECT_TRUE(mcp.execute(ToolCall{"echo", deep, std::nullopt}).error.has_value());
}

// An attachment has two written forms. The stored one must come back unchanged, while the context
// one leaves out tags, integration, metadata, the sleep score and the second copy of the id; a
// daily activity sends no id at all. An absent sportType is written as null in both forms, whereas
// other empty fields are left out.
TEST(AgentAttachments, EachKindKeepsItsStoredFormAndSendsItsContextForm) {
  struct Case {
    const char* stored;
    const char* context;
    QString id;
    QString displayName;
    QString preview;
  };
  const std::vector<Case> cases = {
      {R"({"type":"training_session","id":"t1","trainingSessionId":"t1","sportType":"running","startTime":"2025-03-14T07:30:00.000","endTime":"2025-03-14T08:30:00.000","distance":5000.0,"durationMinutes":60,"integration":"polar","tags":[{"tagTypeCode":"race","color":"FF0000"}],"metadata":{}})",
       R"({"type":"training_session","id":"t1","sportType":"running","startTime":"2025-03-14T07:30:00.000","endTime":"2025-03-14T08:30:00.000","durationMinutes":60,"distance":5000.0})",
       "t1", "Training: running • 2025-03-14", "running on 2025-03-14"},
      {R"({"type":"training_session","id":"t2","trainingSessionId":"t2","sportType":null,"startTime":"2025-03-14T07:30:00.000","metadata":{}})",
       R"({"type":"training_session","id":"t2","sportType":null,"startTime":"2025-03-14T07:30:00.000"})",
       "t2", "Training: Session • 2025-03-14", "Training on 2025-03-14"},
      {R"({"type":"sleep_data","id":"s1","sleepSessionId":"s1","sleepStart":"2025-03-13T23:10:00.000","sleepEnd":"2025-03-14T07:00:00.000","totalSleepMinutes":450,"sleepQuality":"82/100","sleepScore":82,"integration":"oura","tags":[],"metadata":{}})",
       R"({"type":"sleep_data","id":"s1","sleepStart":"2025-03-13T23:10:00.000","sleepEnd":"2025-03-14T07:00:00.000","totalSleepMinutes":450,"sleepQuality":"82/100"})",
       "s1", "Sleep: 2025-03-13", "Sleep on 2025-03-13"},
      {R"({"type":"daily_activity","id":"daily_activity_2025-03-14","date":"2025-03-14T00:00:00.000","steps":12000,"caloriesBurned":2400,"activeMinutes":75,"integration":"garmin","metadata":{}})",
       R"({"type":"daily_activity","date":"2025-03-14T00:00:00.000","steps":12000,"caloriesBurned":2400,"activeMinutes":75})",
       "daily_activity_2025-03-14", "Activity: 2025-03-14", "Daily activity on 2025-03-14"},
      {R"({"type":"widget","id":"w1","widgetId":"w1","widgetName":"Weekly distance","widgetType":"chart","widgetConfig":{"title":"Weekly distance"},"metadata":{}})",
       R"({"type":"widget","id":"w1","widgetName":"Weekly distance","widgetType":"chart","widgetConfig":{"title":"Weekly distance"}})",
       "w1", "Widget: Weekly distance", "Widget: Weekly distance"},
      {R"({"type":"widget","id":"w2","widgetId":"w2","widgetName":"Bare","metadata":{}})",
       R"({"type":"widget","id":"w2","widgetName":"Bare"})", "w2", "Widget: Bare", "Widget: Bare"},
      {R"({"type":"training_session_template","id":"tp1","templateId":"tp1","templateName":"Intervals","workoutType":"run","phaseCount":4,"description":"6 x 400 m","metadata":{}})",
       R"({"type":"training_session_template","id":"tp1","templateName":"Intervals","workoutType":"run","phaseCount":4,"description":"6 x 400 m"})",
       "tp1", "Template: Intervals", "Template: Intervals"},
      {R"({"type":"planned_training_session","id":"p1","plannedSessionId":"p1","sessionName":"Long run","scheduledDate":"2025-03-16T09:00:00.000","templateId":"tp1","status":"planned","estimatedDurationMinutes":120,"workoutType":"run","metadata":{}})",
       R"({"type":"planned_training_session","id":"p1","sessionName":"Long run","scheduledDate":"2025-03-16T09:00:00.000","templateId":"tp1","status":"planned","estimatedDurationMinutes":120,"workoutType":"run"})",
       "p1", "Long run • 2025-03-16", "Long run on 2025-03-16"},
  };
  for (const auto& c : cases) {
    const AgentAttachment a = AgentAttachment::fromJson(parsed(c.stored));
    EXPECT_EQ(a.toJson().dump(), parsed(c.stored).dump()) << c.stored;
    // The context form has its own key order: for a training session the duration comes before the
    // distance, the reverse of the stored order.
    EXPECT_EQ(a.contextJson().dump(), parsed(c.context).dump()) << c.stored;
    EXPECT_EQ(a.id, c.id);
    // Names are built from the record's own fields. A night from 13 to 14 March is named after its
    // start, 2025-03-13, and a training without a sport reads "Session" here but "Training" in the
    // preview.
    EXPECT_EQ(a.getDisplayName(), c.displayName);
    EXPECT_EQ(a.title, c.displayName);
    EXPECT_EQ(a.getPreviewText(), c.preview);
    EXPECT_EQ(attachmentTypeFromValue(a.type), a.kind());
  }
  // The user's date format shapes the preview.
  const AgentAttachment planned = AgentAttachment::fromJson(parsed(cases.back().stored));
  // The formatter replaces only the date part of the text. The planned session has to stay last in
  // the table, since cases.back() picks it.
  EXPECT_EQ(planned.getPreviewText([](const DateTime& d) { return d.toQDateTime().date().toString("dd.MM.yyyy"); }),
            "Long run on 16.03.2025");
}

// A widget attached by the earlier form of the side panel still reads, as the typed widget kind.
TEST(AgentAttachments, AWidgetSavedInTheEarlierFormStillReads) {
  // Here the widget's fields lie inside metadata under other names, such as widget_id for widgetId
  // and configuration for widgetConfig, and there is no widgetId at the top level.
  const Json old = Json::parse(R"({"id":"w1","type":"widget","title":"Distance","metadata":{"widget_id":"w1",)"
                               R"("widget_name":"Distance","widget_type":"chart","configuration":{"title":"Distance"}}})");
  const AgentAttachment a = AgentAttachment::fromJson(old);
  const auto* w = a.as<WidgetAttachment>();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->widgetId, "w1");
  EXPECT_EQ(w->widgetName, "Distance");
  EXPECT_EQ(w->widgetType, std::optional<QString>("chart"));
  ASSERT_TRUE(w->widgetConfig);
  EXPECT_EQ((*w->widgetConfig)["title"], "Distance");
  EXPECT_EQ(AgentAttachment::fromJson(a.toJson()), a);  // and is written in the typed form from then on
  // With an empty metadata there is no id or name to take from either form, so reading throws
  // instead of making a nameless widget.
  EXPECT_THROW(AgentAttachment::fromJson(Json::parse(R"({"type":"widget","metadata":{}})")), std::exception);
}

TEST(AgentAttachments, StoredIdsAreRemadeAndBadAttachmentsMakeTheConversationUnreadable) {
  // The id of a day comes from its date, whatever the file said.
  const AgentAttachment day = AgentAttachment::fromJson(
      parsed(R"({"type":"daily_activity","id":"daily_activity_1999-01-01","date":"2025-03-14T10:00:00.000","metadata":{"x":1}})"));
  // The id is rebuilt from the calendar day of the date, so the 10:00 in the timestamp leaves no
  // trace in it.
  EXPECT_EQ(day.id, "daily_activity_2025-03-14");
  // Stored metadata is not carried along: {"x":1} goes in and an empty object is written.
  EXPECT_EQ(day.toJson()["metadata"], Json::object());

  const Json message = parsed(R"({"id":"m","type":"user","content":"hi","status":"sent","timestamp":"2024-06-10T08:00:00.000"})");
  const Json conversation = parsed(
      R"({"id":"1","title":"t","messages":[],"createdAt":"2024-06-10T08:00:00.000","updatedAt":"2024-06-10T08:00:00.000"})");
  struct Bad {
    const char* attachment;
    // A fragment that must occur somewhere in the exception's text, such as the quoted name of the
    // absent field, so the rest of the wording may change.
    const char* error;
  };
  const std::vector<Bad> cases = {
      {R"({"type":"route","id":"r1"})", "Unknown attachment type: route"},
      {R"({"id":"r1"})", "\"type\""},
      {R"({"type":"widget","widgetId":"w1"})", "\"widgetName\""},
      {R"({"type":"sleep_data","sleepSessionId":"s","sleepStart":"yesterday","sleepEnd":"2025-03-14T07:00:00.000"})", "ISO-8601"},
      {R"({"type":"training_session","trainingSessionId":"t","startTime":"2025-03-14T07:00:00.000","durationMinutes":"60"})", "integer"},
      {R"({"type":"training_session","trainingSessionId":"t","startTime":"2025-03-14T07:00:00.000","tags":["race"]})", "tag"},
      {R"({"type":"widget","widgetId":"w1","widgetName":"n","widgetConfig":[]})", "object"},
  };
  for (const auto& c : cases) {
    // The bad attachment is placed in a message inside a conversation, because the rule under test
    // is that one unreadable attachment fails the whole conversation.
    Json m = message;
    m["attachments"] = Json::array({parsed(c.attachment)});
    Json conv = conversation;
    conv["messages"] = Json::array({m});
    // A try block is used because the message is checked as well as the type. Reaching ADD_FAILURE
    // means that nothing was thrown; an exception of another type passes the handler and fails the
    // test.
    try {
      AgentConversation::fromJson(conv);
      ADD_FAILURE() << c.attachment;
    } catch (const AgentRecordError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }

  // Tags survive a save and a reload but never reach the backend.
  AgentMessage user = AgentMessage::user("compare");
  // The fields are filled by position: id, start time, five empty optionals, then the tags. A
  // field added or moved in the struct shifts the tags.
  user.attachments = {TrainingSessionAttachment{"t9", DateTime::fromQDateTime(QDateTime(QDate(2025, 3, 14), QTime(7, 0))),
                                                std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                Json::array({Json{{"tagTypeCode", "race"}}})}};
  // Going through text, not just a Json value, repeats what a save followed by a load does.
  const AgentMessage back = AgentMessage::fromJson(Json::parse(user.toJson().dump()));
  ASSERT_EQ(back.attachments.size(), 1u);
  EXPECT_EQ(back.attachments[0].as<TrainingSessionAttachment>()->tags, user.attachments[0].as<TrainingSessionAttachment>()->tags);
  EXPECT_FALSE(back.attachments[0].contextJson().contains("tags"));
}

}  // namespace
}  // namespace vadavuv::assistant
