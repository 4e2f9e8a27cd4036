/*
 * Shows one month or one year of days as coloured squares, with a title and arrows to move between
 * periods. Free functions work out dates, cell sizes and colours; the nested grid turns them into
 * rectangles that painting, hover and tooltips share. The period, the inputs and the colour bounds
 * live in the outer widget and the grid reads them through its owner pointer, so after a change of
 * period the grid must be laid out again before it is repainted.
 */
#include "vadavuv_ui_library/vadavuv_widgets/progress_calendar/progress_calendar_widget.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include "l10n/calendar_names.h"
#include "l10n/number_format.h"
#include "l10n/texts/common_texts.h"
#include "l10n/texts/graph_texts.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

namespace vadavuv::ui {

namespace {
// Trims six fixed decimals but leaves one: 2.500000 becomes 2.5 and 3.000000 becomes 3.0. The test
// for a point keeps the loop off texts without decimals, such as nan.
QString numberText(double v) {
  QString t = QString::number(v, 'f', 6);
  while (t.contains(u'.') && t.endsWith(u'0') && !t.endsWith(QStringLiteral(".0"))) t.chop(1);
  return t;
}
QString optionalText(const std::optional<double>& v) { return v ? numberText(*v) : QStringLiteral("null"); }
QString dateText(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }
// A day's date in a pattern of the text list, at its noon so no clock change moves it.
QString dayText(const QDate& day, const QString& pattern) { return graph::formatDatePattern(QDateTime(day, QTime(12, 0)), pattern); }
}  // namespace

QString calendarInputText(const QDateTime& date, double value, const std::optional<double>& target,
                          const std::optional<QString>& label, const std::optional<LimitType>& limitType,
                          const QStringList& tagTexts) {
  const QString limit = limitType ? (*limitType == LimitType::moreThan ? QStringLiteral("LimitType.moreThan")
                                                                      : QStringLiteral("LimitType.lessThan"))
                                  : QStringLiteral("null");
  return QStringLiteral("CalendarInput(date: ") + dateText(date) + QStringLiteral(", value: ") + numberText(value) +
         QStringLiteral(", target: ") + optionalText(target) + QStringLiteral(", label: ") +
         label.value_or(QStringLiteral("null")) + QStringLiteral(", limitType: ") + limit + QStringLiteral(", tags: [") +
         tagTexts.join(QStringLiteral(", ")) + QStringLiteral("])");
}

std::size_t ProgressCalendarInput::hash() const {
  std::size_t h = std::hash<qint64>()(date.toMSecsSinceEpoch());
  auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(std::hash<double>()(value));
  mix(target ? std::hash<double>()(*target) : 0);
  mix(label ? qHash(*label) : 0);
  mix(limitType ? static_cast<std::size_t>(*limitType) + 1 : 0);
  return h;
}

QString ProgressCalendarInput::toString() const {
  QStringList tagTexts;
  for (const auto& t : tags) tagTexts << t.name;
  return calendarInputText(date, value, target, label, limitType, tagTexts);
}

// Runs the hue from 0 (red) at the lower bound to 120 (green) at the upper one, clamped outside
// them: with bounds 0 and 10, a value of 5 gives 60, yellow. An exact 0 stays transparent whatever
// the bounds, and equal bounds give red without dividing by zero.
QColor progressDayColor(double value, double upper, double lower) {
  if (value == 0) return Qt::transparent;
  const double span = upper - lower;
  const double hue = span == 0 ? 0 : std::clamp((value - lower) / span * 120.0, 0.0, 120.0);
  return QColor::fromHslF(static_cast<float>(hue / 360.0), 1.0f, 0.5f, 1.0f);
}

QStringList weekdayInitials(bool startOnMonday) {
  // The first letters of the weekdays' short names ("Mon" … "Sun") in the language in effect.
  QStringList initials;
  for (int i = 0; i < 7; ++i) initials << l10n::weekdayShortName(i).left(1);
  if (!startOnMonday) initials.prepend(initials.takeLast());
  return initials;
}

namespace {
// The week start on or before `day`.
QDate weekStartOf(const QDate& day, bool startOnMonday) {
  const int dow = day.dayOfWeek();  // Monday 1 … Sunday 7
  // For a Sunday start the remainder turns Sunday's 7 into 0. Friday 3 May 2024 goes back 4 days
  // to Monday 29 April, or 5 to Sunday 28 April.
  const int back = startOnMonday ? dow - 1 : dow % 7;
  return day.addDays(-back);
}
}  // namespace

std::vector<QDate> yearWeekColumns(int year, bool startOnMonday) {
  const QDate first(year, 1, 1);
  std::vector<QDate> cols;
  // Walks back from the week holding 31 December while the week still reaches into the year. The
  // first and last columns can hold days of the neighbouring years, which the caller has to skip.
  // For 2024 with Monday first this gives 53 columns, starting 1 January to 30 December.
  for (QDate start = weekStartOf(QDate(year, 12, 31), startOnMonday); start.addDays(6) >= first; start = start.addDays(-7))
    cols.push_back(start);
  std::reverse(cols.begin(), cols.end());
  return cols;
}

// A negative width or height means no bound on that side. The amounts subtracted leave room around
// the squares, and the smaller result is held within 8 to 16: 900 by 200 with 53 columns gives the
// lesser of 800 / 53 and 160 / 9, about 15.1, while no bounds at all give 16.
double yearCellSize(double maxWidth, double maxHeight, int columns) {
  const bool widthFinite = maxWidth >= 0;
  const bool heightFinite = maxHeight >= 0;
  const bool wide = !(widthFinite && heightFinite) || maxWidth > maxHeight;
  const double byWidth = widthFinite ? (maxWidth - (wide ? 100 : 60)) / std::max(1, columns) : 1e9;
  const double byHeight = heightFinite ? (maxHeight - 40) / 9 : 1e9;
  return std::clamp(std::min(byWidth, byHeight), 8.0, 16.0);
}

// Counts the empty places before the 1st, so the argument must be the first day of its month. May
// 2024 starts on a Wednesday: 2 blanks with Monday first, 3 with Sunday first.
int monthLeadingBlanks(const QDate& firstOfMonth, bool startOnMonday) {
  return (firstOfMonth.dayOfWeek() - (startOnMonday ? 1 : 0) + 7) % 7;
}

int monthItemCount(const QDate& firstOfMonth, bool startOnMonday) {
  const int places = monthLeadingBlanks(firstOfMonth, startOnMonday) + firstOfMonth.daysInMonth();
  // Rounds up to whole weeks: 2 blanks and 31 days make 33 places, hence 35.
  return (places + 6) / 7 * 7;
}

std::optional<QDate> monthDateForIndex(const QDate& firstOfMonth, bool startOnMonday, int k) {
  // Places count from 0: with 2 blanks, place 2 is the 1st, while place 33 would be day 32 and so
  // has no date.
  const int day = k - monthLeadingBlanks(firstOfMonth, startOnMonday) + 1;
  if (day < 1 || day > firstOfMonth.daysInMonth()) return std::nullopt;
  return QDate(firstOfMonth.year(), firstOfMonth.month(), day);
}

// Both ends are midnights, so the end is the start of the last day: May 2024 gives 1 May 00:00 to
// 31 May 00:00.
DateTimeRange progressCalendarRangeFor(const QDate& current, CalendarType type) {
  if (type == CalendarType::yearly)
    return {QDateTime(QDate(current.year(), 1, 1), QTime(0, 0)), QDateTime(QDate(current.year(), 12, 31), QTime(0, 0))};
  const QDate first(current.year(), current.month(), 1);
  return {QDateTime(first, QTime(0, 0)), QDateTime(first.addDays(first.daysInMonth() - 1), QTime(0, 0))};
}

// The squares of the period: their geometry, painting, hover and tooltips.
class ProgressCalendarWidget::Grid : public QWidget {
 public:
  explicit Grid(ProgressCalendarWidget* owner) : QWidget(owner), owner_(owner) {
    setObjectName(QStringLiteral("progressCalendarGrid"));
    setMouseTracking(true);
  }

