/*
 * Draws one chart series as an editable row, either as a compact widget or as a desktop row with
 * expandable sections, with nested rows below it for the children of a composite series. Control
 * is one-way: inputs_ holds the series last given, an edit reports a changed copy of it through
 * inputs_.report, and setInputs brings new state in and rebuilds the row. Child rows are selectors
 * of the same class whose callbacks lead back into this one, so an edit deep in the tree becomes a
 * report of the whole parent series. The popovers are created on first use and kept across
 * rebuilds, which is why followPopovers has to run after the buttons they hang from are replaced.
 */
#include "common_components/graph/graph_metric_list/graph_data_selector.h"

#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "common_components/graph/graph_metric_list/series_popovers.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {
namespace {

// Row width in pixels from which the details open by themselves. The bound is inclusive: 1199
// counts as narrow, 1200 as wide.
constexpr int kExpandWidth = 1200;

// A framed section: the title in upper case, its items in a wrapping row.
QWidget* detailSection(const QString& title, const std::vector<QWidget*>& items, QWidget* footer, QWidget* parent) {
  // Null means there is nothing to frame, so callers test the result before adding it. A footer
  // alone is enough to get a section.
  if (items.empty() && !footer) return nullptr;
  auto* frame = new QFrame(parent);
  frame->setObjectName(QStringLiteral("seriesSection"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* column = new QVBoxLayout(frame);
  column->setContentsMargins(10, 8, 10, 8);
  auto* label = new QLabel(title.toUpper(), frame);
  QFont f = currentTheme().labelSmall.font();
  f.setBold(true);
  label->setFont(f);
  column->addWidget(label);
  auto* box = new QWidget(frame);
  auto* wrap = new FlowLayout(box, 8, 8);
  for (auto* item : items) {
    item->setParent(box);
    wrap->addWidget(item);
  }
  column->addWidget(box);
  if (footer) {
    footer->setParent(frame);
    column->addWidget(footer);
  }
  return frame;
}

}  // namespace

// The column has to exist before rebuild, which inserts the main part and the child section into
// it.
GraphDataSelector::GraphDataSelector(SeriesRowInputs inputs, VariableSelectorLayoutType layout, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), layout_(layout) {
  setObjectName(QStringLiteral("graphDataSelector"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 4, 0, 4);
  column_->setSpacing(6);
  rebuild();
}

void GraphDataSelector::setInputs(SeriesRowInputs inputs, VariableSelectorLayoutType layout) {
  inputs_ = std::move(inputs);
  layout_ = layout;
  rebuild();
}

// Shared by the chevron button and applyWidth. An unchanged state returns early, which spares a
// rebuild of the whole row.
void GraphDataSelector::setDetailsExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  rebuild();
}

// Acts on the first width and then just when the threshold is crossed, so a manual expand or
// collapse survives resizing on the same side. From 1100 to 1190 nothing happens and the user's
// choice stays; from 1190 to 1250 the details open.
void GraphDataSelector::applyWidth(int w) {
  if (!lastWidth_ || ((*lastWidth_ >= kExpandWidth) != (w >= kExpandWidth))) {
    const bool next = w >= kExpandWidth;
    // Stored before the rebuild, so that a resize arising from it is compared with the new width
    // and does not count as another crossing.
    lastWidth_ = w;
    if (next != expanded_) setDetailsExpanded(next);
    return;
  }
  lastWidth_ = w;
}

void GraphDataSelector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The compact layout has no details to open, so its widths are not recorded either.
  if (layout_ == VariableSelectorLayoutType::desktop) applyWidth(event->size().width());
}


// Replaces the main part and the child rows to match inputs_, layout_ and expanded_. A compact
// main part that stays compact is updated in place; a desktop one is built anew each time. Child
// rows are recreated as well, so they begin again with their own expanded state.
void GraphDataSelector::rebuild() {
  if (main_) {
    if (compact_ && main_ == compact_ && layout_ == VariableSelectorLayoutType::compact) {
      compact_->setInputs(inputs_);
    } else {
      column_->removeWidget(main_);
      main_->hide();
      // Deletion is deferred because a rebuild can start inside a click of a button in this very
      // widget, as with the chevron; deleting it at once would destroy the sender during its own
      // signal. Hiding it first keeps the old row from showing until the event loop gets to it.
      main_->deleteLater();
      main_ = nullptr;
      compact_ = nullptr;
    }
  }
  if (!main_) {
    if (layout_ == VariableSelectorLayoutType::compact) {
      compact_ = new GraphVariableSelectorCompact(inputs_, this);
      main_ = compact_;
    } else {
      main_ = buildDesktop();
    }
    // Index 0 keeps the main part above a child section that is still in the column.
    column_->insertWidget(0, main_);
  }
  if (children_) {
    column_->removeWidget(children_);
    children_->hide();
    children_->deleteLater();
    children_ = nullptr;
  }
  children_ = buildChildSection();
  if (children_) column_->addWidget(children_);
  followPopovers();
}

// The popovers outlive the rows they open from: after a rebuild they sit under the new trigger
// and show the new series, or close when their trigger is gone.
void GraphDataSelector::followPopovers() {
  const bool desktop = layout_ == VariableSelectorLayoutType::desktop;
  // The compact form has none of these buttons, so the toggle methods return early and the open
  // popovers are closed below.
  if (!desktop) visualsButton_ = extrasButton_ = nullptr, filterButton_ = nullptr;
  // Returns true just for a popover that is open and still has a trigger, which tells the caller
  // that its content is worth refreshing.
  const auto follow = [](AnchoredPopover* popover, QWidget* trigger) {
    if (!popover || !popover->isOpen()) return false;
    if (!trigger) {
      popover->hide();
      return false;
    }
    popover->setAnchor(trigger);
    return true;
  };
  if (follow(visuals_, desktop ? visualsButton_ : nullptr)) visuals_->setBody(buildVisualizationsBody());
  // Done even while the popover is closed: its body is built once, so this is the editor's way to
  // learn of new limits. The visualizations body is instead built again at the next opening.
  if (limits_) limits_->setLimits(inputs_.series.limits);
  follow(extras_, desktop ? extrasButton_ : nullptr);
  follow(filters_, desktop ? filterButton_ : nullptr);
}

// Stacks a title, a line and the items. The body starts without a parent and goes straight to
// setBody; the items are reparented to it, including those created with no parent or with the
// popover as parent.
QWidget* GraphDataSelector::popoverBody(const QString& title, const std::vector<QWidget*>& items) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* label = new QLabel(title, body);
  label->setFont(currentTheme().titleSmall.font());
  column->addWidget(label);
  auto* line = new QFrame(body);
  line->setFrameShape(QFrame::HLine);
  column->addWidget(line);
  for (auto* item : items) {
    item->setParent(body);
    column->addWidget(item);
  }
  return body;
}

