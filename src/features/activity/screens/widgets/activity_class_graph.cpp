/*
 * Turns a sparse map of class changes into one point per minute and draws these as coloured bars
 * on a time axis. The widget expands the map once in its constructor and keeps the minutes; the
 * bars are made from them, and the tooltip looks them up again by position. That lookup is plain
 * arithmetic on the first minute's time, so it holds only while the points lie exactly one minute
 * apart. Labels and colours come from the same two functions for the axis, the bars and the
 * tooltip.
 */
#include "features/activity/screens/widgets/activity_class_graph.h"
#include "l10n/texts/activity_texts.h"

#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/minute_steps.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace vadavuv::activity {

namespace {

constexpr qint64 kActivityMinuteMs = 60000;

}  // namespace

std::vector<ActivityClassMinute> activityClassMinutes(const std::map<QDateTime, int>& classes) {
  std::vector<ActivityClassMinute> out;
  // The times are moved out of the temporary list, which the loop keeps alive until it ends.
  for (auto& [time, cls] : ui::minuteStepsInForce(classes)) out.push_back({std::move(time), cls});
  return out;
}

QString activityClassLabel(int activityClass) {
  switch (activityClass) {
    case 0:
      return l10n::uiText(l10n::ActivityText::activityNonWear);
    case 1:
      return l10n::uiText(l10n::ActivityText::activityResting);
    case 2:
      return l10n::uiText(l10n::ActivityText::activitySedentary);
    case 3:
      return l10n::uiText(l10n::ActivityText::activityClassLow);
    case 4:
      return l10n::uiText(l10n::ActivityText::activityClassMedium);
    case 5:
      return l10n::uiText(l10n::ActivityText::activityClassHigh);
    default:
      return l10n::uiText(l10n::ActivityText::activityClassUnknown);
  }
}

// Takes the same codes as activityClassLabel; a class added to one needs its case in the other, or
// it shows as unknown there.
QColor activityClassColor(int activityClass) {
  switch (activityClass) {
    case 0:
      return QColor::fromRgba(0xFF9E9E9E);
    case 1:
      return QColor::fromRgba(0xFFE0E0E0);
    case 2:
      return QColor::fromRgba(0xFF90CAF9);
    case 3:
      return QColor::fromRgba(0xFFFBC02D);
    case 4:
      return QColor::fromRgba(0xFFF57C00);
    case 5:
      return QColor::fromRgba(0xFFD32F2F);
    default:
      return QColor::fromRgba(0xFF9E9E9E);
  }
}

// 3725 s gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05". Hours do not wrap at
// a day: 360000 s is "100:00:00".
QString activityClassDuration(qint64 seconds) {
  const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
  return two(seconds / 3600) + QLatin1Char(':') + two((seconds / 60) % 60) + QLatin1Char(':') + two(seconds % 60);
}

QStringList activityClassTooltipLines(const std::vector<ActivityClassMinute>& minutes, double x) {
  // A NaN or infinite position must stop here, since it has no minute index to convert to.
  if (minutes.empty() || !std::isfinite(x)) return {};
  const qint64 first = minutes.front().time.toMSecsSinceEpoch();
  // Rounds to the nearest minute, halves away from zero: 80000 ms after the first minute is 1.33,
  // so index 1, and 90000 ms is 1.5, so index 2.
  const double index = std::round((x - static_cast<double>(first)) / static_cast<double>(kActivityMinuteMs));
  // A moment off the series falls back to its first minute.
  const ActivityClassMinute& m =
      index >= 0 && index < static_cast<double>(minutes.size()) ? minutes[static_cast<std::size_t>(index)] : minutes.front();
  return {activityClassDuration((m.time.toMSecsSinceEpoch() - first) / 1000),
          m.time.toString(QStringLiteral("HH:mm:ss")),
          l10n::uiText(l10n::ActivityText::activityClassOf).arg(activityClassLabel(m.activityClass))};
}