  struct Cell {
    QDate day;
    QRectF rect;
  };
  struct Label {
    QString text;
    QRectF rect;
    int size;
  };

  bool yearly() const { return owner_->configuration_.calendarType == CalendarType::yearly; }

  // The available space of the year grid (its viewport), for the cell size.
  void setAvailable(QSize size) {
    available_ = size;
    relayout();
  }

  // Rebuilds the rectangles from the owner's period and settings. It makes no update call itself,
  // so a caller that changed the period has to.
  void relayout() {
    cells_.clear();
    labels_.clear();
    const bool monday = owner_->configuration_.startOnMonday;
    if (yearly()) {
      const auto cols = yearWeekColumns(owner_->currentMonth_.year(), monday);
      const double cell = yearCellSize(available_.width(), available_.height(), static_cast<int>(cols.size()));
      const double step = cell + 2;
      const double left = 2 + 10 + 8;
      const double top = 2 + cell + 8;
      const QStringList initials = weekdayInitials(monday);
      for (int i = 0; i < 7; ++i) labels_.push_back({initials[i], QRectF(2, top + i * step, 10, cell + 2), 10});
      for (std::size_t c = 0; c < cols.size(); ++c) {
        const double x = left + c * step;
        // Just one week start in each month falls on days 1 to 7, so each month is named once.
        // When 1 January lies inside a week, that column starts in the old year and the name goes
        // to the next column.
        if (cols[c].day() <= 7 && cols[c].year() == owner_->currentMonth_.year())
          labels_.push_back({dayText(cols[c], QStringLiteral("MMM")), QRectF(x, 2, step * 4, cell + 8), 9});
        for (int i = 0; i < 7; ++i) {
          const QDate d = cols[c].addDays(i);
          if (d.year() != owner_->currentMonth_.year()) continue;
          cells_.push_back({d, QRectF(x + 1, top + i * step + 1, cell, cell)});
        }
      }
      // The scroll area does not resize the grid, so the grid sets its own size: 53 columns of
      // 16-pixel squares take 978 by 156, and a narrower viewport scrolls.
      setFixedSize(static_cast<int>(left + cols.size() * step + 4), static_cast<int>(top + 7 * step + 4));
      return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The month sits in a centred square of at most 260 pixels. Seven squares and six gaps fill
    // its inner width: (244 - 12) / 7, about 33.1 each. Six weeks plus the row of letters also
    // make seven rows, so they fit the same height.
    const double side = std::min({double(width()), double(height()), 260.0});
    const double inner = side - 16;
    const double cell = std::max(4.0, (inner - 6 * 2) / 7);
    const double x0 = (width() - side) / 2 + 8;
    const QDate first = owner_->currentMonth_;
    const int items = monthItemCount(first, monday);
    const int rows = items / 7 + (owner_->configuration_.showWeekDayLabels ? 1 : 0);
    const double gridHeight = rows * cell + (rows - 1) * 2;
    double y0 = (height() - gridHeight) / 2;
    if (owner_->configuration_.showWeekDayLabels) {
      const QStringList initials = weekdayInitials(monday);
      for (int i = 0; i < 7; ++i)
        labels_.push_back({initials[i], QRectF(x0 + i * (cell + 2), y0, cell, cell), 10});
      y0 += cell + 2;
    }
    for (int k = 0; k < items; ++k) {
      const auto d = monthDateForIndex(first, monday, k);
      if (!d) continue;
      cells_.push_back({*d, QRectF(x0 + (k % 7) * (cell + 2), y0 + (k / 7) * (cell + 2), cell, cell)});
    }
  }

  const std::vector<Cell>& cells() const { return cells_; }
  // Tests the resting rectangles, not the enlarged ones, so a growing square does not widen its
  // own hit area. The gaps between squares belong to no day.
  std::optional<QDate> dayAt(QPointF p) const {
    for (const auto& c : cells_)
      if (c.rect.contains(p)) return c.day;
    return std::nullopt;
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    if (!yearly()) relayout();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& scheme = currentTheme().colorScheme;
    QColor muted = scheme.onSurface;
    muted.setAlphaF(0.6);
    for (const auto& l : labels_) {
      QFont f = font();
      f.setPixelSize(l.size);
      p.setFont(f);
      p.setPen(muted);
      // Size 9 is what marks a month name here: those start at their column's left edge, while
      // weekday letters are centred. A change of that size in relayout must be made here too.
      p.drawText(l.rect, (yearly() && l.size == 9 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, l.text);
    }
    const bool compact = yearly();
    QColor outline = scheme.onSurface;
    outline.setAlphaF(0.5);
    for (const auto& c : cells_) {
      const ProgressCalendarInput input = owner_->inputFor(c.day);
      const bool hovered = hovered_ == c.day;
      const bool today = c.day == owner_->today_;
      QRectF r = c.rect;
      const double scale = scaleOf(c.day);
      // Grows around the centre and stays within the 2-pixel gap: the largest square, about 33
      // pixels, gains under 1.7 on each side.
      if (scale != 1.0) r = QRectF(r.center() - QPointF(r.width() * scale / 2, r.height() * scale / 2), r.size() * scale);
      const qreal width = (hovered || today) ? (compact ? 1.8 : 2.8) : 0.8;
      QColor pen = hovered ? scheme.primary : today ? QColor::fromRgba(0xFF2196F3) : outline;
      p.setPen(QPen(pen, width));
      p.setBrush(progressDayColor(input.value, owner_->upper_, owner_->lower_));
      const qreal radius = compact ? 2 : 4;
      // The pen straddles the outline, so the rectangle shrinks by half the pen's width to keep
      // the stroke inside the square.
      p.drawRoundedRect(r.adjusted(width / 2, width / 2, -width / 2, -width / 2), radius, radius);
      if (!input.tags.empty()) {
        const qreal dot = compact ? 4 : 8;
        p.setPen(Qt::NoPen);
        p.setBrush(scheme.primary);
        p.drawEllipse(QRectF(r.center() - QPointF(dot / 2, dot / 2), QSizeF(dot, dot)));
      }
    }
  }

  // The square under the pointer grows to 1.1 over 150 ms and shrinks back when left.
 public:
  double scaleOf(const QDate& day) const {
    const auto it = levels_.find(day);
    return 1.0 + 0.1 * (it == levels_.end() ? 0.0 : it->second);
  }
  const std::optional<QDate>& hoveredDay() const { return hovered_; }

  void setHoveredDay(const std::optional<QDate>& day) {
    // Mouse moves inside one square end here; otherwise each would restart the animation.
    if (day == hovered_) return;
    if (hovered_) animateTo(*hovered_, 0.0);
    hovered_ = day;
    if (day) animateTo(*day, 1.0);
    update();
  }


 protected:
  void mouseMoveEvent(QMouseEvent* e) override { setHoveredDay(dayAt(e->position())); }
  void leaveEvent(QEvent*) override { setHoveredDay(std::nullopt); }
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      if (const auto day = dayAt(help->pos())) {
        QToolTip::showText(help->globalPos(), owner_->tooltipFor(*day), this);
      } else {
        QToolTip::hideText();
      }
      return true;
    }
    return QWidget::event(e);
  }

