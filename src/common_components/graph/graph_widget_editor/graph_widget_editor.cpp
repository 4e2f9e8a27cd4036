/*
 * Builds the chart editor: title, options, filters and time range on one side, the series list on
 * the other. It keeps two views of the same chart, the full widget spec in spec_ and the working
 * configuration in config_. Chart controls copy config_, change the copy and hand it to
 * handleGraphConfigChanged, which stores it, derives spec_ from it, refreshes the widgets and
 * reports the spec through onChanged_. The header and the height preset change only spec_ and skip
 * that path. The option rows are rebuilt at each refresh, so they need no code to update them in
 * place.
 */
#include "common_components/graph/graph_widget_editor/graph_widget_editor.h"

#include "common_components/filter/filter_input.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/widget_editor/widget_header_editor.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/form_row.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"

namespace vadavuv::ui::components {
namespace {

// Width in pixels from which the two halves stand side by side: 980 gives two columns, 979 one.
constexpr int kTwoColumnWidth = 980;

// Plain text keeps Qt from reading a label that contains markup characters as rich text.
QLabel* rowLabel(const QString& text) {
  auto* l = new QLabel(text);
  l->setTextFormat(Qt::PlainText);
  return l;
}

// Only the first letter changes and the rest keeps its case, so "intraDay" would become
// "IntraDay"; an empty name stays empty.
QString capitalised(const QString& name) { return name.left(1).toUpper() + name.mid(1); }

// Decides whether the period comparison and tag rows are offered; hour, minute, intraday and
// category axes go without them.
bool dateLikeAxis(XAxisType t) { return t == XAxisType::date || t == XAxisType::week || t == XAxisType::month; }

}  // namespace

GraphWidgetEditor::GraphWidgetEditor(VadavuvWidgetSpecV2 spec, SpecChanged onChanged, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("graphWidgetEditor"));
  // Has to come before build(), which reads config_ for the first state of the controls.
  config_ = graphEditorConfigFromWidget(spec_);
  build();
}

GraphWidgetEditor::~GraphWidgetEditor() = default;

// Takes a spec from outside. It does not call onChanged_, so a host that answers each report with
// setSpec does not start a loop.
void GraphWidgetEditor::setSpec(VadavuvWidgetSpecV2 spec) {
  // Compared before the move below, which replaces the old presentation. When a host hands back
  // the spec just reported, the presentations are equal and the working configuration is kept as
  // it is.
  const bool presentationChanged = !(spec.presentation == spec_.presentation);
  spec_ = std::move(spec);
  if (presentationChanged) config_ = graphEditorConfigFromWidget(spec_);
  header_->setWidget(spec_);
  refresh();
}

