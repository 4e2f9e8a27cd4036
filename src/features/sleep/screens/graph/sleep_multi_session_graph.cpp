/*
 * Draws the provider's series in a chart and offers the controls that change them. The controls
 * only call the provider; its changed signal then leads to rebuild(), which picks the message,
 * loading or content page and refreshes the controls before the chart. drawn_ is a copy of the
 * series the chart holds, in the same order: the tooltip looks values up in it, and the next
 * redraw compares against it to add only what is new. The free functions work out value ranges,
 * label steps and tooltip text from the series alone.
 */
#include "features/sleep/screens/graph/sleep_multi_session_graph.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/charts/series_math.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_chips.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/loading_indicator/vadavuv_progress_indicator.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>
#include <limits>
#include "l10n/number_format.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/planning_texts.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::sleep {
namespace {

QLabel* centredGraphText(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  // Plain text keeps QLabel from reading markup into the message.
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  return l;
}

}  // namespace

std::pair<double, double> sleepGraphValueRange(const std::vector<SleepGraphSeries>& series) {
  // The range starts inverted, so the first finite value sets both ends.
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const auto& s : series) {
    for (const auto& p : s.points) {
      if (!std::isfinite(p.value)) continue;
      lo = std::min(lo, p.value);
      hi = std::max(hi, p.value);
    }
  }
  // Still inverted means that no finite value was met.
  if (!(lo <= hi)) return {0.0, 100.0};
  // Values from 50 to 90 give a padding of 4 and a range of 46 to 94. Values from 2 to 42 would
  // start at -2, so the lower end is held at 0.
  const double d = (hi - lo) / 10.0;
  double bottom = lo - d;
  if (bottom < 0 && lo >= 0) bottom = 0;
  return {bottom, hi + d};
}

QString sleepGraphElapsedText(double seconds) {
  // The fraction is cut off, not rounded: 3725.9 becomes 3725 and reads "01:02:05". The 2 below is
  // a minimum width, so longer hour counts are printed in full.
  const qint64 s = static_cast<qint64>(seconds);
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600, 2, 10, QLatin1Char('0'))
      .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString sleepGraphStageText(int code) {
  switch (code) {
    case 1:
      return l10n::uiText(l10n::SleepText::sleepStageDeep);
    case 2:
      return l10n::uiText(l10n::SleepText::sleepStageLight);
    case 3:
      return l10n::uiText(l10n::SleepText::sleepStageRem);
    case 4:
      return l10n::uiText(l10n::SleepText::sleepStageAwake);
    default:
      return l10n::uiText(l10n::SleepText::sleepStageUnknown);
  }
}

QString sleepGraphTooltip(const std::vector<SleepGraphSeries>& series, SleepXAxisDisplayMode mode, double x,
                          const std::vector<SleepGraphTrackedValue>& values) {
  if (values.empty()) return QString();
  std::optional<QDateTime> sampleTime;
  // The heading's clock time comes from the first tracked series alone, although the tooltip lists
  // them all.
  const int first = values.front().series;
  if (first >= 0 && first < static_cast<int>(series.size())) {
    for (const auto& p : series[static_cast<std::size_t>(first)].points) {
      // An exact match is enough because x values are copied unchanged from the points. When
      // several points share this x the first one counts, and a point of an average carries no
      // timestamp, which leaves sampleTime empty.
      if (p.x == x) {
        sampleTime = p.originalTimestamp;
        break;
      }
    }
  }
  // In this mode x is in milliseconds on an artificial reference day. That does no harm here,
  // since only the clock time of it is printed.
  if (!sampleTime && mode == SleepXAxisDisplayMode::timeOfDay) sampleTime = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x));
  QString html;
  if (mode == SleepXAxisDisplayMode::timeFromStart) {
    html = QStringLiteral("<b>%1</b>").arg(sleepGraphElapsedText(x));
    if (sampleTime)
      html += QStringLiteral("<br><i style=\"font-size:10px\">(%1)</i>").arg(sampleTime->toString(QStringLiteral("HH:mm:ss")));
  } else {
    html = QStringLiteral("<b>%1</b>").arg(sampleTime ? sampleTime->toString(QStringLiteral("HH:mm:ss")) : l10n::uiText(l10n::SessionText::compareTimeNa));
  }
  html += QStringLiteral("<div style=\"margin-top:4px\">");
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto& v = values[i];
    // The index is checked once here, and every access to series[v.series] below depends on it.
    const bool known = v.series >= 0 && v.series < static_cast<int>(series.size());
    const QString name = known && !series[static_cast<std::size_t>(v.series)].name.isEmpty()
                             ? series[static_cast<std::size_t>(v.series)].name
                             : l10n::uiText(l10n::SessionText::compareSeries).arg(i);
    // A stage series is known by its variable too: its name is in the language in effect.
    const bool stages = name.contains(QLatin1String("hypnogram"), Qt::CaseInsensitive) ||
                        (known && series[static_cast<std::size_t>(v.series)].variable == QLatin1String("hypnogram"));
    QString value;
    // Tested ahead of the stage branch, because converting NaN to int is undefined.
    if (std::isnan(v.value)) {
      value = l10n::uiText(l10n::PlanningText::previewNotAvailable);
    } else if (stages) {
      value = sleepGraphStageText(static_cast<int>(std::trunc(v.value)));
    } else {
      value = l10n::formatFixed(v.value, 1);
    }
    if (i > 0) html += QStringLiteral("<br>");
    // The tooltip is rich text, so characters such as < and & in a name have to be escaped.
    html += name.toHtmlEscaped() + QStringLiteral(": ") + value;
  }
  return html + QStringLiteral("</div>");
}

