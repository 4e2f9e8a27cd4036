#include "common_components/notifications/notification_controller.h"

#include <QDateTime>
#include <algorithm>


namespace vadavuv::ui::components {

NotificationController::NotificationController(QObject* parent)
    : QObject(parent), nowMs_([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void NotificationController::show(const QString& message, std::vector<NotificationAction> actions) {
  NotificationItem item;
  item.id = QString::number(nowMs_());
  item.title = QStringLiteral("Update Available");
  item.message = message;
  item.type = NotificationType::update;
  item.actions = std::move(actions);
  notifications_.push_back(std::move(item));
  Q_EMIT changed();
}

void NotificationController::dismiss(const QString& id) {
  const auto before = notifications_.size();
  notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(),
                                      [&id](const NotificationItem& item) { return item.id == id; }),
                       notifications_.end());
  if (notifications_.size() != before) Q_EMIT changed();
}

void NotificationController::dismissAll() {
  if (notifications_.empty()) return;
  notifications_.clear();
  Q_EMIT changed();
}

}  // namespace vadavuv::ui::components
