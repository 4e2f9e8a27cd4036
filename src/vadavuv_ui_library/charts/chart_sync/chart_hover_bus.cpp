/*
 * Passes the x hovered on one chart on to the others without redrawing them for every pointer
 * move. A chart's signals, wired up by connectChartToHoverBus(), first make it active and then
 * feed publishHover(), which holds a single pending event. syncPending() takes that event on the
 * next event-loop turn or when the frame timer fires, and syncSubscribers() turns it into
 * showTrackballAt() calls. A chart has to be active before its events are accepted, and
 * unsubscribing the active chart also drops the pending event.
 */
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

#include "vadavuv_ui_library/charts/chart_view.h"

#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

namespace {

double msSinceEpoch(const QDateTime& t) { return static_cast<double>(t.toMSecsSinceEpoch()); }

void showDateTime(ChartView& chart, const ChartHoverEvent& event) {
  const auto* time = std::get_if<QDateTime>(&event.xValue);
  if (!time || !time->isValid()) return;
  chart.showTrackballAt(msSinceEpoch(*time));
}

void showNumeric(ChartView& chart, const ChartHoverEvent& event) {
  const auto* x = std::get_if<double>(&event.xValue);
  if (!x) return;
  chart.showTrackballAt(*x);
}

// Needs the follower's own session start, so the same elapsed time lands on a different clock time
// in each session. With a session from 22:00 to 22:03, an elapsed time of 5 minutes gives 22:05
// and is pulled back to 22:03.
void showElapsed(ChartView& chart, const ChartSubscription& s, const ChartHoverEvent& event) {
  const auto* elapsed = std::get_if<std::chrono::milliseconds>(&event.xValue);
  if (!elapsed || !s.sessionStart) return;
  QDateTime target = s.sessionStart->addMSecs(elapsed->count());
  // Clamped only when the end is known; without it a negative time stays before the start.
  if (s.sessionEnd) {
    if (target > *s.sessionEnd) target = *s.sessionEnd;
    if (target < *s.sessionStart) target = *s.sessionStart;
  }
  chart.showTrackballAt(msSinceEpoch(target));
}

}  // namespace

ChartHoverBus::ChartHoverBus(QObject* parent) : QObject(parent) {
  frameTimer_.setSingleShot(true);
  frameTimer_.setInterval(kFrameMs);
  connect(&frameTimer_, &QTimer::timeout, this, &ChartHoverBus::syncPending);
}

ChartHoverBus::~ChartHoverBus() = default;

void ChartHoverBus::subscribe(ChartSubscription subscription) {
  // The id and the chart are read here because the subscription is moved from further down. A null
  // chart is stored too; syncSubscribers() and hideAllExcept() pass over it.
  chartObjects_.insert(subscription.chartId, subscription.chart.data());
  if (subscription.chart) {
    // Unsubscribing on destruction keeps the bus from calling into a deleted chart.
    connect(subscription.chart.data(), &QObject::destroyed, this, &ChartHoverBus::forget, Qt::UniqueConnection);
  }
  auto it = std::find_if(subscriptions_.begin(), subscriptions_.end(),
                         [&](const ChartSubscription& s) { return s.chartId == subscription.chartId; });
  if (it != subscriptions_.end()) {
    *it = std::move(subscription);
  } else {
    subscriptions_.push_back(std::move(subscription));
  }
}

void ChartHoverBus::unsubscribe(const QString& chartId) {
  std::erase_if(subscriptions_, [&](const ChartSubscription& s) { return s.chartId == chartId; });
  chartObjects_.remove(chartId);
  if (activeChartId_ == chartId) {
    activeChartId_.reset();
    pending_.reset();
  }
}

std::vector<ChartSubscription> ChartHoverBus::subscribers() const { return subscriptions_; }

std::optional<ChartSubscription> ChartHoverBus::subscriber(const QString& chartId) const {
  for (const auto& s : subscriptions_)
    if (s.chartId == chartId) return s;
  return std::nullopt;
}

// A null `keep` hides the trackball of every subscribed chart.
void ChartHoverBus::hideAllExcept(const QString* keep) {
  // Copied: hiding may run code that changes the subscriptions.
  const auto subs = subscriptions_;
  for (const auto& s : subs) {
    if (keep && s.chartId == *keep) continue;
    if (s.chart) s.chart->hideTrackball();
  }
}

void ChartHoverBus::setActiveChart(const QString& chartId) {
  // A move of the chart the pointer left is not shown after it.
  if (activeChartId_ != chartId) pending_.reset();
  activeChartId_ = chartId;
  hideAllExcept(&chartId);
}

void ChartHoverBus::clearActiveChart(const QString& chartId) {
  if (activeChartId_ == chartId) activeChartId_.reset();
  pending_.reset();
  hideAllExcept(nullptr);
}

void ChartHoverBus::publishHover(ChartHoverEvent event) {
  if (isSyncing_ || !activeChartId_ || event.sourceChartId != *activeChartId_) return;
  // Only the newest move of a frame is shown: the pointer moves far more often than the
  // followers can usefully be redrawn.
  pending_ = std::move(event);
  // A move at 0 ms queues a sync, which starts the timer. Moves at 5 and 12 ms then only replace
  // pending_, and the timeout about 16 ms after that sync shows the one from 12 ms.
  if (syncQueued_ || frameTimer_.isActive()) return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(this, [this] { syncPending(); }, Qt::QueuedConnection);
}

