/*
 * Shows a session's effort score, its effect on the training load and a recovery tip, with the
 * figures loaded on a worker thread. The constructor copies the session, builds a loading view and
 * starts the load; the result comes back on the UI thread, goes through showData into data_, and
 * build() lays the section out anew. build() works from loading_, data_, session_ and settings_,
 * so these must be set before it runs. A failed load resets data_ and rebuilds the same way, and
 * loaded() follows either way.
 */
#include "features/training/screens/load/session_effort_section.h"

#include "features/training/screens/components/details_text.h"
#include "features/training/screens/components/rounded_box.h"
#include "features/training/load/form_category.h"
#include "features/training/model/session_model.h"
#include "features/training/model/session_sports.h"
#include "utils/work_pool.h"
#include "vadavuv_ui_library/utils/sport_display_name.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon_svg.h"

#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include "l10n/number_format.h"
#include "l10n/texts/session_texts.h"

namespace vadavuv::training {

namespace {

const QColor kFatigue(0xFF, 0x98, 0x00);
const QColor kFitness(0x4C, 0xAF, 0x50);

// fromRgba keeps the alpha byte, which QColor's constructor from a QRgb would drop, so the colour
// must carry its alpha: 0xFF in the top byte is opaque, 0x00 draws nothing.
QColor argb(std::uint32_t c) { return QColor::fromRgba(c); }

// Progress towards the effort target as a ring (full beyond it).
class EffortRing : public QWidget {
 public:
  // Keeps only the share of the target, held between 0 and 1: 150 of 300 gives 0.5, 450 gives 1. A
  // target of 0 or less gives an empty ring instead of a division by zero.
  EffortRing(double value, double target, const QColor& color, QWidget* parent)
      : QWidget(parent), fraction_(target > 0 ? std::clamp(value / target, 0.0, 1.0) : 0.0), color_(color) {
    setObjectName(QStringLiteral("effortRing"));
    setFixedSize(80, 80);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 10 pixel pen, since a stroke lies centred on its path; with less, the
    // widget's edge would cut the ring.
    const QRectF ring = QRectF(rect()).adjusted(5, 5, -5, -5);
    p.setPen(QPen(ui::withOpacity(color_, 0.2), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    p.setPen(QPen(color_, 10, Qt::SolidLine, Qt::RoundCap));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. 90 * 16 moves
    // the start to the top, and the negative span runs clockwise: a fraction of 0.5 gives -2880,
    // which is 180 degrees.
    p.drawArc(ring, 90 * 16, -int(std::lround(fraction_ * 360 * 16)));
  }

 private:
  double fraction_;
  QColor color_;
};

QLabel* struckThrough(const QString& text, const ui::TextStyle& style, QWidget* parent, const QColor& color) {
  auto* label = styledLabel(text, style, parent, color);
  QFont font = label->font();
  font.setStrikeOut(true);
  label->setFont(font);
  return label;
}

ui::LucideIcon iconFor(RecoveryIcon icon) {
  switch (icon) {
    case RecoveryIcon::alert: return ui::LucideIcon::triangleAlert;
    case RecoveryIcon::rest: return ui::LucideIcon::bed;
    case RecoveryIcon::ready: return ui::LucideIcon::circleCheck;
  }
  return ui::LucideIcon::circleCheck;
}

}  // namespace

// The two values are rounded to whole numbers but the change keeps a decimal, so they need not add
// up on screen: 41.6 to 44.2 reads 42, 44 and +2.6. The colour is the caller's choice and does not
// follow the direction.
ImpactTile::ImpactTile(const QString& label, double before, double after, const QColor& color, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("impactTile"));
  setProperty("label", label);
  setProperty("changeText", changeText(before, after));
  const auto& theme = ui::currentTheme();
  const QColor onSurface = theme.colorScheme.onSurface;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new RoundedBox(ui::withOpacity(theme.colorScheme.surfaceContainerHighest, 0.5), QColor(), 8, this);
  outer->addWidget(box);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(4);
  column->addWidget(styledLabel(label, theme.labelSmall, box, ui::withOpacity(onSurface, 0.6)));

  auto* values = new QHBoxLayout;
  values->setSpacing(4);
  auto* was = struckThrough(QString::number(before, 'f', 0), theme.bodyMedium, box, ui::withOpacity(onSurface, 0.5));
  was->setObjectName(QStringLiteral("beforeValue"));
  values->addWidget(was);
  auto* arrow = new ui::VadavuvIcon(ui::LucideIcon::chevronRight, 12, box);
  values->addWidget(arrow);
  auto* now = styledLabel(QString::number(after, 'f', 0), theme.bodyMedium.withWeight(700), box);
  now->setObjectName(QStringLiteral("afterValue"));
  values->addWidget(now);
  values->addStretch(1);
  column->addLayout(values);

