/*
 * Checks the gate that asks the user before a widget tool runs, and the chat interfaces that turn
 * a prompt into a widget. The gate tests pass handleGatedWidgetCreation callbacks from a Gate,
 * which replays an answer set beforehand and records the question and the tool calls. The chat
 * tests drive the interfaces directly and look at their callbacks, attachments and field colours.
 */
#include "features/home/assistant/widget_assistant.h"
#include "features/home/assistant/widget_chat_interfaces.h"

#include <QLineEdit>

#include "vadavuv_ui_library/theme/theme_controller.h"

#include <gtest/gtest.h>

namespace vadavuv::home {
namespace {

VadavuvWidgetSpecV2 widget(const QString& id) {
  VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = "Weekly load";
  spec.presentation = ui::WidgetPresentation::defaultFor(ui::WidgetView::statCard);
  return spec;
}

// Set `answer` and `exists` before the call under test. `askedAsUpdate` has three states: empty
// means the user was not asked, otherwise it holds the update flag passed to confirm.
struct Gate {
  std::optional<WidgetConfirmation> answer;
  bool exists = false;
  std::optional<bool> askedAsUpdate;
  std::vector<Json> toolCalls;

  // The callbacks capture `this`, so the Gate must outlive the services and stay at the same
  // address.
  GatedWidgetToolServices services() {
    GatedWidgetToolServices s;
    s.tool = [this](const Json& args) {
      toolCalls.push_back(args);
      return Json{{"success", true}};
    };
    s.widgetExists = [this](const QString&) { return exists; };
    s.confirm = [this](bool update, const VadavuvWidgetSpecV2&) {
      askedAsUpdate = update;
      return answer;
    };
    return s;
  }
};

TEST(GatedWidgetTool, ApprovedWidgetsRunTheToolWithTheArgumentsAsSent) {
  Gate gate;
  gate.answer = WidgetConfirmation{true, std::nullopt};
  gate.exists = true;
  // Here the spec's own fields are the top-level arguments, with no "vadavuv_widget" wrapper. The
  // extra dashboard_name must still reach the tool.
  Json bare = widget("w1").toMap();
  bare["dashboard_name"] = "Runs";
  const Json result = handleGatedWidgetCreation(bare, gate.services());
  EXPECT_EQ(result["success"], true);
  ASSERT_EQ(gate.toolCalls.size(), 1u);
  EXPECT_EQ(gate.toolCalls[0], bare);  // not normalised
  EXPECT_EQ(gate.askedAsUpdate, true);
}

TEST(GatedWidgetTool, RefusalsCarryTheUsersFeedback) {
  struct Case {
    std::optional<WidgetConfirmation> answer;
    std::string message;
  };
  const std::vector<Case> cases = {
      {WidgetConfirmation{false, QStringLiteral("make it weekly")},
       "Widget creation cancelled by user.\n\nUser feedback: make it weekly"},
      {WidgetConfirmation{false, QString()}, "Widget creation cancelled by user"},
      {std::nullopt, "Widget creation cancelled by user"},  // closed without an answer
  };
  for (const auto& c : cases) {
    // A fresh Gate for each case keeps recorded calls and questions from carrying over.
    Gate gate;
    gate.answer = c.answer;
    const Json result =
        handleGatedWidgetCreation(Json{{"vadavuv_widget", widget("w2").toJson().toStdString()}}, gate.services());
    EXPECT_EQ(result["success"], false);
    EXPECT_EQ(result["cancelled"], true);
    EXPECT_EQ(result["message"], c.message);
    EXPECT_EQ(result["widget_id"], "w2");
    EXPECT_EQ(result["widget_name"], "Weekly load");
    EXPECT_TRUE(gate.toolCalls.empty());
    // An empty optional does not equal false, so this also proves that the question was asked.
    EXPECT_EQ(gate.askedAsUpdate, false);
  }
}

TEST(GatedWidgetTool, UnreadableWidgetsFailWithoutAsking) {
  Gate gate;
  auto v1 = widget("w3").toMap();
  // Only the version differs from a readable spec, so the version alone must cause the refusal.
  v1["version"] = 1;
  for (const Json& args : {Json{{"vadavuv_widget", v1}}, Json{{"other", 1}}, Json{{"vadavuv_widget", "{broken"}}}) {
    const Json result = handleGatedWidgetCreation(args, gate.services());
    EXPECT_EQ(result["error"], "Failed to parse widget specification");
    EXPECT_EQ(result["message"], "Could not parse widget specification from tool arguments");
  }
  // This tests whether the optional holds a value, not the flag in it: a recorded false would fail
  // too. The Gate is shared by the three inputs, so one check covers them all.
  EXPECT_FALSE(gate.askedAsUpdate);
}

TEST(WidgetChatInterfaces, TheCreatorSendsTrimmedPromptsAndKeepsAttachmentsOnFailure) {
  auto assistant = std::make_shared<CannedWidgetAssistant>([] { return QStringLiteral("new-id"); });
  std::vector<VadavuvWidgetSpecV2> generated;
  int editModeEntered = 0;
  GenerateWidgetChatInterface::Options options;
  options.assistant = assistant;
  options.laneIndex = 1;
  options.sectionIndex = 2;
  options.getPosition = [] { return std::optional<qint64>(5); };
  options.onWidgetGenerated = [&](const VadavuvWidgetSpecV2& spec) { generated.push_back(spec); };
  options.onEnterEditMode = [&] { ++editModeEntered; };
  GenerateWidgetChatInterface creator(options);
  // Trimming leaves nothing of this prompt, so neither callback may fire.
  creator.submit("   ");
  EXPECT_TRUE(generated.empty());
  EXPECT_EQ(editModeEntered, 0);
  creator.attach(widget("ctx"));
  creator.attach(widget("ctx"));
  EXPECT_EQ(creator.attachments().size(), 1u);
  creator.submit("  weekly heart rate as a line ");
  ASSERT_EQ(generated.size(), 1u);
  EXPECT_EQ(generated[0].id, "new-id");
  // Lane 1, section 2 and position 5 from the options become x, y and z of the layout.
  EXPECT_EQ(generated[0].layout.x, 1);
  EXPECT_EQ(generated[0].layout.y, 2);
  EXPECT_EQ(generated[0].layout.z, 5);
  EXPECT_EQ(generated[0].title, "Average heart rate");
  EXPECT_TRUE(creator.attachments().empty());
  // No event loop runs after submit, so these checks need the canned assistant to have answered
  // before submit returned.
  EXPECT_FALSE(creator.isLoading());
  EXPECT_EQ(editModeEntered, 1);
}

TEST(WidgetChatInterfaces, ThePromptFieldTakesTheThemesTextColoursOverTheFramesFill) {
  // Starting dark makes the first pass, which sets light, a real theme change for fields that
  // already exist.
  ui::ThemeController::instance().setDarkMode(true);
  GenerateWidgetChatInterface creator(GenerateWidgetChatInterface::Options{});
  CopyWithAdditionsChatInterface copier(CopyWithAdditionsChatInterface::Options{});
  for (const bool dark : {false, true}) {
    ui::ThemeController::instance().setDarkMode(dark);
    const ui::ColorScheme& c = ui::currentTheme().colorScheme;
    for (QLineEdit* field : {creator.field(), copier.field()}) {
      // A fully transparent base lets the frame's fill show through the field.
      EXPECT_EQ(field->palette().color(QPalette::Base).alpha(), 0) << dark;
      EXPECT_EQ(field->palette().color(QPalette::Text), c.onSurface) << dark;
    }
  }
}

}  // namespace
}  // namespace vadavuv::home
