/*
 * Builds the card of one training-session template, with a header that stays in view and a step
 * structure that slides open below it. Free functions turn the data into colours, texts and rows
 * of step indices, and the widgets draw the results. The constructor builds the header, a
 * collapsed section and one animation. A tap on the header runs toggleExpanded, which lays out the
 * phase cards for the current width and starts the animation, whose values set the section's
 * maximum height. Two fields steer this: expanded_ decides how animation values and resizes are
 * treated, and flowPerRow_ spares rebuilds that would change nothing.
 */
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_widget.h"

#include "l10n/texts/planning_texts.h"
#include "vadavuv_ui_library/card/vadavuv_card.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/layout/flow_layout.h"
#include "vadavuv_ui_library/tags/tag_chip_squared.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <QEasingCurve>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace vadavuv::ui {

// Lower-casing first lets "warmUp" match "warmup"; the underscore spellings need their own test.
// An empty or unknown class falls through to grey.
QColor intensityClassColor(const QString& intensityClass) {
  const QString c = intensityClass.toLower();
  if (c == u"warmup" || c == u"warm_up") return QColor::fromRgba(0xFFFF9800);
  if (c == u"active") return QColor::fromRgba(0xFF4CAF50);
  if (c == u"rest" || c == u"recovery") return QColor::fromRgba(0xFF2196F3);
  if (c == u"cooldown" || c == u"cool_down") return QColor::fromRgba(0xFF9C27B0);
  return QColor::fromRgba(0xFF9E9E9E);
}

// Tests whether a value is present, not whether it is above zero, so a planned 0 still gets its
// chip. The order of the pushes is the order on screen.
std::vector<TemplateMetricChip> templateMetricChips(const TrainingSessionTemplateData& d) {
  std::vector<TemplateMetricChip> chips;
  if (d.totalTimePlanned) chips.push_back({LucideIcon::clock, toFixed(*d.totalTimePlanned, 1) + u'h'});
  if (d.tssPlanned) chips.push_back({LucideIcon::activity, QStringLiteral("TSS ") + toFixed(*d.tssPlanned, 0)});
  // Dividing by 1000 takes the stored metres to kilometres: 10500 shows as "10.5 km".
  if (d.distancePlanned)
    chips.push_back({LucideIcon::route, toFixed(*d.distancePlanned / 1000.0, 1) + QStringLiteral(" km")});
  if (d.ifPlanned) chips.push_back({LucideIcon::gauge, QStringLiteral("IF ") + toFixed(*d.ifPlanned, 2)});
  if (d.caloriesPlanned) chips.push_back({LucideIcon::flame, toFixed(*d.caloriesPlanned, 0) + QStringLiteral(" kcal")});
  if (d.elevationGainPlanned)
    chips.push_back({LucideIcon::mountain, toFixed(*d.elevationGainPlanned, 0) + u'm'});
  return chips;
}

// A repeat count of 1 still prefixes the name, as in "1x Intervals"; only an absent count leaves
// the name bare.
QString phaseCardTitle(const WorkoutStepData& step) {
  if (step.repeatCount) return QString::number(*step.repeatCount) + QStringLiteral("x ") + step.name;
  return step.name;
}

QString phaseCardDetail(const WorkoutStepData& step) {
  // The length is shown without decimals and the unit as stored, with no plural or conversion.
  QString text = toFixed(step.lengthValue, 0) + u' ' + step.lengthUnit;
  if (step.intensityTarget) text += QStringLiteral(" @ ") + *step.intensityTarget;
  return text;
}

// Finds the largest n with n * 120 + (n - 1) * 30 <= width - 16, that is, cards of 120 pixels with
// 30 allowed for each gap. A width of 576 gives floor(590 / 150) = 3, and with two steps the
// result is capped at 2.
int snakeCardsPerRow(double width, int steps) {
  const int n = static_cast<int>(std::floor((width - 16 + 30) / 150));
  // The upper bound is kept at 1 or more because std::clamp is undefined when it lies below the
  // lower bound, as it would with no steps.
  return std::clamp(n, 1, std::max(1, steps));
}

