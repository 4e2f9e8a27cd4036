/*
 * Builds a collapsible panel of filter, time range, column and tag controls and floats it over a
 * placeholder widget in the explorer row. Edits go straight to the state through callbacks;
 * refresh() brings the state back into the controls, except for the filter editor, which holds its
 * own list. The row's layout sizes only the slot, and an event filter on the slot and the section
 * makes the card follow. A change of form, by button or by host width, ends in place(), which
 * sizes the slot, and then position(), which sizes the card.
 */
#include "features/explorer/training/explorer_sidebar.h"

#include "common_components/filter/filter_input.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "common_components/widgets/column_chip/column_chip.h"
#include "features/explorer/training/explorer_controller.h"
#include "l10n/texts/explorer_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/utils/formatters.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vadavuv::explorer {
namespace {

constexpr int kOpenWidth = 300;
constexpr int kStripWidth = 48;

QLabel* sectionLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from reading a label that looks like markup as rich text.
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
  // A plain QFrame line is drawn in the widget's foreground colour, so `color` in the sheet is
  // what tints it.
  line->setStyleSheet(QStringLiteral("color: %1;").arg(ui::currentTheme().colorScheme.outlineVariant.name()));
  return line;
}

// takeAt hands over the layout item but not its widget, so the two are released separately. The
// widget goes through deleteLater because a chip's own press callback may lead here, and the chip
// must outlive that call.
void clearLayout(QLayout* layout) {
  while (auto* item = layout->takeAt(0)) {
    if (auto* w = item->widget()) w->deleteLater();
    delete item;
  }
}

}  // namespace

// setCollapsed comes last because it reads the card, the slot, the content and the editors, which
// must all exist by then. The event filters are in place before it, so the first layout of the row
// already carries the card along.
ExplorerSidebar::ExplorerSidebar(SessionExplorerState* state, QWidget* section, QWidget* host)
    : QObject(section), state_(state), section_(section), host_(host) {
  QWidget* inside = buildInside();
  card_ = new ui::VadavuvCard(inside, section_);
  card_->setObjectName(QStringLiteral("explorerSidebar"));
  slot_ = new QWidget(section_);
  slot_->setObjectName(QStringLiteral("explorerSidebarSlot"));
  slot_->installEventFilter(this);
  section_->installEventFilter(this);
  setCollapsed(false);
}

QWidget* ExplorerSidebar::buildInside() {
  auto* inside = new QWidget;
  auto* sb = new QVBoxLayout(inside);
  sb->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  auto* collapse = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftClose, 18, true, inside);
  collapse->setObjectName(QStringLiteral("collapseExplorerSidebar"));
  collapse->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerCollapseSidebar));
  collapse->setOnPressed([this] {
    chosen_ = true;
    setCollapsed(true);
  });
  expandButton_ = new ui::VadavuvIconButton(ui::LucideIcon::panelLeftOpen, 18, true, inside);
  expandButton_->setObjectName(QStringLiteral("expandExplorerSidebar"));
  expandButton_->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerExpandSidebar));
  expandButton_->setOnPressed([this] {
    chosen_ = true;
    setCollapsed(false);
  });
  refreshButton_ = new ui::VadavuvIconButton(ui::LucideIcon::refreshCw, 18, true, inside);
  refreshButton_->setObjectName(QStringLiteral("refreshExplorerData"));
  refreshButton_->setTooltipText(l10n::uiText(l10n::ExplorerText::explorerRefreshData));
  refreshButton_->setOnPressed([this] {
    // A press during a load is dropped, not queued; refresh() also disables the button for that
    // time.
    if (!state_->table().isLoading()) state_->loadTrainingSessions();
  });
  top->addWidget(collapse);
  top->addWidget(expandButton_);
  top->addStretch(1);
  top->addWidget(refreshButton_);
  sb->addLayout(top);
  // Collapsed, only this row is left: it stays at the top of the strip.
  sb->setAlignment(top, Qt::AlignTop);

  content_ = new QWidget(inside);
  auto* content = new QVBoxLayout(content_);
  content->setContentsMargins(0, 8, 0, 0);
  content->setSpacing(12);
  buildSections(content);

  auto* scroll = new QScrollArea(inside);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // setWidget reparents content_ to the scroll area's viewport. setCollapsed counts on that when
  // it climbs two parents to reach the scroll area.
  scroll->setWidget(content_);
  sb->addWidget(scroll, 1);
  return inside;
}

