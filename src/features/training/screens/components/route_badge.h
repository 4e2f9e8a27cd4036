#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace vadavuv::training {

// The matched route's badge on a session page: a green box with the route icon and
// "My Route: " and the route's name.
class RouteBadge : public QWidget {
  Q_OBJECT

 public:
  static inline const QColor kColor{0xFF10B981u};

  RouteBadge(const QString& routeName, QWidget* parent = nullptr);
  QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void applyText();

  QString routeName_;
  QLabel* label_ = nullptr;
};

}  // namespace vadavuv::training
