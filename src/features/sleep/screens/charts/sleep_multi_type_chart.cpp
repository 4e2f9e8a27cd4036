/*
 * Draws up to three measures of one night as lines on a shared time axis, each with a dashed
 * average line and a figure in a box above the chart. The constructor picks the requested
 * variables that have samples, stores their filtered values in samples_ and builds the lasting
 * widgets. rebuild() then derives the lines and the box from samples_ and hidden_, and runs again
 * when a chip changes hidden_ through setVariableHidden(). The keys "hr", "hrv" and "breathing"
 * tie the parts together: filter, name, colour and unit are all chosen by them.
 */
#include "features/sleep/screens/charts/sleep_multi_type_chart.h"

#include "features/sleep/model/sleep.h"
#include "features/sleep/screens/charts/sleep_charts_controller.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>
#include <set>
#include "l10n/number_format.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::sleep {
namespace {

// This order, not the caller's, sets the sequence of chips, lines and averages.
const QStringList& sleepChartVariableOrder() {
  static const QStringList order{QStringLiteral("hr"), QStringLiteral("hrv"), QStringLiteral("breathing")};
  return order;
}

template <class Series>
std::vector<SleepChartSample> samplesOf(const Series& series, bool keepZero) {
  std::vector<SleepChartSample> out;
  out.reserve(series.size());
  for (const auto& [t, v] : series) {
    const double d = static_cast<double>(v);
    // With keepZero a 0 stays and -1 goes; without it both go. Values that aren't finite pass on
    // purpose of the test, so a NaN reaches the samples and each later step must deal with it.
    if (std::isfinite(d) && (keepZero ? d < 0 : d <= 0)) continue;
    out.push_back({t, d});
  }
  return out;  // the series are maps: already in time order
}

// Looks at the raw series, before any filtering: a heart rate series of zeros alone counts as
// present here, yet sleepChartSamples() returns nothing for it. An unknown key counts as empty, so
// it never becomes available.
bool sleepSeriesEmpty(const Sleep& sleep, const QString& variable) {
  if (variable == QLatin1String("hr")) return sleep.hrSamples.empty();
  if (variable == QLatin1String("hrv")) return sleep.hrvSamples.empty();
  if (variable == QLatin1String("breathing")) return sleep.breathingSamples.empty();
  return true;
}

}  // namespace

std::vector<SleepChartSample> sleepChartSamples(const Sleep& sleep, const QString& variable) {
  if (variable == QLatin1String("hr")) return samplesOf(sleep.hrSamples, false);
  if (variable == QLatin1String("hrv")) return samplesOf(sleep.hrvSamples, false);
  if (variable == QLatin1String("breathing")) return samplesOf(sleep.breathingSamples, true);
  return {};
}

