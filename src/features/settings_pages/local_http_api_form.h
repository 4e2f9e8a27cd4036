#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace vadavuv::ui {
class IosSwitch;
class VadavuvTextField;
}

namespace vadavuv::settings {

class AdvancedSettingsController;

// The local HTTP API's settings (switch, port, credentials, running state) and the assistant's
// custom model address, on the advanced settings controller; Save stores them. "Request Log"
// shows when `openRequestLog` is given.
class LocalHttpApiForm : public QWidget {
  Q_OBJECT

 public:
  explicit LocalHttpApiForm(std::shared_ptr<AdvancedSettingsController> controller,
                            std::function<void()> openRequestLog = {}, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();

  std::shared_ptr<AdvancedSettingsController> controller_;
  ui::IosSwitch* enabled_;
  ui::VadavuvTextField* port_;
  ui::VadavuvTextField* userName_;
  ui::VadavuvTextField* password_;
  ui::VadavuvTextField* origins_;
  ui::VadavuvTextField* modelUrl_;
  QLabel* running_;
  QLabel* problem_;
  QLabel* saveNotice_;
  bool refreshing_ = false;
};

}  // namespace vadavuv::settings
