#include "features/planning/screens/multi_level_calendar_widget.h"

#include "features/planning/screens/month_calendar_view.h"
#include "features/planning/screens/week_calendar_view.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadavuv::planning {

namespace {

// The period title: a press goes back to today.
class TitleLabel : public QLabel {
 public:
  TitleLabel(std::function<void()> onTap, QWidget* parent) : QLabel(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setObjectName(QStringLiteral("calendarTitle"));
    setToolTip(QStringLiteral("Go to today"));
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onTap_) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

}  // namespace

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
    QPointer<CalendarState> calendar = ctx_.calendar;
    connect(b, &QPushButton::clicked, this, [this, calendar, mode] {
      if (calendar) calendar->setViewMode(mode);
      showMode();
    });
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
  title_ = new TitleLabel([this] { ctx_.calendar->goToToday(); }, this);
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
  connect(ctx_.calendar, &CalendarState::changed, this, [this] { showMode(); });
  showMode();
}

QString MultiLevelCalendarWidget::titleText() const { return title_->text(); }

void MultiLevelCalendarWidget::showMode() {
  title_->setText(ctx_.calendar->displayTitle());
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
}

}  // namespace vadavuv::planning
