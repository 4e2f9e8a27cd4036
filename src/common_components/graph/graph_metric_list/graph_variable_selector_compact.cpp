#include "common_components/graph/graph_metric_list/graph_variable_selector_compact.h"

#include "common_components/graph/graph_limit_widget/graph_limit_widget.h"
#include "common_components/querable_metrics_dropdown_v2/querable_metrics_dropdown_v2.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"
#include "vadavuv_ui_library/input/vadavuv_saveable_text_field.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <limits>

namespace vadavuv::ui::components {
namespace {

// A small rounded colour swatch that opens the colour dialog.
class Swatch : public QWidget {
 public:
  Swatch(QRgb color, std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), color_(color), onTap_(std::move(onTap)) {
    setFixedSize(24, 20);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Change color"));
    setObjectName(QStringLiteral("seriesColorSwatch"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(currentTheme().colorScheme.outlineVariant, 1));
    p.setBrush(QColor::fromRgba(color_));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  }
  void mouseReleaseEvent(QMouseEvent*) override {
    if (onTap_) onTap_();
  }

 private:
  QRgb color_;
  std::function<void()> onTap_;
};

VadavuvIconButton* iconButton(LucideIcon icon, const QString& tooltip, std::function<void()> action, QWidget* parent) {
  auto* b = new VadavuvIconButton(icon, 16, true, parent);
  b->setTooltipText(tooltip);
  b->setObjectName(tooltip);
  b->setOnPressed(std::move(action));
  return b;
}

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

}  // namespace

QString compactSeriesTitle(const SeriesRowInputs& in) {
  if (in.shouldHideParentNameField()) {
    const auto n = in.series.children.size();
    QString noun = in.series.type == GraphType::range ? QStringLiteral("range metric") : QStringLiteral("child metric");
    if (n != 1) noun += QLatin1Char('s');
    return QStringLiteral("%1 (%2 %3)").arg(graphTypeLabel(in.series.type)).arg(n).arg(noun);
  }
  if (!in.series.name.isEmpty()) return in.series.name;
  if (!in.series.metric.isEmpty()) return in.series.metric;
  return QStringLiteral("Select metric");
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
    if (!clip_ || !body_) return;
    clip_->setMaximumHeight(static_cast<int>(body_->sizeHint().height() * v.toDouble()));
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
  if (animation_->state() != QAbstractAnimation::Running) animation_->start();
  rebuild();
}

void GraphVariableSelectorCompact::rebuild() {
  // The limit editor keeps its entry across rebuilds; everything else is drawn afresh.
  for (QWidget* old : {header_, clip_}) {
    if (!old) continue;
    column_->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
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
  const double shown = animation_->state() == QAbstractAnimation::Running ? animation_->currentValue().toDouble()
                                                                           : (collapsed_ ? 0.0 : 1.0);
  clip_->setVisible(shown > 0.0);
  if (animation_->state() == QAbstractAnimation::Running) {
    clip_->setMaximumHeight(static_cast<int>(body_->sizeHint().height() * shown));
  }
}

QWidget* GraphVariableSelectorCompact::buildHeader() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* position = new QLabel(QString::number(inputs_.series.position + 1), header);
  position->setFixedWidth(24);
  row->addWidget(position);
  const SeriesRowInputs in = inputs_;
  row->addWidget(iconButton(LucideIcon::arrowUp, QStringLiteral("Move up"), [in] { if (in.onMoveUp) in.onMoveUp(); }, header));
  row->addWidget(iconButton(LucideIcon::arrowDown, QStringLiteral("Move down"), [in] { if (in.onMoveDown) in.onMoveDown(); }, header));
  auto* title = new QLabel(header);
  title->setObjectName(QStringLiteral("seriesTitle"));
  title->setText(title->fontMetrics().elidedText(compactSeriesTitle(inputs_), Qt::ElideRight, 260));
  title->setToolTip(compactSeriesTitle(inputs_));
  row->addWidget(title, 1);
  if (!inputs_.isCompositeParent()) {
    row->addWidget(new Swatch(ensureColorNotTransparent(inputs_.series.color),
                              [this] { openSeriesColorDialog(this, inputs_); }, header));
  }
  row->addWidget(iconButton(LucideIcon::copy, QStringLiteral("Copy metric"), [in] { if (in.onCopy) in.onCopy(in.series); }, header));
  row->addWidget(iconButton(LucideIcon::trash, QStringLiteral("Remove metric"), [in] { if (in.onRemoved) in.onRemoved(in.series); }, header));
  row->addWidget(iconButton(collapsed_ ? LucideIcon::chevronDown : LucideIcon::chevronUp,
                            collapsed_ ? QStringLiteral("Expand") : QStringLiteral("Collapse"),
                            [this] { toggleCollapse(); }, header));
  return header;
}

QWidget* GraphVariableSelectorCompact::buildBody() {
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(12);
  const SeriesRowInputs in = inputs_;
  std::vector<QWidget*> first;
  if (!in.shouldHideParentNameField()) {
    VadavuvSaveableTextField::Options name;
    name.initialValue = in.series.name;
    name.label = QStringLiteral("Display Name");
    name.hint = QStringLiteral("Use custom name");
    first.push_back(new VadavuvSaveableTextField(
        name, [in](const QString& text) { in.report(in.series.copyWith({.name = text})); }, body));
  }
  if (!in.isCompositeParent()) {
    first.push_back(makeSeriesMetricPicker(in, false, true, std::numeric_limits<double>::infinity(), body));
    first.push_back(makeCalculationDropdown(in, QStringLiteral("Select calculation type"),
                                            QStringLiteral("Calculation Type"), std::nullopt, body));
  }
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
    auto* color = new VadavuvButton(QStringLiteral("Color"), body);
    color->setIcon(LucideIcon::flower);
    color->setBackgroundColor(QColor::fromRgba(ensureColorNotTransparent(in.series.color)));
    connect(color, &QAbstractButton::clicked, this, [this] { openSeriesColorDialog(this, inputs_); });
    first.push_back(color);
  }
  column->addWidget(section(QString(), first, body));
  if (!in.isSubRow) column->addWidget(section(QStringLiteral("Visualizations"), makeVisualizationChecks(in, body), body));
  if (in.overlaysSupported() && !in.isSubRow) {
    limits_ = new GraphLimitEditor(in.series.limits, [in](const std::vector<GraphLimit>& l) {
      in.report(in.series.copyWith({.limits = l}));
    }, body);
    column->addWidget(section(QStringLiteral("Extra Visualizations"), {limits_}, body));
  } else {
    limits_ = nullptr;
  }
  if (!in.isCompositeParent()) {
    std::vector<QWidget*> settings;
    if (!in.series.timeRange) {
      auto* use = new VadavuvTextButton(QStringLiteral("Use metric specific time"), body);
      use->setLeadingIcon(LucideIcon::clock);
      use->setObjectName(QStringLiteral("useMetricSpecificTime"));
      connect(use, &QAbstractButton::clicked, this, [in] { in.report(in.series.copyWith({.timeRange = timeRangeToSet(in)})); });
      settings.push_back(use);
    } else {
      auto* row = new QWidget(body);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(0, 0, 0, 0);
      h->addWidget(new QLabel(QStringLiteral("Metric specific time range"), row), 1);
      h->addWidget(iconButton(LucideIcon::x, QStringLiteral("Clear metric specific time range"),
                              [in] { if (in.onClearTimeRange) in.onClearTimeRange(); }, row));
      settings.push_back(row);
      settings.push_back(makeSeriesTimeRangePicker(in, body));
    }
    const auto n = in.series.filters.size();
    auto* filters = new VadavuvTextButton(
        n > 0 ? QStringLiteral("Metric specific filters (%1)").arg(n) : QStringLiteral("Add metric specific filters"), body);
    filters->setLeadingIcon(n > 0 ? LucideIcon::listFilter : LucideIcon::filter);
    filters->setObjectName(QStringLiteral("metricSpecificFilters"));
    connect(filters, &QAbstractButton::clicked, this, [this] { openSeriesFilterDialog(this, inputs_); });
    settings.push_back(filters);
    if (n > 0) settings.push_back(makeSeriesFilterChips(in, body));
    column->addWidget(section(QStringLiteral("Metric specific Settings"), settings, body));
  }
  return body;
}

}  // namespace vadavuv::ui::components