  auto* change = new QHBoxLayout;
  change->setSpacing(4);
  auto* trend = new ui::VadavuvIcon(after - before > 0 ? ui::LucideIcon::arrowUp : ui::LucideIcon::arrowDown, 12, box);
  trend->setObjectName(after - before > 0 ? QStringLiteral("trendUp") : QStringLiteral("trendDown"));
  trend->setColor(color);
  change->addWidget(trend);
  change->addWidget(styledLabel(changeText(before, after), theme.labelSmall, box, color));
  change->addStretch(1);
  column->addLayout(change);
}

QString ImpactTile::changeText(double before, double after) {
  const double delta = after - before;
  // Only the plus is added by hand, as a negative number brings its own minus; a change of exactly
  // 0 gets no sign.
  return (delta > 0 ? QStringLiteral("+") : QString()) + l10n::formatFixed(delta, 1);
}

SessionEffortSection::SessionEffortSection(const TrainingSession& session, TrainingLoadSource source, QWidget* parent,
                                           const LoadSettings& settings)
    : QWidget(parent), session_(std::make_unique<TrainingSession>(session)), settings_(settings) {
  setObjectName(QStringLiteral("sessionEffortSection"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  build();
  // The watcher goes with the section: a load that finishes after the page closed is dropped.
  auto* watcher = new QFutureWatcher<SessionEffortData>(this);
  // Connected before setFuture, or a load that ends at once could finish unnoticed. The slot runs
  // in this widget's thread, so it may touch widgets.
  connect(watcher, &QFutureWatcher<SessionEffortData>::finished, this, [this, watcher] {
    try {
      // result() rethrows what the worker threw, which brings a failed load into the catch below.
      showData(watcher->result());
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Failed to load session effort data"), QString::fromUtf8(e.what()));
      data_ = {};
      // Without this, build() would go on showing the animation after a failure.
      loading_ = false;
      build();
    }
    Q_EMIT loaded();
  });
  // The task owns its copy of the session and the source, since it can outlive this section and
  // must not reach session_. The source is used on a pool thread, so it must not touch widgets.
  watcher->setFuture(QtConcurrent::run(workPool(),
      [session = *session_, source = std::move(source)] { return loadSessionEffortData(session, source); }));
}

// Defined here because unique_ptr needs the complete TrainingSession to delete it, and the header
// only declares the struct.
SessionEffortSection::~SessionEffortSection() = default;

// May also be called before the load has ended; the load's own result then replaces these figures
// when it arrives.
void SessionEffortSection::showData(const SessionEffortData& data) {
  data_ = data;
  loading_ = false;
  build();
}

// Starts from an empty column on each call and ends in one of three states: the animation while
// loading, a hidden section without effort, or the full set of blocks.
void SessionEffortSection::build() {
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Spacers have no widget, and deleting null does nothing. Add only widgets and spacing to this
  // column: labels in a bare nested layout would belong to the section and stay behind after a
  // rebuild.
  while (QLayoutItem* item = column->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (loading_) {
    column->addWidget(new ui::VadavuvIconSvgAnimated(ui::VadavuvSvgVariant::bike, this), 0, Qt::AlignCenter);
    return;
  }
  // Written as a negation so that NaN hides the section too.
  if (!(data_.totalEffort > 0)) {
    setVisible(false);
    return;
  }
  // Undoes the hiding by an earlier call, as showData may bring figures after an empty result.
  setVisible(true);
  const auto& theme = ui::currentTheme();
  const QColor subdued = ui::withOpacity(theme.colorScheme.onSurface, 0.6);

  auto* header = new QWidget(this);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(8);
  auto* icon = new ui::VadavuvIcon(ui::LucideIcon::activity, 18, header);
  icon->setColor(theme.colorScheme.primary);
  headerRow->addWidget(icon);
  headerRow->addWidget(styledLabel(l10n::uiText(l10n::SessionText::effortTrainingLoad), theme.titleSmall, header));
  headerRow->addStretch(1);
  column->addWidget(header);
  column->addSpacing(16);

  // Effort score and ring.
  const EffortType type = determineEffortType(*session_, settings_);
  const QColor typeColor = argb(type.color);
  auto* scores = new RoundedBox(ui::withOpacity(typeColor, 0.1), ui::withOpacity(typeColor, 0.3), 12, this);
  scores->setObjectName(QStringLiteral("effortScores"));
  auto* scoresRow = new QHBoxLayout(scores);
  scoresRow->setContentsMargins(16, 16, 16, 16);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(styledLabel(l10n::uiText(l10n::SessionText::effortScore), theme.labelMedium, scores, typeColor));
  auto* total = styledLabel(l10n::formatFixed(data_.totalEffort, 1), theme.titleLarge.withSize(28).withWeight(700), scores);
  total->setObjectName(QStringLiteral("totalEffort"));
  texts->addWidget(total);
  auto* based = styledLabel(modelTextShown(type.label), theme.bodySmall, scores, subdued);
  based->setObjectName(QStringLiteral("effortType"));
  texts->addWidget(based);
  scoresRow->addLayout(texts, 1);
  scoresRow->addWidget(new EffortRing(data_.totalEffort, kEffortTarget, typeColor, scores));
  column->addWidget(scores);
  column->addSpacing(16);

  // A race of several sports: each leg's own load and what it is based on.
  if (spansSeveralSports(*session_)) {
    auto* legs = new QWidget(this);
    legs->setObjectName(QStringLiteral("legLoads"));
    auto* legRows = new QVBoxLayout(legs);
    legRows->setContentsMargins(0, 0, 0, 0);
    legRows->setSpacing(6);
    for (const LegLoad& leg : legLoads(*session_, settings_)) {
      auto* row = new QWidget(legs);
      row->setObjectName(QStringLiteral("legLoad"));
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      line->setSpacing(8);
      line->addWidget(styledLabel(ui::sportDisplayName(leg.sport), theme.bodyMedium, row), 1);
      auto* value = styledLabel(l10n::formatFixed(leg.load, 1), theme.bodyMedium.withWeight(600), row);
      value->setObjectName(QStringLiteral("legLoadValue"));
      line->addWidget(value);
      auto* kind = styledLabel(modelTextShown(leg.type.label), theme.bodySmall, row, subdued);
      kind->setObjectName(QStringLiteral("legLoadKind"));
      line->addWidget(kind);
      legRows->addWidget(row);
    }
    column->addWidget(legs);
    column->addSpacing(16);
  }

  // A change needs both ends, so with one snapshot missing the whole block is left out, dividing
  // line included.
  if (data_.loadBefore && data_.loadAfter) {
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    column->addWidget(rule);
    column->addSpacing(16);
    auto* impact = new QWidget(this);
    impact->setObjectName(QStringLiteral("impactSection"));
    auto* impactColumn = new QVBoxLayout(impact);
    impactColumn->setContentsMargins(0, 0, 0, 0);
    impactColumn->setSpacing(8);
    impactColumn->addWidget(styledLabel(l10n::uiText(l10n::SessionText::effortImpact), theme.bodyMedium, impact, subdued));
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    const TrainingLoadSnapshot& before = *data_.loadBefore;
    const TrainingLoadSnapshot& after = *data_.loadAfter;
    tiles->addWidget(new ImpactTile(l10n::uiText(l10n::SessionText::effortAtl), before.atl, after.atl, kFatigue, impact), 1);
    tiles->addWidget(new ImpactTile(l10n::uiText(l10n::SessionText::effortCtl), before.ctl, after.ctl, kFitness, impact), 1);
    // Coloured by the category of the form after the session, so the colour tells where the
    // athlete ends up, not how far the value moved.
    tiles->addWidget(new ImpactTile(l10n::uiText(l10n::SessionText::effortTsb), before.tsb, after.tsb,
                                    argb(formCategoryColor(formCategoryOf(after.tsb))), impact),
                     1);
    impactColumn->addLayout(tiles);
    column->addWidget(impact);
    column->addSpacing(16);
  }

  // Without a snapshot the form counts as 0.0, so the advice then varies with the effort alone.
  const RecoveryRecommendation advice =
      recoveryRecommendation(data_.totalEffort, data_.loadAfter ? data_.loadAfter->tsb : 0.0);
  const QColor adviceColor = argb(advice.color);
  auto* box = new RoundedBox(ui::withOpacity(adviceColor, 0.1), QColor(), 8, this);
  box->setObjectName(QStringLiteral("recoveryRecommendation"));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(12, 12, 12, 12);
  row->setSpacing(8);
  auto* adviceIcon = new ui::VadavuvIcon(iconFor(advice.icon), 16, box);
  adviceIcon->setColor(adviceColor);
  row->addWidget(adviceIcon, 0, Qt::AlignTop);
  auto* text = styledLabel(modelTextShown(advice.text), theme.bodyMedium, box, adviceColor);
  text->setObjectName(QStringLiteral("recoveryText"));
  // Without wrapping, a long text would set the section's minimum width.
  text->setWordWrap(true);
  row->addWidget(text, 1);
  column->addWidget(box);
}

}  // namespace vadavuv::training

#include "moc_session_effort_section.cpp"
