#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>
#include <variant>
#include <vector>

namespace vadavuv::ui {

class ChartView;

enum class ChartAxisType { dateTime, numeric, elapsed };

// "ChartAxisType.dateTime".
QString toString(ChartAxisType type);

// One chart kept in step by the bus; the chart is borrowed, never owned.
struct ChartSubscription {
  QString chartId;
  ChartAxisType axisType = ChartAxisType::dateTime;
  QPointer<ChartView> chart;
  // Elapsed-time charts: the session the chart shows.
  std::optional<QDateTime> sessionStart;
  std::optional<QDateTime> sessionEnd;

  // "ChartSubscription(chartId: a, axisType: ChartAxisType.dateTime)".
  QString toString() const;
};

// The hovered x: a local date-time, a number, or the time since a session's start.
using ChartHoverX = std::variant<QDateTime, double, std::chrono::milliseconds>;

struct ChartHoverEvent {
  QString sourceChartId;
  ChartAxisType axisType = ChartAxisType::dateTime;
  ChartHoverX xValue;
  double yValue = 0.0;

  // "ChartHoverEvent(source: a, axisType: ChartAxisType.numeric, x: 12.5, y: 3.0)"; a date-time x
  // reads "2024-03-05 10:00:00.000", an elapsed one "0:05:00.000000".
  QString toString() const;
};

// Keeps the trackballs of several charts on the same x: the active chart publishes where its
// trackball stands, and every other chart of the same axis kind shows its own there. One per
// application (registered at start-up); a screen with charts of its own may hold another.
// A chart that is destroyed drops out of the bus by itself.
class ChartHoverBus : public QObject {
  Q_OBJECT

 public:
  explicit ChartHoverBus(QObject* parent = nullptr);
  ~ChartHoverBus() override;

  // Replaces an earlier subscription of the same id in its place.
  void subscribe(ChartSubscription subscription);
  void unsubscribe(const QString& chartId);
  // A copy: later changes to the bus do not show in it.
  std::vector<ChartSubscription> subscribers() const;
  std::optional<ChartSubscription> subscriber(const QString& chartId) const;

  void setActiveChart(const QString& chartId);
  void clearActiveChart(const QString& chartId);
  const std::optional<QString>& activeChartId() const { return activeChartId_; }
  bool isSyncing() const { return isSyncing_; }

  // Accepted only from the active chart and outside a sync. The other charts move once a frame:
  // on the next event-loop turn, and then at most once a frame (the frame timer) to the newest
  // of the events held meanwhile.
  void publishHover(ChartHoverEvent event);
  // What the frame timer runs: moves the other charts to the newest held event, if any.
  void syncPending();
  QTimer& frameTimer() { return frameTimer_; }
  static constexpr int kFrameMs = 16;

  // The registry's disposal: forgets every chart.
  void onClose();

  // Shows every other subscriber's trackball for the event now (what the deferred task runs).
  void syncSubscribers(const ChartHoverEvent& event);

 private:
  void forget(QObject* chart);
  void hideAllExcept(const QString* keep);

  std::vector<ChartSubscription> subscriptions_;
  // Each subscription's chart as the object it was: a chart's destroyed signal comes from its
  // QWidget destructor, when its QPointer could no longer be read as a chart.
  QHash<QString, const QObject*> chartObjects_;
  std::optional<QString> activeChartId_;
  bool isSyncing_ = false;
  std::optional<ChartHoverEvent> pending_;
  bool syncQueued_ = false;
  QTimer frameTimer_;
};

// Subscribes a chart view: it becomes active while the pointer is over it, publishes its
// trackball's x, and lets go when the pointer leaves. X values are read by the axis type
// (milliseconds since the epoch for date-time charts).
void connectChartToHoverBus(ChartHoverBus* bus, ChartView* chart, const QString& chartId,
                            ChartAxisType axisType = ChartAxisType::dateTime);

}  // namespace vadavuv::ui
