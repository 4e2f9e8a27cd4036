/*
 * Keeps the list of open notifications and emits changed() after each change to it, so that a view
 * can redraw from notifications(). Items join at the back and leave through dismiss or dismissAll,
 * matched by an id made from the clock in nowMs_. showNotice looks for an open twin first, then
 * for a free id, and only then appends.
 */
#include "common_components/notifications/notification_controller.h"

#include <QDateTime>
#include <algorithm>

#include "l10n/texts/settings_texts.h"


namespace vadavuv::ui::components {

NotificationController::NotificationController(QObject* parent)
    : QObject(parent), nowMs_([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void NotificationController::show(const QString& message, std::vector<NotificationAction> actions) {
  NotificationItem item;
  item.id = QString::number(nowMs_());
  item.title = l10n::uiText(l10n::SettingsText::updateAvailableTitle);
  item.message = message;
  item.type = NotificationType::update;
  item.actions = std::move(actions);
  notifications_.push_back(std::move(item));
  Q_EMIT changed();
}

QString NotificationController::showNotice(NotificationType type, const QString& title, const QString& message) {
  return showNotice(type, title, message, {});
}

QString NotificationController::showNotice(NotificationType type, const QString& title, const QString& message,
                                           std::vector<NotificationAction> actions) {
  // The type is not compared: a warning sent again as an error returns the first id, keeps the
  // first type and emits nothing.
  for (const NotificationItem& open : notifications_) {
    if (open.title == title && open.message == message) return open.id;
  }
  NotificationItem item;
  item.id = QString::number(nowMs_());
  // Ids dismiss: two notices of the same millisecond get ids of their own.
  for (int n = 2; std::any_of(notifications_.begin(), notifications_.end(),
                              [&item](const NotificationItem& i) { return i.id == item.id; });
       ++n) {
    // With the clock at 1000 and "1000" open, the next ids are "1000-2" and "1000-3". The growing
    // n ends the loop even when the clock stands still.
    item.id = QString::number(nowMs_()) + QLatin1Char('-') + QString::number(n);
  }
  item.title = title;
  item.message = message;
  item.type = type;
  item.actions = std::move(actions);
  // Copied, not moved: item.id is still returned after the signal.
  notifications_.push_back(item);
  Q_EMIT changed();
  return item.id;
}

void NotificationController::dismiss(const QString& id) {
  const auto before = notifications_.size();
  notifications_.erase(std::remove_if(notifications_.begin(), notifications_.end(),
                                      [&id](const NotificationItem& item) { return item.id == id; }),
                       notifications_.end());
  // An unknown id leaves the size as it was, so listeners are not woken for nothing.
  if (notifications_.size() != before) Q_EMIT changed();
}

void NotificationController::dismissAll() {
  if (notifications_.empty()) return;
  notifications_.clear();
  Q_EMIT changed();
}

}  // namespace vadavuv::ui::components

#include "moc_notification_controller.cpp"
