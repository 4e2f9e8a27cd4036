/*
 * Plots the series of several sessions, either together in one chart or as one chart per selected
 * variable in a scroll area. Each change of the provider discards the whole body and builds it
 * again, ending in a message, a loading icon or charts. Hovering works in both directions: the
 * single chart reports its point through the callbacks, while an outside position goes to the
 * provider, which reaches the chart through the trackball and series mappers registered with it.
 * This widget owns those helpers and the provider refers to them weakly, so they have to be kept
 * here for as long as they should work.
 */
#include "features/training/screens/components/graph/training_multi_session_graph.h"

#include "features/training/screens/components/graph/graph_hover_position.h"
#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/multi_session_graph_data.h"
#include "features/training/screens/components/graph/multi_session_graph_menus.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"
#include "l10n/texts/sleep_texts.h"

namespace vadavuv::training {
namespace ms = multi_session;

// Forwards the provider's requests to functions that rebuild fills in. While they are unset, both
// calls do nothing.
struct TrainingMultiSessionGraph::Trackball : MultiSessionTrackball {
  std::function<void(const QPointF&)> show;
  std::function<void()> hideAll;
  void showAtPixel(const QPointF& pixel) override {
    if (show) show(pixel);
  }
  void hide() override {
    if (hideAll) hideAll();
  }
};

// Converts a data point of one series to a pixel of its chart. The chart is held weakly because a
// rebuild deletes it, and a mapper still in use at that moment then answers with nothing. Results
// that are not finite, or lie left of or above the chart, are refused too; the right and bottom
// edges are not checked.
struct TrainingMultiSessionGraph::SeriesMapper : MultiSessionSeriesMapper {
  QPointer<ui::ChartView> chart;
  ui::ChartAxisId axis = ui::kPrimaryValueAxis;
  std::optional<QPointF> toPixel(double x, double y) const override {
    if (!chart) return std::nullopt;
    const QPointF p(chart->xToPixel(x), chart->valueToPixel(axis, y));
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.x() < 0 || p.y() < 0) return std::nullopt;
    return p;
  }
};

namespace {

QString clock(const DateTime& t) { return t.toLocal().toQDateTime().toString(QStringLiteral("HH:mm:ss")); }

// Binary search, so the points must be sorted by ascending x. Only an exact match counts: with
// points at 0, 5 and 10, x = 5 finds the second, while x = 7 stops at 10 and gives null. Among
// equal x values the first is returned.
const MultiSessionPoint* pointAtX(const MultiSessionSeries& series, qint64 x) {
  auto it = std::lower_bound(series.points.begin(), series.points.end(), x,
                             [](const MultiSessionPoint& p, qint64 v) { return p.x < v; });
  return it != series.points.end() && it->x == x ? &*it : nullptr;
}

}  // namespace

