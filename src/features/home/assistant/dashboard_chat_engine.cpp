/*
 * Answers dashboard chat messages through a WidgetAssistant and applies the widget tool calls that
 * result. reply() makes a new widget or changes an attached one and returns a text together with a
 * tool call. runDashboardWidgetTool() takes such arguments and updates or adds the widget through
 * the controller. The widget's id links the two: an id found on the selected dashboard means
 * update, any other means add.
 */
#include "features/home/assistant/dashboard_chat_engine.h"

#include "features/home/controllers/home_page_controller.h"

#include <algorithm>

namespace vadavuv::home {
namespace {

// A missing key and a value that isn't text both give an empty string, so callers need only one
// check.
QString text(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

}  // namespace

// reply() reads the "configuration" entry back to rebuild the widget, so it must hold the full
// spec map.
assistant::AgentAttachment widgetAttachment(const VadavuvWidgetSpecV2& spec) {
  const QString view = ui::enumTexts(spec.view()).name(spec.view());
  return {spec.id, QStringLiteral("widget"), spec.title,
          Json{{"widget_id", spec.id.toStdString()},
               {"widget_name", spec.title.toStdString()},
               {"widget_type", view.toStdString()},
               {"configuration", spec.toMap()}}};
}

CannedDashboardChatEngine::CannedDashboardChatEngine(std::shared_ptr<WidgetAssistant> widgets,
                                                     std::function<QString()> dashboardName)
    : widgets_(std::move(widgets)), dashboardName_(std::move(dashboardName)) {}

assistant::AgentReply CannedDashboardChatEngine::reply(const assistant::AgentConversation& conversation,
                                                       const QString& message,
                                                       const std::vector<assistant::AgentAttachment>& attachments) {
  if (!widgets_) return {QStringLiteral("The assistant is not available."), {}};
  // A dialog wraps the user's words in instructions; only the words choose the widget.
  QString prompt = message;
  const int open = message.indexOf(QStringLiteral("<user_input>"));
  const int close = message.indexOf(QStringLiteral("</user_input>"));
  // 12 is the length of "<user_input>". In "<user_input>sleep chart</user_input>" the closing tag
  // starts at 23, so 11 characters are taken from position 12. Without both tags in order the
  // whole message is the prompt.
  if (open >= 0 && close > open) prompt = message.mid(open + 12, close - open - 12).trimmed();
  if (conversation.context.value("widget_mode", std::string()) == "embed") {
    // The dialog merges the answer into the widget it edits, which keeps its own id.
    auto made = widgets_->generateWidget({prompt, 0, 0, std::nullopt, {}});
    if (!made.isSuccess()) return {widgetCreationFailureMessage(made.error()), {}};
    Json widget = made.value().toMap();
    // Leaving out id and layout means the merge has nothing to overwrite the edited widget's own
    // with.
    widget.erase("id");
    widget.erase("layout");
    return {QStringLiteral("Here is a suggestion: \"%1\".").arg(made.value().title),
            {{QString::fromLatin1(kDashboardWidgetToolName), Json{{"vadavuv_widget", widget}}}}};
  }
  // The first widget attachment with a configuration decides; further ones are not used.
  const auto attached = std::find_if(attachments.begin(), attachments.end(), [](const auto& a) {
    return a.type == QStringLiteral("widget") && a.metadata.contains("configuration");
  });
  std::optional<VadavuvWidgetSpecV2> spec;
  QString answer;
  if (attached != attachments.end()) {
    const auto source = parseWidgetSpecFromToolArguments(Json{{"vadavuv_widget", attached->metadata["configuration"]}});
    if (!source) return {QStringLiteral("I could not read the attached widget."), {}};
    auto changed = widgets_->copyWidgetWithAdditions({prompt, *source, source->layout.x, source->layout.y, source->layout.z});
    if (!changed.isSuccess()) return {widgetCreationFailureMessage(changed.error()), {}};
    spec = changed.value();
    // The assistant may answer with a new id and place. Putting the old ones back makes the tool
    // call update the attached widget where it is, instead of adding a second one.
    spec->id = source->id;
    spec->layout = source->layout;
    answer = QStringLiteral("I changed \"%1\" as you asked.").arg(source->title);
  } else {
    auto made = widgets_->generateWidget({prompt, 0, 0, std::nullopt, {}});
    if (!made.isSuccess()) return {widgetCreationFailureMessage(made.error()), {}};
    spec = made.value();
    answer = QStringLiteral("Here is a widget for that: \"%1\".").arg(spec->title);
  }
  Json arguments{{"vadavuv_widget", spec->toMap()}};
  const QString dashboard = dashboardName_ ? dashboardName_() : QString();
  // Without a name the tool falls back to the selected dashboard.
  if (!dashboard.isEmpty()) arguments["dashboard_name"] = dashboard.toStdString();
  return {answer, {{QString::fromLatin1(kDashboardWidgetToolName), arguments}}};
}

QString CannedDashboardChatEngine::describeToolResult(const assistant::AgentToolCall& call, const Json& result) {
  // Cancelling is checked first, so a result marked as cancelled never reads as a success or an
  // error.
  if (result.value("cancelled", false)) {
    return QStringLiteral("I left the dashboard as it was.");
  }
  if (result.value("success", false)) {
    const QString message = text(result, "message");
    return message.isEmpty() ? QStringLiteral("Done.") : message;
  }
  return AgentEngine::describeToolResult(call, result);
}

// Reports each outcome as JSON with "success" and "message", including std::exceptions thrown
// while the widget is stored, so the chat can always describe what happened.
Json runDashboardWidgetTool(HomePageController& controller, const Json& arguments) {
  const Json normalized = normalizeWidgetToolInput(arguments);
  const auto spec = parseWidgetSpecFromToolArguments(normalized);
  if (!spec) {
    return {{"success", false},
            {"error", "Failed to parse widget specification"},
            {"message", "Could not parse widget specification from tool arguments"}};
  }
  QString dashboard = normalized.is_object() ? text(normalized, "dashboard_name") : QString();
  if (dashboard.isEmpty()) dashboard = controller.selectedDashboardName();
  if (dashboard.isEmpty()) {
    return {{"success", false}, {"error", "No dashboard"}, {"message", "There is no dashboard to add the widget to"}};
  }
  try {
    const auto& widgets = controller.currentDashboardWidgets();
    // The id is looked up only when the target is the selected dashboard, as these are the only
    // widgets at hand; for another name the widget goes to the add call below.
    const bool inSelected = controller.selectedDashboardName() == dashboard &&
                            std::any_of(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec->id; });
    if (inSelected) {
      const auto before = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec->id; });
      // A full copy, not a reference, because modifyWidget replaces the widget that `before`
      // points to and a failed save needs the old one.
      const ui::VadavuvWidgetSpecV2 previous = *before;
      controller.modifyWidget(*spec);
      if (const auto saved = controller.saveDashboard(); saved.isFailure()) {
        controller.modifyWidget(previous);  // what is shown is what is stored
        // Thrown so that a failed save ends in the handler below and gets the same error answer as
        // the add path.
        throw std::runtime_error(saved.error().toStdString());
      }
      return {{"success", true}, {"widget_id", spec->id.toStdString()},
              {"message", ("Updated \"" + spec->title + "\".").toStdString()}};
    }
    controller.addWidgetToDashboardFromJson(spec->toMap(), dashboard);
    return {{"success", true}, {"widget_id", spec->id.toStdString()},
            {"message", ("Added \"" + spec->title + "\" to " + dashboard + ".").toStdString()}};
  } catch (const std::exception& e) {
    return {{"success", false}, {"error", e.what()}, {"message", std::string("Could not save the widget: ") + e.what()}};
  }
}

}  // namespace vadavuv::home