ActivityClassGraph::ActivityClassGraph(const std::map<QDateTime, int>& classes, QWidget* parent)
    : QWidget(parent), minutes_(activityClassMinutes(classes)) {
  setObjectName(QStringLiteral("activityClassGraph"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // With no minutes chart_ stays null and a centred notice is the only content; the code below
  // relies on at least one minute.
  if (minutes_.empty()) {
    auto* empty = new QLabel(l10n::uiText(l10n::ActivityText::activityClassesNoData), this);
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    return;
  }
  const auto& theme = ui::currentTheme();
  chart_ = new ui::ChartView(this);
  chart_->setObjectName(QStringLiteral("activityClassChartView"));
  chart_->setXAxisKind(ui::ChartXAxisKind::dateTime);
  chart_->setXLabelFormatter([](double ms) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("HH:mm"));
  });
  // The x values are milliseconds, so this is one tick an hour.
  chart_->setXTickStep(3600000.0);
  chart_->setXGrid(true);
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  chart_->setLegendVisible(false);
  chart_->setBackground(Qt::transparent);
  chart_->setZoomPan(ui::ChartZoomPanOptions{false, false, false, false, 1.0});
  QFont labels = font();
  labels.setPixelSize(12);
  chart_->setLabelFont(labels);
  ui::ChartValueAxisSpec y;
  // Half a unit beyond classes 0 and 5, so that the outermost bars, which reach 0.4 past their
  // class, fit whole.
  y.minimum = -0.5;
  y.maximum = 5.5;
  y.grid = false;
  y.tickStep = 1.0;
  y.labelFormatter = [](double v) {
    const double r = std::round(v);
    // Only whole values from 0 to 5 get a name. A tick at 2.5 rounds to 3, is 0.5 away and stays
    // blank; the small tolerance lets a tick with a floating-point error keep its label.
    if (std::abs(v - r) > 1e-6 || r < 0 || r > 5) return QString();
    return activityClassLabel(static_cast<int>(r));
  };
  chart_->configureValueAxis(ui::kPrimaryValueAxis, y);

  ui::ChartRangeBarSeriesSpec spec;
  spec.name = QStringLiteral("Activity Classes");
  // 0.7 of a minute is 42000 ms on the x axis, which leaves 18 seconds between neighbouring bars.
  spec.width = 0.7 * static_cast<double>(kActivityMinuteMs);
  spec.inLegend = false;
  const int series = chart_->addRangeBarSeries(spec);
  auto x = std::make_shared<std::vector<double>>();
  ui::ChartRangeBarData data;
  x->reserve(minutes_.size());
  // Position, low, high and colour belong together by index, so each minute must add one entry to
  // all four lists. Class 3 becomes a bar from 2.6 to 3.4.
  for (const auto& m : minutes_) {
    x->push_back(static_cast<double>(m.time.toMSecsSinceEpoch()));
    data.low.push_back(m.activityClass - 0.4);
    data.high.push_back(m.activityClass + 0.4);
    data.colors.push_back(activityClassColor(m.activityClass));
  }
  data.x = std::move(x);
  chart_->setRangeBarData(series, std::move(data));

  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  // Once shown it stays until another point is chosen.
  chart_->setTrackballHideDelay(-1);
  chart_->setTrackballLineColor(ui::withOpacity(theme.colorScheme.primary, 0.5));
  chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
    const QStringList lines = activityClassTooltipLines(minutes_, info.x);
    // Three lines come back only when there are minutes and the position is finite, so front() and
    // the rounding below can rely on both.
    if (lines.size() != 3) return QString();
    const qint64 first = minutes_.front().time.toMSecsSinceEpoch();
    // The lines carry text only, so the class number is looked up again for its colour. The
    // rounding and the fallback must match activityClassTooltipLines, or the tooltip would mix two
    // minutes.
    const double index = std::round((info.x - static_cast<double>(first)) / static_cast<double>(kActivityMinuteMs));
    const int cls = index >= 0 && index < static_cast<double>(minutes_.size())
                        ? minutes_[static_cast<std::size_t>(index)].activityClass
                        : minutes_.front().activityClass;
    // The tooltip is HTML, hence the escaping. The third line is built anew here, to put the class
    // name in its colour.
    return lines[0].toHtmlEscaped() + QStringLiteral("<br>") + lines[1].toHtmlEscaped() +
           QStringLiteral("<br>Activity: <span style=\"color:%1\">%2</span>")
               .arg(activityClassColor(cls).name(), activityClassLabel(cls).toHtmlEscaped());
  });
  // A tap shows the minute as well as the pointer passing over it.
  ui::ChartView* chart = chart_;
  // The chart is both sender and context, so the connection ends with it and the captured pointer
  // is not used after that.
  connect(chart_, &ui::ChartView::dragStarted, chart_, [chart](double x) { chart->showTrackballAt(x); });
  layout->addWidget(chart_);
}

}  // namespace vadavuv::activity

#include "moc_activity_class_graph.cpp"
