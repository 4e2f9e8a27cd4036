/*
 * Drives chat sessions, the input field and the chat app with scripted engines, so that the prompt
 * or the engine itself decides which tool is called. A sent text goes to the engine, its tool
 * calls go to an override or the registry, and the outcome is read back as the last message of the
 * conversation. The engine and the registry are shared with the fixture, which lets a test check
 * what each of them received.
 */
#include "features/assistant/screens/agent_chat_app.h"
#include "features/assistant/agent_chat_session.h"
#include "support/event_driving.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vadavuv::assistant {
namespace {

// Calls the tool named by the first word of the prompt, with the rest as an argument.
class ScriptedEngine : public AgentEngine {
 public:
  AgentReply reply(const AgentConversation& conversation, const QString& text,
                   const std::vector<AgentAttachment>& attachments) override {
    // Recorded before anything can throw, so a "fail" prompt is kept too. "echo one" proposes the
    // tool echo with the value "one" and a widget, while "say hi" answers "hi" without a tool.
    lastText = text;
    lastContext = conversation.context;
    lastAttachments = attachments;
    const QString tool = text.section(' ', 0, 0);
    if (tool == "say") return {text.section(' ', 1), {}};
    if (tool == "fail") throw std::runtime_error("backend down");
    return {"calling", {{tool, Json{{"value", text.section(' ', 1).toStdString()},
                                    {"vadavuv_widget", Json{{"title", "W"}, {"view", "chart"}}}}}}};
  }
  QString lastText;
  Json lastContext;
  std::vector<AgentAttachment> lastAttachments;
};

struct Fixture {
  std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
  std::shared_ptr<McpToolRegistry> tools = std::make_shared<McpToolRegistry>();
  std::vector<Json> registryCalls;
  Fixture() {
    // The handler keeps a pointer to this fixture, so the fixture must not be copied or moved and
    // has to outlive the calls; the tests declare it before their session.
    tools->registerTool("echo", [this](const Json& args) {
      registryCalls.push_back(args);
      return Json{{"success", true}, {"message", "registry " + args["value"].get<std::string>()}};
    });
    // The return type is spelled out because a body that only throws would be deduced as void.
    tools->registerTool("boom", [](const Json&) -> Json { throw std::runtime_error("disk full"); });
  }
  QString lastText(const AgentChatSession& session) { return session.conversation().messages.back().text; }
};

TEST(AgentChatSession, ToolCallsRunThroughOverridesThenTheRegistryAndNeverThrow) {
  Fixture f;
  AgentChatSession session(f.engine, f.tools);
  EXPECT_FALSE(session.send("   ", {}));
  EXPECT_TRUE(session.conversation().messages.empty());

  ASSERT_TRUE(session.send(" echo one ", {}));
  ASSERT_EQ(f.registryCalls.size(), 1u);
  EXPECT_EQ(f.registryCalls[0]["value"], "one");
  const auto& messages = session.conversation().messages;
  ASSERT_EQ(messages.size(), 3u);  // the user's words, the proposal with its widget, the result
  EXPECT_EQ(messages[0].text, "echo one");
  EXPECT_TRUE(messages[1].widget.has_value());
  EXPECT_EQ(f.lastText(session), "registry one");

  // The override takes the place of the registered echo, so the registry's count stays at 1 and
  // the refusal's message becomes the last one.
  session.setToolOverrides({{"echo", [](const Json&) { return Json{{"success", false}, {"message", "gated"}}; }}});
  session.send("echo two", {});
  EXPECT_EQ(f.registryCalls.size(), 1u);
  EXPECT_EQ(f.lastText(session), "gated");

  // Only echo is overridden, so boom still reaches the registry. Three failures follow, each
  // ending as a message: a tool that throws, a name found nowhere, and an engine that throws.
  session.send("boom x", {});
  EXPECT_TRUE(f.lastText(session).contains("disk full"));
  session.send("missing x", {});
  EXPECT_TRUE(f.lastText(session).contains("not available"));
  session.send("fail", {});
  EXPECT_TRUE(f.lastText(session).contains("backend down"));
}

TEST(AgentChatSession, DecoratedTextGoesToTheEngineWhileTheUsersWordsAreKept) {
  Fixture f;
  AgentChatSession session(f.engine, f.tools);
  session.send("say hi", {{"w1", "widget", "Distance", Json::object()}},
               [](const QString& t) { return "[ctx] " + t; });
  // The prefix makes "[ctx]" the first word, so the script proposes a tool of that name instead of
  // answering "hi". The checks therefore look at what the engine received and at the user's own
  // message.
  EXPECT_EQ(f.engine->lastText, "[ctx] say hi");
  ASSERT_EQ(f.engine->lastAttachments.size(), 1u);
  EXPECT_EQ(session.conversation().messages[0].text, "say hi");
  EXPECT_EQ(session.conversation().messages[0].attachments.size(), 1u);
}

TEST(AgentChatInputWidget, SendsTrimmedTextOnlyWhenOpenAndEmptiesTheField) {
  struct Case {
    QString typed;
    bool enabled;
    bool loading;
    std::optional<QString> sent;
  };
  const std::vector<Case> cases{{"  hello  ", true, false, QString("hello")},
                                {"   ", true, false, std::nullopt},
                                {"hello", false, false, std::nullopt},
                                {"hello", true, true, std::nullopt}};
  for (const auto& c : cases) {
    std::optional<QString> sent;
    AgentChatInputWidget input({[&](const QString& t) { sent = t; }, "hint", {}});
    input.setEnabledInput(c.enabled);
    input.setLoading(c.loading);
    input.field()->setText(c.typed);
    input.submit();
    EXPECT_EQ(sent, c.sent) << c.typed.toStdString();
    // The field is emptied exactly when something was sent, so a refused text stays for the user,
    // even one of blanks.
    EXPECT_EQ(input.field()->text().isEmpty(), c.sent.has_value()) << c.typed.toStdString();
  }
}

TEST(AgentChatApp, AttachmentsMergeOnceAndANewConversationStartsOnlyWhenTheFlagTurnsOn) {
  Fixture f;
  auto store = std::make_shared<AgentChatSessionStore>(f.engine, f.tools);
  AgentChatAppOptions options;
  options.chatInstanceKey = "side";
  options.widgetMode = "dashboard";
  auto chat = std::make_unique<AgentChatApp>(store, options);
  chat->setAttachments({{"w1", "widget", "Distance", {}}});
  chat->setAttachments({{"w1", "widget", "Distance", {}}, {"w2", "widget", "Pace", {}}});
  // The second call repeats w1 and adds w2, so 1 + 2 entries merge into 2.
  ASSERT_EQ(chat->pendingAttachments().size(), 2u);
  chat->send("say hello");
  EXPECT_EQ(f.engine->lastAttachments.size(), 2u);
  EXPECT_TRUE(chat->pendingAttachments().empty());

  // A rebuilt chat with the same key continues the conversation.
  chat = std::make_unique<AgentChatApp>(store, options);
  // The store holds the session under its key, so the new chat finds the user's message and the
  // reply "hello".
  EXPECT_EQ(chat->session()->conversation().messages.size(), 2u);
  chat->setStartNewConversation(true);
  EXPECT_TRUE(chat->session()->conversation().messages.empty());
  EXPECT_EQ(chat->session()->conversation().context["widget_mode"], "dashboard");
  chat->send("say again");
  chat->setStartNewConversation(true);  // still set: no new conversation
  EXPECT_EQ(chat->session()->conversation().messages.size(), 2u);
}


// A peer's tool call whose arguments nest 100,000 deep: refused in words before anything copies
// or walks them (the proposal's widget was copied, which overflowed the stack); the tool never runs.
TEST(AgentChatSession, ToolArgumentsNestedTooDeeplyAreRefusedBeforeAnyToolSeesThem) {
  class DeepEngine : public AgentEngine {
   public:
    AgentReply reply(const AgentConversation&, const QString&, const std::vector<AgentAttachment>&) override {
      Json deep = Json::array();
      // One array and 99,999 wrappers make 100,000 levels. Each level is moved into the next,
      // since copying would walk the whole depth every time.
      for (int i = 1; i < 100000; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
      }
      Json arguments = Json::object();
      arguments["vadavuv_widget"] = Json::object();
      arguments["vadavuv_widget"]["options"] = std::move(deep);
      AgentReply out;
      out.toolCalls.push_back(AgentToolCall{"echo", std::move(arguments)});
      return out;
    }
  };
  Fixture f;
  AgentChatSession session(std::make_shared<DeepEngine>(), f.tools);
  ASSERT_TRUE(session.send("make a widget", {}));
  // echo is registered, so the empty list shows that the call was refused and not that the tool
  // was missing.
  EXPECT_TRUE(f.registryCalls.empty());
  EXPECT_EQ(f.lastText(session), "The request was refused: the arguments are nested deeper than 64 levels.");
  for (const auto& message : session.conversation().messages) EXPECT_FALSE(message.widget.has_value());
}

}  // namespace
}  // namespace vadavuv::assistant
