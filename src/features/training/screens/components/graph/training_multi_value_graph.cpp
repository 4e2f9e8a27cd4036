/*
 * Shows one session's samples as a combined chart or as a stack of charts, with a toolbar or phone
 * button above and a card of figures for a selected range. Changes to settings, athlete data, lap
 * colours or axis sides go through scheduleRebuild(), which gathers them into one rebuildNow()
 * that makes the charts anew. Drags on a chart feed the selection notifier, whose signal comes
 * back to onSelectionChanged(); that only swaps bands and the card. charts_ holds the main charts
 * and, under the graph's id plus "_mini", the card's small chart, which many loops skip because it
 * belongs to the card and not to the chart area. sync_ is given the same charts and must be
 * refilled whenever they are replaced.
 */
#include "features/training/screens/components/graph/training_multi_value_graph.h"

#include "features/training/screens/details_view/display_units.h"

#include "features/training/model/session_wall_clock.h"

#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/graph/graph_toolbar.h"
#include "features/training/screens/components/graph/graph_trackball_sync.h"
#include "features/training/screens/components/graph/samples_graph.h"
#include "features/training/screens/components/graph/selection_statistics.h"
#include "features/training/screens/components/graph/session_charts.h"
#include "features/training/screens/components/graph/threshold_lines_panel.h"
#include "features/training/screens/components/graph/training_multi_value_graph_mobile.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/notifiers/graph_settings_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/charts/chart_view.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::training {

