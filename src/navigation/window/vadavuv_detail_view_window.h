#pragma once

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

namespace vadavuv::ui::components {

// One in-app detail window. Treated as a value: every change replaces the entry in the
// controller's list with a changed copy.
struct VadavuvDetailViewWindow {
  QString id;                 // "window_" + the opening counter
  QPointer<QWidget> content;  // owned by its frame once the window stack shows it
  QRectF rect;
  bool animate = true;  // glide to rect (200 ms) rather than jump there
  QString title;
  int openOrder = 0;
  quint64 windowKey = 0;  // the frame's identity across reorders
  bool isVisible = true;
};

enum class WindowTabType { active, hidden };

// One chip of the tab strip.
struct WindowTab {
  QString id;
  QString title;
  std::function<void()> onRestore;
  std::function<void()> onFocus;
  WindowTabType type = WindowTabType::active;
  bool isActive = false;

  bool operator==(const WindowTab& other) const { return id == other.id; }
};

}  // namespace vadavuv::ui::components