// Runs once, from the constructor. Creates the lasting widgets and connects their callbacks; later
// changes go through refresh(), which replaces only the option rows and updates the series side.
void GraphWidgetEditor::build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Asks for its content's height: a host that scrolls shows it whole, a smaller one scrolls it.
  scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  outer->addWidget(scroll);
  auto* content = new QWidget(scroll);
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight, content);
  columns_->setContentsMargins(8, 8, 8, 8);
  columns_->setSpacing(16);
  scroll->setWidget(content);

  left_ = new QWidget(content);
  leftColumn_ = new QVBoxLayout(left_);
  leftColumn_->setContentsMargins(0, 0, 0, 0);
  leftColumn_->setSpacing(16);
  leftColumn_->setAlignment(Qt::AlignTop);
  header_ = new WidgetHeaderEditor(
      spec_,
      [this](const VadavuvWidgetSpecV2& spec) {
        // Title and "Show title" touch neither the presentation nor the data: the configuration stays.
        spec_ = spec;
        if (onChanged_) onChanged_(spec_);
      },
      left_);
  leftColumn_->addWidget(header_);
  // This first set of rows takes the slot below the header; refresh() later swaps its successors
  // into the same slot.
  options_ = buildOptions();
  leftColumn_->addWidget(options_);

  filters_ = new FilterInput(config_.filters, [this](const std::vector<VadavuvFilter>& filters) {
    // The callback copies config_ when it runs, not when it is created, so it builds on edits made
    // in the meantime. The other chart controls do the same.
    auto next = config_;
    next.filters = filters;
    handleGraphConfigChanged(next);
  });
  auto* filterSection = new IosSettingsSection(l10n::uiText(l10n::GraphText::graphSpecificFilters), {filters_}, QString(), left_);
  filterSection->setSectionMargin(QMargins());
  leftColumn_->addWidget(filterSection);

  // The shown default range is stored only once the user changes it.
  auto* range = new VadavuvWidgetTimeRangePickerWithSettings(config_.timeRange.value_or(lastThirtyDaysRange()), true);
  range->setObjectName(QStringLiteral("graphTimeRange"));
  range->setOnChanged([this](const VadavuvTimeRange& r) {
    auto next = config_;
    next.timeRange = r;
    handleGraphConfigChanged(next);
  });
  auto* rangeSection = new IosSettingsSection(l10n::uiText(l10n::GraphText::graphSpecificTimeRange), {range}, QString(), left_);
  rangeSection->setSectionMargin(QMargins());
  leftColumn_->addWidget(rangeSection);
  leftColumn_->addStretch(1);

  auto* divider = new QFrame(content);
  divider->setFrameShape(QFrame::VLine);
  divider->setObjectName(QStringLiteral("graphEditorDivider"));
  divider_ = divider;
  divider_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.outlineVariant.name()));

  right_ = new QWidget(content);
  auto* rightColumn = new QVBoxLayout(right_);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  rightColumn->setAlignment(Qt::AlignTop);
  auto* headerRow = new QHBoxLayout;
  seriesHeader_ = new QLabel(right_);
  seriesHeader_->setTextFormat(Qt::PlainText);
  seriesHeader_->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  headerRow->addWidget(seriesHeader_, 1);
  auto* add = new VadavuvIconButton(LucideIcon::plus, 16, true, right_);
  add->setObjectName(QStringLiteral("addMetric"));
  add->setTooltipText(l10n::uiText(l10n::GraphText::graphAddMetric));
  add->setOnPressed([this] { handleAddMetric(); });
  headerRow->addWidget(add);
  rightColumn->addLayout(headerRow);
  emptySeries_ = new QLabel(l10n::uiText(l10n::GraphText::graphNoMetricsYet), right_);
  emptySeries_->setObjectName(QStringLiteral("noMetricsYet"));
  emptySeries_->setTextFormat(Qt::PlainText);
  emptySeries_->setWordWrap(true);
  emptySeries_->setStyleSheet(QStringLiteral("color: gray;"));
  rightColumn->addWidget(emptySeries_);
  // Moves, copies and range clearing arrive as requests for one series and are worked out here on
  // config_.metrics; onChanged brings a complete list that replaces it.
  GraphVariableList::Callbacks callbacks;
  callbacks.onChanged = [this](const std::vector<VadavuvVariable>& s) { handleSaveVariables(s); };
  callbacks.onMoveUp = [this](const VadavuvVariable& s) { handleMoveUp(s); };
  callbacks.onMoveDown = [this](const VadavuvVariable& s) { handleMoveDown(s); };
  callbacks.onClearTimeRange = [this](const QString& key) { handleClearVariableTimeRange(key); };
  callbacks.onCopy = [this](const VadavuvVariable& s) { handleCopyVariable(s); };
  list_ = new GraphVariableList(config_.metrics, config_, config_.timeRange, std::move(callbacks), right_);
  rightColumn->addWidget(list_);
  rightColumn->addStretch(1);

  // The stretch factors share the width 11 to 9, or 55 to 45 percent; the divider has none and
  // takes no part in it.
  columns_->addWidget(left_, 11);
  columns_->addWidget(divider_);
  columns_->addWidget(right_, 9);
  // Must stay last, since it uses the options, the count label, the empty hint and the list
  // created above.
  refresh();
}

