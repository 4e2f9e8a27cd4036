#pragma once

#include "utils/json.h"

#include <functional>

class QWidget;

namespace vadavuv::assistant {

// Where the default widget actions lead; the application hands them in with the chat's services.
// Each throws a std::exception with the reason when it cannot go there; `from` is the widget's card.
struct ChatWidgetDestinations {
  std::function<void(const Json& widget, QWidget* from)> addToDashboard;
  std::function<void(const Json& widget, QWidget* from)> openInExplorer;
};

// Builds the view of a widget specification (the dashboards' tile content); the application hands
// it in with the chat's services. Without one the chat shows a card naming the widget.
using ChatWidgetViewFactory = std::function<QWidget*(const Json& spec, QWidget* parent)>;

}  // namespace vadavuv::assistant