 private:
  ProgressCalendarWidget* owner_;
  QSize available_{-1, -1};
  std::vector<Cell> cells_;
  std::vector<Label> labels_;
  void animateTo(const QDate& day, double level) {
    // One animation per day, made on first use and kept by the grid, so the day being left can
    // shrink while the next one grows. The reference stores the new pointer straight into the map.
    QVariantAnimation*& animation = animations_[day];
    if (!animation) {
      animation = new QVariantAnimation(this);
      animation->setObjectName(QStringLiteral("progressDayHover"));
      animation->setDuration(kProgressDayHoverMs);
      connect(animation, &QVariantAnimation::valueChanged, this, [this, day](const QVariant& v) {
        levels_[day] = v.toDouble();
        update();
      });
    }
    animation->stop();
    // Starts from the level reached so far, so a pointer that leaves halfway shrinks the square
    // from about 1.05 without a jump. A new day starts at 0.
    animation->setStartValue(levels_[day]);
    animation->setEndValue(level);
    animation->start();
  }

  std::optional<QDate> hovered_;
  std::map<QDate, double> levels_;
  std::map<QDate, QVariantAnimation*> animations_;
};

namespace {
// The period's title: upright above the calendar, or turned beside it.
class SideTitle : public QLabel {
 public:
  using QLabel::QLabel;
  void setTurned(bool turned) {
    turned_ = turned;
    updateGeometry();
    update();
  }
  QSize sizeHint() const override {
    if (!turned_) return QLabel::sizeHint();
    // As drawn: the text's advance, which can exceed the label's upright bounding width.
    return {fontMetrics().height(), fontMetrics().horizontalAdvance(text())};
  }
  // The full size is also the minimum, so the layout does not squeeze the title and cut its text.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!turned_) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // Moving the origin to the bottom left and turning by -90 degrees makes x run upwards and y to
    // the right, so the text rectangle takes the widget's height as its width.
    p.translate(0, height());
    p.rotate(-90);
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
  }

