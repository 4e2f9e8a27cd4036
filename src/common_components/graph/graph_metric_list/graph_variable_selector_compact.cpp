/*
 * Draws a series as a header line and a collapsible body of settings, and redraws both from
 * inputs_ whenever new inputs arrive or the row is opened or closed. Edits leave through the
 * callbacks in the inputs and return through setInputs, so the widgets hold no series state of
 * their own. Three things outlive a redraw: the slide animation, the limit editor and the filter
 * popover. rebuild therefore has to put the current slide height on the new clip, move the limit
 * editor into the new body and give the popover its new trigger.
 */
#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"

#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/graph/graph_metric_list/series_popovers.h"
#include "common_components/queryable_metrics_dropdown/queryable_metrics_dropdown.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <limits>
#include "l10n/texts/explorer_texts.h"
#include "l10n/texts/graph_texts.h"

namespace vadavuv::ui::components {
namespace {

// Stacks the items in a box under a bold upper-case title, or without a label when the title is
// empty. The items are reparented to the box, which then owns them.
QWidget* section(const QString& title, const std::vector<QWidget*>& items, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(8);
  if (!title.isEmpty()) {
    auto* label = new QLabel(title.toUpper(), box);
    QFont f = currentTheme().labelSmall.font();
    f.setBold(true);
    label->setFont(f);
    column->addWidget(label);
  }
  for (auto* item : items) {
    item->setParent(box);
    column->addWidget(item);
  }
  return box;
}

// The header's title: it takes the width the row leaves it and is cut with an ellipsis there, so
// a long name never widens the row past a narrow editor (where the row scrolled sideways).
class ElidedTitle : public QLabel {
 public:
  ElidedTitle(QString text, QWidget* parent) : QLabel(parent), full_(std::move(text)) {
    // With an Ignored width policy the layout pays no attention to the size hint's width, so the
    // label can shrink below its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(full_);
    setText(full_);
  }
  // Measures the full text and not the shown one; otherwise a title once cut would keep asking for
  // its shortened width.
  QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(full_), QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, width());
    // Setting a text asks for a new layout, so it is set only when the cut really differs.
    if (shown != text()) setText(shown);
  }

 private:
  QString full_;
};

}  // namespace

// A parent whose name field is hidden is titled by its graph type and child count, with a singular
// text for exactly one child and a plural one otherwise, zero included. Range graphs have their
// own wording for both.
QString compactSeriesTitle(const SeriesRowInputs& in) {
  if (in.shouldHideParentNameField()) {
    const auto n = static_cast<qsizetype>(in.series.children.size());
    const bool range = in.series.type == GraphType::range;
    const QString count =
        n == 1 ? l10n::uiText(range ? l10n::GraphText::graphOneRangeMetric : l10n::GraphText::graphOneChildMetric)
               : l10n::uiText(range ? l10n::GraphText::graphRangeMetricCount : l10n::GraphText::graphChildMetricCount).arg(n);
    return QStringLiteral("%1 (%2)").arg(graphTypeLabel(in.series.type), count);
  }
  if (!in.series.name.isEmpty()) return in.series.name;
  if (!in.series.metric.isEmpty()) return in.series.metric;
  return l10n::uiText(l10n::GraphText::graphSelectMetric);
}

GraphVariableSelectorCompact::GraphVariableSelectorCompact(SeriesRowInputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("graphVariableSelectorCompact"));
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(250);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    // Both pointers are null until the first rebuild, which runs after this connection is made.
    if (!clip_ || !body_) return;
    // The slide is a height limit on the clip around a body of constant size: at 0.5, a body 400
    // px tall is shown through 200 px.
    clip_->setMaximumHeight(static_cast<int>(body_->sizeHint().height() * v.toDouble()));
    // At zero the clip is hidden as well, so that a closed row does not keep the layout's spacing
    // below its header.
    clip_->setVisible(v.toDouble() > 0.0);
  });
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(8, 8, 8, 8);
  column_->setSpacing(4);
  rebuild();
}