// Values that aren't finite are left out of both sum and count: 12, NaN and 14 give 13. With
// nothing left to average the result is none, which also avoids dividing by zero.
std::optional<double> sleepChartAverage(const std::vector<SleepChartSample>& samples) {
  double sum = 0;
  int count = 0;
  for (const auto& s : samples) {
    if (!std::isfinite(s.value)) continue;
    sum += s.value;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

// Halves round away from zero, so 62.5 becomes 63.
qint64 sleepWholeFigure(double average) { return static_cast<qint64>(std::round(average)); }

// Breathing keeps one decimal; the others are whole, so an "hrv" average of 48.5 reads "49 ms".
QString sleepChartAverageText(const QString& variable, double average) {
  if (variable == QLatin1String("breathing")) return l10n::formatFixed(average, 1) + QStringLiteral(" bpm");
  const QString whole = QString::number(sleepWholeFigure(average));
  return whole + (variable == QLatin1String("hrv") ? QStringLiteral(" ms") : QStringLiteral(" bpm"));
}

QString sleepChartVariableName(const QString& variable) {
  if (variable == QLatin1String("hr")) return l10n::uiText(l10n::SleepText::sleepDetailsHeartRate);
  if (variable == QLatin1String("hrv")) return QStringLiteral("HRV");
  if (variable == QLatin1String("breathing")) return l10n::uiText(l10n::SleepText::sleepChartBreathing);
  return variable;
}

QString sleepChartAverageName(const QString& variable) {
  return l10n::uiText(l10n::SleepText::sleepChartAverageOf).arg(sleepChartVariableName(variable));
}

// Breathing has no test of its own: it takes the last pair of colours, as does an unknown key.
QColor sleepChartVariableColor(const QString& variable, bool dark) {
  if (variable == QLatin1String("hr")) return QColor::fromRgba(dark ? 0xFFF44336 : 0xFFD32F2F);
  if (variable == QLatin1String("hrv")) return QColor::fromRgba(dark ? 0xFF4CAF50 : 0xFF388E3C);
  return QColor::fromRgba(dark ? 0xFF2196F3 : 0xFF1976D2);
}

// The date is added only once the day differs from the first one. If the first day is the 10th,
// 23:30 that evening reads "23:30" and two in the morning reads "2024-03-11 02:00" with the
// default pattern. firstDayOfMonth must come from local time, as the day compared with it does.
QString sleepChartTimeLabel(const QDateTime& time, int firstDayOfMonth, const QString& datePattern) {
  const QDateTime t = time.toLocalTime();
  if (t.date().day() == firstDayOfMonth) return t.toString(QStringLiteral("HH:mm"));
  return ui::DateFormatter(datePattern.isEmpty() ? QStringLiteral("yyyy-MM-dd") : datePattern).format(t) +
         t.toString(QStringLiteral(" HH:mm"));
}

SleepMultiTypeChart::SleepMultiTypeChart(const Sleep& sleep, QString chartId, SleepChartsController* controller,
                                         QStringList variables, QWidget* parent)
    : QWidget(parent), chartId_(std::move(chartId)), controller_(controller), variables_(std::move(variables)) {
  setObjectName(QStringLiteral("sleepMultiTypeChart"));
  for (const QString& v : sleepChartVariableOrder()) {
    // Both later uses, the chips and shownVariables(), go through available_, so a variable
    // skipped here can't be shown afterwards.
    if (!variables_.contains(v) || sleepSeriesEmpty(sleep, v)) continue;
    available_ << v;
    samples_[v] = sleepChartSamples(sleep, v);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The first moment of any of the three series decides which labels carry a date.
  std::optional<QDateTime> first;
  // Heart rate and HRV share a map type and fit one loop; breathing holds real numbers and needs
  // its own test below. The maps are sorted by time, so begin() is the earliest sample.
  for (const auto* series : {&sleep.hrSamples, &sleep.hrvSamples}) {
    if (!series->empty() && (!first || series->begin()->first < *first)) first = series->begin()->first;
  }
  if (!sleep.breathingSamples.empty() && (!first || sleep.breathingSamples.begin()->first < *first))
    first = sleep.breathingSamples.begin()->first;
  // The no-data label needs all three series to be empty, whichever variables were requested.
  // Returning here skips the chart and the averages box, which is why rebuild() tests chart_
  // first.
  if (!first) {
    auto* empty = new QLabel(l10n::uiText(l10n::HomeText::widgetNoDataAvailable), this);
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    return;
  }
  firstDay_ = first->toLocalTime().date().day();

  // The number requested decides on the row of chips, not the number with samples: two requested
  // with one present still gives a row, holding one chip.
  if (variables_.size() > 1) {
    auto* chipsRow = new QWidget(this);
    auto* flow = new ui::FlowLayout(chipsRow, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& v : available_) {
      auto* chip = new ui::VadavuvTextFilterChip(v, true, chipsRow);
      // setVariableHidden() cuts the key back out of this name, so the prefix must keep its 15
      // characters or the number there must change with it.
      chip->setObjectName(QStringLiteral("sleepChartChip_") + v);
      chip->setOnSelected([this, v](bool selected) { setVariableHidden(v, !selected); });
      flow->addWidget(chip);
      chips_.push_back(chip);
    }
    layout->addWidget(chipsRow);
  }
  averagesBox_ = new QWidget(this);
  layout->addWidget(averagesBox_);
  layout->addSpacing(16);

  chart_ = new ui::ChartView(this);
  chart_->setObjectName(QStringLiteral("sleepMultiTypeChartView"));
  chart_->setXAxisKind(ui::ChartXAxisKind::dateTime);
  chart_->setXTickStep(3600000.0);
  // Day and pattern are copied so that the formatter needs nothing from this widget; the pattern
  // stays the one read here for as long as the formatter is in use.
  const int day = firstDay_;
  const QString datePattern = ui::DateFormatHelper::getDateFormatterWithoutListening(this).pattern();
  chart_->setXLabelFormatter([day, datePattern](double ms) {
    return sleepChartTimeLabel(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)), day, datePattern);
  });
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  chart_->setLegendVisible(true);
  chart_->setZoomPan(ui::ChartZoomPanOptions{false, false, false, false, 1.0});
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  chart_->setTrackballHideDelay(0);
  chart_->setTrackballLineColor(ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.5));
  chart_->setTrackballTooltip([](const ui::ChartTrackballInfo& info) {
    QString html = QStringLiteral("<b>%1</b>").arg(
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(info.x)).toString(QStringLiteral("HH:mm")));
    for (const auto& v : info.values) {
      // Samples may hold NaN, and such a value gets no line in the tooltip.
      if (!std::isfinite(v.y)) continue;
      html += QStringLiteral("<br>%1: %2").arg(v.name.toHtmlEscaped(), l10n::formatFixed(v.y, 1));
    }
    return html;
  });
  layout->addWidget(chart_, 1);
  // The chart joins once. rebuild() only swaps the series inside the same view, so its place on
  // the bus outlasts every toggle.
  if (controller_) controller_->addTrackball(chartId_, chart_);
  rebuild();
}