QWidget* GraphDataSelector::buildVisualizationsBody() {
  return popoverBody(l10n::uiText(l10n::GraphText::graphVisualizations), makeVisualizationChecks(inputs_, nullptr));
}

void GraphDataSelector::toggleVisualizations() {
  if (!visualsButton_) return;
  if (!visuals_) {
    visuals_ = new AnchoredPopover(288, true, this);
    visuals_->setObjectName(QStringLiteral("visualizationsPopover"));
  }
  // While closed, the popover is skipped by followPopovers, so its checks may show an older
  // series. They are built afresh before opening; when closing there is no need.
  if (!visuals_->isOpen()) visuals_->setBody(buildVisualizationsBody());
  visuals_->toggleUnder(visualsButton_);
}

void GraphDataSelector::toggleExtraVisualizations() {
  if (!extrasButton_) return;
  if (!extras_) {
    extras_ = new AnchoredPopover(400, true, this);
    extras_->setObjectName(QStringLiteral("extraVisualizationsPopover"));
    QPointer<GraphDataSelector> self(this);
    // One editor for the row's life: its entry survives the rebuilds its own reports cause.
    limits_ = new GraphLimitEditor(inputs_.series.limits, [self](const std::vector<GraphLimit>& l) {
      // Reads inputs_ when the report arrives, not when the editor is made. The editor lives
      // through many setInputs calls and delays value edits, so a series captured here would undo
      // changes made since.
      if (self) self->inputs_.report(self->inputs_.series.copyWith({.limits = l}));
    }, extras_);
    extras_->setBody(popoverBody(l10n::uiText(l10n::GraphText::graphExtraVisualizations), {limits_}));
  }
  extras_->toggleUnder(extrasButton_);
}

