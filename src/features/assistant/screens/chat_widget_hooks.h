#pragma once

#include "utils/json.h"

#include <functional>

class QWidget;

namespace vadavuv::assistant {

// Where the default widget actions lead; the application fills them in. Each throws a
// std::exception with the reason when it cannot go there; `from` is the widget's card.
struct ChatWidgetDestinations {
  std::function<void(const Json& widget, QWidget* from)> addToDashboard;
  std::function<void(const Json& widget, QWidget* from)> openInExplorer;
};
void setChatWidgetDestinations(ChatWidgetDestinations destinations);

// Builds the view of a widget specification (the dashboards' tile content); the application fills
// it in. Without one the chat shows a card naming the widget.
using ChatWidgetViewFactory = std::function<QWidget*(const Json& spec, QWidget* parent)>;
void setChatWidgetViewFactory(ChatWidgetViewFactory factory);

}  // namespace vadavuv::assistant
