/*
 * Watches mouse presses across the application and clears the keyboard focus when one lands
 * outside the marked field that holds it. Fields are marked by a dynamic property, so one shared
 * filter serves them all.
 */
#include "vadavuv_ui_library/input/outside_tap_unfocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace vadavuv::ui {
namespace {

constexpr const char* kProperty = "vadavuvUnfocusOnOutsideTap";

class OutsideTapFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return false;
    // Focus is often on an inner editor, so the search climbs from there to the nearest marked
    // ancestor.
    QWidget* field = focus;
    while (field != nullptr && !field->property(kProperty).toBool()) field = field->parentWidget();
    if (field == nullptr) return false;
    auto* pressed = static_cast<QWidget*>(watched);
    if (pressed == field || field->isAncestorOf(pressed)) return false;
    focus->clearFocus();
    // The press is not consumed, so the widget under it still reacts.
    return false;
  }
};

}  // namespace

void setUnfocusOnOutsideTap(QWidget* field, bool enabled) {
  // Created and installed once, on the first call, which needs a running QApplication.
  static OutsideTapFilter* filter = [] {
    auto* f = new OutsideTapFilter(qApp);
    qApp->installEventFilter(f);
    return f;
  }();
  (void)filter;
  field->setProperty(kProperty, enabled);
}

}  // namespace vadavuv::ui
