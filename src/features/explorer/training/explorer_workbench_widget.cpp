#include "features/explorer/training/explorer_workbench_widget.h"

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/explorer_rows.h"
#include "features/explorer/training/workbench_section.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "common_components/filter/filter_input.h"
#include "common_components/querable_metrics_dropdown_v2/querable_metrics_dropdown_v2.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include "l10n/texts/explorer_texts.h"

namespace vadavuv::explorer {
namespace {

constexpr int kSyncDelayMs = 120;

QString lastPart(const QString& name) { return name.section(QLatin1Char('.'), -1); }

QLabel* sectionLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  QFont f = label->font();
  f.setPixelSize(14);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  return label;
}

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setStyleSheet(QStringLiteral("color: %1;").arg(ui::currentTheme().colorScheme.outlineVariant.name()));
  return line;
}

void clearLayout(QLayout* layout) {
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
}

}  // namespace

SessionExplorerWorkbenchWidget::SessionExplorerWorkbenchWidget(SessionExplorerState* state,
                                                               SessionContextMenuServices menuServices,
                                                               training::SessionMapServices map, QWidget* parent)
    : QWidget(parent), state_(state), menuServices_(std::move(menuServices)), mapServices_(std::move(map)) {
  setObjectName(QStringLiteral("sessionExplorerWorkbench"));
  syncTimer_ = new QTimer(this);
  syncTimer_->setSingleShot(true);
  syncTimer_->setInterval(kSyncDelayMs);
  connect(syncTimer_, &QTimer::timeout, this, [this] { syncWorkbenchToSelection(); });
  graphProvider_ = new training::TrainingMultiSessionGraphProvider(state_->sessionScripts(), this);
  buildUi();
  connect(state_, &SessionExplorerState::changed, this, [this] { refresh(); });
  refresh();
}

SessionExplorerWorkbenchWidget::~SessionExplorerWorkbenchWidget() { syncTimer_->stop(); }

void SessionExplorerWorkbenchWidget::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll_);
  auto* column = new QWidget(scroll_);
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(16, 16, 16, 16);
  columnLayout->setSpacing(16);
  scroll_->setWidget(column);

  // Workbench: the chosen sessions on one map and one graph.
  workbench_ = new WorkbenchSection(state_, graphProvider_, mapServices_, [this] { clearWorkbenchAndSelection(); }, column,
                                    menuServices_.openSession);
  workbench_->setMinimumHeight(400);
  workbench_->setMaximumHeight(600);
  columnLayout->addWidget(workbench_);

  // Explorer: sidebar and table.
  explorerSection_ = new QWidget(column);
  explorerSection_->setObjectName(QStringLiteral("explorerSection"));
  auto* ex = new QHBoxLayout(explorerSection_);
  ex->setContentsMargins(0, 0, 0, 0);
  ex->setSpacing(16);

  QWidget* sidebarInner = buildSidebar();
  sidebar_ = new ui::VadavuvCard(sidebarInner, explorerSection_);
  sidebar_->setObjectName(QStringLiteral("explorerSidebar"));
  sidebarSlot_ = new QWidget(explorerSection_);
  sidebarSlot_->setObjectName(QStringLiteral("explorerSidebarSlot"));
  sidebarSlot_->installEventFilter(this);
  explorerSection_->installEventFilter(this);
  ex->addWidget(sidebarSlot_);

  ex->addWidget(buildSessionsColumn(explorerSection_), 1);
  columnLayout->addWidget(explorerSection_, 1);
  setExplorerSidebarCollapsed(false);
}

