/*
 * Draws the planning calendar's header and swaps the month or week view below it. Buttons and
 * title act on the shared CalendarState; its changed signal leads back to showMode, which
 * refreshes the title, the mode buttons and, if needed, the view. A press on a mode button takes a
 * longer way: switchView fades the old view out, fadeFinished sets the new mode once nothing is
 * visible, and fadeIn brings the new view up. One animation serves both directions, and opacity_
 * carries its last value over to a newly built view.
 */
#include "features/planning/screens/multi_level_calendar_widget.h"

#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/week_calendar_view.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include "l10n/texts/planning_texts.h"

namespace vadavuv::planning {

namespace {

// Blends each channel in a straight line, alpha included, without premultiplying: t = 0 gives
// `from`, t = 1 gives `to`. Keep t within 0 to 1, since nothing here clamps it.
QColor mixed(const QColor& from, const QColor& to, qreal t) {
  const auto lerp = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
  return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
                          lerp(from.alphaF(), to.alphaF()));
}

}  // namespace

// The animation writes just selection_ and asks for a repaint; text colour, background and weight
// are derived from that one number, so they can't drift apart.
CalendarModeButton::CalendarModeButton(const QString& label, QWidget* parent) : QAbstractButton(parent) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  look_ = new QVariantAnimation(this);
  look_->setObjectName(QStringLiteral("modeButtonLook"));
  look_->setDuration(kLookMs);
  connect(look_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    selection_ = v.toReal();
    update();
  });
}

void CalendarModeButton::setCurrent(bool current) {
  const qreal target = current ? 1.0 : 0.0;
  // The first call has no earlier look to leave, so it jumps to the target; otherwise the current
  // mode's button would animate from 0 when the calendar opens.
  if (!lookSet_) {
    lookSet_ = true;
    current_ = current;
    selection_ = target;
    update();
    return;
  }
  // showMode calls this on each calendar change, so an unchanged state must not restart the
  // animation.
  if (current == current_) return;
  current_ = current;
  // From wherever the look stands now, so a quick second press turns it back smoothly.
  look_->stop();
  // Turned back at 0.4, the look runs from 0.4 to 0.0, still over the full kLookMs.
  look_->setStartValue(selection_);
  look_->setEndValue(target);
  look_->start();
}

QColor CalendarModeButton::textColor() const {
  const auto& cs = ui::currentTheme().colorScheme;
  return mixed(cs.onSurface, cs.primary, selection_);
}

// Starts from transparent black, so halfway (selection_ 0.5) the alpha is 0.05 and each colour
// channel is half the primary's.
QColor CalendarModeButton::backgroundColor() const {
  return mixed(QColor(0, 0, 0, 0), ui::withOpacity(ui::currentTheme().colorScheme.primary, 0.1), selection_);
}

int CalendarModeButton::textWeight() const {
  // Weights come in steps of 100, as a font has them.
  return 400 + static_cast<int>(std::lround(selection_ * 2.0)) * 100;
}

// Measures at DemiBold, the heaviest weight textWeight returns, whatever the present look.
// Measuring the current weight would make the hint change with the selection and could shift the
// neighbours.
QSize CalendarModeButton::sizeHint() const {
  QFont f = font();
  f.setWeight(QFont::DemiBold);
  const QFontMetrics fm(f);
  return {fm.horizontalAdvance(text()) + 28 + 2, fm.height() + 8 + 2};
}

void CalendarModeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto& cs = ui::currentTheme().colorScheme;
  // Half a pixel inwards puts the 1-px outline on pixel centres, so it stays sharp and inside the
  // widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  p.setPen(QPen(hasFocus() ? cs.primary : cs.outlineVariant, 1));
  p.setBrush(backgroundColor());
  p.drawRoundedRect(r, 6, 6);
  QFont f = font();
  f.setWeight(static_cast<QFont::Weight>(textWeight()));
  p.setFont(f);
  p.setPen(textColor());
  p.drawText(rect(), Qt::AlignCenter, text());
}

// progress_ is the new title's share of the cross-fade; 1.0 means no fade is going on. The
// animation keeps its fixed 0 to 1 range, and setTitle merely restarts it.
CalendarTitleLabel::CalendarTitleLabel(std::function<void()> onTap, QWidget* parent)
    : QLabel(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
  setObjectName(QStringLiteral("calendarTitle"));
  setToolTip(l10n::uiText(l10n::PlanningText::planningGoToToday));
  fade_ = new QVariantAnimation(this);
  fade_->setObjectName(QStringLiteral("titleCrossFade"));
  fade_->setDuration(kCrossFadeMs);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toReal();
    update();
  });
  // Stopping the animation midway doesn't emit finished, so a restart in setTitle keeps the
  // previous_ it has just stored.
  connect(fade_, &QVariantAnimation::finished, this, [this] {
    progress_ = 1.0;
    previous_.clear();
    update();
  });
}

void CalendarTitleLabel::setTitle(const QString& title) {
  if (title == text()) return;
  // The first title simply stands; a changed one fades in over the old.
  if (!text().isEmpty()) {
    // Must be read before setText replaces it. If a fade is still running, the title that was
    // coming in becomes the old one and the one before it is dropped.
    previous_ = text();
    progress_ = 0.0;
    fade_->stop();
    fade_->start();
  }
  setText(title);
}

