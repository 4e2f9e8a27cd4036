#include "features/planning/screens/multi_level_calendar_widget.h"

#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/week_calendar_view.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace vadavuv::planning {

namespace {

}  // namespace

CalendarTitleLabel::CalendarTitleLabel(std::function<void()> onTap, QWidget* parent)
    : QLabel(parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  setAlignment(Qt::AlignCenter);
  setObjectName(QStringLiteral("calendarTitle"));
  setToolTip(QStringLiteral("Go to today"));
  fade_ = new QVariantAnimation(this);
  fade_->setObjectName(QStringLiteral("titleCrossFade"));
  fade_->setDuration(kCrossFadeMs);
  fade_->setStartValue(0.0);
  fade_->setEndValue(1.0);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toReal();
    update();
  });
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
    previous_ = text();
    progress_ = 0.0;
    fade_->stop();
    fade_->start();
  }
  setText(title);
}

void CalendarTitleLabel::paintEvent(QPaintEvent* event) {
  if (previous_.isEmpty() || progress_ >= 1.0) return QLabel::paintEvent(event);
  QPainter p(this);
  p.setFont(font());
  p.setPen(palette().color(foregroundRole()));
  p.setOpacity(1.0 - progress_);
  p.drawText(contentsRect(), static_cast<int>(alignment()), previous_);
  p.setOpacity(progress_);
  p.drawText(contentsRect(), static_cast<int>(alignment()), text());
}

void CalendarTitleLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onTap_) onTap_();
}

MultiLevelCalendarWidget::MultiLevelCalendarWidget(const PlanningScreenContext& ctx, bool phone, QWidget* parent,
                                                   QWidget* trailingHeaderWidget)
    : QWidget(parent), ctx_(ctx), phone_(phone) {
  setObjectName(QStringLiteral("multiLevelCalendar"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(phone ? 8 : 16, phone ? 8 : 16, phone ? 8 : 16, 0);
  column_->setSpacing(phone ? 4 : 16);
  const auto& cs = ui::currentTheme().colorScheme;
  auto* modes = new QHBoxLayout();
  modes->addStretch(1);
  for (CalendarViewMode mode : {CalendarViewMode::month, CalendarViewMode::week}) {
    auto* b = new QPushButton(mode == CalendarViewMode::month ? QStringLiteral("Month") : QStringLiteral("Week"), this);
    b->setObjectName(mode == CalendarViewMode::month ? QStringLiteral("modeMonth") : QStringLiteral("modeWeek"));
    b->setCheckable(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QPushButton { border:1px solid %1; border-radius:6px; padding:4px 14px; color:%2; }"
                                    "QPushButton:checked { color:%3; font-weight:600; background:%4; }")
                         .arg(cs.outlineVariant.name(), cs.onSurface.name(), cs.primary.name(),
                              ui::withOpacity(cs.primary, 0.1).name(QColor::HexArgb)));
    connect(b, &QPushButton::clicked, this, [this, mode] { switchView(mode); });
    modes->addWidget(b);
    modeButtons_.push_back(b);
  }
  modes->addStretch(1);
  column_->addLayout(modes);
  auto* nav = new QHBoxLayout();
  auto* previous = new ui::VadavuvIconButton(ui::LucideIcon::chevronLeft, 16, true, this);
  previous->setTooltipText(QStringLiteral("Previous"));
  previous->setAccessibleName(QStringLiteral("Previous"));
  previous->setOnPressed([this] { ctx_.calendar->navigatePrevious(); });
  nav->addWidget(previous);
  title_ = new CalendarTitleLabel([this] { ctx_.calendar->goToToday(); }, this);
  QFont f = title_->font();
  f.setPixelSize(phone ? 16 : 22);
  f.setWeight(QFont::Bold);
  title_->setFont(f);
  nav->addWidget(title_, 1);
  auto* next = new ui::VadavuvIconButton(ui::LucideIcon::chevronRight, 16, true, this);
  next->setTooltipText(QStringLiteral("Next"));
  next->setAccessibleName(QStringLiteral("Next"));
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

void MultiLevelCalendarWidget::switchView(CalendarViewMode mode) {
  if (ctx_.calendar->viewMode() == mode && !pendingMode_) return showMode();
  // The shown view fades out; the mode changes when it is gone, and the new view fades in.
  pendingMode_ = mode;
  fade_->setDirection(QAbstractAnimation::Backward);
  if (fade_->state() != QAbstractAnimation::Running) {
    fade_->setCurrentTime(static_cast<int>(opacity_ * kViewFadeMs));
    fade_->start();
  }
}

void MultiLevelCalendarWidget::fadeIn() {
  fade_->stop();
  fade_->setDirection(QAbstractAnimation::Forward);
  applyOpacity(0.0);
  fade_->start();
}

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

void MultiLevelCalendarWidget::applyOpacity(qreal opacity) {
  opacity_ = opacity;
  if (!view_) return;
  // A fully shown view paints as itself (no effect between it and the screen).
  if (opacity >= 1.0) {
    view_->setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view_->graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(view_);
    view_->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

qreal MultiLevelCalendarWidget::viewOpacity() const { return opacity_; }

QString MultiLevelCalendarWidget::titleText() const { return title_->text(); }

void MultiLevelCalendarWidget::showMode() {
  title_->setTitle(ctx_.calendar->displayTitle());
  const CalendarViewMode mode = ctx_.calendar->viewMode();
  for (std::size_t i = 0; i < modeButtons_.size(); ++i)
    static_cast<QPushButton*>(modeButtons_[i])->setChecked((i == 0) == (mode != CalendarViewMode::week));
  if (shownMode_ == mode || (shownMode_ && *shownMode_ != CalendarViewMode::week && mode != CalendarViewMode::week)) return;
  shownMode_ = mode;
  if (view_) {
    view_->hide();
    view_->deleteLater();
  }
  if (mode == CalendarViewMode::week) {
    view_ = new WeekCalendarView(ctx_, this);
  } else {
    view_ = new MonthCalendarView(ctx_, !phone_, this);
  }
  column_->addWidget(view_, 1);
  applyOpacity(opacity_);
}

}  // namespace vadavuv::planning