void ExplorerSidebar::buildSections(QVBoxLayout* content) {
  const auto addSection = [&](const QString& label, QWidget* body) {
    auto* box = new QWidget(content_);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(sectionLabel(label, box));
    v->addWidget(body);
    // The line goes in front of a section unless it is the first, so the four sections get three
    // lines.
    if (content->count() > 0) content->addWidget(divider(content_));
    content->addWidget(box);
  };

  // The editor owns its list from here on and reports each new one.
  filterEditor_ = new ui::components::FilterInput(
      state_->filters(), [this](const std::vector<ui::VadavuvFilter>& filters) { state_->updateFilters(filters); },
      content_);
  addSection(l10n::uiText(l10n::ExplorerText::explorerFilter), filterEditor_);

  timeRange_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(state_->timeRange(), true, content_);
  timeRange_->setObjectName(QStringLiteral("explorerTimeRange"));
  timeRange_->setOnChanged([this](const ui::VadavuvTimeRange& range) { state_->setTimeRange(range); });
  addSection(l10n::uiText(l10n::ExplorerText::explorerTimeRange), timeRange_);

  addSection(l10n::uiText(l10n::ExplorerText::explorerColumns), buildColumnsSection());

  showTags_ = new ui::VadavuvCheckbox(state_->showTags(), l10n::uiText(l10n::ExplorerText::explorerShowTags), content_);
  showTags_->setObjectName(QStringLiteral("explorerShowTags"));
  showTags_->setOnChanged([this](bool value) { state_->setShowTags(value); });
  addSection(l10n::uiText(l10n::ExplorerText::explorerDisplay), showTags_);
  // The stretch takes the spare height, which keeps the sections packed at the top.
  content->addStretch(1);
}

QWidget* ExplorerSidebar::buildColumnsSection() {
  auto* columns = new QWidget(content_);
  auto* cl = new QVBoxLayout(columns);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(12);
  ui::components::QueryableMetricsDropdownOptions adder;
  adder.label = l10n::uiText(l10n::ExplorerText::explorerAddColumn);
  adder.width = std::numeric_limits<double>::infinity();
  adder.items = std::vector<ui::VadavuvQueryableMetric>{};
  // The domain is cut by length, nine characters: `training.loss` becomes `loss`. A name no longer
  // than that gives an empty string and is ignored.
  adder.onChanged = [this](const ui::VadavuvQueryableMetric& metric) {
    // The table's columns carry the names without the domain.
    const QString column = metric.variable.mid(QStringLiteral("training.").size());
    if (column.isEmpty()) return;
    QStringList selected = state_->selectedColumns();
    // A column picked twice keeps its place; the unchanged list is still handed to the state.
    if (!selected.contains(column)) selected << column;
    state_->updateSelectedColumns(selected);
  };
  addColumn_ = new ui::components::QueryableMetricsDropdown(adder, columns);
  addColumn_->setObjectName(QStringLiteral("explorerAddColumn"));
  cl->addWidget(addColumn_);
  columnChips_ = new QWidget(columns);
  new ui::FlowLayout(columnChips_, 6, 6);
  cl->addWidget(columnChips_);
  return columns;
}

void ExplorerSidebar::refresh() {
  refreshButton_->setEnabledInput(!state_->table().isLoading());
  timeRange_->setTimeRange(state_->timeRange());
  showTags_->setValue(state_->showTags());
  refreshColumns();
}

