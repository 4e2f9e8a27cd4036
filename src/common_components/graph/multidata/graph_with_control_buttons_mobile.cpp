/*
 * Builds the phone layout of a graph frame as one column inside a card and rebuilds it whenever
 * new inputs arrive. The column above the metric list is replaced as a whole, while the list below
 * it is carried over. Controls do not change the inputs themselves: they call the commands object,
 * and the display changes when setInputs or the controller's list observable reports back. The
 * rebuild ends by attaching to the controller, because that step needs the new column and the list
 * to exist. The filter sheet and the full-screen page are opened on demand from the current
 * inputs.
 */
#include "common_components/graph/multidata/graph_with_control_buttons_mobile.h"

#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_full_screen.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/form/ios_settings_list_tile.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/data_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/metrics_texts.h"
#include "l10n/texts/settings_texts.h"

namespace vadavuv::ui::components {

namespace {

// Key of the dynamic property in which actionRow leaves a row's text, so that row() can find the
// tile by it later.
constexpr const char* kRowTextProperty = "graphFrameRowText";

QColor removeIconColor() {
  // The standard red in the dark theme, red shade 700 in the light one.
  return currentTheme().isDark() ? QColor(0xF4, 0x43, 0x36) : QColor(0xD3, 0x2F, 0x2F);
}

// The default iconColor is an invalid QColor, which means the icon keeps its own colour; only a
// valid one is applied.
IosSettingsListTile* actionRow(QWidget* parent, LucideIcon icon, const QString& text, std::function<void()> onTap,
                               const QColor& iconColor = {}) {
  IosSettingsListTile::Options options;
  options.title = text;
  auto* leading = new VadavuvIcon(icon, 18);
  if (iconColor.isValid()) leading->setColor(iconColor);
  options.leading = leading;
  options.type = IosSettingsListTileType::action;
  options.onTap = std::move(onTap);
  auto* row = new IosSettingsListTile(options, parent);
  row->setProperty(kRowTextProperty, text);
  return row;
}

// A form row holding a check box.
QWidget* checkRow(QWidget* parent, bool value, const QString& text, const QString& name,
                  std::function<void(bool)> onChanged) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 6, 12, 6);
  auto* box = new VadavuvCheckbox(value, text, row);
  // The name goes on the check box and not on the row around it, so a lookup by name gives the
  // control itself.
  box->setObjectName(name);
  box->setOnChanged(std::move(onChanged));
  layout->addWidget(box);
  layout->addStretch(1);
  return row;
}

// Looks up the window when it is called, not when the content is built, because the content only
// sits in a dialog once it is shown. Outside a QDialog it does nothing.
void closeDialogOf(QWidget* content) {
  if (auto* dialog = qobject_cast<QDialog*>(content->window())) dialog->reject();
}

}  // namespace

DataGraphWithControlButtonsMobile::DataGraphWithControlButtonsMobile(GraphFrameInputs inputs, QWidget* parent)
    : QWidget(parent), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("dataGraphWithControlButtonsMobile"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  body_ = new QWidget;
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(8);
  card_ = new VadavuvCard(body_, this);
  card_->setPadding(8);
  outer->addWidget(card_);
  // Comes last because rebuild() parents the column to body_ and inserts it into bodyLayout_.
  rebuild();
}

DataGraphWithControlButtonsMobile::~DataGraphWithControlButtonsMobile() = default;

void DataGraphWithControlButtonsMobile::setInputs(GraphFrameInputs inputs) {
  // Assigns into the same in_ object that commands_ was constructed from, so the two stay paired
  // across inputs.
  in_ = std::move(inputs);
  rebuild();
}

IosSettingsListTile* DataGraphWithControlButtonsMobile::row(const QString& text) const {
  if (!top_) return nullptr;
  // Searches only the current top_, so entries of the metric list are not found, nor are the check
  // box rows, which are plain widgets. The first match wins. The returned tile belongs to this
  // build of the column and must not be kept past the next setInputs.
  for (auto* tile : top_->findChildren<IosSettingsListTile*>()) {
    if (tile->property(kRowTextProperty).toString() == text) return tile;
  }
  return nullptr;
}

