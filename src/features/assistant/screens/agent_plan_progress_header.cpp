/*
 * Draws a collapsible card that shows the progress of an assistant message's plan: a header row
 * with a count, a segmented bar, and a scrolling list of steps. setPlan() is the entry for data;
 * it stores the steps and the fold state, then rebuild() refreshes the header and the bar and
 * creates the list rows again through stepRow(). A click on the header row reaches toggle() by way
 * of the event filter and ends in the same rebuild(). fitListHeight() runs last, because the
 * height depends on the rows just made and on the current width. The widget stays hidden as long
 * as there are no steps.
 */
#include "features/assistant/screens/agent_plan_progress_header.h"
#include "features/assistant/screens/chat_spinner.h"
#include "features/assistant/model/answer_bounds.h"

#include "common_components/card/vadavuv_platform_card.h"
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "l10n/texts/chat_texts.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_icon/vadavuv_icon.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vadavuv::assistant {
namespace {

const QColor kPlanGreen(0x2E, 0x9E, 0x4F);

// Mixes two colors channel by channel into an opaque one, ignoring the alpha of both inputs. With
// alpha 0.5, a red of 0.2 over a base red of 0.1 gives 0.15.
QColor planBlend(const QColor& top, qreal alpha, const QColor& base) {
  return QColor::fromRgbF(float(top.redF() * alpha + base.redF() * (1 - alpha)), float(top.greenF() * alpha + base.greenF() * (1 - alpha)),
                          float(top.blueF() * alpha + base.blueF() * (1 - alpha)));
}

// Replaces the alpha of the color rather than multiplying it, so an already translucent color does
// not get fainter still.
QColor planFaded(const QColor& c, qreal alpha) {
  QColor out = c;
  out.setAlphaF(float(alpha));
  return out;
}

QLabel* planLabel(const QString& text, const ui::TextStyle& style, const QColor& color, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Step titles pass through here, and plain text keeps markup in them from being rendered as rich
  // text.
  label->setTextFormat(Qt::PlainText);
  label->setFont(style.font());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // Clicks pass through the label to the widget beneath. The header relies on this: its event
  // filter sits on toggle_ alone, so a click on the title or the count must arrive there.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// arg() fills the lowest numbered placeholder first, so the localized text must give the done
// count a lower number than the total.
QString planCountText(int done, int total) { return l10n::uiText(l10n::ChatText::planSteps).arg(done).arg(total); }

// A pending step: an open circle.
class OpenCircle : public QWidget {
 public:
  explicit OpenCircle(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("agent_plan_step_pending"));
    setFixedSize(14, 14);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(planFaded(ui::currentTheme().colorScheme.onSurface, 0.45), 1.5));
    // The inset of 1.5 px leaves an 11 px circle in the 14 px box, with room for the outer half of
    // the 1.5 px pen and its antialiasing, so the edge is not cut.
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
  }
};

}  // namespace

