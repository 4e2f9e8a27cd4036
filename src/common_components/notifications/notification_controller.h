#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vadavuv::ui::components {

enum class NotificationType { info, success, warning, error, update };

struct NotificationAction {
  QString label;
  std::function<void()> onPressed;
};

struct NotificationItem {
  QString id;  // creation time in whole milliseconds since the epoch
  QString title;
  QString message;
  NotificationType type = NotificationType::update;
  std::vector<NotificationAction> actions;
};

// The open in-app notifications, oldest first; they stay until dismissed.
class NotificationController : public QObject {
  Q_OBJECT

 public:
  explicit NotificationController(QObject* parent = nullptr);

  const std::vector<NotificationItem>& notifications() const { return notifications_; }

  // Appends an "Update Available" notification of type update.
  void show(const QString& message, std::vector<NotificationAction> actions);
  // Appends a notice that stays until dismissed (a store the app cannot use, damage it found);
  // returns its id. The same title and message already open are not repeated.
  QString showNotice(NotificationType type, const QString& title, const QString& message);
  // The same with buttons (such as Retry); an open notice of that title and message keeps its own.
  QString showNotice(NotificationType type, const QString& title, const QString& message,
                     std::vector<NotificationAction> actions);
  // Removes every item with the id; nothing when none matches.
  void dismiss(const QString& id);
  void dismissAll();

  // Milliseconds source for ids; tests pin it.
  void setClock(std::function<qint64()> nowMs) { nowMs_ = std::move(nowMs); }

 Q_SIGNALS:
  void changed();

 private:
  std::vector<NotificationItem> notifications_;
  std::function<qint64()> nowMs_;
};

}  // namespace vadavuv::ui::components