TrainingMultiSessionGraph::TrainingMultiSessionGraph(TrainingMultiSessionGraphProvider* provider, Callbacks callbacks,
                                                     GraphHoverPositionNotifier* externalHoverPosition, QWidget* parent)
    : QWidget(parent), provider_(provider), callbacks_(std::move(callbacks)) {
  setObjectName(QStringLiteral("trainingMultiSessionGraph"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  if (provider_) connect(provider_, &TrainingMultiSessionGraphProvider::changed, this, [this] { rebuild(); });
  setExternalHoverPosition(externalHoverPosition);
  rebuild();
}

TrainingMultiSessionGraph::~TrainingMultiSessionGraph() {
  if (externalHover_) disconnect(externalHover_, nullptr, this, nullptr);
  // The provider holds these weakly; dropping them here leaves it nothing to call.
  trackball_.reset();
  mappers_.clear();
}

// The old notifier is disconnected first, so only one can drive the trackball. A position the new
// notifier already holds is not shown until its next change. Null just detaches.
void TrainingMultiSessionGraph::setExternalHoverPosition(GraphHoverPositionNotifier* notifier) {
  if (notifier == externalHover_) return;
  if (externalHover_) disconnect(externalHover_, nullptr, this, nullptr);
  externalHover_ = notifier;
  if (!externalHover_) return;
  connect(externalHover_, &GraphHoverPositionNotifier::changed, this, [this] {
    if (!externalHover_) return;
    if (const auto& pos = externalHover_->value())
      showPointAt(pos->sessionId, pos->time);
    else
      hidePoint();
  });
}

// Goes through the provider instead of straight to a chart. The registered trackball shows a point
// only on the single chart, so with several charts the request has no visible effect.
void TrainingMultiSessionGraph::showPointAt(const QString& sessionId, const DateTime& time) {
  if (provider_) provider_->showTrackballAtTimestamp(sessionId, time);
}

void TrainingMultiSessionGraph::hidePoint() {
  if (provider_) provider_->hideTrackball();
}

QString TrainingMultiSessionGraph::stateText() const { return stateText_; }

std::vector<ui::ChartView*> TrainingMultiSessionGraph::charts() const {
  std::vector<ui::ChartView*> out;
  for (const auto& c : charts_)
    if (c) out.push_back(c);
  return out;
}

// The body is hidden at once but deleted later, because a rebuild can be set off from inside a
// signal of one of its own children. Clearing the mappers releases the owning references to them.
// The trackball is deliberately not touched: it outlives rebuilds.
void TrainingMultiSessionGraph::clear() {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = nullptr;
  toolbar_ = nullptr;
  singleChart_ = nullptr;
  charts_.clear();
  mappers_.clear();
  stateText_.clear();
}

// Needs a body that already has its layout, so rebuild creates both before it checks for any
// state.
void TrainingMultiSessionGraph::showState(const QString& text, const QString& name) {
  auto* label = new QLabel(text, body_);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  body_->layout()->addWidget(label);
  stateText_ = text;
}

void TrainingMultiSessionGraph::rebuild() {
  clear();
  body_ = new QWidget(this);
  auto* layout = new QVBoxLayout(body_);
  layout->setContentsMargins(8, 8, 8, 8);
  column_->addWidget(body_);
  // The checks run from the most basic state to the most specific. This one and the loading one
  // return before the toolbar is created, so neither shows any menus.
  if (!provider_ || provider_->sessionMaps().empty()) return showState(l10n::uiText(l10n::SessionText::compareNoSessions), "no_sessions");
  if (provider_->isLoading()) {
    auto* bike = new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, body_);
    bike->setObjectName(QStringLiteral("loading"));
    layout->addWidget(bike, 1, Qt::AlignCenter);
    return;
  }

  // Created once and kept for later rebuilds. Its functions look up the current chart when they
  // are called, so a new chart is picked up without registering again. The weak pointer to this
  // widget covers a call that arrives after its deletion.
  if (!trackball_) {
    trackball_ = std::make_shared<Trackball>();
    QPointer<TrainingMultiSessionGraph> self(this);
    trackball_->show = [self](const QPointF& p) {
      if (self && self->singleChart_) self->singleChart_->showTrackballAtPixel(p);
    };
    trackball_->hideAll = [self] {
      if (!self) return;
      for (const auto& c : self->charts_)
        if (c) c->hideTrackball();
    };
  }
  // The flag keeps later rebuilds from registering the same trackball twice.
  if (!trackballRegistered_) {
    trackballRegistered_ = true;
    provider_->trackballLink().registerTrackball(trackball_);
  }

  QPointer<TrainingMultiSessionGraphProvider> provider = provider_;
  // The menus are produced by a function, so the toolbar can ask for the provider's current
  // choices. Once the provider is gone it gets an empty list.
  toolbar_ = new GraphToolbar(
      [provider] { return provider ? multiSessionGraphMenus(*provider) : std::vector<GraphMenu>{}; }, 520, 240, body_);
  layout->addWidget(toolbar_);

  const QStringList& selected = provider_->choices().selectedVariables();
  const bool offersSomething = !provider_->choices().availableChipVariables().isEmpty() || !provider_->scriptRuns().scripts().empty();
  // The prompt to select appears only if there is a variable or script to pick. With nothing on
  // offer the code goes on and draws an empty chart area.
  if (selected.isEmpty() && offersSomething) return showState(l10n::uiText(l10n::SessionText::compareSelectVariables), "empty_state");

  if (!provider_->choices().showMultipleGraphs()) {
    if (!selected.isEmpty() && provider_->chartSeries().empty())
      return showState(l10n::uiText(l10n::SessionText::compareNoData), "no_data_state");
    // With several variables on the right side, the first one in selection order names the axis.
    QString secondaryTitle;
    for (const QString& v : selected)
      if (provider_->choices().sideOf(v) == TrainingGraphYAxisSide::right) {
        secondaryTitle = ms::variableName(v);
        break;
      }
    auto* chart = buildChart(provider_->chartSeries(), selected.isEmpty() ? l10n::uiText(l10n::SessionText::compareLeftAxis) : ms::variableName(selected.first()),
                             provider_->choices().anyRightSide(), secondaryTitle, true);
    chart->setObjectName(QStringLiteral("single_graph"));
    singleChart_ = chart;
    // Only the single chart is connected to the hover callbacks; the stacked charts built further
    // down show tooltips but report nothing.
    connect(chart, &ui::ChartView::trackballMoved, this, &TrainingMultiSessionGraph::handleTrackballMoved);
    connect(chart, &ui::ChartView::pointerLeft, this, [this] {
      if (callbacks_.onHoverEnd) callbacks_.onHoverEnd();
    });
    layout->addWidget(chart, 1);
    return;
  }

  if (!selected.isEmpty() && provider_->seriesByVariable().empty())
    return showState(l10n::uiText(l10n::SessionText::compareNoData), "no_data_state");
  auto* scroll = new QScrollArea(body_);
  scroll->setObjectName(QStringLiteral("multi_graph_scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  auto* charts = new QVBoxLayout(content);
  charts->setContentsMargins(0, 0, 0, 0);
  // Charts follow the selection order, and a variable without series gets none. Each takes 250
  // pixels plus 8 above and below, so three need at least 3 × 266 = 798 and the area scrolls.
  for (const QString& v : selected) {
    const auto* series = provider_->seriesOfVariable(v);
    if (!series || series->empty()) continue;
    auto* chart = buildChart(*series, ms::variableName(v), false, {}, false);
    chart->setObjectName(QStringLiteral("graph_") + v);
    chart->setFixedHeight(250);
    charts->addSpacing(8);
    charts->addWidget(chart);
    charts->addSpacing(8);
  }
  // Takes up spare height, so that a few charts stay at the top instead of spreading out.
  charts->addStretch();
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);
}

// Requires a provider and a current body. registerSeries is true only for the single chart, the
// one the trackball can be shown on from outside.
ui::ChartView* TrainingMultiSessionGraph::buildChart(const std::vector<MultiSessionSeries>& series,
                                                     const QString& primaryTitle, bool withSecondary,
                                                     const QString& secondaryTitle, bool registerSeries) {
  const bool timeOfDay = provider_->choices().xAxisMode() == TrainingGraphXAxisDisplayMode::timeOfDay;
  auto* chart = new ui::ChartView(body_);
  charts_.push_back(chart);
  // The mode decides what x means: milliseconds of a date and time here, seconds since the start
  // in the other branch. The hover and tooltip code depends on the same units.
  if (timeOfDay) {
    chart->setXAxisKind(ui::ChartXAxisKind::dateTime);
    chart->setXAxisTitle(l10n::uiText(l10n::SleepText::sleepTimeOfDay));
  } else {
    chart->setXAxisKind(ui::ChartXAxisKind::numeric);
    chart->setXAxisTitle(l10n::uiText(l10n::SleepText::sleepTimeFromStartAxis));
    chart->setXLabelFormatter([](double s) { return ms::formatElapsed(static_cast<qint64>(s)); });
    chart->setXClockSteps(true);
  }
  ui::ChartValueAxisSpec primary;
  primary.title = primaryTitle;
  chart->configureValueAxis(ui::kPrimaryValueAxis, primary);
  // Starts as the primary axis, so the id is valid even when no second axis is added.
  ui::ChartAxisId secondary = ui::kPrimaryValueAxis;
  if (withSecondary) {
    ui::ChartValueAxisSpec spec;
    spec.side = ui::ChartAxisSide::right;
    spec.title = secondaryTitle;
    // The second axis draws no grid, as its lines would fall between those of the first.
    spec.grid = false;
    secondary = chart->addValueAxis(spec);
  }
  for (const MultiSessionSeries& s : series) {
    ui::ChartLineSeriesSpec spec;
    spec.name = s.name;
    spec.color = s.color;
    spec.width = s.isAverage ? 2.5 : 2.0;
    // Dividing by the line width of 2.5 gives 3.2, which is 8 pixels again when the pattern counts
    // in line widths, as QPen does.
    if (s.isAverage) spec.dashPattern = {8.0 / 2.5, 8.0 / 2.5};
    spec.axis = s.onSecondaryAxis && withSecondary ? secondary : ui::kPrimaryValueAxis;
    // Series are added in the order of the given list, so a series index reported by the chart is
    // also an index into that list. handleTrackballMoved and tooltipText rely on this.
    const int index = chart->addLineSeries(spec);
    auto x = std::make_shared<std::vector<double>>();
    std::vector<double> y;
    x->reserve(s.points.size());
    y.reserve(s.points.size());
    for (const MultiSessionPoint& p : s.points) {
      x->push_back(static_cast<double>(p.x));
      // A missing value becomes NaN instead of being dropped, which keeps x and y equally long.
      // Later code recognises such gaps with isfinite.
      y.push_back(p.value.value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    chart->setSeriesData(index, ui::ChartSeriesData{std::move(x), std::move(y)});
    // Averages get no mapper. The mapper is stored in mappers_ as well as registered, since the
    // provider's weak reference alone would not keep it alive.
    if (registerSeries && !s.isAverage) {
      auto mapper = std::make_shared<SeriesMapper>();
      mapper->chart = chart;
      mapper->axis = spec.axis;
      mappers_.push_back(mapper);
      provider_->trackballLink().registerChartController(s.key, mapper);
    }
  }
  chart->setLegendVisible(true);
  chart->setPlotMargins(QMargins(10, 10, 10, 10));
  chart->setTrackballMode(ui::ChartTrackballMode::groupAllPoints);
  chart->setTrackballHideDelay(1000);
  // The tooltip works on its own shared copy of the series, so it still matches this chart's
  // indexes when the provider's list changes.
  auto shown = std::make_shared<const std::vector<MultiSessionSeries>>(series);
  chart->setTrackballTooltip(
      [shown, timeOfDay](const ui::ChartTrackballInfo& info) { return tooltipText(info, *shown, timeOfDay); });
  return chart;
}

// The argument is ignored and the full trackball state is read instead. The tracked values can sit
// at different x positions, so the first finite one exactly at the trackball's x is used: with the
// trackball at 120 and values at 118 and 120, the second wins. If none fits, the hover ends.
void TrainingMultiSessionGraph::handleTrackballMoved(double) {
  if (!provider_ || !singleChart_) return;
  const auto info = singleChart_->trackballInfo();
  const ui::ChartTrackedValue* rest = nullptr;
  if (info)
    for (const auto& v : info->values)
      if (v.x == info->x && std::isfinite(v.y)) {
        rest = &v;
        break;
      }
  if (!rest) {
    if (callbacks_.onHoverEnd) callbacks_.onHoverEnd();
    return;
  }
  const auto& series = provider_->chartSeries();
  // The index comes from the chart and the list from the provider, so it is checked before use. A
  // mismatch leaves the last reported hover as it was.
  if (rest->series < 0 || rest->series >= static_cast<int>(series.size())) return;
  const MultiSessionSeries& s = series[static_cast<std::size_t>(rest->series)];
  const MultiSessionPoint* p = pointAtX(s, static_cast<qint64>(rest->x));
  // A point that belongs to no session cannot be reported as a position in one.
  if (!p || p->sessionId.isEmpty()) return;
  std::optional<DateTime> time;
  // On this axis x is an offset, so the session's earliest timestamp is added back: a start at
  // 10:00:00 and x = 90 give 10:01:30. On the time-of-day axis the point's own original timestamp
  // is used instead of x.
  if (provider_->choices().xAxisMode() == TrainingGraphXAxisDisplayMode::timeFromStart) {
    const auto earliest = provider_->earliestTimestamps().find(p->sessionId);
    if (earliest == provider_->earliestTimestamps().end()) return;
    time = earliest.value().plusSeconds(p->x);
  } else {
    time = p->originalTimestamp;
  }
  if (time && callbacks_.onHover) callbacks_.onHover(p->sessionId, *time);
}

// The heading is taken from the first value alone, even if the others lie at slightly different x
// positions. On the elapsed axis it shows the elapsed time, with the clock time in italics below
// when the point has one.
QString TrainingMultiSessionGraph::tooltipText(const ui::ChartTrackballInfo& info,
                                               const std::vector<MultiSessionSeries>& series, bool timeOfDay) {
  if (info.values.empty()) return {};
  const double representative = info.values.front().x;
  std::optional<DateTime> time;
  const int first = info.values.front().series;
  if (first >= 0 && first < static_cast<int>(series.size()))
    if (const MultiSessionPoint* p = pointAtX(series[static_cast<std::size_t>(first)], static_cast<qint64>(representative)))
      time = p->originalTimestamp;
  // Only on the time-of-day axis can x itself stand in for a missing timestamp; elsewhere it is a
  // number of seconds.
  if (!time && timeOfDay && std::isfinite(representative))
    time = DateTime::tryFromMilliseconds(static_cast<qint64>(representative), false);

  QString html = QStringLiteral("<div style='font-weight:700'>%1</div>")
                     .arg(timeOfDay ? (time ? clock(*time) : l10n::uiText(l10n::SessionText::compareTimeNa))
                                    : ms::formatElapsed(static_cast<qint64>(representative)));
  if (!timeOfDay && time)
    html += QStringLiteral("<div style='font-size:10px;font-style:italic'>(%1)</div>").arg(clock(*time));
  html += QStringLiteral("<div style='height:4px'></div>");
  for (std::size_t i = 0; i < info.values.size(); ++i) {
    const auto& v = info.values[i];
    // An unnamed series is numbered by its position among the tracked values, counting from 0.
    const QString name = v.name.isEmpty() ? l10n::uiText(l10n::SessionText::compareSeries).arg(i) : v.name;
    QString value = QStringLiteral("N/A");
    // A pace reads as minutes and seconds: the standard one by its key (its name is in the
    // language shown), a script's by the word in its name.
    const bool isPace = (v.series >= 0 && v.series < static_cast<int>(series.size()) &&
                         series[static_cast<std::size_t>(v.series)].variable == QLatin1String("pace")) ||
                        name.toLower().contains(QLatin1String("pace"));
    // Values that are not finite, including the gaps stored as NaN, keep the N/A text. The name is
    // escaped below because the tooltip is HTML and a name may contain characters such as <.
    if (std::isfinite(v.y)) value = isPace ? ms::formatPaceValue(v.y) : l10n::formatFixed(v.y, 1);
    html += QStringLiteral("<div>%1: %2</div>").arg(name.toHtmlEscaped(), value);
  }
  return html;
}

}  // namespace vadavuv::training

#include "moc_training_multi_session_graph.cpp"