QStringList SleepMultiTypeChart::shownVariables() const {
  QStringList out;
  for (const QString& v : available_)
    if (!hidden_.contains(v)) out << v;
  return out;
}

void SleepMultiTypeChart::setVariableHidden(const QString& variable, bool hidden) {
  // This test, and updating hidden_ before the chips are touched, also end any echo: if
  // setSelected() calls a chip's handler, the nested call finds the state already set and returns.
  if (hidden == hidden_.contains(variable)) return;
  if (hidden) {
    hidden_ << variable;
  } else {
    hidden_.removeAll(variable);
  }
  // "sleepChartChip_" is 15 characters long, so mid(15) leaves the key, such as "hrv".
  for (auto* chip : chips_) chip->setSelected(!hidden_.contains(chip->objectName().mid(15)));
  rebuild();
}

// Starts from nothing each time: the series are cleared and the box emptied, then both are filled
// for the variables now shown. The theme is read anew as well, so colours follow it at the next
// rebuild.
void SleepMultiTypeChart::rebuild() {
  if (!chart_) return;
  const bool dark = ui::currentTheme().isDark();
  chart_->clearSeries();
  const QStringList shown = shownVariables();
  // Data lines first, then their averages, so the averages draw over them.
  std::map<QString, std::shared_ptr<std::vector<double>>> xs;
  for (const QString& v : shown) {
    const auto& samples = samples_[v];
    ui::ChartLineSeriesSpec spec;
    spec.name = sleepChartVariableName(v);
    spec.color = sleepChartVariableColor(v, dark);
    spec.width = 2.0;
    const int s = chart_->addLineSeries(spec);
    auto x = std::make_shared<std::vector<double>>();
    std::vector<double> y;
    x->reserve(samples.size());
    y.reserve(samples.size());
    for (const auto& p : samples) {
      x->push_back(static_cast<double>(p.time.toMSecsSinceEpoch()));
      y.push_back(p.value);
    }
    xs[v] = x;
    chart_->setSeriesData(s, {x, std::move(y)});
  }
  for (const QString& v : shown) {
    const auto& samples = samples_[v];
    // A series whose values were all filtered out has no average line; past this test the division
    // and front() and back() below have at least one sample.
    if (samples.empty()) continue;
    // The line's mean takes every value, so a NaN sample makes it NaN (the box skips those).
    double sum = 0;
    for (const auto& p : samples) sum += p.value;
    const double lineAverage = sum / static_cast<double>(samples.size());
    ui::ChartLineSeriesSpec spec;
    spec.name = sleepChartAverageName(v);
    spec.color = ui::withOpacity(sleepChartVariableColor(v, dark), 0.4);
    spec.width = 2.0;
    spec.dashPattern = {3, 2};  // 6 on, 4 off at width 2
    spec.tracked = false;
    const int s = chart_->addLineSeries(spec);
    // Two points are enough for a level line. Samples of 60 and 64 give 62, drawn from the time of
    // this variable's first sample to that of its last.
    auto x = std::make_shared<std::vector<double>>(
        std::vector<double>{static_cast<double>(samples.front().time.toMSecsSinceEpoch()),
                            static_cast<double>(samples.back().time.toMSecsSinceEpoch())});
    chart_->setSeriesData(s, {x, {lineAverage, lineAverage}});
  }

  // The averages box.
  delete averagesBox_->layout();
  // The old layout goes first, as a widget accepts no second one while it has one, and deleting a
  // layout leaves its widgets alive. Only direct children are collected: each deletes its own
  // children, so listing those too would delete them twice.
  qDeleteAll(averagesBox_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  std::vector<std::pair<QString, double>> averages;
  for (const QString& v : shown)
    if (const auto avg = sleepChartAverage(samples_[v])) averages.emplace_back(v, *avg);
  auto* boxLayout = new QVBoxLayout(averagesBox_);
  // With every variable hidden, or no finite value left, there is no frame, only the top margin.
  if (averages.empty()) {
    boxLayout->setContentsMargins(0, 8, 0, 0);
    return;
  }
  boxLayout->setContentsMargins(0, 8, 0, 0);
  auto* box = new QFrame(averagesBox_);
  box->setObjectName(QStringLiteral("sleepChartAveragesBox"));
  const auto& theme = ui::currentTheme();
  // The rule names the frame by its object name so that the labels inside don't inherit the border
  // and background.
  box->setStyleSheet(QStringLiteral("#sleepChartAveragesBox{border:1px solid %1; border-radius:8px; background:%2;}")
                         .arg(theme.colorScheme.outlineVariant.name(), theme.colorScheme.surfaceContainerLow.name()));
  auto* flow = new ui::FlowLayout(box, 16, 8);
  flow->setContentsMargins(8, 8, 8, 8);
  for (const auto& [v, avg] : averages) {
    auto* item = new QWidget(box);
    item->setObjectName(QStringLiteral("sleepChartAverage"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* dot = new QLabel(item);
    dot->setFixedSize(10, 10);
    // A radius of 5 on a 10 by 10 label makes it a circle, in the solid colour of the variable's
    // line.
    dot->setStyleSheet(QStringLiteral("background:%1; border-radius:5px;").arg(sleepChartVariableColor(v, dark).name()));
    auto* name = new QLabel(sleepChartVariableName(v), item);
    name->setStyleSheet(QStringLiteral("font-size:11px;"));
    const QString text = l10n::uiText(l10n::SleepText::sleepChartAverageValue).arg(sleepChartAverageText(v, avg));
    auto* value = new QLabel(text, item);
    value->setStyleSheet(QStringLiteral("font-size:12px; font-weight:500;"));
    row->addWidget(dot);
    row->addWidget(name);
    row->addWidget(value);
    flow->addWidget(item);
  }
  boxLayout->addWidget(box);
}

}  // namespace vadavuv::sleep

#include "moc_sleep_multi_type_chart.cpp"