void GraphDataSelector::toggleFilters() {
  if (!filterButton_) return;
  if (!filters_) {
    QPointer<GraphDataSelector> self(this);
    filters_ = new SeriesFilterPopover([self](const std::vector<VadavuvFilter>& f) {
      if (self) self->inputs_.report(self->inputs_.series.copyWith({.filters = f}));
    }, this);
  }
  // The current filters are passed at each toggle, as the popover object is kept between openings.
  filters_->toggle(filterButton_, inputs_.series.filters);
}

QWidget* GraphDataSelector::buildDesktop() {
  // A copy, which the button callbacks below capture by value: it stays intact even if a report
  // replaces inputs_ and rebuilds the row while the callback runs.
  const SeriesRowInputs in = inputs_;
  filterButton_ = nullptr;
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* primary = new QWidget(box);
  auto* wrap = new FlowLayout(primary, 8, 8);
  // Positions count from 0 and are shown from 1, so position 0 reads "1".
  auto* position = new QLabel(QString::number(in.series.position + 1), primary);
  position->setMinimumHeight(38);
  wrap->addWidget(position);
  wrap->addWidget(makeMoveUpButton(in, primary));
  wrap->addWidget(makeMoveDownButton(in, primary));
  wrap->addWidget(makeCopyButton(in, primary));
  wrap->addWidget(makeRemoveButton(in, primary));
  // A composite parent gets no metric, calculation or colour control here; its children carry
  // those in their own rows.
  if (!in.isCompositeParent()) {
    wrap->addWidget(makeSeriesMetricPicker(in, true, true, 240, primary));
    wrap->addWidget(makeCalculationDropdown(in, l10n::uiText(l10n::GraphText::graphCalcType), l10n::uiText(l10n::GraphText::graphCalcType), 120, primary));
  }
  if (in.coordinatesType == CoordinatesType::box && !in.isSubRow) wrap->addWidget(makeGraphTypeDropdown(in, 120, primary));
  if (!in.isCompositeParent()) {
    wrap->addWidget(makeSeriesColorSwatch(ensureColorNotTransparent(in.series.color), QSize(24, 24), 6,
                                          [this] { openSeriesColorDialog(this, inputs_); }, primary));
  }
  wrap->addWidget(makeSeriesIconButton(expanded_ ? LucideIcon::chevronUp : LucideIcon::chevronDown,
                             expanded_ ? l10n::uiText(l10n::GraphText::graphShowLess) : l10n::uiText(l10n::GraphText::graphShowMore),
                             [this] { setDetailsExpanded(!expanded_); }, primary));
  column->addWidget(primary);
  // Collapsed, the row ends after the primary controls and the detail widgets are not created at
  // all.
  if (!expanded_) return box;

  // Basics.
  std::vector<QWidget*> basics;
  if (!in.shouldHideParentNameField()) basics.push_back(makeSeriesNameField(in, 220, box));
  if (in.coordinatesType != CoordinatesType::polar && !in.isSubRow) {
    basics.push_back(makeYAxisDropdown(in, 120, box));
    basics.push_back(makeXAxisDropdown(in, 120, box));
  }
  if (auto* s = detailSection(l10n::uiText(l10n::GraphText::graphBasics), basics, nullptr, box)) column->addWidget(s);

  // Display: the overlays and the limits, each behind a button that opens its popover.
  std::vector<QWidget*> display;
  visualsButton_ = nullptr;
  extrasButton_ = nullptr;
  if (!in.isSubRow) {
    const int n = visualizationCount(in);
    visualsButton_ = new VadavuvOutlinedIconButton(
        LucideIcon::eye, n > 0 ? l10n::uiText(l10n::GraphText::graphVisualizationsCount).arg(n) : l10n::uiText(l10n::GraphText::graphVisualizations), box);
    visualsButton_->setObjectName(QStringLiteral("visualizationsButton"));
    connect(visualsButton_, &QAbstractButton::clicked, this, [this] { toggleVisualizations(); });
    display.push_back(visualsButton_);
  }
  if (in.overlaysSupported() && !in.isSubRow) {
    const auto n = in.series.limits.size();
    extrasButton_ = new VadavuvOutlinedIconButton(
        LucideIcon::plus, n > 0 ? l10n::uiText(l10n::GraphText::graphExtraVisualizationsCount).arg(n) : l10n::uiText(l10n::GraphText::graphExtraVisualizations),
        box);
    extrasButton_->setObjectName(QStringLiteral("extraVisualizationsButton"));
    connect(extrasButton_, &QAbstractButton::clicked, this, [this] { toggleExtraVisualizations(); });
    display.push_back(extrasButton_);
  }
  if (auto* s = detailSection(l10n::uiText(l10n::GraphText::graphDisplay), display, nullptr, box)) column->addWidget(s);

  // Data: its own time range and filters.
  std::vector<QWidget*> data;
  if (!in.isCompositeParent()) {
    // One slot with two roles: with a time range set it offers to clear it, without one it sets a
    // first range from timeRangeToSet.
    if (in.series.timeRange) {
      auto* clear = makeSeriesIconButton(LucideIcon::x, l10n::uiText(l10n::GraphText::graphClearMetricTimeRange),
                               [in] { if (in.onClearTimeRange) in.onClearTimeRange(); }, box);
      clear->setDestructive(true);
      data.push_back(clear);
    } else {
      data.push_back(makeSeriesIconButton(LucideIcon::clock, l10n::uiText(l10n::GraphText::graphSetMetricTimeRange),
                                [in] { in.report(in.series.copyWith({.timeRange = timeRangeToSet(in)})); }, box));
    }
  }
  if (in.series.timeRange) data.push_back(makeSeriesTimeRangePicker(in, box));
  if (!in.isCompositeParent()) {
    const bool has = !in.series.filters.empty();
    // Left null for a composite parent, which makes toggleFilters a no-op and lets followPopovers
    // close an open filter popover.
    filterButton_ = makeSeriesIconButton(
        has ? LucideIcon::listFilter : LucideIcon::filter,
        has ? l10n::uiText(l10n::GraphText::graphMetricFiltersActive) : l10n::uiText(l10n::GraphText::graphAddMetricFilters),
        [this] { toggleFilters(); }, box);
    data.push_back(filterButton_);
  }
  QWidget* chips = in.series.filters.empty() ? nullptr : makeSeriesFilterChips(in, box);
  auto* dataSection = detailSection(l10n::uiText(l10n::GraphText::graphData), data, chips, box);
  // With no items and no chips, detailSection gives null. An empty widget as footer gets past that
  // test, so the titled data section is present in the expanded row regardless.
  if (!dataSection) dataSection = detailSection(l10n::uiText(l10n::GraphText::graphData), {}, new QWidget, box);
  column->addWidget(dataSection);
  return box;
}