// One segment per step, equal widths, 3 px apart; a step in progress runs a slice along its own.
class PlanProgressBar : public QWidget {
 public:
  explicit PlanProgressBar(QWidget* parent) : QWidget(parent), run_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("agent_plan_progress_bar"));
    setFixedHeight(4);
    run_->setStartValue(0.0);
    run_->setEndValue(1.0);
    run_->setDuration(1400);
    // Loops until stop() is called; setSteps() starts and stops it, so the bar repaints
    // continuously only while some step is in progress.
    run_->setLoopCount(-1);
    connect(run_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }
  void setSteps(const std::vector<PlanStep>& steps) {
    steps_ = steps;
    const bool running = std::any_of(steps_.begin(), steps_.end(), [](const PlanStep& s) { return s.status == PlanStepStatus::inProgress; });
    // A running animation is left alone, since starting it anew with each status update would
    // throw the slice back to the left edge.
    if (running && run_->state() != QAbstractAnimation::Running) run_->start();
    if (!running) run_->stop();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (steps_.empty()) return;
    const auto& scheme = ui::currentTheme().colorScheme;
    // A theme may leave this color unset; the surface color then takes its place.
    const QColor high = scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh : scheme.surface;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int n = int(steps_.size());
    if (n > kPlanBarSegments) {
      paintOneTrack(p, high);
      return;
    }
    const qreal gap = 3;
    // The gaps are taken off first and the rest is shared out. At 300 px with 4 steps, each
    // segment is (300 - 9) / 4 = 72.75 px wide, and the last one starts at 227.25 and ends exactly
    // at 300.
    const qreal w = (width() - gap * (n - 1)) / n;
    const qreal h = height();
    for (int i = 0; i < n; ++i) {
      // On a very narrow bar the gaps can use up the whole width and make w zero or negative; the
      // floor of 1 px keeps each segment drawable.
      const QRectF segment(i * (w + gap), 0, std::max<qreal>(w, 1), h);
      QColor track, fill;
      switch (steps_[size_t(i)].status) {
        case PlanStepStatus::completed:
          track = planBlend(high, 0.5, scheme.surface);
          fill = kPlanGreen;
          break;
        case PlanStepStatus::inProgress:
          track = planBlend(high, 0.7, scheme.surface);
          fill = scheme.primary;
          break;
        case PlanStepStatus::pending:
          track = planBlend(high, 0.35, scheme.surface);
          fill = planFaded(scheme.onSurface, 0.18);
          break;
      }
      QPainterPath clip;
      clip.addRoundedRect(segment, h / 2, h / 2);
      p.fillPath(clip, track);
      if (steps_[size_t(i)].status == PlanStepStatus::inProgress) {
        // A slice a third of the segment wide that enters at the left and leaves at the right.
        const qreal t = run_->currentValue().toDouble();
        const qreal slice = segment.width() / 3;
        // Both ends of the run lie outside the segment, so the loop restarts unseen. For a segment
        // 72 px wide the slice is 24 px, and x goes from 24 px left of the segment at t = 0 to its
        // right edge at t = 1.
        const qreal x = segment.left() - slice + t * (segment.width() + slice);
        p.save();
        // The clip keeps the slice within the rounded ends and off the neighbouring segments; save
        // and restore confine it to this step.
        p.setClipPath(clip);
        p.fillRect(QRectF(x, 0, slice, h), fill);
        p.restore();
      } else {
        p.fillPath(clip, fill);
      }
    }
  }

 private:
  // A long plan: one track, done steps green from the left, running ones after them; a step
  // would be a pixel or less wide, and a segment each costs a path a step on every frame.
  void paintOneTrack(QPainter& p, const QColor& high) {
    const auto& scheme = ui::currentTheme().colorScheme;
    // Used as a divisor below; paintEvent() has already returned for an empty plan, so it is at
    // least 1.
    const qreal n = qreal(steps_.size());
    const auto done = std::count_if(steps_.begin(), steps_.end(), [](const PlanStep& s) { return s.status == PlanStepStatus::completed; });
    const auto running = std::count_if(steps_.begin(), steps_.end(), [](const PlanStep& s) { return s.status == PlanStepStatus::inProgress; });
    const QRectF track(rect());
    const qreal h = track.height();
    QPainterPath clip;
    clip.addRoundedRect(track, h / 2, h / 2);
    p.fillPath(clip, planBlend(high, 0.35, scheme.surface));
    p.save();
    p.setClipPath(clip);
    const qreal doneWidth = track.width() * qreal(done) / n;
    p.fillRect(QRectF(0, 0, doneWidth, h), kPlanGreen);
    // Running steps start where the done part ends and get at least 2 px, so that one among many
    // stays visible. At 400 px with 800 steps, 200 done and 1 running, green covers 100 px and the
    // running part grows from 0.5 to 2 px.
    p.fillRect(QRectF(doneWidth, 0, std::max<qreal>(track.width() * qreal(running) / n, running > 0 ? 2 : 0), h), scheme.primary);
    p.restore();
  }

  std::vector<PlanStep> steps_;
  QVariantAnimation* run_;
};