QWidget* SessionExplorerWorkbenchWidget::buildSidebar() {
  auto* sidebarInner = new QWidget;
  auto* sb = new QVBoxLayout(sidebarInner);
  sb->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  auto* collapse = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftClose, 18, true, sidebarInner);
  collapse->setObjectName(QStringLiteral("collapseExplorerSidebar"));
  collapse->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerCollapseSidebar));
  collapse->setOnPressed([this] {
    sidebarChosen_ = true;
    setExplorerSidebarCollapsed(true);
  });
  expandButton_ = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftOpen, 18, true, sidebarInner);
  expandButton_->setObjectName(QStringLiteral("expandExplorerSidebar"));
  expandButton_->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerExpandSidebar));
  expandButton_->setOnPressed([this] {
    sidebarChosen_ = true;
    setExplorerSidebarCollapsed(false);
  });
  refreshButton_ = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 18, true, sidebarInner);
  refreshButton_->setObjectName(QStringLiteral("refreshExplorerData"));
  refreshButton_->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerRefreshData));
  refreshButton_->setOnPressed([this] {
    if (!state_->isLoading()) state_->loadTrainingSessions();
  });
  top->addWidget(collapse);
  top->addWidget(expandButton_);
  top->addStretch(1);
  top->addWidget(refreshButton_);
  sb->addLayout(top);
  // Collapsed, only this row is left: it stays at the top of the strip.
  sb->setAlignment(top, Qt::AlignTop);

  sidebarContent_ = new QWidget(sidebarInner);
  auto* content = new QVBoxLayout(sidebarContent_);
  content->setContentsMargins(0, 8, 0, 0);
  content->setSpacing(12);
  buildSidebarSections(content);

  auto* sidebarScroll = new QScrollArea(sidebarInner);
  sidebarScroll->setWidgetResizable(true);
  sidebarScroll->setFrameShape(QFrame::NoFrame);
  sidebarScroll->setWidget(sidebarContent_);
  sb->addWidget(sidebarScroll, 1);
  return sidebarInner;
}

void SessionExplorerWorkbenchWidget::buildSidebarSections(QVBoxLayout* content) {
  const auto addSection = [&](const QString& label, QWidget* body) {
    auto* box = new QWidget(sidebarContent_);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(sectionLabel(label, box));
    v->addWidget(body);
    if (content->count() > 0) content->addWidget(divider(sidebarContent_));
    content->addWidget(box);
  };

  // The editor owns its list from here on and reports each new one.
  filterEditor_ = new ui::components::FilterInput(
      state_->filters(), [this](const std::vector<ui::VadavuvFilter>& filters) { state_->updateFilters(filters); },
      sidebarContent_);
  addSection(l10n::uiText(l10n::ExplorerText::explorerFilter), filterEditor_);

  timeRange_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(state_->timeRange(), true, sidebarContent_);
  timeRange_->setObjectName(QStringLiteral("explorerTimeRange"));
  timeRange_->setOnChanged([this](const ui::VadavuvTimeRange& range) { state_->setTimeRange(range); });
  addSection(l10n::uiText(l10n::ExplorerText::explorerTimeRange), timeRange_);

  addSection(l10n::uiText(l10n::ExplorerText::explorerColumns), buildColumnsSection());

  showTags_ = new ui::VadavuvCheckbox(state_->showTags(), l10n::uiText(l10n::ExplorerText::explorerShowTags), sidebarContent_);
  showTags_->setObjectName(QStringLiteral("explorerShowTags"));
  showTags_->setOnChanged([this](bool value) { state_->setShowTags(value); });
  addSection(l10n::uiText(l10n::ExplorerText::explorerDisplay), showTags_);
  content->addStretch(1);
}

// The column adder over the chips of the chosen columns.
QWidget* SessionExplorerWorkbenchWidget::buildColumnsSection() {
  auto* columns = new QWidget(sidebarContent_);
  auto* cl = new QVBoxLayout(columns);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(12);
  ui::components::QuerableMetricsDropdown2Options adder;
  adder.label = l10n::uiText(l10n::ExplorerText::explorerAddColumn);
  adder.width = std::numeric_limits<double>::infinity();
  adder.items = std::vector<ui::VadavuvQuerableMetric>{};
  adder.onChanged = [this](const ui::VadavuvQuerableMetric& metric) {
    // The table's columns carry the names without the domain.
    const QString column = metric.variable.mid(QStringLiteral("training.").size());
    if (column.isEmpty()) return;
    QStringList selected = state_->selectedColumns();
    if (!selected.contains(column)) selected << column;
    state_->updateSelectedColumns(selected);
  };
  addColumn_ = new ui::components::QuerableMetricsDropdown2(adder, columns);
  addColumn_->setObjectName(QStringLiteral("explorerAddColumn"));
  cl->addWidget(addColumn_);
  columnChips_ = new QWidget(columns);
  new ui::FlowLayout(columnChips_, 6, 6);
  cl->addWidget(columnChips_);
  return columns;
}

