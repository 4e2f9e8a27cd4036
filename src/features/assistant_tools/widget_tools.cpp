/*
 * Two tools are built here: one shows or embeds a widget described by JSON, the other forwards to
 * the dashboard handler in the services. The show tool first normalizes its arguments, then takes
 * the specification as an object or as JSON text, and either returns a markdown line or publishes
 * the specification to the stream. Its failures come back as a JSON answer with "success" false
 * instead of an exception.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "features/assistant/engine/agent_widget_manager.h"
#include "features/assistant_tools/tool_support.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

namespace vadavuv::assistant_tools {

namespace {

// Bare specification arguments ({"version": 2, ...}) are wrapped as vadavuv_widget.
Json normalizeShowWidget(const Json& arguments) {
  // Arguments that are already wrapped, or are no object at all, pass through unchanged.
  if (!arguments.is_object() || arguments.contains("vadavuv_widget")) return arguments;
  const Json& version = arg(arguments, "version");
  // Only the number 2 marks a bare specification; 2.0 counts as well, the text "2" does not.
  if (!version.is_number() || version.get<double>() != 2) return arguments;
  Json spec = arguments;
  Json out = Json::object();
  // These three keys belong to the tool, not to the widget. {"version": 2, "title": "A",
  // "widget_id": "w"} becomes {"vadavuv_widget": {"version": 2, "title": "A"}, "widget_id": "w"}.
  for (const char* key : {"explanation", "embed_in_markdown", "widget_id"}) spec.erase(key);
  out["vadavuv_widget"] = std::move(spec);
  for (const char* key : {"explanation", "embed_in_markdown", "widget_id"})
    if (arguments.contains(key)) out[key] = arguments[key];
  getLogger().debug(QStringLiteral("show_widget: auto-wrapped bare args into vadavuv_widget"));
  return out;
}

}  // namespace

// Gives a usable line even on failure: erase throws if spec is no object, and dump throws on text
// that isn't valid UTF-8, and both end in the "Error Widget" line.
QString generateMarkdownSyntax(const QString& id, const Json& spec) {
  try {
    Json copy = spec;
    // The id goes into the brackets instead, and the position is dropped; size and place come from
    // "layout".
    for (const char* key : {"id", "x", "y"}) copy.erase(key);
    copy["version"] = 2;
    // A null title or layout counts as missing and gets the default.
    if (!copy.contains("title") || copy["title"].is_null()) copy["title"] = "Embedded Widget";
    if (!copy.contains("layout") || copy["layout"].is_null())
      copy["layout"] = Json{{"x", 0}, {"y", 0}, {"z", 0}, {"width", 2}, {"height", 2}};
    return QStringLiteral("@@widget[") + id + QStringLiteral("] ") + QString::fromStdString(copy.dump());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error generating markdown syntax: ") + errorText(e));
    return QStringLiteral("@@widget[") + id + QStringLiteral("] {\"type\": \"queryValue\", \"name\": \"Error Widget\"}");
  }
}

assistant::AgentTool showWidgetTool(std::shared_ptr<AssistantToolServices> services,
                                    std::shared_ptr<assistant::AgentWidgetRenderStream> stream) {
  return [services, stream](const Json& arguments) -> Json {
    try {
      const Json a = normalizeShowWidget(arguments);
      const Json& raw = arg(a, "vadavuv_widget");
      if (raw.is_null()) throw ToolArgumentError(QStringLiteral("vadavuv_widget parameter is required"));
      Json spec;
      if (raw.is_object()) {
        spec = raw;
      } else if (raw.is_string()) {
        // Parsing runs without exceptions, so broken text gives a discarded value. Valid JSON that
        // is no object, such as a list, is refused too.
        spec = Json::parse(raw.get<std::string>(), nullptr, false);
        if (spec.is_discarded() || !spec.is_object())
          throw ToolArgumentError(QStringLiteral("Invalid JSON string for vadavuv_widget parameter: the text is not one JSON object"));
      } else {
        throw ToolArgumentError(QStringLiteral("vadavuv_widget parameter must be either a Map or JSON string, got: ") + kindName(raw));
      }
      // The options are read before anything is published, so one of the wrong kind fails the call
      // with nothing shown. "explanation" is read just for that check.
      const bool embed = optionalBool(a, "embed_in_markdown").value_or(false);
      const auto widgetId = optionalText(a, "widget_id");
      (void)optionalText(a, "explanation");
      if (embed) {
        // The id is the first non-empty one of "widget_id", the specification's own text "id" and
        // a name made from the current time.
        QString id = widgetId.value_or(QString());
        if (id.isEmpty() && spec.contains("id") && spec["id"].is_string()) id = str(spec["id"]);
        if (id.isEmpty()) id = QStringLiteral("widget_%1").arg(services->currentTime().milliseconds());
        // Embedding returns here, so the widget is not published to the stream as well.
        return Json{{"success", true},
                    {"widget_id", s(id)},
                    {"markdown_syntax", s(generateMarkdownSyntax(id, spec))},
                    {"message_to_user", "Widget can be embedded using the generated markdown syntax"}};
      }
      // The chat whose turn runs the tool shows it.
      stream->publish(spec);
      return Json{{"success", true}, {"message_to_user", "Widget displayed successfully"}};
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error showing widget"), errorText(e));
      return Json{{"success", false}, {"error", s(errorText(e))}, {"message_to_user", s(QStringLiteral("Failed to show widget: ") + errorText(e))}};
    }
  };
}

assistant::AgentTool dashboardWidgetTool(std::shared_ptr<AssistantToolServices> services) {
  return [services](const Json& arguments) -> Json {
    // The handler is tested on each call, not when the tool is built, so a tool made before the
    // handler is set works once it is there.
    if (!services->dashboardWidget)
      return Json{{"success", false},
                  {"error", "Failed to access dashboard controller: the dashboards are not loaded"},
                  {"message", "Unable to access dashboard system. Please ensure the app is initialized."}};
    return services->dashboardWidget(arguments);
  };
}

}  // namespace vadavuv::assistant_tools
