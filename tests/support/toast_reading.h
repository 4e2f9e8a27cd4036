#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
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

// Every notice shown while it lives, as "title | message" in the order shown: a new notice takes
// the one on screen away, and a run's own notice is soon followed by its caller's.
class ToastLog : public QObject {
 public:
  ToastLog();
  ~ToastLog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool saw(const QString& title, const QString& message) const;
  const QStringList& seen() const { return seen_; }

 private:
  QStringList seen_;
};

}  // namespace vadavuv::test