QWidget* SessionExplorerWorkbenchWidget::buildSessionsColumn(QWidget* parent) {
  auto* main = new QWidget(parent);
  auto* ml = new QVBoxLayout(main);
  ml->setContentsMargins(0, 0, 0, 0);
  ml->setSpacing(4);
  auto* title = new QLabel(l10n::uiText(l10n::ExplorerText::explorerSessions), main);
  QFont tf = title->font();
  tf.setPixelSize(20);
  tf.setWeight(QFont::DemiBold);
  title->setFont(tf);
  results_ = new QLabel(main);
  results_->setTextFormat(Qt::PlainText);
  results_->setObjectName(QStringLiteral("explorerResults"));
  QFont rf = results_->font();
  rf.setPixelSize(12);
  results_->setFont(rf);
  const auto subdueResults = [this] {
    QPalette palette = results_->palette();
    palette.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.onSurfaceVariant);
    results_->setPalette(palette);
  };
  subdueResults();
  connect(&ui::ThemeController::instance(), &ui::ThemeController::changed, results_, subdueResults);
  ml->addWidget(title);
  ml->addWidget(results_);
  // The range hides older sessions: say so, with the way to see them all.
  olderHint_ = new QWidget(main);
  olderHint_->setObjectName(QStringLiteral("explorerOlderSessions"));
  auto* older = new QHBoxLayout(olderHint_);
  older->setContentsMargins(0, 0, 0, 0);
  auto* olderText = new QLabel(l10n::uiText(l10n::ExplorerText::explorerOlderSessionsHint), olderHint_);
  olderText->setWordWrap(true);
  olderText->setFont(rf);
  auto* allTime = new ui::VadavuvTextButton(l10n::uiText(l10n::ExplorerText::explorerShowAllTime), olderHint_);
  allTime->setObjectName(QStringLiteral("explorerShowAllTime"));
  allTime->setOnPressed([this] { state_->showAllTime(); });
  older->addWidget(olderText, 1);
  older->addWidget(allTime);
  olderHint_->hide();
  ml->addWidget(olderHint_);

  ui::VadavuvDataTableWithColumnSelectorConfig config;
  config.trainingDomain = true;
  config.selectedColumns = state_->selectedColumns();
  config.showTags = state_->showTags();
  config.onColumnsChanged = [this](const QStringList& columns) { state_->updateSelectedColumns(columns); };
  config.table.selectable = true;
  config.table.values = queryRowValueReader();
  config.table.onToggleRowSelection = [this](const QString& id) { toggleSessionSelection(id); };
  if (menuServices_.showMetricGraph) config.table.onShowChart = [this](const QString& column) { showColumnGraph(column); };
  config.table.menuItemsBuilder = [this](const Json& row) {
    return getSessionContextMenuItems(this, row, *state_, menuServices_);
  };
  table_ = new ui::VadavuvDataTableWithColumnSelector(std::move(config), main);
  table_->setObjectName(QStringLiteral("explorerTable"));
  ml->addWidget(table_, 1);
  return main;
}

QString SessionExplorerWorkbenchWidget::resultsText() const {
  return QString::number(state_->sessionRows().size()) + l10n::uiText(l10n::ExplorerText::explorerResultsSuffix);
}

void SessionExplorerWorkbenchWidget::refresh() {
  refreshButton_->setEnabledInput(!state_->isLoading());
  timeRange_->setTimeRange(state_->timeRange());
  showTags_->setValue(state_->showTags());
  results_->setText(resultsText());
  olderHint_->setVisible(state_->hasOlderSessions() && !state_->isLoading());
  refreshSidebarColumns();
  refreshTable();
  refreshWorkbench();
}

