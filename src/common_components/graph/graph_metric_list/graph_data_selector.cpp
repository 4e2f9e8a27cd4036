#include "common_components/graph/graph_metric_list/graph_data_selector.h"

#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"
#include "common_components/graph/graph_widget_editor/graph_editor_model.h"
#include "common_components/querable_metrics_dropdown_v2/querable_metrics_dropdown_v2.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/utils/wrap_layout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace vadavuv::ui::components {
namespace {

constexpr int kExpandWidth = 1200;

VadavuvIconButton* iconButton(LucideIcon icon, const QString& tooltip, std::function<void()> action, QWidget* parent) {
  auto* b = new VadavuvIconButton(icon, 16, true, parent);
  b->setTooltipText(tooltip);
  b->setObjectName(tooltip);
  b->setOnPressed(std::move(action));
  return b;
}

class ColorSwatch : public QWidget {
 public:
  ColorSwatch(QRgb color, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), color_(color), onTap_(std::move(onTap)) {
    setFixedSize(24, 24);
    setToolTip(QStringLiteral("Change color"));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("seriesColorSwatch"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(currentTheme().colorScheme.outlineVariant, 1));
    p.setBrush(QColor::fromRgba(color_));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onTap_) onTap_();
  }

 private:
  QRgb color_;
  std::function<void()> onTap_;
};

// A framed section: the title in upper case, its items in a wrapping row.
QWidget* detailSection(const QString& title, const std::vector<QWidget*>& items, QWidget* footer, QWidget* parent) {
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
  auto* wrap = new WrapLayout(box, 8, 8);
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

void GraphDataSelector::setDetailsExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  rebuild();
}

void GraphDataSelector::applyWidth(int w) {
  if (!lastWidth_ || ((*lastWidth_ >= kExpandWidth) != (w >= kExpandWidth))) {
    const bool next = w >= kExpandWidth;
    lastWidth_ = w;
    if (next != expanded_) setDetailsExpanded(next);
    return;
  }
  lastWidth_ = w;
}

void GraphDataSelector::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (layout_ == VariableSelectorLayoutType::desktop) applyWidth(event->size().width());
}

std::vector<GraphDataSelector*> GraphDataSelector::childRows() const {
  std::vector<GraphDataSelector*> out;
  for (const auto& child : inputs_.series.children) {
    const auto it = childRows_.find(child.key);
    if (it != childRows_.end()) out.push_back(it->second);
  }
  return out;
}