void GraphVariableSelectorCompact::setInputs(SeriesRowInputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

QString GraphVariableSelectorCompact::title() const { return compactSeriesTitle(inputs_); }

void GraphVariableSelectorCompact::toggleCollapse() {
  collapsed_ = !collapsed_;
  animation_->setDirection(collapsed_ ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
  // A press during the slide only reverses it from where it stands; starting it again would make
  // the body jump.
  if (animation_->state() != QAbstractAnimation::Running) animation_->start();
  // The header has to be drawn again for the other chevron and tooltip.
  rebuild();
}

// Replaces the header and the clip, keeping the point the slide has reached. The old widgets are
// hidden at once but deleted later, because the call often comes from a button inside them.
void GraphVariableSelectorCompact::rebuild() {
  // The limit editor is kept across rebuilds (see buildBody); everything else is drawn afresh.
  for (QWidget* old : {header_, clip_}) {
    if (!old) continue;
    column_->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  // Cleared first, as the old button goes with the old body and buildBody sets a new one only for
  // a series that is not a composite parent.
  filterButton_ = nullptr;
  header_ = buildHeader();
  column_->addWidget(header_);
  clip_ = new QWidget(this);
  auto* clipColumn = new QVBoxLayout(clip_);
  clipColumn->setContentsMargins(0, 0, 0, 0);
  auto* divider = new QFrame(clip_);
  divider->setFrameShape(QFrame::HLine);
  clipColumn->addWidget(divider);
  body_ = buildBody();
  body_->setParent(clip_);
  clipColumn->addWidget(body_);
  column_->addWidget(clip_);
  // In mid-slide the animated value decides, not collapsed_, which already holds the state being
  // moved to.
  const double shown = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble()
                                                                           : (collapsed_ ? 0.0 : 1.0);
  clip_->setVisible(shown > 0.0);
  // The filter popover stays open across the rebuilds its reports cause, under the new button.
  if (filters_ && filters_->isOpen()) {
    // The old anchor is about to be deleted, so the panel is hung on the new button; a series that
    // has become a composite parent has none, and the panel closes.
    if (filterButton_) filters_->setAnchor(filterButton_);
    else filters_->hide();
  }
  // A new clip has no height limit, so without this the body would flash at full height until the
  // next animation step.
  if (animation_->state() == QAbstractAnimation::Running) {
    clip_->setMaximumHeight(static_cast<int>(body_->sizeHint().height() * shown));
  }
}

void GraphVariableSelectorCompact::toggleFilters() {
  // There is no filter button on a composite parent, so there is nothing to open under.
  if (!filterButton_) return;
  if (!filters_) {
    QPointer<GraphVariableSelectorCompact> self(this);
    // Made on first use and then kept. The callback reads inputs_ when a list is reported, so a
    // popover that stays open over several edits adds its filters to the latest series.
    filters_ = new SeriesFilterPopover([self](const std::vector<VadavuvFilter>& f) {
      if (self) self->inputs_.report(self->inputs_.series.copyWith({.filters = f}));
    }, this);
  }
  filters_->toggle(filterButton_, inputs_.series.filters);
}

// Builds the one-line header. The order, copy and remove buttons carry a copy of the inputs, which
// stays correct because new inputs bring a new header.
QWidget* GraphVariableSelectorCompact::buildHeader() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  // Positions count from 0 and are shown from 1.
  auto* position = new QLabel(QString::number(inputs_.series.position + 1), header);
  position->setFixedWidth(24);
  row->addWidget(position);
  const SeriesRowInputs in = inputs_;
  row->addWidget(makeMoveUpButton(in, header));
  row->addWidget(makeMoveDownButton(in, header));
  auto* title = new ElidedTitle(compactSeriesTitle(inputs_), header);
  title->setObjectName(QStringLiteral("seriesTitle"));
  // The title is the one stretching item, so it alone gives way when the row is narrow.
  row->addWidget(title, 1);
  if (!inputs_.isCompositeParent()) {
    row->addWidget(makeSeriesColorSwatch(ensureColorNotTransparent(inputs_.series.color), QSize(24, 20), 4,
                                         [this] { openSeriesColorDialog(this, inputs_); }, header));
  }
  row->addWidget(makeCopyButton(in, header));
  row->addWidget(makeRemoveButton(in, header));
  QWidget* toggle = makeSeriesIconButton(collapsed_ ? LucideIcon::chevronDown : LucideIcon::chevronUp,
                            collapsed_ ? l10n::uiText(l10n::ExplorerText::explorerExpand) : l10n::uiText(l10n::ExplorerText::explorerCollapse),
                            [this] { toggleCollapse(); }, header);
  toggle->setObjectName(QStringLiteral("seriesExpand"));
  row->addWidget(toggle);
  return header;
}

// Builds the settings in sections, leaving out those that do not fit the series: a composite
// parent has no metric, calculation, colour, time range or filters, and a sub row has no graph
// type, axis sides, visualizations or limits.
QWidget* GraphVariableSelectorCompact::buildBody() {
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(12);
  const SeriesRowInputs in = inputs_;
  std::vector<QWidget*> first;
  if (!in.shouldHideParentNameField()) first.push_back(makeSeriesNameField(in, std::nullopt, body));
  if (!in.isCompositeParent()) {
    // The false keeps the series' colour when another metric is picked, instead of taking the
    // theme's colour for it.
    first.push_back(makeSeriesMetricPicker(in, false, true, std::numeric_limits<double>::infinity(), body));
    first.push_back(makeCalculationDropdown(in, l10n::uiText(l10n::GraphText::graphSelectCalculationType),
                                            l10n::uiText(l10n::GraphText::graphCalculationType), std::nullopt, body));
  }
  // The graph type can be chosen with box coordinates alone, while the axis sides below are
  // offered for everything but polar.
  if (in.coordinatesType == CoordinatesType::box && !in.isSubRow) first.push_back(makeGraphTypeDropdown(in, std::nullopt, body));
  if (in.coordinatesType != CoordinatesType::polar && !in.isSubRow) {
    auto* sides = new QWidget(body);
    auto* row = new QHBoxLayout(sides);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(makeYAxisDropdown(in, std::nullopt, sides));
    row->addWidget(makeXAxisDropdown(in, std::nullopt, sides));
    first.push_back(sides);
  }
  if (!in.isCompositeParent()) {
    auto* color = new VadavuvButton(l10n::uiText(l10n::GraphText::graphColor), body);
    color->setIcon(LucideIcon::flower);
    color->setBackgroundColor(QColor::fromRgba(ensureColorNotTransparent(in.series.color)));
    color->setOnPressed([this] { openSeriesColorDialog(this, inputs_); });
    first.push_back(color);
  }
  column->addWidget(section(QString(), first, body));
  if (!in.isSubRow) column->addWidget(section(l10n::uiText(l10n::GraphText::graphVisualizations), makeVisualizationChecks(in, body), body));
  if (in.overlaysSupported() && !in.isSubRow) {
    // One limit editor for the row's life: its entry, and a sheet open on a phone, follow every
    // rebuild, and each list it reports goes into the series as it is then.
    if (limits_) {
      // Reusing the editor is possible because the old body is still alive here: its deletion
      // waits for the event loop, and section moves the editor out before that.
      limits_->setLimits(in.series.limits);
    } else {
      limits_ = new GraphLimitEditor(in.series.limits, [this](const std::vector<GraphLimit>& l) {
        inputs_.report(inputs_.series.copyWith({.limits = l}));
      }, body);
    }
    column->addWidget(section(l10n::uiText(l10n::GraphText::graphExtraVisualizations), {limits_}, body));
    // Qt hides a widget when its parent changes, so a reused editor has to be shown again.
    limits_->show();
  } else if (limits_) {
    limits_->hide();
    limits_->deleteLater();
    // The pointer must be cleared, so that a series that supports overlays again gets a new editor
    // and not a deleted one.
    limits_ = nullptr;
  }
  if (!in.isCompositeParent()) {
    std::vector<QWidget*> settings;
    // Without a range of its own the series offers a button that gives it one; with one it shows
    // the picker and a cross. The cross goes through onClearTimeRange and does not report an
    // edited series.
    if (!in.series.timeRange) {
      auto* use = new VadavuvTextButton(l10n::uiText(l10n::GraphText::graphUseMetricTime), body);
      use->setLeadingIcon(LucideIcon::clock);
      use->setObjectName(QStringLiteral("useMetricSpecificTime"));
      connect(use, &QAbstractButton::clicked, this, [in] { in.report(in.series.copyWith({.timeRange = timeRangeToSet(in)})); });
      settings.push_back(use);
    } else {
      auto* row = new QWidget(body);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(new QLabel(l10n::uiText(l10n::GraphText::graphMetricTimeRange), row), 1);
      h->addWidget(makeSeriesIconButton(LucideIcon::x, l10n::uiText(l10n::GraphText::graphClearMetricTimeRangeShort),
                              [in] { if (in.onClearTimeRange) in.onClearTimeRange(); }, row));
      settings.push_back(row);
      settings.push_back(makeSeriesTimeRangePicker(in, body));
    }
    const auto n = in.series.filters.size();
    auto* filters = new VadavuvTextButton(
        n > 0 ? l10n::uiText(l10n::GraphText::graphMetricFiltersCount).arg(n) : l10n::uiText(l10n::GraphText::graphAddMetricFilters), body);
    filters->setLeadingIcon(n > 0 ? LucideIcon::listFilter : LucideIcon::filter);
    filters->setObjectName(QStringLiteral("metricSpecificFilters"));
    // Remembered so that toggleFilters and the next rebuild can place the popover under it.
    filterButton_ = filters;
    connect(filters, &QAbstractButton::clicked, this, [this] { toggleFilters(); });
    settings.push_back(filters);
    if (n > 0) settings.push_back(makeSeriesFilterChips(in, body));
    column->addWidget(section(l10n::uiText(l10n::GraphText::graphMetricSettings), settings, body));
  }
  return body;
}

}  // namespace vadavuv::ui::components

#include "moc_graph_variable_selector_compact.cpp"