void ExplorerSidebar::refreshColumns() {
  const QStringList selected = state_->selectedColumns();
  const auto available = state_->getAvailableTrainingMetrics();
  std::vector<ui::VadavuvQueryableMetric> addable;
  for (const auto& m : available) {
    if (!selected.contains(m.variable.mid(QStringLiteral("training.").size()))) addable.push_back(m);
  }
  // The offered metrics can change while the selection stays the same, so they are set ahead of
  // the early return below.
  addColumn_->setItems(std::move(addable));
  // The comparison includes the order. A refresh for another reason leaves the chips alone instead
  // of rebuilding them.
  if (selected == shownColumns_) return;
  shownColumns_ = selected;
  clearLayout(columnChips_->layout());
  for (const auto& column : selected) {
    // The callback keeps its own copy of the name but reads the selection when pressed, so it
    // takes out one column from the current list, not from the list the chip was built with.
    auto* chip = new ui::components::ColumnChip(ui::getVariableFieldName(column), [this, column] {
      QStringList rest = state_->selectedColumns();
      rest.removeAll(column);
      state_->updateSelectedColumns(rest);
    }, false, columnChips_);
    columnChips_->layout()->addWidget(chip);
  }
  columnChips_->setVisible(!selected.isEmpty());
}

// shutForPhone_ marks a shut made by width, and only such a shut is undone by width. An untouched
// sidebar thus goes from 300 px to the strip when the host narrows and back when it widens.
// place() runs even after the user has chosen, since whether the open card floats still depends on
// the host.
void ExplorerSidebar::followHostWidth() {
  if (!chosen_) {
    const bool phone = ui::app_layout::isMobileSize(host_);
    if (phone && !collapsed_) {
      setCollapsed(true);
      shutForPhone_ = true;
    } else if (!phone && shutForPhone_) {
      shutForPhone_ = false;
      setCollapsed(false);
    }
  }
  place();
}

bool ExplorerSidebar::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == slot_ || watched == section_) && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    // Only the card is moved here; place() would set the slot's width again from inside its own
    // resize. The event then goes on to the watched widget as usual.
    position();
  }
  return QObject::eventFilter(watched, event);
}

void ExplorerSidebar::setCollapsed(bool collapsed) {
  collapsed_ = collapsed;
  // Hiding content_ alone would leave an empty scroll area in the strip, so the area around the
  // viewport is hidden too.
  content_->parentWidget()->parentWidget()->setVisible(!collapsed);
  content_->setVisible(!collapsed);
  expandButton_->setVisible(collapsed);
  // Only the sidebar's own buttons: the editors in it show and hide theirs themselves.
  for (auto* b : card_->findChildren<ui::VadavuvIconButton*>()) {
    // The expand button was just set to the opposite of the others; collapsed, it is the one
    // button of the row that stays.
    if (b == expandButton_ || filterEditor_->isAncestorOf(b) || columnChips_->isAncestorOf(b)) continue;
    b->setVisible(!collapsed);
  }
  place();
}

// The answer changes with the host's width without any call here, so place() has to run again
// after a host resize.
bool ExplorerSidebar::isFloating() const { return !collapsed_ && ui::app_layout::isMobileSize(host_); }

void ExplorerSidebar::place() {
  const int width = collapsed_ ? kStripWidth : kOpenWidth;
  // The layout applies the new width later; the slot's resize or move event then calls position()
  // once more with the final place.
  slot_->setFixedWidth(isFloating() ? kStripWidth : width);
  position();
}

void ExplorerSidebar::position() {
  int width = collapsed_ ? kStripWidth : kOpenWidth;
  // A floating card does not grow past the row: in a 260 px section it is 260 px wide, in a 400 px
  // one the full 300. The strip's 48 px is the floor.
  if (isFloating()) width = std::max(kStripWidth, std::min(width, section_->width()));
  card_->setFixedWidth(width);
  // The card is in no layout, so it takes its x from the slot and its height from the section.
  card_->setGeometry(slot_->x(), 0, width, section_->height());
  // The table column is created later under the same parent and would otherwise cover the floating
  // card.
  card_->raise();
}

}  // namespace vadavuv::explorer

#include "moc_explorer_sidebar.cpp"