// Builds the inputs of one child row; index must lie within the current children. Axis type and
// coordinates come from the parent, and isSubRow hides the controls that belong to a top-level
// row, such as axes and graph type.
SeriesRowInputs GraphDataSelector::childInputs(int index) const {
  const auto& child = inputs_.series.children[static_cast<std::size_t>(index)];
  SeriesRowInputs in;
  in.series = child;
  in.xAxisType = inputs_.xAxisType;
  in.coordinatesType = inputs_.coordinatesType;
  in.isSubRow = true;
  // The method is const but the callbacks change the series, hence the cast. The guarded pointer
  // turns a call that arrives after this selector is gone into a no-op. The callbacks hold an
  // index, so the child list is read from inputs_ at the time of the call.
  QPointer<GraphDataSelector> self(const_cast<GraphDataSelector*>(this));
  in.onChanged = [self, index](const VadavuvVariable& v) { if (self) self->updateRangeVariable(index, v); };
  in.onRemoved = [self, index](const VadavuvVariable&) { if (self) self->removeRangeVariable(index); };
  in.onCopy = [self, index](const VadavuvVariable&) { if (self) self->copyRangeVariable(index); };
  in.onMoveUp = [self, index] { if (self) self->moveRangeVariable(index, -1); };
  in.onMoveDown = [self, index] { if (self) self->moveRangeVariable(index, 1); };
  in.onClearTimeRange = [self, index] {
    if (!self) return;
    self->updateRangeVariable(index, withoutTimeRange(self->inputs_.series.children[static_cast<std::size_t>(index)]));
  };
  return in;
}

