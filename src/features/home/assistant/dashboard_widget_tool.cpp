/*
 * Turns a widget tool call's JSON into a change on a dashboard and answers with JSON in every
 * handled case. The arguments are normalized and parsed into a spec, a dashboard name is settled,
 * and then the widget is either modified in place or added. Failures come back as a result with
 * success set to false, an error and a message, while a stored widget is described by
 * widgetResult.
 */
#include "features/home/assistant/dashboard_widget_tool.h"

#include "features/home/controllers/home_page_controller.h"

#include <algorithm>

namespace vadavuv::home {
namespace {

// A missing key and a value that is not a string both give an empty QString, so the caller needs
// one isEmpty test for either.
QString text(const Json& map, const char* key) {
  const auto it = map.find(key);
  return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// What the chat reads of a stored widget: where it went and what kind of view it is (a template
// widget is previewed in the chat).
Json widgetResult(const VadavuvWidgetSpecV2& spec, const QString& dashboard, const char* action, const QString& message) {
  return {{"success", true},
          {"message", message.toStdString()},
          {"widget_id", spec.id.toStdString()},
          {"dashboard_name", dashboard.toStdString()},
          {"action", action},
          {"widget_name", spec.title.toStdString()},
          {"widget_type", ui::enumTexts(spec.view()).name(spec.view()).toStdString()}};
}

}  // namespace

assistant::AgentAttachment widgetAttachment(const VadavuvWidgetSpecV2& spec) {
  const QString view = ui::enumTexts(spec.view()).name(spec.view());
  return assistant::WidgetAttachment{spec.id, spec.title, view, spec.toMap()};
}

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
    // Both conditions must hold for an update. With A selected, an id that A holds and a
    // dashboard_name of B, the widget is added to B and A's copy stays as it is.
    const bool inSelected = controller.selectedDashboardName() == dashboard &&
                            std::any_of(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec->id; });
    if (inSelected) {
      const auto before = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec->id; });
      // Copied before the edit, because modifyWidget works on the widgets this iterator points
      // into and the rollback needs the old spec.
      const ui::VadavuvWidgetSpecV2 previous = *before;
      controller.widgetEdits().modifyWidget(*spec);
      if (const auto saved = controller.dashboards().save(); saved.isFailure()) {
        controller.widgetEdits().modifyWidget(previous);  // what is shown is what is stored
        // Lands in the catch below, so a failed save reaches the chat as an ordinary error result.
        throw std::runtime_error(saved.error().toStdString());
      }
      return widgetResult(*spec, dashboard, "updated", "Updated \"" + spec->title + "\".");
    }
    controller.widgetEdits().addWidgetToDashboardFromJson(spec->toMap(), dashboard);
    return widgetResult(*spec, dashboard, "created", "Added \"" + spec->title + "\" to " + dashboard + ".");
  } catch (const std::exception& e) {
    return {{"success", false}, {"error", e.what()}, {"message", std::string("Could not save the widget: ") + e.what()}};
  }
}

}  // namespace vadavuv::home
