/*
 * Shows one graph with its controls and metric list, either as a desktop card or, at mobile size,
 * by handing the inputs to the mobile widget. Constructor, setInputs and a crossing of the size
 * limit all end in rebuild(), which keeps just one of the two forms alive. On the desktop the part
 * above the metric list is built anew each time, while the card and the list stay and are updated.
 * Clicks go through commands_ to the host, whose answer is a new setInputs; list expansion and the
 * correlation switch come back through subscriptions to the controller. Since a click can thus
 * replace its own button, old widgets are retired rather than deleted on the spot.
 */
#include "common_components/graph/multidata/graph_with_control_buttons.h"

#include "common_components/filter/filter_input.h"
#include "common_components/filter/vadavuv_filter_chip.h"
#include "common_components/graph/graph_metric_list/graph_variable_list.h"
#include "common_components/graph/multidata/graph_frame_actions.h"
#include "common_components/graph/multidata/graph_frame_chart.h"
#include "common_components/graph/multidata/graph_with_control_buttons_controller.h"
#include "common_components/graph/multidata/graph_with_control_buttons_mobile.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/data_utils.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/popup_surface.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/metrics_texts.h"

namespace vadavuv::ui::components {

namespace {

// Used both for the popover's fixed width and for keeping it inside the window, so the two agree.
constexpr int kFilterEditorWidth = 540;
constexpr int kOwnRangePickerMaxWidth = 300;
constexpr int kFullScreenInset = 32;

QColor kitRed() { return QColor(0xF4, 0x43, 0x36); }

VadavuvIconButton* iconButton(QWidget* parent, LucideIcon icon, const QString& tooltip, const QString& name) {
  auto* button = new VadavuvIconButton(icon, 18, true, parent);
  button->setTooltipText(tooltip);
  button->setObjectName(name);
  return button;
}

// The popover panel: the page's surface with a hairline border.
class FilterPopover : public QFrame {
 public:
  // Qt::Popup makes it a window of its own that closes on a click outside, while the parent still
  // owns it.
  explicit FilterPopover(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("graphFrameFilterEditor"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintPopupSurface(p, rect());
  }
};

// The window-filling view of a chart, closed by its button.
class FullScreenGraphDialog : public QDialog {
 public:
  // The chart is built from the inputs as they are on opening, and nothing passes later inputs on
  // to it. The dialog deletes itself when closed, so a pointer to it must not be kept beyond that.
  FullScreenGraphDialog(QWidget* window, const GraphFrameInputs& inputs) : QDialog(window, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("graphFullScreen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* close = iconButton(this, LucideIcon::x, l10n::uiText(l10n::CommonText::commonClose), QStringLiteral("graphFullScreenClose"));
    close->setOnPressed([this] { this->close(); });
    column->addWidget(close, 0, Qt::AlignRight);
    column->addWidget(new GraphFrameChart(inputs.configuration, inputs.data, inputs.shownRange, this), 1);
    QPalette palette = this->palette();
    const auto& theme = currentTheme();
    palette.setColor(QPalette::Window, theme.pageBackground.isValid() ? theme.pageBackground : theme.colorScheme.surface);
    setPalette(palette);
    setAutoFillBackground(true);
    // The window's rect is shrunk in its own coordinates, then moved to screen coordinates.
    // Example: a 1000 x 700 window at (100, 50) gives a 936 x 636 dialog at (132, 82). Without a
    // window the geometry is left to Qt.
    if (window) setGeometry(window->rect().adjusted(kFullScreenInset, kFullScreenInset, -kFullScreenInset,
                                                    -kFullScreenInset).translated(window->mapToGlobal(QPoint(0, 0))));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& theme = currentTheme();
    p.fillRect(rect(), theme.pageBackground.isValid() ? theme.pageBackground : theme.colorScheme.surface);
    p.setPen(withOpacity(theme.colorScheme.onSurface, 0.2));
    // One pixel less to the right and bottom, because drawRect with a one-pixel pen draws its far
    // edges just outside the given size and they would be cut off.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

}  // namespace

void retireWidget(QWidget* widget) {
  // Out of the tree at once, deleted once the event that may have come from it is handled.
  widget->hide();
  // Without a parent it also drops out of its layout and out of findChild, where its object names
  // would clash with those of its replacement.
  widget->setParent(nullptr);
  widget->deleteLater();
}

// open() returns at once, so the dialog is still showing when the caller gets it.
QDialog* openGraphFullScreenDialog(QWidget* owner, const GraphFrameInputs& inputs) {
  auto* dialog = new FullScreenGraphDialog(owner ? owner->window() : nullptr, inputs);
  dialog->open();
  return dialog;
}

void pushGraphFullScreenPage(QWidget* owner, const GraphFrameInputs& inputs) {
  if (!inputs.pushPage) {
    openGraphFullScreenDialog(owner, inputs);
    return;
  }
  // Made without a parent, because pushPage takes ownership.
  auto* page = new GraphFrameChart(inputs.configuration, inputs.data, inputs.shownRange);
  // Set after construction, as the chart names itself in its empty state; this name replaces that
  // one.
  page->setObjectName(QStringLiteral("graphFullScreenPage"));
  inputs.pushPage(l10n::uiText(l10n::GraphText::graphGraph), page);
}

DataGraphWithControlButtons::DataGraphWithControlButtons(GraphFrameInputs inputs, QWidget* parent)
    : QWidget(parent), in_(std::move(inputs)) {
  setObjectName(QStringLiteral("dataGraphWithControlButtons"));
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  // Compares the form the current size calls for with the one built, so a resize that stays within
  // one form rebuilds nothing.
  widthWatcher_ = new WindowWidthWatcher(this, [this] {
    if (app_layout::isMobileSize(this) != isMobileForm()) rebuild();
  });
  rebuild();
}

DataGraphWithControlButtons::~DataGraphWithControlButtons() {
  // As a child the popover would otherwise go in the QWidget destructor, after this class's
  // members are gone, while its buttons still refer to commands_.
  if (popover_) delete popover_;
}

void DataGraphWithControlButtons::setInputs(GraphFrameInputs inputs) {
  // Assigned into the same member, so references to in_ stay valid and see the new values.
  in_ = std::move(inputs);
  rebuild();
}

void DataGraphWithControlButtons::rebuild() {
  // Cleared before anything else, since followController adds a full set again; without this each
  // rebuild would leave one more listener per value.
  subscriptions_.clear();
  const bool mobile = app_layout::isMobileSize(this);
  if (mobile) {
    if (card_) {
      retireWidget(card_);
      // The top part, chart and list are descendants of the card and go with it. list_ in
      // particular has to be null, because the next desktop build makes a new list only then.
      card_ = nullptr;
      top_ = nullptr;
      chart_ = nullptr;
      list_ = nullptr;
    }
    // The popover is a window of its own, so it would stay on screen after the card has gone.
    if (popover_) popover_->close();
    if (!mobile_) {
      mobile_ = new DataGraphWithControlButtonsMobile(in_, this);
      outer_->addWidget(mobile_);
    } else {
      mobile_->setInputs(in_);
    }
    return;
  }
  if (mobile_) {
    retireWidget(mobile_);
    mobile_ = nullptr;
  }
  buildDesktop();
  // Runs after buildDesktop because it sets the state of the buttons and list just made, and
  // before the correlation state is initialized so that a change made there reaches the button.
  followController();
  // The correlation switch follows the configuration last drawn.
  if (in_.controller) in_.controller->initializeCorrelationState(in_.configuration);
}

// Replaces the control bar, chart and metrics header, but keeps card, body and list. A list
// callback that ends in setInputs therefore does not destroy the list it came from.
void DataGraphWithControlButtons::buildDesktop() {
  if (!card_) {
    // Made once for each time the desktop form appears; the card is given the body as its content.
    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(8);
    card_ = new VadavuvCard(body_, this);
    card_->setPadding(12);
    outer_->addWidget(card_);
  }
  // The old controls may be the sender of the call that brought these inputs.
  if (top_) retireWidget(top_);
  top_ = new QWidget(body_);
  auto* column = new QVBoxLayout(top_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(buildControlBar(top_));
  if (in_.configuration.timeRange) {
    auto* picker = new VadavuvWidgetTimeRangePickerWithSettings(*in_.configuration.timeRange, true, top_);
    picker->setObjectName(QStringLiteral("graphFrameOwnTimeRange"));
    picker->setMaximumWidth(kOwnRangePickerMaxWidth);
    picker->setOnChanged([this](const VadavuvTimeRange& range) { commands_.setGraphTimeRange(range); });
    column->addWidget(picker, 0, Qt::AlignLeft);
  }
  if (hasSpecificFilters()) column->addWidget(buildFilterChips(top_));
  // A child of top_, so the previous chart was retired with the previous top part and needs no
  // cleanup of its own.
  chart_ = new GraphFrameChart(in_.configuration, in_.data, in_.shownRange, top_);
  chart_->setFixedHeight(in_.graphHeight);
  column->addWidget(chart_);

  auto* header = new QWidget(top_);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(l10n::uiText(l10n::MetricsText::metricsTitle), header);
  title->setFont(currentTheme().titleSmall.font());
  headerRow->addWidget(title);
  auto* add = iconButton(header, LucideIcon::plus, l10n::uiText(l10n::GraphText::graphAddMetric), QStringLiteral("graphFrameAddMetric"));
  add->setOnPressed([this] { commands_.addMetric(); });
  headerRow->addWidget(add);
  headerRow->addStretch(1);
  // Icon and empty tooltip are only a start: showGraphFrameMetricList finds the button by this
  // object name and sets both to match the list's state.
  auto* toggle = iconButton(header, LucideIcon::chevronUp, QString(), QStringLiteral("graphFrameToggleMetrics"));
  toggle->setOnPressed([this] { commands_.toggleMetricList(); });
  headerRow->addWidget(toggle);
  column->addWidget(header);
  // Position 0 matters from the second build on: the list and its gap are already in the layout,
  // and appending would put the chart below them.
  bodyLayout_->insertWidget(0, top_);

  buildGraphVariableList();
}

// The controls take their values from the configuration and hold no state that has to survive.
// Example: ticking the legend box sends a configuration with showLegend true, the host returns it
// through setInputs, and a new bar is built with the box ticked.
QWidget* DataGraphWithControlButtons::buildControlBar(QWidget* parent) {
  const auto& c = in_.configuration;
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("graphFrameControlBar"));
  auto* flow = new FlowLayout(bar, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);

  auto* xAxis = makeVadavuvDropdownButton<XAxisType>(
      graphFrameXAxisChoices(c.coordinatesType), c.xAxisType, [this](const XAxisType& t) { commands_.selectXAxisType(t); },
      l10n::uiText(l10n::GraphText::graphXAxisType), [](const XAxisType& t) { return xAxisTypeText(t); },
      l10n::uiText(l10n::GraphText::graphXAxisType), 140, bar);
  xAxis->setObjectName(QStringLiteral("graphFrameXAxis"));
  flow->addWidget(xAxis);
  if (c.xAxisType == XAxisType::category) {
    const auto& columns = categoryColumns();
    auto* category = makeVadavuvDropdownButton<QString>(
        columns, c.xAxis, [this](const QString& column) { commands_.selectCategory(column); }, l10n::uiText(l10n::GraphText::graphCategory),
        [](const QString& column) { return column; }, l10n::uiText(l10n::GraphText::graphCategory), 280, bar);
    category->setObjectName(QStringLiteral("graphFrameCategory"));
    flow->addWidget(category);
  }
  // Captures the local variables by reference, which holds only because it is called within this
  // function. The callbacks given to it outlive the call and so capture just `this`.
  const auto checkbox = [&](bool value, const QString& label, const QString& name, const QString& tooltip,
                            std::function<void(bool)> onChanged) {
    auto* box = new VadavuvCheckbox(value, label, bar);
    box->setObjectName(name);
    if (!tooltip.isEmpty()) box->setToolTip(tooltip);
    box->setOnChanged(std::move(onChanged));
    flow->addWidget(box);
  };
  // Period comparison and missing points are offered only for a calendar axis; on other axes their
  // stored values remain in the configuration untouched.
  const bool calendar = isCalendarXAxis(c.xAxisType);
  checkbox(c.startYAxisFromZero, l10n::uiText(l10n::GraphText::graphYAxisFromZeroLower), QStringLiteral("graphFrameYFromZero"), {},
           [this](bool v) { commands_.changeGraph({.startYAxisFromZero = v}); });
  if (calendar) {
    checkbox(c.periodOverPeriodComparison, l10n::uiText(l10n::GraphText::graphPeriodComparisonLower),
             QStringLiteral("graphFramePeriodOverPeriod"),
             l10n::uiText(l10n::GraphText::graphPeriodComparisonAbout),
             [this](bool v) { commands_.changeGraph({.periodOverPeriodComparison = v}); });
  }
  checkbox(c.showLegend, l10n::uiText(l10n::GraphText::graphShowLegendLower), QStringLiteral("graphFrameShowLegend"), {},
           [this](bool v) { commands_.changeGraph({.showLegend = v}); });
  if (calendar) {
    checkbox(c.showMissingPoints, l10n::uiText(l10n::GraphText::graphShowMissingPoints), QStringLiteral("graphFrameShowMissingPoints"),
             l10n::uiText(l10n::GraphText::graphShowMissingPointsAbout),
             [this](bool v) { commands_.changeGraph({.showMissingPoints = v}); });
  }

  if (in_.handlers.onAddToDashboard) {
    auto* add = iconButton(bar, LucideIcon::layoutDashboard, l10n::uiText(l10n::MetricsText::metricsAddToDashboard),
                           QStringLiteral("graphFrameAddToDashboard"));
    add->setOnPressed([this] { commands_.addToDashboard(); });
    flow->addWidget(add);
  }
  auto* correlations = iconButton(bar, LucideIcon::link, l10n::uiText(l10n::GraphText::graphShowCorrelationsLower),
                                  QStringLiteral("graphFrameCorrelations"));
  // Disabled rather than left out when the metrics do not allow correlations, so the bar keeps its
  // arrangement.
  correlations->setEnabledInput(commands_.canShowCorrelations());
  correlations->setOnPressed([this] { commands_.toggleCorrelations(); });
  flow->addWidget(correlations);
  auto* copy = iconButton(bar, LucideIcon::copy, l10n::uiText(l10n::GraphText::graphCopyGraph), QStringLiteral("graphFrameCopy"));
  copy->setOnPressed([this] { commands_.copyGraph(); });
  flow->addWidget(copy);
  auto* full = iconButton(bar, LucideIcon::maximize2, l10n::uiText(l10n::GraphText::graphOpenFullScreen),
                          QStringLiteral("graphFrameFullScreen"));
  full->setOnPressed([this] { showFullScreenGraph(); });
  flow->addWidget(full);
  auto* remove = iconButton(bar, LucideIcon::trash, l10n::uiText(l10n::GraphText::graphRemoveGraph), QStringLiteral("graphFrameRemove"));
  remove->setColor(kitRed());
  remove->setOnPressed([this] { commands_.removeGraph(); });
  flow->addWidget(remove);
  flow->addWidget(buildFilterButton(bar));
  // Exactly one of the two buttons appears: setting an own range when there is none, clearing it
  // when there is. With an own range buildDesktop also adds the picker.
  if (!c.timeRange) {
    auto* use = iconButton(bar, LucideIcon::calendar, l10n::uiText(l10n::GraphText::graphUseGraphTimeRange),
                           QStringLiteral("graphFrameUseTimeRange"));
    use->setOnPressed([this] { commands_.useGraphSpecificTimeRange(); });
    flow->addWidget(use);
  } else {
    auto* clear = iconButton(bar, LucideIcon::x, l10n::uiText(l10n::GraphText::graphClearGraphTimeRange),
                             QStringLiteral("graphFrameClearTimeRange"));
    clear->setOnPressed([this] { commands_.clearGraphTimeRange(); });
    flow->addWidget(clear);
  }
  return bar;
}

QWidget* DataGraphWithControlButtons::buildFilterButton(QWidget* parent) {
  const bool active = hasSpecificFilters();
  auto* button = iconButton(parent, active ? LucideIcon::filter : LucideIcon::listFilter,
                            active ? l10n::uiText(l10n::GraphText::graphGraphFiltersActive)
                                   : l10n::uiText(l10n::GraphText::graphAddGraphFilters),
                            QStringLiteral("graphFrameFilters"));
  if (active) button->setColor(currentTheme().colorScheme.primary);
  button->setOnPressed([this] { toggleFilterEditor(); });
  return button;
}

QWidget* DataGraphWithControlButtons::buildFilterChips(QWidget* parent) { return buildGraphFrameFilterChips(in_, commands_, parent); }

void DataGraphWithControlButtons::buildGraphVariableList() {
  buildGraphFrameMetricList(in_, commands_, body_, bodyLayout_, list_, listGap_);
}

// Brings the new widgets in line with the controller, then listens for changes. Without a
// controller the list is simply shown, and the toggle has nothing to act on.
void DataGraphWithControlButtons::followController() {
  const auto& controller = in_.controller;
  if (!controller) {
    showMetricList(true);
    return;
  }
  // The first state is set without animation, so that a rebuild does not replay the fade; only
  // changes reported afterwards are animated.
  showMetricList(controller->isVariableListExpanded());
  subscriptions_.push_back(controller->isVariableListExpanded.listen([this](bool expanded) { showMetricList(expanded, true); }));
  // Finds the button by name at each call instead of capturing it, because the top part, and the
  // button with it, is replaced on rebuild.
  const auto showSwitch = [this](bool on) {
    if (!top_) return;
    if (auto* button = top_->findChild<VadavuvIconButton*>(QStringLiteral("graphFrameCorrelations"))) {
      button->setIcon(on ? LucideIcon::unlink : LucideIcon::link);
      button->setTooltipText(on ? l10n::uiText(l10n::GraphText::graphHideCorrelations) : l10n::uiText(l10n::GraphText::graphShowCorrelationsLower));
    }
  };
  showSwitch(controller->showCorrelations());
  subscriptions_.push_back(controller->showCorrelations.listen(showSwitch));
  // Filters set from elsewhere (the host's refresh) restart the open editor.
  subscriptions_.push_back(controller->filters.listen([this](const std::vector<VadavuvFilter>& filters) {
    // Nothing to do without an open field, or when the field already holds these filters. The
    // latter is the case when the change came from typing in it, and replacing the field then
    // would disturb the user's editing.
    if (!popover_ || !filterInput_ || filterInput_->filters() == filters) return;
    auto* layout = popover_->layout();
    auto* replacement = new FilterInput(filters, [c = in_.controller](const std::vector<VadavuvFilter>& f) {
      if (c) c->onFiltersChanged(f);
    }, popover_);
    replacement->setObjectName(QStringLiteral("graphFrameFilterInput"));
    delete layout->replaceWidget(filterInput_, replacement);
    filterInput_->deleteLater();
    filterInput_ = replacement;
  }));
}

void DataGraphWithControlButtons::showMetricList(bool expanded, bool animate) {
  showGraphFrameMetricList(list_, listGap_, top_, expanded, animate);
}

QWidget* DataGraphWithControlButtons::buildFilterEditorContent(QWidget* parent, const std::function<void()>& close) {
  FilterInput* input = nullptr;
  // The shared editor passes its content to `close`; here the whole popover is closed instead, so
  // that argument is ignored.
  QWidget* content = buildGraphFilterEditor(in_, commands_, {QMargins(12, 12, 12, 12), currentTheme().titleSmall.font(), 0},
                                            [close](QWidget*) { close(); }, input, parent);
  filterInput_ = input;
  return content;
}

void DataGraphWithControlButtons::toggleFilterEditor() {
  if (isFilterEditorOpen()) {
    popover_->close();
    return;
  }
  // Closing only hides the popover, so an earlier one may still exist. It is dropped here, and the
  // new one starts from the controller's current filters.
  if (popover_) delete popover_;
  auto* popover = new FilterPopover(this);
  popover_ = popover;
  auto* layout = new QVBoxLayout(popover);
  layout->setContentsMargins(0, 0, 0, 0);
  // The close callback holds the popover weakly, so a call after its deletion does nothing.
  QPointer<QFrame> guard = popover;
  layout->addWidget(buildFilterEditorContent(popover, [guard] {
    if (guard) guard->close();
  }));
  popover->setFixedWidth(kFilterEditorWidth);
  popover->adjustSize();
  // Falls back to the frame's top left corner when the filter button is not found; otherwise the
  // popover opens 4 px below the button.
  QPoint at = mapToGlobal(QPoint(0, 0));
  if (top_) {
    if (auto* button = top_->findChild<QWidget*>(QStringLiteral("graphFrameFilters"))) {
      at = button->mapToGlobal(QPoint(0, button->height() + 4));
    }
  }
  // Inside the window where it can be.
  if (QWidget* w = window()) {
    const QRect inWindow(w->mapToGlobal(QPoint(0, 0)), w->size());
    // Keeps 8 px to both sides. Example: in a window 1000 wide at x = 100, right() is 1099, so a
    // button at 900 gives min(900, 551) = 551. In a window 500 wide the right limit is 51, and
    // max(108, 51) lets the left margin win. Only x is adjusted.
    at.setX(std::max(inWindow.left() + 8, std::min(at.x(), inWindow.right() - kFilterEditorWidth - 8)));
  }
  popover->move(at);
  popover->show();
}

FilterInput* DataGraphWithControlButtons::filterInput() const { return filterInput_; }

// Existence alone does not mean open, because a closed popover is kept until the next opening.
bool DataGraphWithControlButtons::isFilterEditorOpen() const { return popover_ && popover_->isVisible(); }

void DataGraphWithControlButtons::showFullScreenGraph() {
  // The size is checked at the click: the page form is for mobile size, the dialog for the
  // desktop.
  if (app_layout::isMobileSize(this)) {
    pushGraphFullScreenPage(this, in_);
    return;
  }
  openGraphFullScreenDialog(this, in_);
}

}  // namespace vadavuv::ui::components

#include "moc_graph_with_control_buttons.cpp"
