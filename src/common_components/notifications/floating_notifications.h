#pragma once

#include <QFrame>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "common_components/notifications/notification_controller.h"

namespace vadavuv::ui::components {

// One notification: icon, title and close button, the message, then the actions.
class NotificationCard : public QFrame {
  Q_OBJECT

 public:
  NotificationCard(const NotificationItem& item, NotificationController& controller, QWidget* parent = nullptr);
  QString itemId() const { return id_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString id_;
};

// Shows `child` filling the widget and, 16 px from the bottom-right corner, the open
// notifications of the controller, oldest at the top.
class FloatingNotifications : public QWidget {
  Q_OBJECT

 public:
  FloatingNotifications(QWidget* child, std::shared_ptr<NotificationController> controller,
                        QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  QWidget* column() const { return column_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void placeColumn();

  QPointer<QWidget> child_;
  std::shared_ptr<NotificationController> controller_;
  QWidget* column_;
};

}  // namespace vadavuv::ui::components