// Builds a complete new set of option rows from config_ and spec_. Which rows exist depends on the
// axis and on the correlation switch, so a change to either shows once refresh() has called this
// again.
QWidget* GraphWidgetEditor::buildOptions() {
  auto* box = new QWidget(left_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  // The order here is the order of the choices handed to the dropdown.
  const std::vector<XAxisType> axes = {XAxisType::intraDay, XAxisType::minute, XAxisType::hour, XAxisType::date,
                                       XAxisType::month,    XAxisType::week,   XAxisType::category};
  auto* axis = makeVadavuvDropdownButton<XAxisType>(
      axes, config_.xAxisType,
      [this](const XAxisType& t) {
        auto next = config_;
        next.xAxisType = t;
        handleGraphConfigChanged(next);
      },
      l10n::uiText(l10n::GraphText::graphSelectAxis), [](const XAxisType& t) { return capitalised(xAxisTypeText(t)); });
  axis->setObjectName(QStringLiteral("xAxisType"));
  auto* config = new IosSettingsSection(l10n::uiText(l10n::GraphText::graphConfiguration),
                                        {new FormRow(rowLabel(l10n::uiText(l10n::GraphText::graphXAxis)), axis)}, QString(), box);
  config->setSectionMargin(QMargins());
  column->addWidget(config);

  std::vector<QWidget*> rows;
  const std::vector<MobileWidgetHeight> heights = {MobileWidgetHeight::compact, MobileWidgetHeight::normal,
                                                   MobileWidgetHeight::tall};
  // The height belongs to the spec's layout and not to the chart configuration, so this dropdown
  // reads spec_ and has a handler of its own.
  auto* height = makeVadavuvDropdownButton<MobileWidgetHeight>(
      heights, mobileWidgetHeightFrom(spec_.layout.smallScreenHeight),
      [this](const MobileWidgetHeight& h) { setMobileHeight(static_cast<int>(h)); }, l10n::uiText(l10n::GraphText::graphWidgetHeightHint),
      [](const MobileWidgetHeight& h) { return mobileWidgetHeightLabel(h); });
  height->setObjectName(QStringLiteral("widgetHeight"));
  rows.push_back(new FormRow(rowLabel(l10n::uiText(l10n::GraphText::graphWidgetHeight)), height));
  // Makes one labelled check box row. `set` writes the new value into the one field the row stands
  // for, and the name serves both as label and as object name.
  const auto check = [this](const QString& name, bool value, std::function<void(GraphConfiguration&, bool)> set,
                            const QString& tooltip = {}) {
    auto* box = new VadavuvCheckbox(value);
    box->setObjectName(name);
    if (!tooltip.isEmpty()) box->setToolTip(tooltip);
    // `set` is captured by value because the parameter is gone by the time the box is clicked.
    box->setOnChanged([this, set](bool v) {
      auto next = config_;
      set(next, v);
      handleGraphConfigChanged(next);
    });
    return new FormRow(rowLabel(name), box);
  };
  rows.push_back(check(l10n::uiText(l10n::GraphText::graphShowLegend), config_.showLegend, [](GraphConfiguration& c, bool v) { c.showLegend = v; }));
  const std::vector<GraphLegendStyle> styles = {GraphLegendStyle::classic, GraphLegendStyle::compact,
                                                GraphLegendStyle::compactPills, GraphLegendStyle::cards};
  auto* legend = makeVadavuvDropdownButton<GraphLegendStyle>(
      styles, config_.legendStyle,
      [this](const GraphLegendStyle& s) {
        auto next = config_;
        next.legendStyle = s;
        handleGraphConfigChanged(next);
      },
      l10n::uiText(l10n::GraphText::graphLegendStyleHint), [](const GraphLegendStyle& s) {
        switch (s) {
          case GraphLegendStyle::classic: return l10n::uiText(l10n::GraphText::graphLegendClassic);
          case GraphLegendStyle::compact: return l10n::uiText(l10n::HomeText::homeSizeCompact);
          case GraphLegendStyle::compactPills: return l10n::uiText(l10n::GraphText::graphLegendCompactPills);
          case GraphLegendStyle::cards: return l10n::uiText(l10n::GraphText::graphLegendCards);
        }
        return QString();
      });
  rows.push_back(new FormRow(rowLabel(l10n::uiText(l10n::GraphText::graphLegendStyle)), legend));
  rows.push_back(check(l10n::uiText(l10n::GraphText::graphYAxisFromZero), config_.startYAxisFromZero,
                       [](GraphConfiguration& c, bool v) { c.startYAxisFromZero = v; }));
  // Leaving out the row does not reset the flag, so a choice made on a date axis is still there
  // when the user returns to one.
  if (dateLikeAxis(config_.xAxisType)) {
    rows.push_back(check(l10n::uiText(l10n::GraphText::graphPeriodComparison), config_.periodOverPeriodComparison,
                         [](GraphConfiguration& c, bool v) { c.periodOverPeriodComparison = v; },
                         l10n::uiText(l10n::GraphText::graphPeriodComparisonAbout)));
  }
  // The switch and the mode are two fields that have to agree, so both are written in one edit.
  // Switching on selects the heatmap; the chosen metrics are left alone, so they are ticked again
  // after switching off and on.
  rows.push_back(check(l10n::uiText(l10n::GraphText::graphShowCorrelations), config_.showCorrelations, [](GraphConfiguration& c, bool v) {
    c.showCorrelations = v;
    c.correlationMode = v ? CorrelationMode::heatmap : CorrelationMode::none;
  }));
  if (config_.showCorrelations) {
    auto* group = new QWidget;
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->addWidget(new QLabel(l10n::uiText(l10n::GraphText::graphCorrelationMetrics), group));
    auto* boxes = new QWidget(group);
    auto* wrap = new FlowLayout(boxes, 8, 8);
    for (const auto& s : config_.metrics) {
      const QString label = correlationLabel(s);
      // A series that has just been added has neither name nor metric, so there is no label to
      // show or to store as a selection.
      if (label.isEmpty()) continue;
      const auto& selected = config_.selectedCorrelationMetrics;
      // The selection holds labels and not series keys, so the lookup has to use the same
      // correlationLabel text that the toggle below stores.
      const bool on = std::find(selected.begin(), selected.end(), label) != selected.end();
      auto* b = new VadavuvCheckbox(on, label, boxes);
      // The label is copied into the callback because the loop variable ends with this pass.
      b->setOnChanged([this, label](bool v) {
        auto next = config_;
        next.selectedCorrelationMetrics = toggleCorrelationMetric(next.selectedCorrelationMetrics, label, v);
        handleGraphConfigChanged(next);
      });
      wrap->addWidget(b);
    }
    groupColumn->addWidget(boxes);
    rows.push_back(group);
  }
  if (dateLikeAxis(config_.xAxisType)) {
    rows.push_back(check(l10n::uiText(l10n::GraphText::graphShowTags), config_.showTags, [](GraphConfiguration& c, bool v) { c.showTags = v; },
                         l10n::uiText(l10n::GraphText::graphShowTagsAbout)));
  }
  auto* display = new IosSettingsSection(l10n::uiText(l10n::GraphText::graphDisplayOptions), rows, QString(), box);
  display->setSectionMargin(QMargins());
  column->addWidget(display);
  return box;
}

// Brings the widgets in line with config_, so callers must store the new configuration first. The
// new rows are built before the old ones go, and replaceWidget puts them into the same place in
// the column.
void GraphWidgetEditor::refresh() {
  // The option rows follow the configuration; the filter input keeps its own list.
  auto* next = buildOptions();
  delete leftColumn_->replaceWidget(options_, next);  // the old widget's item is ours
  // Out of the tree at once; deleted once the control that reported has returned.
  options_->hide();
  options_->setParent(nullptr);
  options_->deleteLater();
  options_ = next;
  // Fills the count into the placeholder of the translated text.
  seriesHeader_->setText(l10n::uiText(l10n::GraphText::graphMetricsCountUpper).arg(config_.metrics.size()));
  // The hint and the list are shown in turn: exactly one of them is visible, depending on whether
  // there are series.
  emptySeries_->setVisible(config_.metrics.empty());
  list_->setVisible(!config_.metrics.empty());
  // The axis and the graph's time range go along with the series, so an edit to either reaches the
  // list even when no series changed.
  list_->setSeries(config_.metrics, config_, config_.timeRange);
}

// The common end of each chart edit. config_ is stored first because the spec and refresh() are
// derived from it. The report comes last, so a host that calls setSpec from inside it finds spec_
// and the widgets already up to date.
void GraphWidgetEditor::handleGraphConfigChanged(const GraphConfiguration& config) {
  config_ = config;
  spec_ = widgetFromGraphEditorConfig(spec_, config_);
  // The header reports a whole spec that replaces spec_, so it is given each new one; a title edit
  // based on an older spec would undo chart edits.
  header_->setWidget(spec_);
  refresh();
  if (onChanged_) onChanged_(spec_);
}

// The new series takes the current count as its position, so with three series the fourth gets 3.
// Its metric is still empty and is chosen in the list.
void GraphWidgetEditor::handleAddMetric() {
  auto next = config_;
  next.metrics.push_back(newGraphSeries(newSeriesKey(), createRandomColorWithOpacity(),
                                        static_cast<qint64>(config_.metrics.size())));
  handleGraphConfigChanged(next);
}

// The copy goes to the end of the list, not next to its original, and gets a random colour of its
// own.
void GraphWidgetEditor::handleCopyVariable(const VadavuvVariable& series) {
  auto next = config_;
  next.metrics = appendSeriesCopy(config_.metrics, series, createRandomColorWithOpacity());
  handleGraphConfigChanged(next);
}

// Has its own handler because clearing must reset the optional range; the key alone tells which
// series is meant.
void GraphWidgetEditor::handleClearVariableTimeRange(const QString& key) {
  auto next = config_;
  next.metrics = clearSeriesTimeRange(config_.metrics, key);
  handleGraphConfigChanged(next);
}

// Only the key of the given series is used; the data moved is what config_ holds.
void GraphWidgetEditor::handleMoveUp(const VadavuvVariable& series) {
  const auto moved = moveSeriesUp(config_.metrics, series.key);
  // A series that is already first, or is no longer in the list, ends here, so the host gets no
  // report for an unchanged chart.
  if (!moved) return;
  auto next = config_;
  next.metrics = *moved;
  handleGraphConfigChanged(next);
}

void GraphWidgetEditor::handleMoveDown(const VadavuvVariable& series) {
  const auto moved = moveSeriesDown(config_.metrics, series.key);
  // The same holds at the other end, for the last series.
  if (!moved) return;
  auto next = config_;
  next.metrics = *moved;
  handleGraphConfigChanged(next);
}

// Takes the list as it stands, including its order and any entries added or dropped; nothing is
// merged with the old metrics.
void GraphWidgetEditor::handleSaveVariables(const std::vector<VadavuvVariable>& series) {
  auto next = config_;
  next.metrics = series;
  handleGraphConfigChanged(next);
}

// The index is the preset's place in MobileWidgetHeight, so 2 means tall and stores a height of 6.
// Reordering the enum is harmless as long as both casts use it.
void GraphWidgetEditor::setMobileHeight(int presetIndex) {
  const auto preset = static_cast<MobileWidgetHeight>(presetIndex);
  spec_ = spec_.copyWithLayout({.smallScreenHeight = mobileWidgetHeightValue(preset)});
  // The configuration does not hold the height, so neither config_ nor the option rows need an
  // update; the header still needs the new spec.
  header_->setWidget(spec_);
  if (onChanged_) onChanged_(spec_);
}

void GraphWidgetEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidth(event->size().width());
}

// Switches between side by side and stacked. Resizes that stay on one side of the limit return
// early, so dragging from 1000 to 1100 pixels does not touch the layout direction.
void GraphWidgetEditor::applyWidth(int width) {
  const bool two = width >= kTwoColumnWidth;
  if (two == twoColumns_) return;
  twoColumns_ = two;
  columns_->setDirection(two ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  // A vertical line only makes sense between columns, so it is hidden when the halves are stacked.
  divider_->setVisible(two);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_widget_editor.cpp"