void DataGraphWithControlButtonsMobile::rebuild() {
  // followController adds a subscription on every rebuild; without this the list would gain one
  // more listener with each new input.
  subscriptions_.clear();
  // A reference into in_, good for the length of this call. The handlers below therefore capture
  // this and never c.
  const auto& c = in_.configuration;
  // Only the column goes. list_ and listGap_ are children of body_, so they outlive it.
  if (top_) retireWidget(top_);
  top_ = new QWidget(body_);
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  // The chart is a child of top_, so each rebuild makes a new one and a pointer taken earlier from
  // chart() no longer refers to the shown chart.
  chart_ = new GraphFrameChart(c, in_.data, in_.shownRange, top_);
  chart_->setFixedHeight(in_.graphHeight);
  column->addWidget(chart_);
  if (hasSpecificFilters()) column->addWidget(buildFilterChips(top_));

  // Graph settings.
  std::vector<QWidget*> graphRows;
  // The choices depend on the coordinates type, so a change of that type needs a rebuild to
  // refresh the menu.
  auto* xAxis = makeVadavuvDropdownButton<XAxisType>(
      graphFrameXAxisChoices(c.coordinatesType), c.xAxisType, [this](const XAxisType& t) { commands_.selectXAxisType(t); },
      l10n::uiText(l10n::GraphText::graphXAxisType), [](const XAxisType& t) { return xAxisTypeText(t); },
      l10n::uiText(l10n::GraphText::graphXAxisType), std::nullopt, top_);
  xAxis->setObjectName(QStringLiteral("graphFrameXAxis"));
  graphRows.push_back(xAxis);
  // The column choice has a meaning only while the x-axis is bucketed by category; for other axis
  // types the section holds the one dropdown.
  if (c.xAxisType == XAxisType::category) {
    auto* category = makeVadavuvDropdownButton<QString>(
        categoryColumns(), c.xAxis, [this](const QString& column) { commands_.selectCategory(column); },
        l10n::uiText(l10n::GraphText::graphCategory), [](const QString& column) { return column; }, l10n::uiText(l10n::GraphText::graphCategory),
        std::nullopt, top_);
    category->setObjectName(QStringLiteral("graphFrameCategory"));
    graphRows.push_back(category);
  }
  column->addWidget(new IosSettingsSection(l10n::uiText(l10n::GraphText::graphSettings), graphRows, {}, top_));

  // Display options.
  const bool calendar = isCalendarXAxis(c.xAxisType);
  std::vector<QWidget*> displayRows;
  // Each box passes a change that names a single field, leaving the others at their defaults, so
  // one toggle does not carry the state of its neighbours.
  displayRows.push_back(checkRow(top_, c.startYAxisFromZero, l10n::uiText(l10n::GraphText::graphYAxisFromZeroLower),
                                 QStringLiteral("graphFrameYFromZero"),
                                 [this](bool v) { commands_.changeGraph({.startYAxisFromZero = v}); }));
  if (calendar) {
    displayRows.push_back(checkRow(top_, c.periodOverPeriodComparison, l10n::uiText(l10n::GraphText::graphPeriodOverPeriod),
                                   QStringLiteral("graphFramePeriodOverPeriod"),
                                   [this](bool v) { commands_.changeGraph({.periodOverPeriodComparison = v}); }));
  }
  displayRows.push_back(checkRow(top_, c.showLegend, l10n::uiText(l10n::GraphText::graphShowLegendLower), QStringLiteral("graphFrameShowLegend"),
                                 [this](bool v) { commands_.changeGraph({.showLegend = v}); }));
  if (calendar) {
    displayRows.push_back(checkRow(top_, c.showMissingPoints, l10n::uiText(l10n::GraphText::graphShowMissingPoints),
                                   QStringLiteral("graphFrameShowMissingPoints"),
                                   [this](bool v) { commands_.changeGraph({.showMissingPoints = v}); }));
  }
  column->addWidget(new IosSettingsSection(l10n::uiText(l10n::GraphText::graphDisplayOptions), displayRows, {}, top_));

  // Advanced.
  std::vector<QWidget*> advanced;
  // A frame without a controller counts as having correlations off, so the row then offers to show
  // them.
  const bool on = in_.controller && in_.controller->showCorrelations();
  auto* correlations = actionRow(top_, on ? LucideIcon::unlink : LucideIcon::link,
                                 on ? l10n::uiText(l10n::GraphText::graphHideCorrelations) : l10n::uiText(l10n::GraphText::graphShowCorrelationsLower),
                                 [this] { commands_.toggleCorrelations(); });
  correlations->setObjectName(QStringLiteral("graphFrameCorrelations"));
  correlations->setEnabled(commands_.canShowCorrelations());
  // The row stays in place when correlations are unavailable, disabled and drawn at half opacity.
  // The effect is created only in that case, and the row takes ownership of it.
  if (!correlations->isEnabled()) {
    auto* dimmed = new QGraphicsOpacityEffect(correlations);
    dimmed->setOpacity(0.5);
    correlations->setGraphicsEffect(dimmed);
  }
  advanced.push_back(correlations);
  // Offered only when the host supplied a handler; the rows after it are always there.
  if (in_.handlers.onAddToDashboard) {
    advanced.push_back(actionRow(top_, LucideIcon::layoutDashboard, l10n::uiText(l10n::MetricsText::metricsAddToDashboard),
                                 [this] { commands_.addToDashboard(); }));
  }
  advanced.push_back(actionRow(top_, LucideIcon::copy, l10n::uiText(l10n::GraphText::graphCopyGraph), [this] { commands_.copyGraph(); }));
  advanced.push_back(actionRow(top_, LucideIcon::maximize2, l10n::uiText(l10n::GraphText::graphOpenFullScreen),
                               [this] { showFullScreenGraph(); }));
  advanced.push_back(actionRow(top_, LucideIcon::trash, l10n::uiText(l10n::GraphText::graphRemoveGraph), [this] { commands_.removeGraph(); },
                               removeIconColor()));
  column->addWidget(new IosSettingsSection(l10n::uiText(l10n::SettingsText::settingsAdvanced), advanced, {}, top_));

  // Graph-specific settings.
  std::vector<QWidget*> specific;
  // Icon and text both follow the graph's own filters. The text is made from their count, so a
  // lookup with row() has to use the text for the current count.
  specific.push_back(actionRow(top_, hasSpecificFilters() ? LucideIcon::filter : LucideIcon::listFilter,
                               graphSpecificFiltersRowText(c.filters.size()),
                               [this] { showFilterEditorBottomSheet(); }));
  // An unset range means the graph has none of its own, and a single row offers to start one. Once
  // it is set, the row gives way to a block with a clear button and a picker, which may
  // dereference the optional because of this test.
  if (!c.timeRange) {
    specific.push_back(actionRow(top_, LucideIcon::calendar, l10n::uiText(l10n::GraphText::graphUseGraphTime),
                                 [this] { commands_.useGraphSpecificTimeRange(); }));
  } else {
    auto* block = new QWidget(top_);
    auto* blockColumn = new QVBoxLayout(block);
    blockColumn->setContentsMargins(12, 8, 12, 8);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(l10n::uiText(l10n::GraphText::graphGraphTimeRange), block));
    header->addStretch(1);
    auto* clear = new VadavuvIconButton(LucideIcon::x, 16, true, block);
    clear->setObjectName(QStringLiteral("graphFrameClearTimeRange"));
    clear->setTooltipText(l10n::uiText(l10n::GraphText::graphClearGraphTimeRange));
    clear->setOnPressed([this] { commands_.clearGraphTimeRange(); });
    header->addWidget(clear);
    blockColumn->addLayout(header);
    auto* picker = new VadavuvWidgetTimeRangePickerWithSettings(*c.timeRange, true, block);
    picker->setObjectName(QStringLiteral("graphFrameOwnTimeRange"));
    picker->setOnChanged([this](const VadavuvTimeRange& range) { commands_.setGraphTimeRange(range); });
    blockColumn->addWidget(picker);
    specific.push_back(block);
  }
  column->addWidget(new IosSettingsSection(l10n::uiText(l10n::GraphText::graphGraphSettings), specific, {}, top_));

  // Metrics header; the list itself stays across inputs.
  auto* header = new QWidget(top_);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(4, 0, 4, 0);
  auto* title = new QLabel(metricsHeaderText(in_.variables.size()), header);
  title->setObjectName(QStringLiteral("graphFrameMetricsHeader"));
  title->setFont(currentTheme().titleSmall.font());
  headerRow->addWidget(title);
  headerRow->addStretch(1);
  auto* add = new VadavuvIconButton(LucideIcon::plus, 18, true, header);
  add->setObjectName(QStringLiteral("graphFrameAddMetric"));
  add->setTooltipText(l10n::uiText(l10n::GraphText::graphAddMetric));
  add->setOnPressed([this] { commands_.addMetric(); });
  headerRow->addWidget(add);
  auto* toggle = new VadavuvIconButton(LucideIcon::chevronUp, 18, true, header);
  toggle->setObjectName(QStringLiteral("graphFrameToggleMetrics"));
  toggle->setOnPressed([this] { commands_.toggleMetricList(); });
  headerRow->addWidget(toggle);
  column->addWidget(header);
  // Index 0 matters from the second rebuild on: the metric list is already in the layout then, and
  // appending would put the new column below it.
  bodyLayout_->insertWidget(0, top_);

  // Order matters: followController shows or hides the list at once, so the list and its gap must
  // have been brought up to date first.
  buildGraphVariableList();
  followController();
  // Copies the correlation settings of the drawn configuration into the controller, so its next
  // toggle starts from them.
  if (in_.controller) in_.controller->initializeCorrelationState(in_.configuration);
}