QWidget* GraphDataSelector::buildChildSection() {
  if (!inputs_.series.isComposite()) return nullptr;
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 0, 0, 0);
  column->setSpacing(4);
  const bool range = inputs_.series.type == GraphType::range;
  const auto n = inputs_.series.children.size();
  // A composite that is itself a child gets its rows without a header, and so without an add
  // button.
  if (!inputs_.isSubRow) {
    auto* header = new QWidget(box);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("— %1 (%2)").arg(range ? l10n::uiText(l10n::GraphText::graphRangeMetrics) : l10n::uiText(l10n::GraphText::graphChildMetrics)).arg(n), header));
    // A range takes at most two children: with 0 or 1 the add button is there, with 2 it is gone.
    // Other composites have no such cap.
    if (!(range && n >= 2)) {
      row->addWidget(makeSeriesIconButton(LucideIcon::plus, range ? l10n::uiText(l10n::GraphText::graphAddRangeMetric) : l10n::uiText(l10n::GraphText::graphAddChildMetric),
                                [this] { addRangeVariable(); }, header));
    }
    row->addStretch(1);
    column->addWidget(header);
  }
  // Recursive: each child selector builds its own child section in its constructor, ending at a
  // series that is not composite. The left margin of 24 adds up per level, so a grandchild sits 48
  // in.
  for (int i = 0; i < static_cast<int>(n); ++i) column->addWidget(new GraphDataSelector(childInputs(i), layout_, box));
  return box;
}

void GraphDataSelector::addRangeVariable() {
  auto children = inputs_.series.children;
  // The same cap as for the header button, checked again so that the method holds the rule whoever
  // calls it.
  if (inputs_.series.type == GraphType::range && children.size() >= 2) return;
  // The position is the size before the append: with one child present, the new one gets position
  // 1.
  children.push_back(newChildSeries(newSeriesKey(), createRandomColorWithOpacity(), static_cast<qint64>(children.size()),
                                    inputs_.series.calculationType));
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

// Like the other child edits, it works on a copy of the list and leaves inputs_ alone; the change
// becomes visible here once the owner passes the series back through setInputs.
void GraphDataSelector::updateRangeVariable(int index, const VadavuvVariable& child) {
  auto children = inputs_.series.children;
  // The sign is tested before the cast to an unsigned index, where -1 would become a huge number.
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  children[static_cast<std::size_t>(index)] = child;
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

void GraphDataSelector::removeRangeVariable(int index) {
  auto children = inputs_.series.children;
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  children.erase(children.begin() + index);
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

void GraphDataSelector::copyRangeVariable(int index) {
  auto children = inputs_.series.children;
  if (index < 0 || index >= static_cast<int>(children.size())) return;
  // The copy goes to the end, not next to its source: copying child 0 of three gives a fourth with
  // position 3. It gets fresh keys, so the two stay distinct, and a colour of its own.
  children.push_back(cloneVadavuvVariableWithFreshKeys(children[static_cast<std::size_t>(index)], newSeriesKey,
                                                       static_cast<qint64>(children.size()), createRandomColorWithOpacity()));
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

// A step of -1 moves up, 1 moves down. Child 2 moved up swaps with child 1; child 0 moved up gives
// other = -1 and returns without a report.
void GraphDataSelector::moveRangeVariable(int index, int step) {
  auto children = inputs_.series.children;
  const int other = index + step;
  if (index < 0 || other < 0 || index >= static_cast<int>(children.size()) || other >= static_cast<int>(children.size())) return;
  std::swap(children[static_cast<std::size_t>(index)], children[static_cast<std::size_t>(other)]);
  // The swap carries the old position values along with the children, so both are rewritten to
  // match their new places in the list.
  children[static_cast<std::size_t>(index)].position = index;
  children[static_cast<std::size_t>(other)].position = other;
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

}  // namespace vadavuv::ui::components

#include "moc_graph_data_selector.cpp"