namespace {

// The width of the x values over all series, in the axis's own unit: seconds from the start, or
// milliseconds for time of day. It is 0 without points or when all share one x.
double xSpanOf(const std::vector<SleepGraphSeries>& series) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const auto& s : series) {
    for (const auto& p : s.points) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
    }
  }
  return hi > lo ? hi - lo : 0.0;
}

}  // namespace

double sleepGraphElapsedStep(const std::vector<SleepGraphSeries>& series) {
  const double span = xSpanOf(series);
  // A step of 0 stands for no span to divide. A night of 8 hours, 28800 s, asks clockTickStep()
  // for a step near 4800 s.
  if (span <= 0.0) return 0.0;
  // About six labels, each on a whole clock unit (01:00:00, not 00:41:40), as duration axes step.
  return ui::clockTickStep(span / 6.0);
}

double sleepGraphTimeOfDayStep(const std::vector<SleepGraphSeries>& series) {
  // This span is in milliseconds while clockTickStep() works in seconds, hence the division by
  // 1000 and the multiplication back: 28800000 ms also asks for a step near 4800 s.
  const double span = xSpanOf(series);
  if (span <= 0.0) return 0.0;
  // Multiples of a whole clock unit from the epoch fall on whole local hours and minutes
  // (01:00, 02:00, not 23:36, 01:00, 02:23) wherever the offset is whole hours.
  return ui::clockTickStep(span / 6.0 / 1000.0) * 1000.0;
}

