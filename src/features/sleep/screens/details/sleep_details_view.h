#pragma once

#include "features/sleep/model/sleep.h"

#include <QWidget>

#include <memory>

class QScrollArea;

namespace vadavuv::sleep {

class SleepChartsController;
class SleepHypnogramChart;

// "long_sleep" -> "Long sleep".
QString mapSleepType(const QString& type);

// One night's page: the hypnogram as its header, the key figures, the statistics table and one
// sample chart per series, the charts keeping their trackballs together through `controller`.
class SleepDetails : public QWidget {
  Q_OBJECT

 public:
  SleepDetails(Sleep sleep, std::shared_ptr<SleepChartsController> controller, QWidget* parent = nullptr);
  ~SleepDetails() override;

  const Sleep& sleep() const { return sleep_; }
  SleepHypnogramChart* hypnogram() const { return hypnogram_; }
  QWidget* body() const { return body_; }
  bool isPhoneLayout() const { return phone_; }
  SleepChartsController* controller() const { return controller_.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyWidth();

  Sleep sleep_;
  std::shared_ptr<SleepChartsController> controller_;
  QScrollArea* scroll_ = nullptr;
  QWidget* body_ = nullptr;
  SleepHypnogramChart* hypnogram_ = nullptr;
  bool phone_ = false;
};

}  // namespace vadavuv::sleep