AgentPlanProgressHeader::AgentPlanProgressHeader(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("agent_plan_header"));
  const auto& theme = ui::currentTheme();
  const QColor muted = planFaded(theme.colorScheme.onSurface, 0.6);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  outer->addWidget(new ui::components::VadavuvPlatformCard(inner, 0, 0, false, this));

  toggle_ = new QWidget(inner);
  toggle_->setObjectName(QStringLiteral("agent_plan_toggle"));
  toggle_->setCursor(Qt::PointingHandCursor);
  // toggle_ is a plain QWidget without a click signal, so eventFilter() watches its mouse events
  // instead.
  toggle_->installEventFilter(this);
  auto* row = new QHBoxLayout(toggle_);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(0);
  chevron_ = planLabel(QString(), ui::TextStyle{}, muted, toggle_);
  chevron_->setObjectName(QStringLiteral("agent_plan_chevron"));
  chevron_->setFont(ui::lucideFont(16));
  row->addWidget(chevron_);
  row->addSpacing(8);
  title_ = planLabel(l10n::uiText(l10n::ChatText::plan), theme.labelMedium.withWeight(600), theme.colorScheme.onSurface, toggle_);
  title_->setObjectName(QStringLiteral("agent_plan_title"));
  row->addWidget(title_);
  row->addStretch(1);
  auto* copy = new ui::VadavuvIconButton(ui::LucideIcon::copy, 16, true, toggle_);
  copy->setObjectName(QStringLiteral("agent_plan_copy"));
  copy->setColor(muted);
  copy->setTooltipText(l10n::uiText(l10n::ChatText::chatCopyPlan));
  copy->setOnPressed([this] { copyPlanToClipboard(); });
  row->addWidget(copy);
  row->addSpacing(8);
  count_ = planLabel(QString(), theme.bodySmall, planFaded(theme.colorScheme.onSurface, 0.75), toggle_);
  count_->setObjectName(QStringLiteral("agent_plan_progress_label"));
  row->addWidget(count_);
  row->addSpacing(8);
  auto* check = new ui::VadavuvIcon(ui::LucideIcon::check, 14, toggle_);
  check->setObjectName(QStringLiteral("agent_plan_done"));
  check->setColor(kPlanGreen);
  check->setFixedSize(14, 14);
  done_ = check;
  // The check's place stays when it is not shown.
  QSizePolicy keep = done_->sizePolicy();
  // Without this the count label would shift sideways when the check appears at the end of the
  // plan.
  keep.setRetainSizeWhenHidden(true);
  done_->setSizePolicy(keep);
  row->addWidget(done_);
  column->addWidget(toggle_);

  barHolder_ = new QWidget(inner);
  auto* barRow = new QHBoxLayout(barHolder_);
  barRow->setContentsMargins(12, 0, 12, 8);
  bar_ = new PlanProgressBar(barHolder_);
  barRow->addWidget(bar_);
  column->addWidget(barHolder_);

  listScroll_ = new QScrollArea(inner);
  listScroll_->setObjectName(QStringLiteral("agent_plan_steps_scroll"));
  listScroll_->setFrameShape(QFrame::NoFrame);
  // Lets the list follow the viewport width, so long titles wrap instead of needing the horizontal
  // scroll bar that is switched off below.
  listScroll_->setWidgetResizable(true);
  listScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  listScroll_->viewport()->setAutoFillBackground(false);
  list_ = new QWidget;
  list_->setObjectName(QStringLiteral("agent_plan_steps"));
  list_->setAutoFillBackground(false);
  listColumn_ = new QVBoxLayout(list_);
  listColumn_->setSpacing(0);
  // The list gets its layout before it is handed over, as QScrollArea requires; rows are added to
  // that layout later by rebuild().
  listScroll_->setWidget(list_);
  column->addWidget(listScroll_);
  // Nothing to show yet; rebuild() makes the widget visible once a plan with steps arrives.
  hide();
}