void GraphDataSelector::rebuild() {
  if (main_) {
    if (compact_ && main_ == compact_ && layout_ == VariableSelectorLayoutType::compact) {
      compact_->setInputs(inputs_);
    } else {
      column_->removeWidget(main_);
      main_->hide();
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
}

QWidget* GraphDataSelector::buildDesktop() {
  const SeriesRowInputs in = inputs_;
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* primary = new QWidget(box);
  auto* wrap = new WrapLayout(primary, 8, 8);
  auto* position = new QLabel(QString::number(in.series.position + 1), primary);
  position->setMinimumHeight(38);
  wrap->addWidget(position);
  wrap->addWidget(iconButton(LucideIcon::arrowUp, QStringLiteral("Move up"), [in] { if (in.onMoveUp) in.onMoveUp(); }, primary));
  wrap->addWidget(iconButton(LucideIcon::arrowDown, QStringLiteral("Move down"), [in] { if (in.onMoveDown) in.onMoveDown(); }, primary));
  wrap->addWidget(iconButton(LucideIcon::copy, QStringLiteral("Copy metric"), [in] { if (in.onCopy) in.onCopy(in.series); }, primary));
  wrap->addWidget(iconButton(LucideIcon::trash, QStringLiteral("Remove metric"), [in] { if (in.onRemoved) in.onRemoved(in.series); }, primary));
  if (!in.isCompositeParent()) {
    wrap->addWidget(makeSeriesMetricPicker(in, true, true, 240, primary));
    wrap->addWidget(makeCalculationDropdown(in, QStringLiteral("Calc type"), QStringLiteral("Calc type"), 120, primary));
  }
  if (in.coordinatesType == CoordinatesType::box && !in.isSubRow) wrap->addWidget(makeGraphTypeDropdown(in, 120, primary));
  if (!in.isCompositeParent()) {
    wrap->addWidget(new ColorSwatch(ensureColorNotTransparent(in.series.color),
                                    [this] { openSeriesColorDialog(this, inputs_); }, primary));
  }
  wrap->addWidget(iconButton(expanded_ ? LucideIcon::chevronUp : LucideIcon::chevronDown,
                             expanded_ ? QStringLiteral("Show less") : QStringLiteral("Show more"),
                             [this] { setDetailsExpanded(!expanded_); }, primary));
  column->addWidget(primary);
  if (!expanded_) return box;

  // Basics.
  std::vector<QWidget*> basics;
  if (!in.shouldHideParentNameField()) {
    VadavuvSaveableTextField::Options name;
    name.initialValue = in.series.name;
    name.label = QStringLiteral("Display Name");
    name.hint = QStringLiteral("Use custom name");
    name.width = 220;
    basics.push_back(new VadavuvSaveableTextField(
        name, [in](const QString& text) { in.report(in.series.copyWith({.name = text})); }, box));
  }
  if (in.coordinatesType != CoordinatesType::polar && !in.isSubRow) {
    basics.push_back(makeYAxisDropdown(in, 120, box));
    basics.push_back(makeXAxisDropdown(in, 120, box));
  }
  if (auto* s = detailSection(QStringLiteral("Basics"), basics, nullptr, box)) column->addWidget(s);

  // Display: the overlays and the limits, laid out inline.
  std::vector<QWidget*> display;
  if (!in.isSubRow) {
    for (auto* check : makeVisualizationChecks(in, box)) display.push_back(check);
  }
  if (in.overlaysSupported() && !in.isSubRow) {
    limits_ = new GraphLimitEditor(in.series.limits, [in](const std::vector<GraphLimit>& l) {
      in.report(in.series.copyWith({.limits = l}));
    }, box);
  } else {
    limits_ = nullptr;
  }
  if (auto* s = detailSection(QStringLiteral("Display"), display, limits_, box)) column->addWidget(s);

  // Data: its own time range and filters.
  std::vector<QWidget*> data;
  if (!in.isCompositeParent()) {
    if (in.series.timeRange) {
      auto* clear = iconButton(LucideIcon::x, QStringLiteral("Clear metric-specific time range"),
                               [in] { if (in.onClearTimeRange) in.onClearTimeRange(); }, box);
      clear->setDestructive(true);
      data.push_back(clear);
    } else {
      data.push_back(iconButton(LucideIcon::clock, QStringLiteral("Set metric-specific time range"),
                                [in] { in.report(in.series.copyWith({.timeRange = timeRangeToSet(in)})); }, box));
    }
  }
  if (in.series.timeRange) data.push_back(makeSeriesTimeRangePicker(in, box));
  if (!in.isCompositeParent()) {
    const bool has = !in.series.filters.empty();
    data.push_back(iconButton(has ? LucideIcon::listFilter : LucideIcon::filter,
                              has ? QStringLiteral("Metric specific filters active") : QStringLiteral("Add metric specific filters"),
                              [this] { openSeriesFilterDialog(this, inputs_); }, box));
  }
  QWidget* chips = in.series.filters.empty() ? nullptr : makeSeriesFilterChips(in, box);
  auto* dataSection = detailSection(QStringLiteral("Data"), data, chips, box);
  if (!dataSection) dataSection = detailSection(QStringLiteral("Data"), {}, new QWidget, box);
  column->addWidget(dataSection);
  return box;
}

SeriesRowInputs GraphDataSelector::childInputs(int index) const {
  const auto& child = inputs_.series.children[static_cast<std::size_t>(index)];
  SeriesRowInputs in;
  in.series = child;
  in.xAxisType = inputs_.xAxisType;
  in.coordinatesType = inputs_.coordinatesType;
  in.isSubRow = true;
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
  if (!inputs_.series.isComposite()) {
    childRows_.clear();
    return nullptr;
  }
  auto* box = new QWidget(this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 0, 0, 0);
  column->setSpacing(4);
  const bool range = inputs_.series.type == GraphType::range;
  const auto n = inputs_.series.children.size();
  if (!inputs_.isSubRow) {
    auto* header = new QWidget(box);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("— %1 (%2)").arg(range ? QStringLiteral("Range metrics") : QStringLiteral("Child metrics")).arg(n), header));
    if (!(range && n >= 2)) {
      row->addWidget(iconButton(LucideIcon::plus, range ? QStringLiteral("Add range metric") : QStringLiteral("Add child metric"),
                                [this] { addRangeVariable(); }, header));
    }
    row->addStretch(1);
    column->addWidget(header);
  }
  std::map<QString, GraphDataSelector*> rows;
  for (int i = 0; i < static_cast<int>(n); ++i) {
    auto* child = new GraphDataSelector(childInputs(i), layout_, box);
    rows[inputs_.series.children[static_cast<std::size_t>(i)].key] = child;
    column->addWidget(child);
  }
  childRows_ = std::move(rows);
  return box;
}

void GraphDataSelector::addRangeVariable() {
  auto children = inputs_.series.children;
  if (inputs_.series.type == GraphType::range && children.size() >= 2) return;
  children.push_back(newChildSeries(newSeriesKey(), createRandomColorWithOpacity(), static_cast<qint64>(children.size()),
                                    inputs_.series.calculationType));
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

void GraphDataSelector::updateRangeVariable(int index, const VadavuvVariable& child) {
  auto children = inputs_.series.children;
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
  children.push_back(cloneVadavuvVariableWithFreshKeys(children[static_cast<std::size_t>(index)], newSeriesKey,
                                                       static_cast<qint64>(children.size()), createRandomColorWithOpacity()));
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

void GraphDataSelector::moveRangeVariable(int index, int step) {
  auto children = inputs_.series.children;
  const int other = index + step;
  if (index < 0 || other < 0 || index >= static_cast<int>(children.size()) || other >= static_cast<int>(children.size())) return;
  std::swap(children[static_cast<std::size_t>(index)], children[static_cast<std::size_t>(other)]);
  children[static_cast<std::size_t>(index)].position = index;
  children[static_cast<std::size_t>(other)].position = other;
  inputs_.report(inputs_.series.copyWith({.children = children}));
}

}  // namespace vadavuv::ui::components
