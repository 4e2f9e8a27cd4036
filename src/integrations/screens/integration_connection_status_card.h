#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace vadavuv::integrations {

// Connected or not: a bordered row with a status icon, the label, an optional subtitle and,
// while connected, the trailing action (the disconnect button).
class IntegrationConnectionStatusCard : public QWidget {
  Q_OBJECT

 public:
  IntegrationConnectionStatusCard(bool connected, const QString& connectedLabel, const QString& notConnectedLabel,
                                  std::optional<QString> subtitle, QWidget* trailingAction, bool mobile,
                                  QWidget* parent = nullptr);

  bool isConnected() const { return connected_; }
  QString titleText() const { return title_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool connected_;
  QString title_;
};

}  // namespace vadavuv::integrations