int AgentPlanProgressHeader::completedCount() const {
  return int(std::count_if(steps_.begin(), steps_.end(), [](const PlanStep& s) { return s.status == PlanStepStatus::completed; }));
}

// An empty plan does not count as completed, although 0 of 0 would match; otherwise it would fold
// and use up the single automatic collapse.
bool AgentPlanProgressHeader::isPlanCompleted() const { return !steps_.empty() && completedCount() == int(steps_.size()); }

void AgentPlanProgressHeader::setPlan(const QString& messageId, const std::vector<PlanStep>& steps, bool isExecuting) {
  // Another message means another plan: it starts unfolded and may fold itself once again. For the
  // same message the user's choice is kept.
  if (messageId != messageId_) {
    messageId_ = messageId;
    expanded_ = true;
    autoCollapsed_ = false;
  } else if (steps == steps_ && isExecuting == executing_) {
    return;
  }
  steps_ = steps;
  executing_ = isExecuting;
  // A plan that is done while nothing runs folds away once; then it is the user's to unfold.
  if (!autoCollapsed_ && isPlanCompleted() && !executing_) {
    expanded_ = false;
    // Remembered until the message changes. If the last step completes while isExecuting is still
    // true, the plan stays open and folds on the later call with false; after that, further
    // updates leave it as the user set it.
    autoCollapsed_ = true;
  }
  rebuild();
}

void AgentPlanProgressHeader::toggle() {
  expanded_ = !expanded_;
  rebuild();
}

