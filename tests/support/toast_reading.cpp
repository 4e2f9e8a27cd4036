#include "support/toast_reading.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPixmap>

namespace vadavuv::test {
namespace {

QWidget* topWindowOf(const QWidget* context) {
  QWidget* window = context->window();
  while (window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

// The toasts not hidden under `top`: on it, or on a dialog of it that is open.
QList<QWidget*> toastsUnder(QWidget* top) {
  QList<QWidget*> shown;
  for (QWidget* toast : top->findChildren<QWidget*>(QStringLiteral("toast"))) {
    if (toast->isVisibleTo(top)) shown << toast;
  }
  return shown;
}

QString labelText(const QWidget* toast, const char* name) {
  const auto* label = toast->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

}  // namespace

QString toastTitle(const QWidget* toast) { return labelText(toast, "toastTitle"); }
QString toastMessage(const QWidget* toast) { return labelText(toast, "toastMessage"); }

std::optional<ShownToast> shownToast(const QWidget* context) {
  QList<QWidget*> tops;
  if (context) {
    tops << topWindowOf(context);
  } else {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && !w->parentWidget()) tops << w;
    }
  }
  QList<QWidget*> toasts;
  for (QWidget* top : tops) toasts << toastsUnder(top);
  if (toasts.isEmpty()) return std::nullopt;
  // In front: one on the modal dialog, else one on a dialog over its window, else the one shown
  // last in the window (a sheet's stands after the pages').
  QWidget* front = toasts.last();
  const QWidget* modal = QApplication::activeModalWidget();
  for (QWidget* toast : toasts) {
    if (toast->window() != topWindowOf(toast)) front = toast;
  }
  for (QWidget* toast : toasts) {
    if (modal && toast->window() == modal) front = toast;
  }
  ShownToast read;
  read.title = toastTitle(front);
  read.message = toastMessage(front);
  // The middle of the top edge: one pixel of the border, whole.
  const QImage drawn = front->grab().toImage();
  if (!drawn.isNull()) read.border = drawn.pixelColor(drawn.width() / 2, 0);
  read.widget = front;
  return read;
}

ToastLog::ToastLog() { qApp->installEventFilter(this); }

ToastLog::~ToastLog() { qApp->removeEventFilter(this); }

bool ToastLog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (auto* toast = qobject_cast<QWidget*>(watched); toast && toast->objectName() == QLatin1String("toast"))
      seen_ << toastTitle(toast) + " | " + toastMessage(toast);
  return false;
}

bool ToastLog::saw(const QString& title, const QString& message) const { return seen_.contains(title + " | " + message); }

}  // namespace vadavuv::test