 private:
  bool turned_ = false;
};
}  // namespace

ProgressCalendarWidget::ProgressCalendarWidget(ProgressCalendarConfiguration configuration,
                                               std::vector<ProgressCalendarInput> inputs, DateTimeRange range,
                                               RangeChanged onRangeChanged, QWidget* parent, double upperBound,
                                               double lowerBound)
    : QWidget(parent),
      configuration_(std::move(configuration)),
      inputs_(std::move(inputs)),
      onRangeChanged_(std::move(onRangeChanged)),
      upper_(upperBound),
      lower_(lowerBound),
      currentMonth_(range.start.date()),
      today_(QDate::currentDate()) {
  setObjectName(QStringLiteral("progressCalendarWidget"));
  const bool yearly = configuration_.calendarType == CalendarType::yearly;
  previous_ = new VadavuvIconButton(LucideIcon::arrowLeft, 16, true, this);
  previous_->setObjectName(QStringLiteral("progressCalendarPrevious"));
  previous_->setTooltipText(yearly ? l10n::uiText(l10n::CommonText::calendarPreviousYear) : l10n::uiText(l10n::CommonText::calendarPreviousMonth));
  previous_->setOnPressed([this] { previousPeriod(); });
  next_ = new VadavuvIconButton(LucideIcon::arrowRight, 16, true, this);
  next_->setObjectName(QStringLiteral("progressCalendarNext"));
  next_->setTooltipText(yearly ? l10n::uiText(l10n::CommonText::calendarNextYear) : l10n::uiText(l10n::CommonText::calendarNextMonth));
  next_->setOnPressed([this] { nextPeriod(); });
  title_ = new SideTitle(this);
  title_->setObjectName(QStringLiteral("progressCalendarTitle"));
  title_->setFont(currentTheme().titleMedium.font());

  grid_ = new Grid(this);
  grid_->setObjectName(QStringLiteral("progressCalendarDayGrid"));
  if (yearly) {
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("progressCalendarYearScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The viewport's height feeds the cell size. A bar that came and went would change that height
    // and so the cells again; one that is always there keeps it steady.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidget(grid_);
    // The cells follow the viewport's size.
    struct Watcher : QObject {
      Grid* grid;
      QWidget* viewport;
      Watcher(Grid* g, QWidget* v) : QObject(v), grid(g), viewport(v) { v->installEventFilter(this); }
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) grid->setAvailable(viewport->size());
        return false;
      }
    };
    new Watcher(grid_, scroll->viewport());
    grid_->setAvailable(QSize(-1, -1));
    gridArea_ = scroll;
  } else {
    gridArea_ = grid_;
  }
  // The first arrangement has to be forced, since rearrange acts only on a change of side. It
  // comes before rebuildTitle, which ends in rearrange.
  arrange(false);
  rebuildTitle();
}

