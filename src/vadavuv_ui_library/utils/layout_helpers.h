#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace vadavuv::ui {

// Width under which the UI kit's components use their compact metrics.
inline constexpr double kCompactLayoutWidth = 600;

// The UI kit's compact-layout test: true when the width is less than 600 (false for NaN).
bool isMobileSize(double windowWidth);
// Same test on the width of the widget's window.
bool isMobileSize(const QWidget* widget);

namespace app_layout {
// Width under which the application's screens switch to their phone layouts.
inline constexpr double kPhoneLayoutWidth = 850;
bool isMobileSize(double windowWidth);
bool isMobileSize(const QWidget* widget);
}  // namespace app_layout

// Tells a widget when its window's width changes (and when it is moved to another window),
// so that components can switch between their regular and compact metrics.
class WindowWidthWatcher : public QObject {
  Q_OBJECT

 public:
  WindowWidthWatcher(QWidget* widget, std::function<void()> onChange);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void attach();

  QWidget* widget_;
  QPointer<QWidget> window_;
  std::function<void()> onChange_;
  int lastWidth_ = -1;
};

}  // namespace vadavuv::ui
