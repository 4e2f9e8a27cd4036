#pragma once


#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

namespace vadavuv::ui {
class ChartHoverBus;
class ChartView;
}  // namespace vadavuv::ui

namespace vadavuv::sleep {

// The registry tag of the one controller every sleep chart shares.
inline constexpr const char* kSleepChartsTag = "sleep_charts";
// Chart id prefixes; the night's id follows without a separator.
inline constexpr const char* kSleepHypnogramChartPrefix = "sleep_hypnogram";
inline constexpr const char* kSleepHrChartPrefix = "hr_chart";
inline constexpr const char* kSleepHrvChartPrefix = "hrv_chart";
inline constexpr const char* kSleepBreathingChartPrefix = "breathing_chart";

// Keeps the trackballs of a night's charts (hypnogram, heart rate, HRV, breathing) on the same
// moment through the application's hover bus: the chart under the pointer becomes the active one
// and publishes where its trackball stands; the others show theirs there. A chart that is
// destroyed leaves the bus at once, and closing the controller releases every chart it joined,
// so no hover reaches a chart that has gone.
class SleepChartsController : public QObject {
  Q_OBJECT

 public:
  explicit SleepChartsController(std::shared_ptr<ui::ChartHoverBus> bus, QObject* parent = nullptr);
  ~SleepChartsController() override;

  // Subscribes `chart` under `chartId` (a later chart of the same id replaces the earlier one)
  // and follows its pointer and trackball.
  void addTrackball(const QString& chartId, ui::ChartView* chart);

  // The pointer entered / left a chart.
  void handleChartTouchDown(const QString& chartId);
  void handleChartTouchUp(const QString& chartId);
  // The user moved the trackball of a chart to a moment (milliseconds since the epoch).
  void handleTrackballPositionChanging(const QString& chartId, double xMilliseconds, double y);

  void onClose();

  ui::ChartHoverBus* bus() const { return bus_.get(); }

 private:
  void chartDestroyed(QObject* chart);

  std::shared_ptr<ui::ChartHoverBus> bus_;
  std::map<QString, QPointer<ui::ChartView>> charts_;
  // Each chart as the object it was: its destroyed signal comes from its QWidget destructor,
  // when its QPointer can no longer be read as a chart.
  std::map<QString, const QObject*> chartObjects_;
};

}  // namespace vadavuv::sleep