// Beside the calendar when there is more width than height (the title turned a quarter
// counter-clockwise), else above it.
void ProgressCalendarWidget::arrange(bool side) {
  side_ = side;
  // A widget holds one layout, so the old one must go before a new one is installed. Deleting it
  // also removes its nested layouts but leaves the widgets, which are children of this one.
  delete layout();
  static_cast<SideTitle*>(title_)->setTurned(side);
  if (side) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* column = new QVBoxLayout;
    column->addStretch(1);
    column->addWidget(previous_, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(title_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    row->addLayout(column);
    row->addSpacing(8);
    row->addWidget(gridArea_, 1);
    row->addSpacing(8);
    row->addWidget(next_, 0, Qt::AlignVCenter);
    return;
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* nav = new QHBoxLayout;
  nav->setSpacing(0);
  nav->addStretch(1);
  nav->addWidget(previous_);
  nav->addSpacing(16);
  nav->addWidget(title_);
  nav->addSpacing(16);
  nav->addWidget(next_);
  nav->addStretch(1);
  column->addLayout(nav);
  column->addWidget(gridArea_, 1);
}

void ProgressCalendarWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  rearrange();
}

// Beside the days only where the height holds the turned title under its arrow: a title taller
// than the tile lost its start at the foot.
void ProgressCalendarWidget::rearrange() {
  // Must match the left column built in arrange: title, spacing of 8, arrow. With a 90-pixel title
  // and a 32-pixel arrow the limit is 130, so 300 by 120 keeps the title above and 300 by 140 puts
  // it beside.
  const int turnedLength = title_->fontMetrics().horizontalAdvance(title_->text()) + 8 + previous_->sizeHint().height();
  const bool side = width() > height() && height() >= turnedLength;
  if (side != side_) arrange(side);
}

// The first input on that day wins if there are several. A day without one gets a default input
// carrying just its date at midnight, so callers need no empty case.
ProgressCalendarInput ProgressCalendarWidget::inputFor(const QDate& day) const {
  for (const auto& in : inputs_)
    if (in.date.date() == day) return in;
  ProgressCalendarInput blank;
  blank.date = QDateTime(day, QTime(0, 0));
  return blank;
}

std::vector<QDate> ProgressCalendarWidget::shownDays() const {
  grid_->relayout();
  std::vector<QDate> out;
  for (const auto& c : grid_->cells()) out.push_back(c.day);
  return out;
}

std::optional<QDate> ProgressCalendarWidget::dayAt(const QPoint& pos) const {
  // mapFrom takes in the scroll offset of the year view, as the grid then lies inside the scroll
  // area's viewport.
  return grid_->dayAt(grid_->mapFrom(this, pos));
}

std::optional<QDate> ProgressCalendarWidget::hoveredDay() const { return grid_ ? grid_->hoveredDay() : std::nullopt; }

QString ProgressCalendarWidget::tooltipFor(const QDate& day) const {
  const auto input = inputFor(day);
  QString value = QString::number(input.value, 'f', 6);
  while (value.endsWith(u'0') && !value.endsWith(QStringLiteral(".0"))) value.chop(1);
  // Localizing comes after the trimming, which looks for a point and would miss another decimal
  // sign.
  value = l10n::localizeNumberText(value);
  return dayText(day, l10n::uiText(l10n::GraphText::chartDayDatePattern)) + QLatin1Char('\n') + l10n::uiText(l10n::GraphText::graphValuePrefix) + value;
}

void ProgressCalendarWidget::setToday(const QDate& today) {
  today_ = today;
  grid_->update();
}

void ProgressCalendarWidget::nextPeriod() {
  // Goes to the 1st before stepping: addMonths shortens a date that the new month lacks, so 31
  // January would become 28 or 29 February and later months would keep that day.
  const QDate first(currentMonth_.year(), currentMonth_.month(), 1);
  currentMonth_ = configuration_.calendarType == CalendarType::yearly ? first.addYears(1) : first.addMonths(1);
  notifyRangeChanged();
}

void ProgressCalendarWidget::previousPeriod() {
  const QDate first(currentMonth_.year(), currentMonth_.month(), 1);
  currentMonth_ = configuration_.calendarType == CalendarType::yearly ? first.addYears(-1) : first.addMonths(-1);
  notifyRangeChanged();
}

// Runs after currentMonth_ has changed: the title first, as it can move the grid, then the
// squares, and the callback last, when the widget already holds the new period. The inputs stay as
// they are.
void ProgressCalendarWidget::notifyRangeChanged() {
  rebuildTitle();
  grid_->relayout();
  grid_->update();
  if (onRangeChanged_) {
    const auto r = progressCalendarRangeFor(currentMonth_, configuration_.calendarType);
    onRangeChanged_(r.start, r.end);
  }
}

void ProgressCalendarWidget::rebuildTitle() {
  title_->setText(configuration_.calendarType == CalendarType::yearly
                      ? QString::number(currentMonth_.year())
                      : l10n::monthName(currentMonth_.month()) + QLatin1Char(' ') + QString::number(currentMonth_.year()));
  // A longer name may no longer fit beside the days.
  rearrange();
}

}  // namespace vadavuv::ui

#include "moc_progress_calendar_widget.cpp"
