#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace vadavuv::test {

// A notice as the user reads it: its title and message, and the colour of its border (the error,
// success or information colour).
struct ShownToast {
  QString title;
  QString message;
  QColor border;
  // The notice itself, for where it stands and what it holds.
  QPointer<QWidget> widget;
};

// A toast's title and message as they read on it.
QString toastTitle(const QWidget* toast);
QString toastMessage(const QWidget* toast);

// The notice on screen over `context`'s window: on the window itself, a sheet in it or a dialog
// of it; the one in front when several show. Without a context: over any window of the
// application. None when no notice shows.
std::optional<ShownToast> shownToast(const QWidget* context = nullptr);

}  // namespace vadavuv::test