void SessionExplorerWorkbenchWidget::refreshSidebarColumns() {
  const QStringList selected = state_->selectedColumns();
  const auto available = state_->getAvailableTrainingMetrics();
  std::vector<ui::VadavuvQuerableMetric> addable;
  for (const auto& m : available) {
    if (!selected.contains(m.variable.mid(QStringLiteral("training.").size()))) addable.push_back(m);
  }
  addColumn_->setItems(std::move(addable));
  if (selected == shownColumns_) return;
  shownColumns_ = selected;
  clearLayout(columnChips_->layout());
  for (const auto& column : selected) {
    auto* chip = new ui::components::ColumnChip(ui::getVariableFieldName(column), [this, column] {
      QStringList rest = state_->selectedColumns();
      rest.removeAll(column);
      state_->updateSelectedColumns(rest);
    }, false, columnChips_);
    columnChips_->layout()->addWidget(chip);
  }
  columnChips_->setVisible(!selected.isEmpty());
}

void SessionExplorerWorkbenchWidget::refreshTable() {
  // The table offers the training metrics under the names its rows carry (without the domain).
  std::vector<ui::VadavuvQuerableMetric> offered;
  for (auto m : state_->getAvailableTrainingMetrics()) {
    m.variable = m.variable.mid(QStringLiteral("training.").size());
    offered.push_back(std::move(m));
  }
  for (const auto& column : state_->selectedColumns()) {
    if (std::none_of(offered.begin(), offered.end(), [&](const auto& m) { return m.variable == column; })) {
      ui::VadavuvQuerableMetric m;
      m.variable = column;
      m.description = column;
      offered.push_back(std::move(m));
    }
  }
  table_->setAvailableMetrics(std::move(offered));
  table_->setSelectedColumns(state_->selectedColumns());
  table_->setShowTags(state_->showTags());
  if (state_->rowsVersion() != shownRowsVersion_) {
    shownRowsVersion_ = state_->rowsVersion();
    table_->table()->setTags(tableTagsOf(state_->sessionRows()));
    table_->setRows(state_->sessionRows());
  }
  QSet<QString> selected(selectedSessionIds_.begin(), selectedSessionIds_.end());
  table_->table()->setSelectedRowIds(selected);
  QHash<QString, QColor> colors = state_->sessionColors();
  for (const auto& id : selectedSessionIds_) {
    if (!colors.contains(id)) colors.insert(id, ui::generateSeededColor(id));
  }
  table_->table()->setSelectionColors(colors);
}

void SessionExplorerWorkbenchWidget::refreshWorkbench() {
  const auto& sessions = state_->workbenchSessions();
  workbench_->setVisible(!sessions.empty());
  if (sessions.empty()) {
    explorerSection_->setMinimumHeight(720);
    explorerSection_->setMaximumHeight(1000);
  } else {
    explorerSection_->setMinimumHeight(300);
    explorerSection_->setMaximumHeight(600);
  }
  std::vector<Json> maps;
  maps.reserve(sessions.size());
  for (const auto& s : sessions) maps.push_back(s.toMapDomainPrefixed());
  graphProvider_->initialize(std::move(maps), state_->sessionColors());
  if (!sessions.empty()) workbench_->refresh();
}

bool SessionExplorerWorkbenchWidget::isExplorerSidebarFloating() const {
  return !sidebarCollapsed_ && ui::app_layout::isMobileSize(this);
}

void SessionExplorerWorkbenchWidget::placeSidebar() {
  const int width = sidebarCollapsed_ ? 48 : 300;
  sidebarSlot_->setFixedWidth(isExplorerSidebarFloating() ? 48 : width);
  positionSidebar();
}

void SessionExplorerWorkbenchWidget::positionSidebar() {
  int width = sidebarCollapsed_ ? 48 : 300;
  if (isExplorerSidebarFloating()) width = std::max(48, std::min(width, explorerSection_->width()));
  sidebar_->setFixedWidth(width);
  sidebar_->setGeometry(sidebarSlot_->x(), 0, width, explorerSection_->height());
  sidebar_->raise();
}

void SessionExplorerWorkbenchWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // On a phone the open sidebar stands over the table, so the page opens with it shut until the
  // user opens it; back on a wide window it opens again unless the user shut it.
  if (!sidebarChosen_) {
    const bool phone = ui::app_layout::isMobileSize(this);
    if (phone && !sidebarCollapsed_) {
      setExplorerSidebarCollapsed(true);
      sidebarShutForPhone_ = true;
    } else if (!phone && sidebarShutForPhone_) {
      sidebarShutForPhone_ = false;
      setExplorerSidebarCollapsed(false);
    }
  }
  placeSidebar();
}

bool SessionExplorerWorkbenchWidget::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == sidebarSlot_ || watched == explorerSection_) &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    positionSidebar();
  }
  return QWidget::eventFilter(watched, event);
}

void SessionExplorerWorkbenchWidget::setExplorerSidebarCollapsed(bool collapsed) {
  sidebarCollapsed_ = collapsed;
  sidebarContent_->parentWidget()->parentWidget()->setVisible(!collapsed);
  sidebarContent_->setVisible(!collapsed);
  expandButton_->setVisible(collapsed);
  // Only the sidebar's own buttons: the editors in it show and hide theirs themselves.
  for (auto* b : sidebar_->findChildren<ui::VadavuvIconButton*>()) {
    if (b == expandButton_ || filterEditor_->isAncestorOf(b) || columnChips_->isAncestorOf(b)) continue;
    b->setVisible(!collapsed);
  }
  placeSidebar();
}

void SessionExplorerWorkbenchWidget::toggleSessionSelection(const QString& id) {
  if (selectedSessionIds_.contains(id)) {
    selectedSessionIds_.removeAll(id);
  } else {
    selectedSessionIds_ << id;
  }
  refreshTable();
  scheduleWorkbenchSync();
}

void SessionExplorerWorkbenchWidget::scheduleWorkbenchSync() { syncTimer_->start(); }

void SessionExplorerWorkbenchWidget::syncWorkbenchToSelection() {
  if (selectedSessionIds_.isEmpty()) {
    if (!state_->workbenchSessions().empty() || !state_->loadingWorkbenchIds().isEmpty()) state_->clearWorkbench();
    return;
  }
  QStringList stale;
  for (const auto& s : state_->workbenchSessions()) {
    if (!selectedSessionIds_.contains(s.id)) stale << s.id;
  }
  for (const auto& id : state_->loadingWorkbenchIds()) {
    if (!selectedSessionIds_.contains(id)) stale << id;
  }
  for (const auto& id : stale) state_->removeFromWorkbenchById(id);
  QStringList missing;
  for (const auto& id : selectedSessionIds_) {
    if (!state_->isInWorkbench(id)) missing << id;
  }
  if (!missing.isEmpty()) state_->addMultipleToWorkbench(missing);
}

void SessionExplorerWorkbenchWidget::clearWorkbenchAndSelection() {
  syncTimer_->stop();
  selectedSessionIds_.clear();
  state_->clearWorkbench();
  refreshTable();
}

void SessionExplorerWorkbenchWidget::showColumnGraph(const QString& column) {
  const QString metric = column.contains(QLatin1Char('.')) ? column : QStringLiteral("training.") + column;
  const bool noGraph = column == QLatin1String("tags") || column == QLatin1String("position_samples") ||
                       metric == QLatin1String("tags") || metric == QLatin1String("position_samples") ||
                       metric == QLatin1String("training.position_samples");
  if (noGraph || !menuServices_.showMetricGraph) {
    ui::showVadavuvInfoSnackbar(this, l10n::uiText(l10n::ExplorerText::explorerNotAvailable), l10n::uiText(l10n::ExplorerText::explorerNoColumnGraph));
    return;
  }
  menuServices_.showMetricGraph(metric, lastPart(column), state_->timeRange().toDateTimeRange(), state_->filters());
}

}  // namespace vadavuv::explorer
