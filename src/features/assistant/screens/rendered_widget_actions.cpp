/*
 * Decides which buttons a widget shown in the chat gets, in what order, and what name its header
 * carries. fromChatActions sorts a chat's actions into replacements and additions by id, and
 * getAllActions later merges these with the defaults passed in, filters them for the widget at
 * hand and sorts them. The display name is worked out separately from the widget's JSON.
 */
#include "features/assistant/screens/rendered_widget_actions.h"

#include "features/assistant/screens/message_body.h"

#include <algorithm>

namespace vadavuv::assistant {

std::vector<RenderedWidgetAction> RenderedWidgetActionsConfig::getAllActions(const Json& widget, const RenderedWidgetAction& addToDashboard,
                                                                             const RenderedWidgetAction& openInExplorer,
                                                                             const RenderedWidgetAction& toggleConfig) const {
  // Returns a pointer into actionOverrides, or null when that default is not replaced.
  auto override = [this](const QString& id) -> const RenderedWidgetAction* {
    const auto it = actionOverrides.find(id);
    return it == actionOverrides.end() ? nullptr : &it->second;
  };
  std::vector<RenderedWidgetAction> all;
  const auto* add = override(addToDashboard.id);
  const auto* open = override(openInExplorer.id);
  if (includeDefaultActions) {
    all.push_back(add ? *add : addToDashboard);
    all.push_back(open ? *open : openInExplorer);
  } else {
    // With the defaults left out, one the chat has replaced is still offered.
    if (add) all.push_back(*add);
    if (open) all.push_back(*open);
  }
  all.insert(all.end(), customActions.begin(), customActions.end());
  const auto* toggle = override(toggleConfig.id);
  all.push_back(toggle ? *toggle : toggleConfig);
  std::vector<RenderedWidgetAction> shown;
  for (auto& action : all) {
    // Visibility is asked of the replacement, not of the default it stands in for. The move is
    // fine because `all` is not used afterwards.
    if (action.shouldShow(widget)) shown.push_back(std::move(action));
  }
  // Being stable, the sort keeps equal orders as collected: defaults, custom actions, toggle. A
  // custom action with order -1 comes before defaults of order 0.
  std::stable_sort(shown.begin(), shown.end(), [](const RenderedWidgetAction& a, const RenderedWidgetAction& b) { return a.order < b.order; });
  return shown;
}

RenderedWidgetActionsConfig RenderedWidgetActionsConfig::fromChatActions(std::vector<RenderedWidgetAction> actions, bool includeDefaultActions) {
  RenderedWidgetActionsConfig config;
  config.includeDefaultActions = includeDefaultActions;
  for (auto& action : actions) {
    if (action.id == QLatin1String("add_to_dashboard") || action.id == QLatin1String("open_in_explorer") ||
        action.id == QLatin1String("toggle_config")) {
      // The key is copied before the action is moved from. If an id comes twice, the later action
      // wins; custom actions with equal ids are all kept.
      config.actionOverrides[action.id] = std::move(action);
    } else {
      config.customActions.push_back(std::move(action));
    }
  }
  return config;
}

QString renderedWidgetDisplayName(const QString& widgetId, const Json& widget) {
  const QString type = jsonString(widget, "type");
  if (type == QLatin1String("training_template_snippet")) {
    const QString title = jsonString(widget, "title");
    // The prefix depends on the key being there, not on its value, so a title that is not a text
    // leaves "Template: " alone.
    return widget.is_object() && widget.contains("title") ? QStringLiteral("Template: ") + title : QStringLiteral("Created Template");
  }
  if (widget.is_object() && widget.contains("name")) return jsonString(widget, "name");
  if (widget.is_object() && widget.contains("title")) return jsonString(widget, "title");
  // The id is cut to eight characters: "abcdefghij" gives "Widget abcdefgh...".
  if (!widget.is_object() || !widget.contains("type")) return QStringLiteral("Widget ") + widgetId.left(8) + QStringLiteral("...");
  static const std::map<QString, QString> names = {{QStringLiteral("graph"), QStringLiteral("Graph Widget")},
                                                   {QStringLiteral("queryValue"), QStringLiteral("Query Value")},
                                                   {QStringLiteral("progressBar"), QStringLiteral("Progress Bar")},
                                                   {QStringLiteral("trainingList"), QStringLiteral("Training List")}};
  const auto it = names.find(type);
  return it == names.end() ? QStringLiteral("Custom Widget") : it->second;
}

}  // namespace vadavuv::assistant
