#pragma once

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vadavuv::settings {

class AdvancedSettingsController;

// The local HTTP API's settings (switch, port, credentials, running state) and the assistant's
// custom model address, on the advanced settings controller; Save stores them.
class LocalHttpApiForm : public QWidget {
  Q_OBJECT

 public:
  explicit LocalHttpApiForm(std::shared_ptr<AdvancedSettingsController> controller, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  std::shared_ptr<AdvancedSettingsController> controller_;
  QCheckBox* enabled_;
  QLineEdit* port_;
  QLineEdit* userName_;
  QLineEdit* password_;
  QLineEdit* modelUrl_;
  QLabel* running_;
  QLabel* problem_;
};

}  // namespace vadavuv::settings