QSize CalendarTitleLabel::minimumSizeHint() const {
  // The row's buttons keep their room; the title gives way, drawn smaller.
  QSize size = QLabel::minimumSizeHint();
  size.setWidth(std::min(size.width(), 48));
  return size;
}

// Tries sizes one pixel at a time from the full size down to 60 % in whole pixels: 22 goes down to
// 13, 16 to 9. The first that fits wins; if none does, the smallest tried is returned and the
// callers elide the text.
QFont CalendarTitleLabel::fittedFont(const QString& title) const {
  QFont f = font();
  // pixelSize() is -1 for a font set in points; QFontInfo then gives the size in pixels.
  const int full = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
  const int width = contentsRect().width();
  for (int size = full; size >= std::max(1, full * 6 / 10); --size) {
    f.setPixelSize(size);
    if (QFontMetrics(f).horizontalAdvance(title) <= width) return f;
  }
  return f;
}

// Uses the same font and width as drawTitle, so it matches what is painted once a fade has ended.
// During a fade it already reports the new title.
QString CalendarTitleLabel::shownTitle() const {
  return QFontMetrics(shownFont()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Fits each title on its own, so in a cross-fade a long old title and a short new one may differ
// in size.
void CalendarTitleLabel::drawTitle(QPainter& painter, const QString& title) const {
  const QFont f = fittedFont(title);
  painter.setFont(f);
  painter.drawText(contentsRect(), static_cast<int>(alignment()),
                   QFontMetrics(f).elidedText(title, Qt::ElideRight, contentsRect().width()));
}

// Replaces QLabel's painting entirely, as that would neither shrink the text nor draw two titles
// at once.
void CalendarTitleLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(foregroundRole()));
  if (previous_.isEmpty() || progress_ >= 1.0) {
    drawTitle(p, text());
    return;
  }
  // The two opacities add up to 1: at progress 0.25 the old title is drawn at 0.75 and the new one
  // at 0.25.
  p.setOpacity(1.0 - progress_);
  drawTitle(p, previous_);
  p.setOpacity(progress_);
  drawTitle(p, text());
}

void CalendarTitleLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onTap_) onTap_();
}

// The order matters: showMode needs title_ and the mode buttons, and fadeIn needs fade_, so both
// run last. A trailing widget is reparented to this one, which then owns it.
MultiLevelCalendarWidget::MultiLevelCalendarWidget(const PlanningScreenContext& ctx, bool phone, QWidget* parent,
                                                   QWidget* trailingHeaderWidget)
    : QWidget(parent), ctx_(ctx), phone_(phone) {
  setObjectName(QStringLiteral("multiLevelCalendar"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(phone ? 8 : 16, phone ? 8 : 16, phone ? 8 : 16, 0);
  column_->setSpacing(phone ? 4 : 16);
  auto* modes = new QHBoxLayout();
  modes->addStretch(1);
  // Month must stay first: showMode tells the buttons apart by their index.
  for (CalendarViewMode mode : {CalendarViewMode::month, CalendarViewMode::week}) {
    auto* b = new CalendarModeButton(mode == CalendarViewMode::month ? l10n::uiText(l10n::PlanningText::planningMonth) : l10n::uiText(l10n::PlanningText::planningWeek), this);
    b->setObjectName(mode == CalendarViewMode::month ? QStringLiteral("modeMonth") : QStringLiteral("modeWeek"));
    connect(b, &QAbstractButton::clicked, this, [this, mode] { switchView(mode); });
    modes->addSpacing(4);
    modes->addWidget(b);
    modes->addSpacing(4);
    modeButtons_.push_back(b);
  }
  modes->addStretch(1);
  column_->addLayout(modes);
  auto* nav = new QHBoxLayout();
  // The title returns to today too, but nothing shows that: the button says it.
  auto* today = new ui::VadavuvTextButton(l10n::uiText(l10n::PlanningText::planningToday), this);
  today->setObjectName(QStringLiteral("calendarToday"));
  today->setOnPressed([this] { ctx_.calendar->goToToday(); });
  // A phone's row has no room beside the title: it goes before the mode switch.
  if (phone) {
    // Index 0 lies before the leading stretch, so the button sits at the row's start and the mode
    // buttons are centred in the space that remains.
    modes->insertWidget(0, today);
  } else {
    nav->addWidget(today);
  }
  auto* previous = new ui::VadavuvIconButton(ui::LucideIcon::chevronLeft, 16, true, this);
  previous->setTooltipText(l10n::uiText(l10n::PlanningText::planningPrevious));
  previous->setAccessibleName(l10n::uiText(l10n::PlanningText::planningPrevious));
  previous->setOnPressed([this] { ctx_.calendar->navigatePrevious(); });
  nav->addWidget(previous);
  title_ = new CalendarTitleLabel([this] { ctx_.calendar->goToToday(); }, this);
  QFont f = title_->font();
  f.setPixelSize(phone ? 16 : 22);
  f.setWeight(QFont::Bold);
  title_->setFont(f);
  // The stretch gives the title the width the buttons leave over, which is the width fittedFont
  // works with.
  nav->addWidget(title_, 1);
  auto* next = new ui::VadavuvIconButton(ui::LucideIcon::chevronRight, 16, true, this);
  next->setTooltipText(l10n::uiText(l10n::PlanningText::planningNext));
  next->setAccessibleName(l10n::uiText(l10n::PlanningText::planningNext));
  next->setOnPressed([this] { ctx_.calendar->navigateNext(); });
  nav->addWidget(next);
  if (trailingHeaderWidget) {
    trailingHeaderWidget->setParent(this);
    nav->addWidget(trailingHeaderWidget);
  }
  column_->addLayout(nav);
  fade_ = new QVariantAnimation(this);
  fade_->setObjectName(QStringLiteral("viewFade"));
  fade_->setDuration(kViewFadeMs);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  fade_->setEasingCurve(QEasingCurve::InOutQuad);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyOpacity(v.toReal()); });
  connect(fade_, &QVariantAnimation::finished, this, [this] { fadeFinished(); });
  connect(ctx_.calendar, &CalendarState::changed, this, [this] { showMode(); });
  showMode();
  // The first view fades in.
  fadeIn();
}