QWidget* DataGraphWithControlButtonsMobile::buildFilterChips(QWidget* parent) { return buildGraphFrameFilterChips(in_, commands_, parent); }

void DataGraphWithControlButtonsMobile::buildGraphVariableList() {
  // The list is given body_ as parent instead of top_, which is what lets it survive the column's
  // replacement. list_ and listGap_ start as null and are handed over on every rebuild.
  buildGraphFrameMetricList(in_, commands_, body_, bodyLayout_, list_, listGap_);
}

void DataGraphWithControlButtonsMobile::followController() {
  // With no controller there is no state to follow, so the list is simply shown and nothing is
  // subscribed.
  if (!in_.controller) {
    showMetricList(true);
    return;
  }
  // The current value is applied directly and without animation; the listener below handles later
  // changes, and those animate.
  showMetricList(in_.controller->isVariableListExpanded());
  subscriptions_.push_back(
      in_.controller->isVariableListExpanded.listen([this](bool expanded) { showMetricList(expanded, true); }));
}

void DataGraphWithControlButtonsMobile::showMetricList(bool expanded, bool animate) {
  showGraphFrameMetricList(list_, listGap_, top_, expanded, animate);
}

void DataGraphWithControlButtonsMobile::showFilterEditorBottomSheet() {
  // The editor hands back its input field here, but this form has no use for it after the call and
  // does not keep it.
  FilterInput* input = nullptr;
  QWidget* content = buildGraphFilterEditor(in_, commands_, {QMargins(16, 8, 16, 16), currentTheme().titleMedium.font(), 1},
                                            closeDialogOf, input, nullptr);
  content->setObjectName(QStringLiteral("graphFrameFilterSheet"));
  VadavuvDialogOptions<int> options;
  options.useBottomSheet = true;
  QWidget* window = this->window();
  // Caps the sheet at 70 percent of the window height, with the fraction cut off: a window 667
  // high gives 466.9 and so 466.
  if (window) options.maxHeight = static_cast<int>(window->height() * 0.7);
  VadavuvDialog::show<int>(this, content, options);
}

// Works from the inputs held at the moment of the tap.
void DataGraphWithControlButtonsMobile::showFullScreenGraph() { pushGraphFullScreenPage(this, in_); }

}  // namespace vadavuv::ui::components

#include "moc_graph_with_control_buttons_mobile.cpp"
