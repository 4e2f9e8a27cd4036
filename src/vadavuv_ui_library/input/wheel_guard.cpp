#include "vadavuv_ui_library/input/wheel_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace vadavuv::ui {

namespace {

class DropdownWheelGuard : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish) {
      // The wheel gives focus before the filter sees it; a click or Tab still does.
      if (auto* box = qobject_cast<QComboBox*>(watched); box && box->focusPolicy() == Qt::WheelFocus)
        box->setFocusPolicy(Qt::StrongFocus);
      return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    auto* box = qobject_cast<QComboBox*>(watched);
    if (!box || box->hasFocus()) return false;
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