SleepMultiSessionGraph::SleepMultiSessionGraph(SleepMultiSessionGraphProvider* provider, QWidget* parent)
    : QWidget(parent), provider_(provider) {
  setObjectName(QStringLiteral("sleepMultiSessionGraph"));
  stack_ = new QStackedLayout(this);
  message_ = centredGraphText(QString(), this);
  stack_->addWidget(message_);
  // In place of everything while the provider loads.
  loading_ = new QWidget(this);
  loading_->setObjectName(QStringLiteral("sleepGraphLoading"));
  auto* loadingColumn = new QVBoxLayout(loading_);
  loadingColumn->addStretch(1);
  auto* progress = new ui::VadavuvProgressIndicator(QString(), 0.0, loading_);
  progress->setObjectName(QStringLiteral("sleepGraphProgress"));
  loadingColumn->addWidget(progress);
  loadingColumn->addStretch(1);
  stack_->addWidget(loading_);
  content_ = new QWidget(this);
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  controls_ = new QWidget(content_);
  auto* flow = new ui::FlowLayout(controls_, 16, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  xAxis_ = new ui::VadavuvDropdownButton({l10n::uiText(l10n::SleepText::sleepTimeFromStart), l10n::uiText(l10n::SleepText::sleepTimeOfDay)}, 0,
                                         l10n::uiText(l10n::SleepText::sleepSelectXAxisMode), l10n::uiText(l10n::SleepText::sleepXAxis), 200, controls_);
  // The choice goes to the provider only. The graph itself changes when the provider answers with
  // its changed signal.
  xAxis_->setOnChanged([this](int index) {
    if (provider_)
      provider_->setXAxisMode(index == 1 ? SleepXAxisDisplayMode::timeOfDay : SleepXAxisDisplayMode::timeFromStart);
  });
  flow->addWidget(xAxis_);
  visualizations_ = new ui::VadavuvOutlinedIconButton(ui::LucideIcon::settings2, l10n::uiText(l10n::SleepText::sleepVisualizations), controls_);
  visualizations_->setObjectName(QStringLiteral("sleepGraphVisualizationsButton"));
  visualizations_->setOnPressed([this] { toggleVisualizationPopover(); });
  flow->addWidget(visualizations_);
  chipsRow_ = new QWidget(controls_);
  flow->addWidget(chipsRow_);
  column->addWidget(controls_);
  bodyMessage_ = centredGraphText(QString(), content_);
  column->addWidget(bodyMessage_, 1);
  chart_ = new ui::ChartView(content_);
  chart_->setObjectName(QStringLiteral("sleepComparisonChart"));
  chart_->setLegendVisible(true);
  chart_->setPlotMargins(QMargins(10, 10, 10, 10));
  chart_->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  // Nights join the workbench one at a time: each draws alone over the ones already there.
  chart_->setKeepsSeriesPicture(true);
  chart_->setTrackballTooltip([this](const ui::ChartTrackballInfo& info) {
    std::vector<SleepGraphTrackedValue> values;
    // Series are added to the chart in the order of drawn_, so the chart's series index is also
    // the index into drawn_ that the tooltip needs.
    for (const auto& v : info.values) values.push_back({v.series, v.y});
    return sleepGraphTooltip(drawn_, provider_ ? provider_->xAxisMode() : SleepXAxisDisplayMode::timeFromStart, info.x,
                             values);
  });
  column->addWidget(chart_, 1);
  stack_->addWidget(content_);

  // Qt::Popup makes this a window of its own that closes on a click outside, while this widget
  // still owns and deletes it.
  popover_ = new QFrame(this, Qt::Popup);
  popover_->setObjectName(QStringLiteral("sleepGraphVisualizations"));
  popover_->setFixedWidth(288);
  // Without a provider there is nothing to listen to, but rebuild() still has to run once to put
  // up the "no sessions" message.
  if (provider_) connect(provider_, &SleepMultiSessionGraphProvider::changed, this, [this] { rebuild(); });
  rebuild();
}

SleepMultiSessionGraph::~SleepMultiSessionGraph() = default;

QString SleepMultiSessionGraph::messageText() const {
  if (stack_->currentWidget() == message_) return message_->text();
  // isVisible() is false as long as the window is not shown. isVisibleTo(content_) ignores that
  // and tells whether rebuild() hid the chart, so the message can be read before the first show.
  return bodyMessage_->isVisible() || !chart_->isVisibleTo(content_) ? bodyMessage_->text() : QString();
}

void SleepMultiSessionGraph::toggleVisualizationPopover() {
  if (popover_->isVisible()) {
    popover_->hide();
    return;
  }
  // The contents are made anew at each opening, so the boxes start from the provider's current
  // flags. The old layout has to go first, since a widget does not accept a second one.
  delete popover_->layout();
  qDeleteAll(popover_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* layout = new QVBoxLayout(popover_);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(4);
  auto* title = new QLabel(l10n::uiText(l10n::SleepText::sleepVisualizations), popover_);
  QFont f = title->font();
  f.setBold(true);
  title->setFont(f);
  layout->addWidget(title);
  auto* line = new QFrame(popover_);
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  if (!provider_) return;
  // Each box flips its flag through a member function pointer and ignores the checked value it is
  // given. The QPointer is tested again at the click, because the provider may be gone by then.
  const auto add = [&](const QString& text, bool value, void (SleepMultiSessionGraphProvider::*toggle)()) {
    auto* box = new ui::VadavuvCheckbox(value, text, popover_);
    box->setOnChanged([this, toggle](bool) {
      if (provider_) (provider_.data()->*toggle)();
    });
    layout->addWidget(box);
  };
  // An average across nights needs two of them, the same limit the provider applies in
  // combinedAverage().
  if (provider_->sessions().size() >= 2)
    add(l10n::uiText(l10n::SleepText::sleepShowCombinedAverage), provider_->showAverages(), &SleepMultiSessionGraphProvider::toggleShowAverages);
  add(l10n::uiText(l10n::SleepText::sleepShowIndividualAverages), provider_->showIndividualAverages(),
      &SleepMultiSessionGraphProvider::toggleShowIndividualAverages);
  add(l10n::uiText(l10n::SleepText::sleepHideIndividualSessions), provider_->hideIndividualSessions(),
      &SleepMultiSessionGraphProvider::toggleHideIndividualSessions);
  popover_->adjustSize();
  // A popup is placed in screen coordinates, so the point 4 pixels below the button is mapped to
  // global ones.
  popover_->move(visualizations_->mapToGlobal(QPoint(0, visualizations_->height() + 4)));
  popover_->show();
}

// Chooses what to show from the provider's state, in order of priority: no nights, then loading,
// then the content. While loading, the chart keeps its series, so they can still be reused
// afterwards.
void SleepMultiSessionGraph::rebuild() {
  if (!provider_ || provider_->sessions().empty()) {
    message_->setText(l10n::uiText(l10n::SleepText::sleepGraphNoSessions));
    stack_->setCurrentWidget(message_);
    // Nothing of the last nights stays behind for the next ones.
    if (!drawn_.empty() || chart_->seriesCount() > 0) {
      drawn_.clear();
      chart_->clearSeries();
    }
    return;
  }
  if (provider_->isLoading()) {
    stack_->setCurrentWidget(loading_);
    return;
  }
  stack_->setCurrentWidget(content_);
  rebuildControls();
  // Chips without a selection ask the user to pick a variable, and a selection without series
  // reports missing data. With neither chips nor a selection the message stays empty and an empty
  // chart is shown.
  const bool chipsExist = !provider_->availableChipVariables().isEmpty();
  if (chipsExist && provider_->selectedVariables().isEmpty()) {
    bodyMessage_->setText(l10n::uiText(l10n::SleepText::sleepGraphSelectVariables));
  } else if (!provider_->chartSeries().empty() || provider_->selectedVariables().isEmpty()) {
    bodyMessage_->clear();
  } else {
    bodyMessage_->setText(l10n::uiText(l10n::SleepText::sleepGraphNoData));
  }
  // The message text decides everything below: exactly one of message and chart is visible, and a
  // hidden chart is not redrawn.
  const bool showChart = bodyMessage_->text().isEmpty();
  bodyMessage_->setVisible(!showChart);
  chart_->setVisible(showChart);
  if (showChart) rebuildChart();
}

void SleepMultiSessionGraph::rebuildControls() {
  // Set ahead of the early return below, so the dropdown follows the provider even when the chips
  // stay as they are.
  xAxis_->setCurrentIndex(provider_->xAxisMode() == SleepXAxisDisplayMode::timeOfDay ? 1 : 0);
  // Chips are remade only when what they show changes, so a click does not destroy its chip.
  const QStringList chipsNow = provider_->availableChipVariables();
  if (chipsNow == builtChips_ && provider_->selectedVariables() == builtSelection_ &&
      provider_->variableAxisSides() == builtSides_)
    return;
  builtChips_ = chipsNow;
  builtSelection_ = provider_->selectedVariables();
  builtSides_ = provider_->variableAxisSides();
  // Old chips live on until the event loop deletes them. Deleting the layout frees only the
  // layout, and makes room for the new one.
  for (auto* chip : chips_) chip->deleteLater();
  chips_.clear();
  delete chipsRow_->layout();
  chipsRow_->setVisible(!chipsNow.isEmpty());
  auto* flow = new ui::FlowLayout(chipsRow_, 8, 4);
  flow->setContentsMargins(0, 0, 0, 0);
  for (const QString& v : chipsNow) {
    const bool selected = provider_->selectedVariables().contains(v);
    const int side = provider_->axisSideOf(v) == SleepGraphYAxisSide::right ? 1 : 0;
    auto* chip = new ui::VadavuvChipWithDropdown(sleepGraphVariableName(v), selected,
                                                 {l10n::uiText(l10n::SleepText::sleepAxisLeft), l10n::uiText(l10n::SleepText::sleepAxisRight)}, side,
                                                 l10n::uiText(l10n::GraphText::graphAxis), 80, chipsRow_);
    chip->setObjectName(QStringLiteral("sleepGraphChip_") + v);
    // Display names, not keys: the interface's face, not the chip's monospace one.
    chip->setLabelFont(ui::currentTheme().labelMedium.font());
    // The callbacks hold a guarded pointer to the provider and not this widget, so a late call
    // finds null instead of a dead object.
    QPointer<SleepMultiSessionGraphProvider> provider = provider_;
    chip->setOnCheckedChanged([provider, v](bool) {
      // Queued, so that the chip's own handler returns first. The change comes back through the
      // changed signal to rebuildControls(), which discards the chip that was clicked.
      if (provider) QMetaObject::invokeMethod(provider, [provider, v] { if (provider) provider->toggleVariable(v); }, Qt::QueuedConnection);
    });
    chip->setOnChanged([provider, v](int index) {
      const auto s = index == 1 ? SleepGraphYAxisSide::right : SleepGraphYAxisSide::left;
      if (provider) QMetaObject::invokeMethod(provider, [provider, v, s] { if (provider) provider->setVariableAxisSide(v, s); }, Qt::QueuedConnection);
    });
    flow->addWidget(chip);
    chips_.push_back(chip);
  }
}

namespace {

// Compares everything that affects how a series is drawn or described. A field added to
// SleepGraphSeries has to be added here too, or a change in it would leave the old picture in the
// chart.
bool sameGraphSeries(const SleepGraphSeries& a, const SleepGraphSeries& b) {
  if (a.kind != b.kind || a.variable != b.variable || a.name != b.name || a.legendText != b.legendText ||
      a.color != b.color || a.width != b.width || a.dashPattern != b.dashPattern || a.opacity != b.opacity ||
      a.yAxisName != b.yAxisName || a.points.size() != b.points.size())
    return false;
  // The sizes were found equal above, so one index serves both lists.
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    const auto& p = a.points[i];
    const auto& q = b.points[i];
    // NaN values compare by their bits: the same sample gives the same NaN.
    if (p.x != q.x || std::memcmp(&p.value, &q.value, sizeof p.value) != 0 || p.originalTimestamp != q.originalTimestamp)
      return false;
  }
  return true;
}

}  // namespace

void SleepMultiSessionGraph::rebuildChart() {
  const auto& next = provider_->chartSeries();
  const bool timeOfDay = provider_->xAxisMode() == SleepXAxisDisplayMode::timeOfDay;
  // The series drawn before that come first again unchanged (a night joined the workbench) stay
  // in the chart; only those after them are added.
  std::size_t kept = 0;
  // Reuse needs the same x-axis mode, a chart that holds exactly drawn_, and at least as many
  // series as before. With two drawn and three coming, two equal ones at the front leave only
  // index 2 to add; if either differs, everything is redrawn. Averages come after the nights, so
  // with them on a new night shifts them and forces a full redraw.
  if (timeOfDay == drawnTimeOfDay_ && chart_->seriesCount() == static_cast<int>(drawn_.size()) &&
      next.size() >= drawn_.size()) {
    kept = drawn_.size();
    for (std::size_t i = 0; i < drawn_.size() && kept; ++i)
      if (!sameGraphSeries(drawn_[i], next[i])) kept = 0;
  }
  if (kept) {
    // The trackball's tooltip reads drawn_, which is replaced just below.
    chart_->hideTrackball();
  } else {
    chart_->clearSeries();
  }
  // Replaced only after the comparison above, and before the steps, the range and the loop below,
  // which all read the new series.
  drawn_ = next;
  drawnTimeOfDay_ = timeOfDay;
  chart_->setXAxisKind(timeOfDay ? ui::ChartXAxisKind::dateTime : ui::ChartXAxisKind::numeric);
  chart_->setXAxisTitle(timeOfDay ? l10n::uiText(l10n::SleepText::sleepTimeOfDay) : l10n::uiText(l10n::SleepText::sleepTimeFromStartAxis));
  chart_->setXTickStep(timeOfDay ? sleepGraphTimeOfDayStep(drawn_) : sleepGraphElapsedStep(drawn_));
  if (timeOfDay) {
    chart_->setXLabelFormatter([](double ms) {
      return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toString(QStringLiteral("HH:mm"));
    });
  } else {
    chart_->setXLabelFormatter([](double s) { return sleepGraphElapsedText(s); });
  }
  // One range over all series serves the left and the right axis, so equal values stand at equal
  // heights on both.
  const auto [lo, hi] = sleepGraphValueRange(drawn_);
  const QStringList& selected = provider_->selectedVariables();
  ui::ChartValueAxisSpec left;
  // Stage codes get a fixed axis from 0 to 5, which keeps codes 1 to 4 off the edges. It takes the
  // place of the computed range for everything on the left axis.
  if (selected.contains(QStringLiteral("hypnogram"))) {
    left.title = l10n::uiText(l10n::SleepText::sleepGraphSleepPhase);
    left.minimum = 0;
    left.maximum = 5;
    left.tickStep = 1;
    left.labelFormatter = [](double v) {
      // Rounding absorbs small errors in the tick position. The ticks at 0 and 5 are no stages and
      // get an empty label.
      const int code = static_cast<int>(std::lround(v));
      return code >= 1 && code <= 4 ? sleepGraphStageText(code) : QString();
    };
  } else {
    // The axis is named after the variable selected first, even when others share it.
    left.title = selected.isEmpty() ? l10n::uiText(l10n::SessionText::compareLeftAxis) : sleepGraphVariableName(selected.front());
    left.minimum = lo;
    left.maximum = hi;
  }
  chart_->configureValueAxis(ui::kPrimaryValueAxis, left);
  // A right axis only while a selected variable asks for it; the chart keeps axes it once
  // added, so an unused one is hidden.
  QString rightTitle;
  for (const QString& v : selected)
    if (provider_->axisSideOf(v) == SleepGraphYAxisSide::right) {
      rightTitle = sleepGraphVariableName(v);
      break;
    }
  ui::ChartAxisId rightAxis = ui::kPrimaryValueAxis;
  if (!rightTitle.isEmpty() || chart_->valueAxisCount() > 1) {
    ui::ChartValueAxisSpec right;
    right.side = ui::ChartAxisSide::right;
    right.title = rightTitle;
    right.minimum = lo;
    right.maximum = hi;
    right.grid = false;
    right.visible = !rightTitle.isEmpty();
    // The right axis is added once and configured again afterwards, so that it stays at index 1.
    if (chart_->valueAxisCount() > 1) {
      chart_->configureValueAxis(1, right);
    } else {
      chart_->addValueAxis(right);
    }
    rightAxis = 1;
  }
  for (std::size_t k = kept; k < drawn_.size(); ++k) {
    const auto& s = drawn_[k];
    ui::ChartLineSeriesSpec spec;
    spec.name = s.legendText;
    spec.color = s.color;
    spec.width = s.width;
    spec.opacity = s.opacity;
    // Dash lengths are turned into multiples of the line width: 8 at a width of 2.5 becomes 3.2.
    // The floor of 0.5 prevents a division by zero.
    for (qreal d : s.dashPattern) spec.dashPattern << d / std::max(0.5, s.width);
    spec.axis = s.yAxisName == QLatin1String(kSleepSecondaryYAxis) ? rightAxis : ui::kPrimaryValueAxis;
    const int index = chart_->addLineSeries(spec);
    std::vector<double> xs, ys;
    // A step line needs up to two entries per point, less one for the first.
    xs.reserve(s.points.size() * 2);
    ys.reserve(s.points.size() * 2);
    for (std::size_t i = 0; i < s.points.size(); ++i) {
      // A step line holds each value until the next point.
      if (s.kind == SleepGraphSeriesKind::stepLine && i > 0) {
        // The points (0, 2) and (60, 3) become (0, 2), (60, 2), (60, 3): level up to 60, then a
        // vertical step.
        xs.push_back(s.points[i].x);
        ys.push_back(s.points[i - 1].value);
      }
      xs.push_back(s.points[i].x);
      ys.push_back(s.points[i].value);
    }
    // Two points make a straight line anyway, so smoothing starts at three. Series of kind line,
    // the averages, pass through unchanged.
    if (s.kind == SleepGraphSeriesKind::spline && xs.size() > 2) {
      auto curve = ui::monotoneSpline(xs, ys, 4);
      xs = std::move(curve.x);
      ys = std::move(curve.y);
    }
    chart_->setSeriesData(index, {std::make_shared<const std::vector<double>>(std::move(xs)), std::move(ys)});
  }
}

}  // namespace vadavuv::sleep

#include "moc_sleep_multi_session_graph.cpp"