// Cuts the step indices into runs of perRow and turns every second run round. Five steps at two
// per row give [0, 1], then [3, 2] marked reversed, then [4]; no steps give no rows.
std::vector<SnakeRow> snakeRows(int steps, int perRow) {
  std::vector<SnakeRow> rows;
  // With a perRow of 0 start would not advance and the loop would not end.
  perRow = std::max(1, perRow);
  for (int start = 0, i = 0; start < steps; start += perRow, ++i) {
    SnakeRow row;
    row.reversed = i % 2 == 1;
    for (int s = start; s < std::min(steps, start + perRow); ++s) row.steps.push_back(s);
    if (row.reversed) std::reverse(row.steps.begin(), row.steps.end());
    rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// Replaces the alpha instead of scaling it, so any transparency the colour already had is lost.
QColor withOpacity(QColor c, double a) {
  c.setAlphaF(a);
  return c;
}

QLabel* styledLabel(const QString& text, QFont font, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Keeps titles, descriptions and step names literal; by default QLabel renders text that looks
  // like markup as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

QLabel* iconLabel(LucideIcon icon, qreal size, const QColor& color, QWidget* parent) {
  auto* label = styledLabel(lucideGlyph(icon), lucideFont(size), color, parent);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// The header reports a press as a tap.
class TapArea : public QWidget {
 public:
  TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Acts on release, and only inside the area, so dragging off before letting go cancels the
    // tap. An empty callback is skipped, since calling an empty std::function throws.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

// One top-level step: a coloured bar on the left, its name and its length and target.
class PhaseCard : public QWidget {
 public:
  // Copies the colour and the texts, so the step need not outlive the constructor. Its subSteps
  // are not drawn.
  PhaseCard(const WorkoutStepData& step, QWidget* parent) : QWidget(parent), color_(intensityClassColor(step.intensityClass)) {
    setObjectName(QStringLiteral("templatePhaseCard"));
    const auto& theme = currentTheme();
    auto* layout = new QVBoxLayout(this);
    // The extra 4 on the left makes room for the coloured bar that paintEvent draws there.
    layout->setContentsMargins(12 + 4, 8, 12, 8);
    layout->setSpacing(2);
    QFont titleFont = theme.bodySmall.withWeight(600).withSize(12).font();
    layout->addWidget(fitted(styledLabel(phaseCardTitle(step), titleFont, theme.colorScheme.onSurface, this)));
    QFont detailFont = theme.bodySmall.withSize(11).font();
    layout->addWidget(
        fitted(styledLabel(phaseCardDetail(step), detailFont, withOpacity(theme.colorScheme.onSurface, 0.7), this)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedWidth(kWidth);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = currentTheme().colorScheme;
    p.setPen(scheme.outlineVariant);
    p.setBrush(scheme.surfaceContainer);
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QPainterPath bar;
    // The bar is a rounded shape 8 wide cut down to its left 4 pixels, so its outer corners follow
    // the card's and its inner edge stays straight.
    bar.addRoundedRect(QRectF(0, 0, 8, height()), 4, 4);
    QPainterPath clip;
    clip.addRect(QRectF(0, 0, 4, height()));
    p.fillPath(bar.intersected(clip), color_);
  }

 private:
  static constexpr int kWidth = 120;
  // 120 - 16 - 12 = 92 pixels. This has to change together with the side margins set in the
  // constructor.
  static constexpr int kTextWidth = kWidth - (12 + 4) - 12;

  // The card is narrow: a line longer than it ends in an ellipsis and shows whole on hover.
  static QLabel* fitted(QLabel* label) {
    const QString whole = label->text();
    // Measured with the label's own font, so that font must be set before this call, as
    // styledLabel does.
    const QString shown = label->fontMetrics().elidedText(whole, Qt::ElideRight, kTextWidth);
    if (shown != whole) {
      label->setText(shown);
      label->setToolTip(whole);
    }
    return label;
  }

  QColor color_;
};

QLabel* flowGlyph(const QString& text, QWidget* parent) {
  QFont f = currentTheme().bodySmall.font();
  f.setPixelSize(14);
  auto* label = styledLabel(text, f, withOpacity(currentTheme().colorScheme.onSurface, 0.4), parent);
  label->setObjectName(QStringLiteral("templateFlowGlyph"));
  return label;
}

}  // namespace

TrainingSessionTemplateWidget::TrainingSessionTemplateWidget(QString widgetId, TrainingSessionTemplateData data,
                                                             QWidget* parent)
    : QWidget(parent), widgetId_(std::move(widgetId)), data_(std::move(data)) {
  setObjectName(QStringLiteral("trainingSessionTemplateWidget"));
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_ = buildHeader();
  column->addWidget(header_);
  // section_ must be assigned before buildExpandedContent runs, because that method uses it as a
  // parent.
  section_ = new QWidget(body);
  section_->setObjectName(QStringLiteral("templateExpandedSection"));
  auto* sectionLayout = new QVBoxLayout(section_);
  sectionLayout->setContentsMargins(0, 0, 0, 0);
  sectionLayout->setSpacing(0);
  auto* divider = new QFrame(section_);
  divider->setFrameShape(QFrame::HLine);
  divider->setStyleSheet(QStringLiteral("color:%1").arg(currentTheme().colorScheme.outlineVariant.name()));
  sectionLayout->addWidget(divider);
  sectionLayout->addWidget(buildExpandedContent());
  // Zero height and hidden match the initial expanded_ of false. No phase cards exist yet; the
  // first opening builds them.
  section_->setMaximumHeight(0);
  section_->setVisible(false);
  column->addWidget(section_);
  column->addStretch(1);

  card_ = new VadavuvCard(body, this);
  card_->setMargin(0);
  card_->setPadding(0);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(card_);

  // One animation serves both ways: forward from 0 to 1 opens the section, backward closes it.
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(300);
  animation_->setEasingCurve(QEasingCurve::InOutCubic);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyAnimation(v.toReal()); });
}

QWidget* TrainingSessionTemplateWidget::buildHeader() {
  const auto& theme = currentTheme();
  auto* header = new TapArea([this] { toggleExpanded(); }, this);
  header->setObjectName(QStringLiteral("templateHeader"));
  auto* layout = new QVBoxLayout(header);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  auto* title = styledLabel(data_.title, theme.titleSmall.withWeight(700).font(), theme.colorScheme.onSurface, header);
  title->setObjectName(QStringLiteral("templateTitle"));
  title->setWordWrap(true);
  titleRow->addWidget(title, 1);
  auto* indicator = iconLabel(LucideIcon::chevronDown, 16, theme.colorScheme.onSurfaceVariant, header);
  indicator->setObjectName(QStringLiteral("templateExpandIndicator"));
  titleRow->addWidget(indicator, 0, Qt::AlignTop);
  layout->addLayout(titleRow);

  if (data_.description && !data_.description->isEmpty()) {
    auto* description = styledLabel(*data_.description, theme.bodySmall.font(), theme.colorScheme.onSurfaceVariant, header);
    description->setObjectName(QStringLiteral("templateDescription"));
    description->setWordWrap(true);
    layout->addWidget(description);
  }

  layout->addSpacing(8);
  auto* metrics = new QWidget(header);
  metrics->setObjectName(QStringLiteral("templateMetricsRow"));
  auto* metricsFlow = new FlowLayout(metrics, 8, 4);
  metricsFlow->setContentsMargins(0, 0, 0, 0);
  // An invalid colour in the theme falls back to the plain surface colour.
  const QColor chipBackground = theme.colorScheme.surfaceContainerHighest.isValid()
                                    ? theme.colorScheme.surfaceContainerHighest
                                    : theme.colorScheme.surface;
  for (const auto& m : templateMetricChips(data_)) {
    auto* chip = new QWidget(metrics);
    chip->setObjectName(QStringLiteral("templateMetricChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    // The selector names the chip's object name, so the background stays off the labels inside it;
    // renaming the chip would lose the style.
    chip->setStyleSheet(QStringLiteral("#templateMetricChip{background:%1;border-radius:4px;}").arg(chipBackground.name()));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(iconLabel(m.icon, 12, theme.colorScheme.onSurfaceVariant, chip));
    QFont f = theme.bodySmall.font();
    f.setPixelSize(11);
    row->addWidget(styledLabel(m.text, f, theme.colorScheme.onSurfaceVariant, chip));
    metricsFlow->addWidget(chip);
  }
  layout->addWidget(metrics);

  if (!data_.tags.empty()) {
    layout->addSpacing(8);
    auto* tags = new QWidget(header);
    tags->setObjectName(QStringLiteral("templateTagsRow"));
    auto* tagsFlow = new FlowLayout(tags, 6, 4);
    tagsFlow->setContentsMargins(0, 0, 0, 0);
    for (const auto& tag : data_.tags) {
      auto* chip = new TagChipSquared(tag.colorHex, tag.name, 0.8, {}, tags);
      chip->setObjectName(QStringLiteral("templateTagChip"));
      tagsFlow->addWidget(chip);
    }
    layout->addWidget(tags);
  }
  return header;
}

QWidget* TrainingSessionTemplateWidget::buildExpandedContent() {
  auto* content = new QWidget(section_);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(0);
  // Without steps flowHost_ stays null, which is how rebuildFlow knows there is nothing to lay
  // out. The section can still open, showing the divider and an empty padded area.
  if (data_.structure.empty()) return content;
  const auto& theme = currentTheme();
  auto* heading = styledLabel(l10n::uiText(l10n::PlanningText::templateStructure), theme.labelLarge.withWeight(600).font(), theme.colorScheme.onSurface, content);
  heading->setObjectName(QStringLiteral("templateStructureHeading"));
  layout->addWidget(heading);
  layout->addSpacing(8);
  flowHost_ = new QWidget(content);
  flowHost_->setObjectName(QStringLiteral("templateSnakeFlow"));
  flowLayout_ = new QVBoxLayout(flowHost_);
  flowLayout_->setContentsMargins(0, 0, 0, 0);
  flowLayout_->setSpacing(0);
  layout->addWidget(flowHost_);
  return content;
}

// Lays the phase cards out again when the number that fits in a row has changed. The structure is
// fixed after construction, so that number alone decides the layout. The initial flowPerRow_ of -1
// matches no result, which makes the first call build. A widget 600 wide passes 576 and gets up to
// three cards per row.
void TrainingSessionTemplateWidget::rebuildFlow() {
  if (!flowHost_) return;
  const int steps = static_cast<int>(data_.structure.size());
  // The card's inner width: the widget less the content's inset.
  const int perRow = snakeCardsPerRow(width() - 24, steps);
  if (perRow == flowPerRow_) return;
  flowPerRow_ = perRow;
  // takeAt hands the item over, so it is deleted here, but the widget in it is separate and needs
  // its own deletion. Spacing items have no widget.
  while (QLayoutItem* item = flowLayout_->takeAt(0)) {
    if (item->widget()) item->widget()->deleteLater();
    delete item;
  }
  const auto rows = snakeRows(steps, perRow);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      flowLayout_->addSpacing(4);
      flowLayout_->addWidget(flowGlyph(QStringLiteral("▼"), flowHost_), 0, Qt::AlignRight);
      flowLayout_->addSpacing(4);
    }
    auto* rowWidget = new QWidget(flowHost_);
    rowWidget->setObjectName(QStringLiteral("templateSnakeRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (std::size_t k = 0; k < rows[i].steps.size(); ++k) {
      // The arrows point along the order of the steps: a reversed row already holds its indices
      // back to front, so its arrows point left.
      if (k > 0) row->addWidget(flowGlyph(rows[i].reversed ? QStringLiteral("◄─") : QStringLiteral("─►"), rowWidget));
      row->addWidget(new PhaseCard(data_.structure[rows[i].steps[k]], rowWidget));
    }
    // Takes up the spare width, so that the cards and arrows stay together at the left.
    row->addStretch(1);
    flowLayout_->addWidget(rowWidget);
  }
}

// expanded_ is flipped before the animation starts because applyAnimation reads it to tell opening
// from closing.
void TrainingSessionTemplateWidget::toggleExpanded() {
  expanded_ = !expanded_;
  if (auto* indicator = header_->findChild<QLabel*>(QStringLiteral("templateExpandIndicator")))
    indicator->setText(lucideGlyph(expanded_ ? LucideIcon::chevronUp : LucideIcon::chevronDown));
  if (expanded_) {
    // The rows must be in place before the animation reads the section's size hint, or the height
    // it aims at would leave them out.
    rebuildFlow();
    section_->setVisible(true);
  }
  animation_->stop();
  animation_->setDirection(expanded_ ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
  animation_->start();
}

// Maps progress to a maximum height: with a full height of 200, a t of 0.5 allows 100 pixels. The
// size hint is read on each call because a resize during the run can rebuild the rows.
void TrainingSessionTemplateWidget::applyAnimation(qreal t) {
  const int full = section_->sizeHint().height();
  if (t >= 1.0 && expanded_) {
    // Once fully open the limit is lifted, so the section can grow when a narrower widget needs
    // more rows.
    section_->setMaximumHeight(QWIDGETSIZE_MAX);
  } else {
    section_->setMaximumHeight(static_cast<int>(std::round(full * std::clamp(t, 0.0, 1.0))));
  }
  // Hides the section only at the end of closing; an opening run also passes 0 and must stay
  // visible.
  if (t <= 0.0 && !expanded_) section_->setVisible(false);
}

void TrainingSessionTemplateWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // While collapsed nothing is rebuilt; toggleExpanded catches up with the new width at the next
  // opening.
  if (expanded_) rebuildFlow();
}

}  // namespace vadavuv::ui

#include "moc_training_session_template_widget.cpp"