namespace {

// Window width in logical pixels at which the desktop form begins: 849 is a phone, 850 is not.
constexpr int kPhoneWidth = 850;

// A card drawn by painting: the kit's surface with a thin border and round corners.
class GraphCard : public QFrame {
 public:
  explicit GraphCard(QWidget* parent) : QFrame(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colours are read at each paint, so a new theme shows with the next repaint and nothing
    // has to be stored.
    const auto& scheme = ui::currentTheme().colorScheme;
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.setBrush(scheme.surfaceContainerLow);
    // The half pixel keeps the 1 px border inside the widget: on a card 100 px wide the line runs
    // along 0.5 and 99.5 and covers the first and last pixel fully.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  }
};

QLabel* smallText(const QString& text, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from reading markup into a text that happens to contain it.
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(12);
  f.setBold(bold);
  label->setFont(f);
  return label;
}

// Serves both the card's header and the detail snapshot, so the two name a range in the same way.
QString rangeTitle(const DateTime& start, const DateTime& end, qint64 sessionUtcOffset) {
  return l10n::uiText(l10n::GraphText::graphSnapshotRange).arg(clockText(start, sessionUtcOffset), clockText(end, sessionUtcOffset));
}

}  // namespace

// Lays out the fixed parts, settles the defaults, connects the notifiers and builds the first
// charts. The rows are prepared once, in data_, and later rebuilds draw from them. Settings,
// selection and details may be null, which is why their uses are guarded.
TrainingMultiValueGraph::TrainingMultiValueGraph(const TrainingSession& session,
                                                 TrainingSessionDetailsController* detailsController,
                                                 GraphSettingsNotifier* settings, SessionSelectionNotifier* selection,
                                                 TrainingMultiValueGraphOptions options, QWidget* parent)
    : QWidget(parent),
      session_(session),
      details_(detailsController),
      settings_(settings),
      selection_(selection),
      options_(std::move(options)),
      data_(std::make_unique<SessionChartData>(SessionChartData::fromRows(prepareChartData(session), session.startTimeUtcOffset))),
      sync_(new GraphTrackballSync(this)) {
  setObjectName(QStringLiteral("trainingMultiValueGraph"));
  // The form depends on the window's width, which can change while this widget keeps its size, so
  // resizeEvent() alone would miss it.
  new ui::WindowWidthWatcher(this, [this] { onWindowWidthChanged(); });
  sync_->setObjectName(QStringLiteral("graphTrackballSync"));
  sync_->setUtc(data_->utc);
  sync_->setHoverCallback([this](const DateTime& time) {
    if (options_.onHoverTimeChanged) options_.onHoverTimeChanged(time);
  });

  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  // Below 760 px the toolbar folds its menus into one "More" button.
  toolbar_ = new GraphToolbar([this] { return menus(); }, 760, 260, this);
  column_->addWidget(toolbar_);
  // Toolbar and phone button both exist from the start; updateHeaderForm() shows one of them.
  mobileButton_ = TrainingMultiValueGraphMobile::buildMobileControlButton([this] { openMetricsSheet(); }, this);
  column_->addWidget(mobileButton_, 0, Qt::AlignLeft);

  auto* statsScroll = new QScrollArea(this);
  statsScroll->setObjectName(QStringLiteral("graphStatsScroll"));
  statsScroll->setWidgetResizable(true);
  statsScroll->setFrameShape(QFrame::NoFrame);
  // A tall card scrolls within this height instead of squeezing the charts.
  statsScroll->setMaximumHeight(220);
  statsScroll->setVisible(false);
  // statsCard_ is the scroll area, not the card in it. rebuildStatsCard() casts it back without a
  // check, so nothing but a QScrollArea may be stored here.
  statsCard_ = statsScroll;
  column_->addSpacing(0);
  column_->addWidget(statsScroll);

  chartArea_ = new QWidget(this);
  chartArea_->setObjectName(QStringLiteral("graphChartArea"));
  auto* areaLayout = new QVBoxLayout(chartArea_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  column_->addWidget(chartArea_, 1);

  // A child of the chart area but not in its layout: it floats over the charts, so
  // placeSelectionActions() has to position it by hand.
  selectionActions_ = new GraphCard(chartArea_);
  selectionActions_->setObjectName(QStringLiteral("graphSelectionActions"));
  auto* actions = new QHBoxLayout(selectionActions_);
  actions->setContentsMargins(6, 4, 6, 4);
  actions->setSpacing(2);
  auto addAction = [&](ui::LucideIcon icon, const QString& tip, std::function<void()> run) {
    auto* b = new ui::VadavuvIconButton(icon, 16, true, selectionActions_);
    b->setTooltipText(tip);
    b->setObjectName(tip);
    b->setOnPressed(std::move(run));
    actions->addWidget(b);
  };
  // Decided once: without a trim handler at construction the button is not made.
  if (options_.onTrim) {
    addAction(ui::LucideIcon::scissors, l10n::uiText(l10n::GraphText::graphTrimSelection), [this] {
      // The ends are optionals and may be read only while a selection exists. They are copied
      // before the handler runs and the selection is cleared.
      if (!selection_ || !selection_->hasSelection()) return;
      const DateTime start = *selection_->selectionStart(), end = *selection_->selectionEnd();
      options_.onTrim(session_, start, end);
      selection_->clearSelection();
    });
  }
  addAction(ui::LucideIcon::maximize2, l10n::uiText(l10n::GraphText::graphViewInDetail), [this] {
    if (!selection_ || !selection_->hasSelection()) return;
    const DateTime start = *selection_->selectionStart(), end = *selection_->selectionEnd();
    openSelectedAreaInDetailView(start, end);
    selection_->clearSelection();
  });
  addAction(ui::LucideIcon::x, l10n::uiText(l10n::GraphText::graphClearSelection), [this] {
    if (selection_) selection_->clearSelection();
  });
  selectionActions_->setVisible(false);

  // The variables offered and shown at first are settled before the first build and before the
  // graph listens, so that the first show builds each of its charts once.
  adoptDefaultSelection();
  if (settings_) connect(settings_, &GraphSettingsNotifier::changed, this, &TrainingMultiValueGraph::scheduleRebuild);
  // A new selection goes straight to its handler without a rebuild, so a drag can move the band
  // without making new charts.
  if (selection_)
    connect(selection_, &SessionSelectionNotifier::changed, this, &TrainingMultiValueGraph::onSelectionChanged);
  if (details_) {
    connect(details_, &TrainingSessionDetailsController::athleteSettingsChanged, this,
            &TrainingMultiValueGraph::scheduleRebuild);
    connect(details_, &TrainingSessionDetailsController::lapColorsChanged, this,
            &TrainingMultiValueGraph::scheduleRebuild);
    connect(details_, &TrainingSessionDetailsController::optimalZoneChanged, this,
            &TrainingMultiValueGraph::scheduleRebuild);
  }
  rebuildMenus();
  rebuildCharts();
  // Picks up a selection that the notifier already held before this graph was made.
  onSelectionChanged();
  // Queued, so the host hears of the time span only after the constructor has returned.
  QMetaObject::invokeMethod(this, [this] { initialize(); }, Qt::QueuedConnection);
}

// Runs while the charts and sync_ still exist; the child widgets are deleted later, in the base
// class destructor.
TrainingMultiValueGraph::~TrainingMultiValueGraph() { clearControllers(); }

void TrainingMultiValueGraph::initialize() {
  // The first and last row stand for the whole span, which relies on rows in time order. Without
  // rows nothing is reported.
  if (!data_->rows.empty() && options_.onDataTimeSpan)
    options_.onDataTimeSpan(options_.graphId, data_->rows.front().timestamp, data_->rows.back().timestamp);
}

void TrainingMultiValueGraph::adoptDefaultSelection() {
  if (data_->rows.empty() || !settings_) return;
  const QStringList available = getAvailableVariables(session_);
  const DefaultSelection selection = setupDefaultSelection(available);
  // Defaults overwrite the sides of the keys they name and leave the others alone.
  for (const auto& [key, side] : selection.axisSides) axisSides_[key] = side;
  settings_->adoptGraphDefaults(available, selection.hidden);
}

// Swaps the bands on the existing charts without a rebuild. The range is kept in options_ as well,
// so that rebuildCharts() draws the same one later.
void TrainingMultiValueGraph::setTrimRange(std::optional<DateTime> start, std::optional<DateTime> end) {
  options_.trimStart = std::move(start);
  options_.trimEnd = std::move(end);
  const auto laps = flattenedLaps(session_);
  const QColor primary = ui::currentTheme().colorScheme.primary;
  const QString mini = options_.graphId + QStringLiteral("_mini");
  for (auto& [id, chart] : charts_) {
    if (!chart || id == mini) continue;
    chart->setXBands(QStringLiteral("trim"), buildTrimPlotBands(laps, options_.trimStart, options_.trimEnd, primary));
    // The combined chart is registered under the graph's own id. Stacked charts have other ids and
    // get the band without the markers, as in rebuildCharts().
    if (id == options_.graphId)
      chart->setXBands(QStringLiteral("trimMarkers"), buildTrimMarkers(options_.trimStart, options_.trimEnd, primary));
  }
}

void TrainingMultiValueGraph::setAxisSide(const QString& key, YAxisSide side) {
  // Sides are handed over when a chart is built, so the change shows only after a rebuild.
  axisSides_[key] = side;
  scheduleRebuild();
}

bool TrainingMultiValueGraph::isMobile() const {
  const QWidget* w = window();
  // A page built before it is put in its window stands in a default-sized one that tells nothing.
  if (!w || w == this || (!w->isVisible() && !w->testAttribute(Qt::WA_Resized))) return false;
  return w->width() > 0 && w->width() < kPhoneWidth;
}

// The header follows at once, while charts wait for a change of form: with desktop charts, going
// from 900 to 860 px rebuilds nothing, but 900 to 800 does.
void TrainingMultiValueGraph::onWindowWidthChanged() {
  updateHeaderForm();
  // The charts' look and their drag follow the form; a window that crosses it builds them anew.
  if (isMobile() != builtMobile_) scheduleRebuild();
}

// Colours from the options win over the controller's; with neither, they are worked out from the
// number of laps.
std::vector<QColor> TrainingMultiValueGraph::lapColors() const {
  if (!options_.lapColors.empty()) return options_.lapColors;
  if (details_) return details_->lapColors();
  return lapColorsFor(flattenedLaps(session_).size());
}

void TrainingMultiValueGraph::clearControllers() {
  if (sync_) sync_->clearControllers();
}

// The mini chart is included while the card shows one.
std::map<QString, ui::ChartView*> TrainingMultiValueGraph::charts() const {
  std::map<QString, ui::ChartView*> out;
  for (const auto& [id, chart] : charts_)
    if (chart) out[id] = chart;
  return out;
}

void TrainingMultiValueGraph::scheduleRebuild() {
  // Three signals in one turn of the event loop cost one rebuild. The queued call is bound to this
  // widget, and Qt drops it if the widget is destroyed first.
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  // A rebuildNow() in between takes the queued one's place.
  QMetaObject::invokeMethod(this, [this] {
    if (rebuildQueued_) rebuildNow();
  }, Qt::QueuedConnection);
}

void TrainingMultiValueGraph::rebuildNow() {
  // Cleared first, so that a change arriving during the rebuild queues another one.
  rebuildQueued_ = false;
  rebuildCharts();
  rebuildMenus();
  // Needed after the charts are made: new charts carry no selection band until this sets it.
  onSelectionChanged();
}

void TrainingMultiValueGraph::registerChart(const QString& chartId, ui::ChartView* chart, bool selectable) {
  charts_[chartId] = chart;
  sync_->addChart(chartId, chart);
  if (!selectable) return;
  const bool utc = data_->utc;
  // The x axis counts milliseconds and DateTime takes microseconds. Fractions are cut off: 1500.7
  // becomes 1500 ms, then 1500000.
  auto toTime = [utc](double x) { return DateTime::fromMicroseconds(static_cast<qint64>(x) * 1000, utc); };
  // The form is the window's when the press comes: a phone selects nothing by dragging.
  connect(chart, &ui::ChartView::dragStarted, this, [this, toTime](double x) {
    if (isMobile()) return;
    isSelecting_ = true;
    if (selection_) selection_->startSelection(toTime(x));
  });
  connect(chart, &ui::ChartView::dragMoved, this, [this, toTime](double x) {
    // The form is not asked again here or at the end, so a drag that began on a wide window can
    // finish after the window has become narrow.
    if (isSelecting_ && selection_) selection_->updateSelection(toTime(x));
  });
  connect(chart, &ui::ChartView::dragFinished, this, [this] {
    if (!isSelecting_) return;
    isSelecting_ = false;
    if (selection_) selection_->endSelection();
  });
}

// Replaces the main charts and leaves the mini chart in place, since the stats card owns it. Bands
// for laps and trim are set here; the selection's are left to onSelectionChanged(), which
// rebuildNow() calls afterwards.
void TrainingMultiValueGraph::rebuildCharts() {
  // The old charts go first so their ids are free again.
  for (auto& [id, chart] : charts_)
    if (chart && id != options_.graphId + QStringLiteral("_mini")) chart->deleteLater();
  // deleteLater() keeps the old charts alive until the event loop runs, so they must leave the map
  // now or later loops would still reach them.
  std::erase_if(charts_, [&](const auto& e) { return e.first != options_.graphId + QStringLiteral("_mini"); });
  if (chartContent_) chartContent_->deleteLater();
  // This empties sync_ of the mini chart too, which is why it is added again near the end.
  sync_->clearControllers();
  chartContent_ = new QWidget(chartArea_);
  chartArea_->layout()->addWidget(chartContent_);
  auto* layout = new QVBoxLayout(chartContent_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  // Without settings or rows a notice takes the charts' place and no chart is registered.
  if (!settings_ || data_->rows.empty()) {
    auto* empty = smallText(l10n::uiText(l10n::GraphText::graphNoSampleData), chartContent_);
    empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(empty);
    if (!options_.fillHeight) chartArea_->setFixedHeight(120);
    return;
  }

  SessionChartStyle style;
  // Remembers the form these charts are built for; onWindowWidthChanged() compares the window with
  // it.
  style.mobile = builtMobile_ = isMobile();
  style.lapColors = lapColors();
  style.axisSides = axisSides_;
  if (details_) style.athlete = details_->athleteSettings();
  // A swim's pace is per 100 m: the running pace zones draw no bands over it.
  if (style.athlete && isSwimType(session_.type)) style.athlete->paceZones.clear();
  if (details_ && details_->optimalZone()) {
    style.optimal = OptimalZone{static_cast<double>(details_->optimalZone()->minBpm),
                                static_cast<double>(details_->optimalZone()->maxBpm)};
  }
  const auto laps = flattenedLaps(session_);
  const QColor primary = ui::currentTheme().colorScheme.primary;

  const QStringList visible = settings_->visibleMetrics();
  // The single chart receives the available variables along with the settings, while the stack
  // gets one chart for each visible metric and stays empty when none is visible.
  if (!settings_->useMultipleGraphs()) {
    auto* chart = buildSingleChart(*data_, getAvailableVariables(session_), *settings_, style, chartContent_);
    auto bands = buildTrimPlotBands(laps, options_.trimStart, options_.trimEnd, primary);
    // Bands are kept under names, so setTrimRange() and onSelectionChanged() can replace their own
    // without touching the laps.
    chart->setXBands(QStringLiteral("trim"), bands);
    chart->setXBands(QStringLiteral("trimMarkers"), buildTrimMarkers(options_.trimStart, options_.trimEnd, primary));
    chart->setXBands(QStringLiteral("laps"), buildLapPlotBands(laps, style.lapColors));
    chart->setAnnotations(buildLapAnnotations(laps, style.lapColors));
    layout->addWidget(chart, 1);
    layout->addSpacing(style.mobile ? 8 : 20);
    registerChart(options_.graphId, chart, true);
    ++chartsBuilt_;
  } else {
    for (const auto& key : visible) {
      auto* chart = buildStackedChart(*data_, key, visible, *settings_, style, chartContent_);
      chart->setXBands(QStringLiteral("trim"), buildTrimPlotBands(laps, options_.trimStart, options_.trimEnd, primary));
      chart->setXBands(QStringLiteral("laps"), buildLapPlotBands(laps, style.lapColors));
      layout->addWidget(chart, 1);
      registerChart(QStringLiteral("multi_graph_") + key, chart, true);
      ++chartsBuilt_;
    }
  }
  if (!options_.fillHeight)
    chartArea_->setFixedHeight(static_cast<int>(mainGraphHeight(settings_->useMultipleGraphs(),
                                                                 static_cast<int>(visible.size()))));
  // Keep the mini chart in step with the new charts.
  if (auto mini = charts_.find(options_.graphId + QStringLiteral("_mini")); mini != charts_.end() && mini->second)
    sync_->addChart(mini->first, mini->second);
  // New charts start unzoomed. applyZoom() derives its factor from this level, so a leftover value
  // would scale them wrongly.
  zoomLevel_ = 1.0;
  // The new content widget is a younger sibling and would otherwise lie over the floating buttons.
  selectionActions_->raise();
}

void TrainingMultiValueGraph::onSelectionChanged() {
  const bool has = selection_ && selection_->hasSelection();
  const QColor primary = ui::currentTheme().colorScheme.primary;
  // Without a notifier the empty list removes the band.
  const auto bands = selection_ ? buildSelectionPlotBands(selection_->selectionStart(), selection_->selectionEnd(), primary)
                                : std::vector<ui::ChartBand>{};
  const QString mini = options_.graphId + QStringLiteral("_mini");
  for (auto& [id, chart] : charts_)
    if (chart && id != mini) chart->setXBands(QStringLiteral("selection"), bands);
  // On a phone the buttons stay hidden even with a selection.
  selectionActions_->setVisible(has && !isMobile());
  placeSelectionActions();
  // The card follows the finished selection; while dragging only the band moves.
  if (!has || !selection_->isSelecting()) rebuildStatsCard();
}

// Builds the card anew for the current selection, or hides it when there is none. Figures and mini
// chart share selectionData_, the rows picked for that range.
void TrainingMultiValueGraph::rebuildStatsCard() {
  auto* scroll = static_cast<QScrollArea*>(statsCard_);
  const bool has = selection_ && selection_->hasSelection() && settings_;
  // takeWidget() hands the old card to the caller, who must delete it. That has to wait: the close
  // button sits in the card, and pressing it clears the selection, which can lead back here while
  // its handler is still running.
  if (QWidget* old = scroll->takeWidget()) old->deleteLater();
  // The mini chart goes with the old card, so its entry must not stay behind.
  charts_.erase(options_.graphId + QStringLiteral("_mini"));
  scroll->setVisible(has);
  if (!has) return;
  const DateTime start = *selection_->selectionStart(), end = *selection_->selectionEnd();
  selectionData_ = std::make_unique<SessionChartData>(SessionChartData::fromRows(rowsStrictlyInside(data_->rows, start, end), session_.startTimeUtcOffset));

  auto* card = new GraphCard(scroll);
  card->setObjectName(QStringLiteral("graphStatsCard"));
  auto* v = new QVBoxLayout(card);
  v->setContentsMargins(12, 12, 12, 12);
  v->setSpacing(0);
  auto* header = new QHBoxLayout;
  header->addWidget(smallText(rangeTitle(start, end, session_.startTimeUtcOffset), card, true), 1);
  auto* open = new ui::VadavuvIconButton(ui::LucideIcon::externalLink, 16, true, card);
  open->setTooltipText(l10n::uiText(l10n::GraphText::graphOpenInDetailView));
  open->setObjectName(l10n::uiText(l10n::GraphText::graphOpenInDetailView));
  // The range is captured by value: the button opens what the card shows.
  open->setOnPressed([this, start, end] { openSelectedAreaInDetailView(start, end); });
  header->addWidget(open);
  auto* close = new ui::VadavuvIconButton(ui::LucideIcon::x, 16, true, card);
  close->setObjectName(QStringLiteral("Close snapshot"));
  close->setOnPressed([this] {
    if (selection_) selection_->clearSelection();
  });
  header->addWidget(close);
  v->addLayout(header);
  v->addSpacing(12);

  const QStringList visible = settings_->visibleMetrics();
  QWidget* miniArea = nullptr;
  // Hidden variables are checked before missing rows, so with neither the notice speaks of the
  // variables.
  if (visible.isEmpty()) {
    miniArea = smallText(l10n::uiText(l10n::GraphText::graphNoVariablesSelected), card);
  } else if (selectionData_->rows.empty()) {
    miniArea = smallText(l10n::uiText(l10n::GraphText::graphNoDataInSelection), card);
  } else {
    auto* chart = buildMiniChart(*selectionData_, visible, axisSides_, card);
    const QString id = options_.graphId + QStringLiteral("_mini");
    charts_[id] = chart;
    sync_->addChart(id, chart);
    miniArea = chart;
  }
  // Notice and chart get the same height, so the card does not jump between the three cases.
  miniArea->setFixedHeight(110);
  if (auto* label = qobject_cast<QLabel*>(miniArea)) {
    label->setObjectName(QStringLiteral("miniGraphNotice"));
    label->setAlignment(Qt::AlignCenter);
  }
  v->addWidget(miniArea);
  v->addSpacing(16);

  // Hidden variables leave the figures; the duration is the selection's, not the rows'.
  const auto stats = selectionStatistics(selectionData_->rows, details_ && details_->usesMiles(), visible,
                                         end.difference(start));
  if (!stats.empty()) v->addWidget(buildSelectionStatisticsWrap(stats, card));
  // The scroll area owns the filled card from here until the next takeWidget().
  scroll->setWidget(card);
  column_->setStretchFactor(chartArea_, 1);
}

void TrainingMultiValueGraph::placeSelectionActions() {
  // The size must be settled before the move, which counts back from the right edge: an area of
  // 600 px and buttons of 90 px give x = 502, leaving 8 px free.
  selectionActions_->adjustSize();
  selectionActions_->move(chartArea_->width() - selectionActions_->width() - 8, 8);
  selectionActions_->raise();
}

void TrainingMultiValueGraph::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeSelectionActions();
  updateHeaderForm();
}

void TrainingMultiValueGraph::rebuildMenus() {
  toolbar_->refresh();
  updateHeaderForm();
}

void TrainingMultiValueGraph::updateHeaderForm() {
  if (!toolbar_ || !mobileButton_) return;
  // Exactly one of the two headers is visible at a time.
  const bool phone = isMobile();
  toolbar_->setVisible(!phone);
  mobileButton_->setVisible(phone);
}

void TrainingMultiValueGraph::openMetricsSheet() {
  if (!settings_) return;
  // The sheet may call back after the graph is gone; the QPointer is null by then and the call
  // does nothing.
  QPointer<TrainingMultiValueGraph> self(this);
  TrainingMultiValueGraphMobile::openVariableSelectionSheet(
      this, settings_,
      [self] {
        if (self) self->scheduleRebuild();
      },
      axisSides_);
  scheduleRebuild();
}

void TrainingMultiValueGraph::zoomIn() {
  applyZoom(zoomLevel_ * 1.5);
  toolbar_->refresh();
}

void TrainingMultiValueGraph::zoomOut() {
  applyZoom(zoomLevel_ / 1.5);
  toolbar_->refresh();
}

// Keeps the level between 1 and 10 and passes the charts the ratio of old to new level, below 1
// when zooming in. From 1 to 1.5 that is about 0.67; at the limit of 10 a further step gives 1 and
// changes nothing. The mini chart is left out because it shows the selection.
void TrainingMultiValueGraph::applyZoom(double level) {
  const double before = zoomLevel_;
  zoomLevel_ = std::clamp(level, 1.0, 10.0);
  for (auto& [id, chart] : charts_)
    if (chart && id != options_.graphId + QStringLiteral("_mini")) chart->zoomX(before / zoomLevel_);
}

void TrainingMultiValueGraph::resetZoom() {
  zoomLevel_ = 1.0;
  // Unlike applyZoom() this takes in the mini chart as well.
  for (auto& [id, chart] : charts_)
    if (chart) chart->resetZoom();
  toolbar_->refresh();
}

// Picks the rows from the full data for the range it is given, so the floating button and the
// card's button can both use it. Nothing opens when the range holds no rows or the host gave no
// handler.
void TrainingMultiValueGraph::openSelectedAreaInDetailView(const DateTime& start, const DateTime& end) {
  auto rows = rowsStrictlyInside(data_->rows, start, end);
  if (rows.empty() || !options_.openInDetail) return;
  std::optional<athlete::AthleteSettings> athlete;
  if (details_) athlete = details_->athleteSettings();
  // Created without a parent, so openInDetail has to take over the widget.
  auto* snapshot = new SamplesGraphWrapper(std::move(rows), athlete, rangeTitle(start, end, session_.startTimeUtcOffset),
                                           start, end, axisSides_, session_.startTimeUtcOffset);
  // The title carries the session's start time and type; the selected range is already in the
  // snapshot's own title.
  const QString title = l10n::uiText(l10n::GraphText::graphSnapshotTitle)
                            .arg(sessionWallClock(session_, session_.startTime).toString(QStringLiteral("HH:mm")), session_.type);
  options_.openInDetail(snapshot, title);
}

}  // namespace vadavuv::training

#include "moc_training_multi_value_graph.cpp"
