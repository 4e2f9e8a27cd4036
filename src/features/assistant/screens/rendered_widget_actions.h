#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace vadavuv::assistant {

// A button in the header of a widget the assistant shows in the chat.
struct RenderedWidgetAction {
  QString id;
  QString tooltip;
  std::function<void(const Json& widget)> onPressed;
  ui::LucideIcon icon = ui::LucideIcon::layoutDashboard;
  // Whether the action is offered for a widget; always when unset.
  std::function<bool(const Json& widget)> visibleWhen{};
  int order = 0;
  bool shouldShow(const Json& widget) const { return !visibleWhen || visibleWhen(widget); }
};

// The actions a chat offers on its widgets: its own, the defaults ("add_to_dashboard" and
// "open_in_explorer") unless left out, replacements of defaults by id, and always the
// configuration toggle.
struct RenderedWidgetActionsConfig {
  std::vector<RenderedWidgetAction> customActions;
  bool includeDefaultActions = true;
  std::map<QString, RenderedWidgetAction> actionOverrides;
  // The buttons in order, given the three defaults.
  std::vector<RenderedWidgetAction> getAllActions(const Json& widget, const RenderedWidgetAction& addToDashboard,
                                                  const RenderedWidgetAction& openInExplorer,
                                                  const RenderedWidgetAction& toggleConfig) const;
  // A chat's own actions: one with a default's id replaces that default.
  static RenderedWidgetActionsConfig fromChatActions(std::vector<RenderedWidgetAction> actions, bool includeDefaultActions);
};

// The header's name of a widget the assistant shows.
QString renderedWidgetDisplayName(const QString& widgetId, const Json& widget);

}  // namespace vadavuv::assistant