// Pressing the current mode just refreshes the header, unless a switch is pending: then the press
// replaces the pending mode, even with the one still shown, and the fade out carries on.
void MultiLevelCalendarWidget::switchView(CalendarViewMode mode) {
  if (ctx_.calendar->viewMode() == mode && !pendingMode_) return showMode();
  // The shown view fades out; the mode changes when it is gone, and the new view fades in.
  pendingMode_ = mode;
  fade_->setDirection(QAbstractAnimation::Backward);
  // A running fade needs just the new direction and turns round where it stands. At rest opacity_
  // is 1, which is 140 ms on the animation's clock, and it has to be started.
  if (fade_->state() != QAbstractAnimation::Running) {
    fade_->setCurrentTime(static_cast<int>(opacity_ * kViewFadeMs));
    fade_->start();
  }
}

void MultiLevelCalendarWidget::fadeIn() {
  fade_->stop();
  fade_->setDirection(QAbstractAnimation::Forward);
  // Set before the start, so the view is not painted at full strength first.
  applyOpacity(0.0);
  fade_->start();
}

// Runs at either end of the fade. After a fade out, the pending mode is taken and cleared before
// setViewMode, so code reached from that call finds no switch pending. showMode then runs
// directly, which does no harm if the changed signal has already called it.
void MultiLevelCalendarWidget::fadeFinished() {
  if (fade_->direction() == QAbstractAnimation::Backward) {
    const auto mode = pendingMode_;
    pendingMode_.reset();
    if (mode && ctx_.calendar) ctx_.calendar->setViewMode(*mode);
    showMode();
    fadeIn();
    return;
  }
  applyOpacity(1.0);
}

// The shown view fades out before a mode change and in after it.
void MultiLevelCalendarWidget::applyOpacity(qreal opacity) {
  // Kept even without a view, so that showMode can give the next one the same opacity.
  opacity_ = opacity;
  if (!view_) return;
  // A fully shown view paints as itself (no effect between it and the screen).
  if (opacity >= 1.0) {
    view_->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view_->graphicsEffect());
  // Setting a null effect deletes the old one, so the effect is looked up on the view each time
  // and made again when a new fade begins.
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view_);
    view_->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

QString MultiLevelCalendarWidget::titleText() const { return title_->text(); }

// Safe to call repeatedly: title and buttons ignore unchanged values, and the view is rebuilt only
// on a change between week and the other modes.
void MultiLevelCalendarWidget::showMode() {
  title_->setTitle(ctx_.calendar->displayTitle());
  const CalendarViewMode mode = ctx_.calendar->viewMode();
  // Any mode but week counts as month. For week the comparison is false for button 0 and true for
  // button 1; otherwise it is the other way round.
  for (std::size_t i = 0; i < modeButtons_.size(); ++i)
    modeButtons_[i]->setCurrent((i == 0) == (mode != CalendarViewMode::week));
  // Modes other than week share the month view, so moving between them keeps it. On the first call
  // shownMode_ is empty and a view is built.
  if (shownMode_ == mode || (shownMode_ && *shownMode_ != CalendarViewMode::week && mode != CalendarViewMode::week)) return;
  shownMode_ = mode;
  if (view_) {
    // Hiding takes the old view out of the layout at once; deletion waits for the event loop,
    // because the call may have come from inside that view.
    view_->hide();
    view_->deleteLater();
  }
  if (mode == CalendarViewMode::week) {
    view_ = new WeekCalendarView(ctx_, this);
  } else {
    view_ = new MonthCalendarView(ctx_, !phone_, this);
  }
  column_->addWidget(view_, 1);
  // During a switch this is 0, so the new view starts invisible. If the mode changes by another
  // way while the calendar is fully shown, the new view appears without a fade.
  applyOpacity(opacity_);
}

}  // namespace vadavuv::planning

#include "moc_multi_level_calendar_widget.cpp"