void ChartHoverBus::syncPending() {
  syncQueued_ = false;
  if (!pending_) return;
  const ChartHoverEvent event = std::move(*pending_);
  pending_.reset();
  {
    isSyncing_ = true;
    // Clears the flag even if a follower throws; a flag left set would make publishHover() refuse
    // all later events.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{isSyncing_};
    syncSubscribers(event);
  }
  // Restarted only after a sync that had an event. A timeout with nothing pending lets the timer
  // rest, and the next move goes through the queued call again.
  frameTimer_.start();
}

void ChartHoverBus::syncSubscribers(const ChartHoverEvent& event) {
  const auto subs = subscriptions_;
  for (const auto& s : subs) {
    if (s.chartId == event.sourceChartId || s.axisType != event.axisType || !s.chart) continue;
    switch (event.axisType) {
      case ChartAxisType::dateTime:
        showDateTime(*s.chart, event);
        break;
      case ChartAxisType::numeric:
        showNumeric(*s.chart, event);
        break;
      case ChartAxisType::elapsed:
        showElapsed(*s.chart, s, event);
        break;
    }
  }
}

// A sync that is still queued or timed finds pending_ empty and returns.
void ChartHoverBus::onClose() {
  subscriptions_.clear();
  chartObjects_.clear();
  activeChartId_.reset();
  pending_.reset();
}

void ChartHoverBus::forget(QObject* chart) {
  std::vector<QString> gone;
  // isNull() reads no chart; the dying one is known by its object.
  for (const auto& s : subscriptions_)
    if (s.chart.isNull() || chartObjects_.value(s.chartId) == chart) gone.push_back(s.chartId);
  // The ids are collected first because unsubscribe() erases from the list the loop above walks.
  for (const auto& id : gone) unsubscribe(id);
}

// The subscription made here carries no session times. An elapsed-time chart therefore publishes
// nothing until subscribe() is called again under the same id with a session start.
void connectChartToHoverBus(ChartHoverBus* bus, ChartView* chart, const QString& chartId, ChartAxisType axisType) {
  if (!bus || !chart) return;
  bus->subscribe(ChartSubscription{chartId, axisType, chart, std::nullopt, std::nullopt});
  QPointer<ChartHoverBus> guard(bus);
  QObject::connect(chart, &ChartView::pointerEntered, bus, [guard, chartId] {
    if (guard) guard->setActiveChart(chartId);
  });
  QObject::connect(chart, &ChartView::pointerLeft, bus, [guard, chartId] {
    if (guard) guard->clearActiveChart(chartId);
  });
  QObject::connect(chart, &ChartView::trackballMoved, bus, [guard, chart, chartId, axisType](double x) {
    if (!guard) return;
    ChartHoverEvent event{chartId, axisType, x, 0.0};
    if (axisType == ChartAxisType::dateTime) {
      event.xValue = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x));
    } else if (axisType == ChartAxisType::elapsed) {
      // Looked up on each move, so a subscription replaced later takes effect without
      // reconnecting. With a start at 1000000 ms, an x of 1300000 is published as 300000 ms, five
      // minutes.
      const auto sub = guard->subscriber(chartId);
      if (!sub || !sub->sessionStart) return;
      event.xValue = std::chrono::milliseconds(static_cast<qint64>(x) - sub->sessionStart->toMSecsSinceEpoch());
    }
    if (const auto info = chart->trackballInfo(); info && !info->values.empty() && std::isfinite(info->values.front().y))
      event.yValue = info->values.front().y;
    guard->publishHover(std::move(event));
  });
}

namespace {

// Whole numbers below 1e15 keep one decimal, so 3 reads "3.0"; others get up to 17 significant
// digits, enough to tell any two doubles apart.
QString realText(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(v, 'f', 1);
  return QString::number(v, 'g', 17);
}

QString hoverXText(const ChartHoverX& x) {
  if (const auto* time = std::get_if<QDateTime>(&x)) return time->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (const auto* number = std::get_if<double>(&x)) return realText(*number);
  const auto ms = std::get<std::chrono::milliseconds>(x).count();
  // The sign is split off so that the divisions and remainders work on a positive number: -5400250
  // ms gives "-1:30:00.250000". Hours are not wrapped at 24.
  const qint64 magnitude = ms < 0 ? -ms : ms;
  return QStringLiteral("%1%2:%3:%4.%5")
      .arg(ms < 0 ? QStringLiteral("-") : QString())
      .arg(magnitude / 3600000)
      .arg((magnitude / 60000) % 60, 2, 10, QLatin1Char('0'))
      .arg((magnitude / 1000) % 60, 2, 10, QLatin1Char('0'))
      .arg((magnitude % 1000) * 1000, 6, 10, QLatin1Char('0'));
}

}  // namespace

QString toString(ChartAxisType type) {
  switch (type) {
    case ChartAxisType::dateTime:
      return QStringLiteral("ChartAxisType.dateTime");
    case ChartAxisType::numeric:
      return QStringLiteral("ChartAxisType.numeric");
    case ChartAxisType::elapsed:
      return QStringLiteral("ChartAxisType.elapsed");
  }
  return QString();
}

QString ChartSubscription::toString() const {
  // Both texts go into one arg() call, so a chart id that contains "%2" is not itself substituted.
  // The `ui::` is needed because the member toString() hides the free function.
  return QStringLiteral("ChartSubscription(chartId: %1, axisType: %2)").arg(chartId, ui::toString(axisType));
}

QString ChartHoverEvent::toString() const {
  return QStringLiteral("ChartHoverEvent(source: %1, axisType: %2, x: %3, y: %4)")
      .arg(sourceChartId, ui::toString(axisType), hoverXText(xValue), realText(yValue));
}

}  // namespace vadavuv::ui

#include "moc_chart_hover_bus.cpp"
