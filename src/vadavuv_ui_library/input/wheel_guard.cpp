#include "vadavuv_ui_library/input/wheel_guard.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>

namespace vadavuv::ui {

namespace {

// Drop-downs and spin boxes (the time fields' hours, minutes and seconds among them): a wheel
// would change their value.
QWidget* wheelGuarded(QObject* watched) {
  if (auto* box = qobject_cast<QComboBox*>(watched)) return box;
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(watched)) return spin;
  return nullptr;
}

class DropdownWheelGuard : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      // The wheel gives focus before the filter sees it; a click or Tab still does.
      if (QWidget* box = wheelGuarded(watched); box && box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    QWidget* box = wheelGuarded(watched);
    // A spin box's focus is its line field's.
    if (!box || box->hasFocus() || box->isAncestorOf(QApplication::focusWidget())) return false;
    // Left unaccepted, the application hands the wheel on to the box's parents.
    event->ignore();
    return true;
  }
};

}  // namespace

void installDropdownWheelGuard(QApplication& app) {
  static const QString kName = QStringLiteral("dropdownWheelGuard");
  if (app.findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
  auto* guard = new DropdownWheelGuard(&app);
  guard->setObjectName(kName);
  app.installEventFilter(guard);
}

}  // namespace vadavuv::ui