// Brings every part in line with steps_ and expanded_. Header and bar are updated in place, while
// the list rows are thrown away and built anew, so no pointer to a row may be kept across calls.
void AgentPlanProgressHeader::rebuild() {
  setVisible(!steps_.empty());
  if (steps_.empty()) return;
  const auto& theme = ui::currentTheme();
  const int done = completedCount();
  const int total = int(steps_.size());
  const bool completed = isPlanCompleted();
  chevron_->setText(ui::lucideGlyph(expanded_ ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronRight));
  title_->setText(l10n::uiText(l10n::ChatText::plan));
  count_->setText(planCountText(done, total));
  done_->setVisible(total > 0 && done == total);
  toggle_->setAccessibleName(l10n::uiText(l10n::ChatText::plan) + QStringLiteral(" ") + planCountText(done, total));
  bar_->setSteps(steps_);
  bar_->setAccessibleName(planCountText(done, total));
  // A full bar says nothing more than the check does, so it goes away once all steps are done.
  barHolder_->setVisible(!completed);

  // takeAt() hands over only the layout item, not its widget, so both are disposed of here.
  // Deletion of the widget waits for the event loop, and hiding it first keeps old rows from
  // showing beside the new ones until then.
  while (QLayoutItem* item = listColumn_->takeAt(0)) {
    if (item->widget()) {
      item->widget()->hide();
      item->widget()->deleteLater();
    }
    delete item;
  }
  listScroll_->setVisible(expanded_);
  if (!expanded_) return;
  // The hidden bar holder took its 8 px bottom margin with it, so the list supplies that space
  // itself when the plan is completed.
  listColumn_->setContentsMargins(12, completed ? 8 : 0, 12, 10);
  // These point into steps_, which must not change before the rows below are built.
  std::vector<const PlanStep*> finished, running, waiting;
  for (const auto& step : steps_) {
    (step.status == PlanStepStatus::completed ? finished : step.status == PlanStepStatus::inProgress ? running : waiting).push_back(&step);
  }
  // Taken before the lists are cut, so the section heading counts all done steps, including those
  // without a row.
  const int finishedCount = int(finished.size());
  // Rows cost a layout each: what runs first, then what waits, then what is done, within the bound.
  int room = kShownPlanSteps;
  // The order here decides who gets a row, not where it appears; done steps are still placed on
  // top. If the bound were 10, with 2 running, 5 waiting and 8 done, room would go 10, 8, 3, 0:
  // three done rows remain and hidden becomes 15 - 10 = 5.
  for (auto* list : {&running, &waiting, &finished}) {
    if (int(list->size()) > room) list->resize(size_t(room));
    room -= int(list->size());
  }
  const int hidden = total - (kShownPlanSteps - room);
  if (finishedCount > 0) {
    auto* section = new QWidget(list_);
    section->setObjectName(QStringLiteral("agent_plan_completed_section"));
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 0, 0, 0);
    sectionColumn->setSpacing(0);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    auto* mark = new ui::VadavuvIcon(ui::LucideIcon::check, 12, section);
    mark->setColor(planFaded(kPlanGreen, 0.8));
    line->addWidget(mark);
    const int n = finishedCount;
    const QString doneText = n == 1 ? l10n::uiText(l10n::ChatText::planTaskDone) : l10n::uiText(l10n::ChatText::planTasksDone).arg(n);
    auto* doneLabel = planLabel(doneText, theme.bodySmall.withWeight(500), planFaded(kPlanGreen, 0.9), section);
    doneLabel->setObjectName(QStringLiteral("agent_plan_completed_count"));
    line->addWidget(doneLabel, 1);
    sectionColumn->addLayout(line);
    sectionColumn->addSpacing(6);
    for (const PlanStep* step : finished) sectionColumn->addWidget(stepRow(*step, true, section));
    listColumn_->addWidget(section);
  }
  for (const PlanStep* step : running) listColumn_->addWidget(stepRow(*step, false, list_));
  for (const PlanStep* step : waiting) listColumn_->addWidget(stepRow(*step, false, list_));
  if (hidden > 0) {
    auto* more = planLabel(l10n::uiText(l10n::ChatText::planMoreSteps).arg(l10n::formatGrouped(hidden)), theme.bodySmall,
                           planFaded(theme.colorScheme.onSurface, 0.65), list_);
    more->setObjectName(QStringLiteral("agent_plan_more_steps"));
    listColumn_->addWidget(more);
  }
  fitListHeight();
}

// Sets the scroll area to the height of its rows, up to the cap. With margins of 0 and 10, three
// rows of 28 px give 94 px, while ten would want 290 and are held at 220.
void AgentPlanProgressHeader::fitListHeight() {
  // The card shows up to this much of its rows and scrolls the rest.
  constexpr int kMaxListHeight = 220;
  // Rows just added are not shown yet (a visible parent shows them on the next turn), and a layout
  // counts only shown rows: each row is asked itself.
  const int width = std::max(listScroll_->viewport()->width(), 200);
  const QMargins margins = listColumn_->contentsMargins();
  int wanted = margins.top() + margins.bottom();
  int rows = 0;
  for (int i = 0; i < listColumn_->count(); ++i) {
    QWidget* row = listColumn_->itemAt(i)->widget();
    // isHidden() is also true for a new row that has not been shown yet. The attribute tells the
    // two apart: only rows with an explicit show or hide call behind them are skipped.
    if (!row || (row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide))) continue;
    const int rowWidth = width - margins.left() - margins.right();
    // Rows with wrapped titles have a height that depends on the width, and their plain size hint
    // would not match the lines they really take.
    wanted += row->hasHeightForWidth() ? row->heightForWidth(rowWidth) : row->sizeHint().height();
    ++rows;
  }
  if (rows > 1) wanted += (rows - 1) * std::max(0, listColumn_->spacing());
  listScroll_->setFixedHeight(std::min(wanted, kMaxListHeight));
}

void AgentPlanProgressHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width changes how titles wrap, so the height is worked out again; a folded list has no
  // rows to measure.
  if (expanded_ && !steps_.empty()) fitListHeight();
}

// Builds one row of status icon and wrapping title, owned by the given parent. rebuild() passes
// muted for done steps, which fades the title to 0.55 whatever its status.
QWidget* AgentPlanProgressHeader::stepRow(const PlanStep& step, bool muted, QWidget* parent) {
  const auto& theme = ui::currentTheme();
  auto* row = new QWidget(parent);
  row->setObjectName(QStringLiteral("agent_plan_step"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 10);
  layout->setSpacing(10);
  auto* iconBox = new QWidget(row);
  iconBox->setFixedSize(16, 18);
  auto* iconLayout = new QVBoxLayout(iconBox);
  // Leaves 14 by 14 px of the 16 by 18 box for the icon and lowers it by 3 px, toward the middle
  // of the first title line.
  iconLayout->setContentsMargins(1, 3, 1, 1);
  QWidget* icon = nullptr;
  switch (step.status) {
    case PlanStepStatus::completed: {
      auto* check = new ui::VadavuvIcon(ui::LucideIcon::check, 14, iconBox);
      check->setObjectName(QStringLiteral("agent_plan_step_done"));
      check->setColor(kPlanGreen);
      icon = check;
      break;
    }
    case PlanStepStatus::inProgress:
      icon = new ChatSpinner(QStringLiteral("agent_plan_step_spinner"), iconBox);
      break;
    case PlanStepStatus::pending:
      icon = new OpenCircle(iconBox);
      break;
  }
  iconLayout->addWidget(icon, 0, Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(iconBox, 0, Qt::AlignTop);
  const qreal opacity = muted ? 0.55 : step.status == PlanStepStatus::pending ? 0.65 : 1.0;
  auto* title = planLabel(step.title, theme.bodySmall, planFaded(theme.colorScheme.onSurface, opacity), row);
  title->setObjectName(QStringLiteral("agent_plan_step_title"));
  title->setWordWrap(true);
  layout->addWidget(title, 1);
  return row;
}

// Builds the clipboard text from all of steps_, so steps left out of the list by the row bound are
// included. With 2 of 5 done the first line reads "Plan (2/5 completed)"; this line is fixed
// English, unlike the labels on screen.
QString AgentPlanProgressHeader::planText() const {
  QString text = QStringLiteral("Plan (%1/%2 completed)\n").arg(completedCount()).arg(steps_.size());
  text += QString(50, QChar(0x2501)) + QLatin1Char('\n');
  for (const auto& step : steps_) {
    const QString sign = step.status == PlanStepStatus::completed    ? QStringLiteral("✓")
                         : step.status == PlanStepStatus::inProgress ? QStringLiteral("⏳")
                                                                     : QStringLiteral("○");
    // The title is appended rather than passed through arg(), so a percent sign followed by a
    // digit in it stays as written.
    text += sign + QLatin1Char(' ') + step.title + QLatin1Char('\n');
  }
  return text;
}

void AgentPlanProgressHeader::copyPlanToClipboard() {
  if (auto* clipboard = QGuiApplication::clipboard()) clipboard->setText(planText());
  if (isVisible()) ui::showVadavuvSuccessSnackbar(this, l10n::uiText(l10n::ChatText::chatCopied), l10n::uiText(l10n::ChatText::chatPlanCopied));
}

bool AgentPlanProgressHeader::eventFilter(QObject* watched, QEvent* event) {
  if (watched == toggle_) {
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Only a left button released inside the row counts. Qt keeps sending mouse events to the
      // pressed widget, so dragging off the row before letting go cancels the click.
      if (mouse->button() == Qt::LeftButton && toggle_->rect().contains(mouse->position().toPoint())) {
        toggle();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vadavuv::assistant

#include "moc_agent_plan_progress_header.cpp"
