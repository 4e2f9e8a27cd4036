#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace vadavuv::home {

// An action button on a widget the assistant draws in a message; the handler receives the
// rendered widget's document as a map.
struct RenderedWidgetAction {
  QString id;
  ui::LucideIcon icon = ui::LucideIcon::check;
  QString tooltip;
  std::function<void(const Json& renderedSpec)> onPressed;
  int order = 0;
};

// How a dialog embeds the assistant chat.
struct WidgetAssistantChatOptions {
  QString widgetKey;
  QString chatInstanceKey;
  bool startNewConversation = true;
  Json context = Json::object();
  QString inputHint;
  bool showAppBar = false;
  // The text sent for the user's words; the conversation keeps and shows the user's own.
  std::function<QString(const QString& userText)> messageDecorator;
  // Tool name to handler: the handler answers instead of the assistant's own tool.
  std::map<QString, std::function<Json(const Json& arguments)>> toolOverrides;
  bool includeDefaultWidgetActions = false;
  std::vector<RenderedWidgetAction> widgetActions;
};

// Makes the embeddable assistant chat. Registered by the assistant when it is part of the
// build; without one the dialogs say the assistant is not available.
class WidgetAssistantChatFactory {
 public:
  virtual ~WidgetAssistantChatFactory() = default;
  virtual QWidget* createChat(const WidgetAssistantChatOptions& options, QWidget* parent) = 0;
};

}  // namespace vadavuv::home
