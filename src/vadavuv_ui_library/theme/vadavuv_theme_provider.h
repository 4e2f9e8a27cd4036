#pragma once

#include <QObject>

#include <optional>

#include "vadavuv_ui_library/theme/vadavuv_user_theme.h"

class QWidget;

namespace vadavuv::ui {

class VadavuvThemeNotifier;

// The active user theme offered to every widget. `changed` fires only when the new theme
// differs (by value) from the old one; widgets that format dates follow it.
class VadavuvThemeProvider : public QObject {
  Q_OBJECT

 public:
  static VadavuvThemeProvider& instance();

  // The active theme, none without one. The widget argument is the caller (kept for the
  // call sites' shape; the theme is process-wide).
  static std::optional<VadavuvTheme> of(const QWidget* context = nullptr);

  void setTheme(std::optional<VadavuvTheme> theme);
  const std::optional<VadavuvTheme>& theme() const { return theme_; }
  // Follows the notifier's active theme from now on.
  void follow(VadavuvThemeNotifier* notifier);

 Q_SIGNALS:
  void changed();

 private:
  using QObject::QObject;
  std::optional<VadavuvTheme> theme_;
  QMetaObject::Connection followConnection_;
};

}  // namespace vadavuv::ui
