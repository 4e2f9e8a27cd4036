/*
 * Lets the user choose a time range from presets, a calendar popup or typed dates, and shows the
 * resolved dates on one button. Presets and calendar days go through setRange, which stores the
 * range and refreshes fields and labels, then through notifyChangeIfNeeded, which drops a range
 * equal to the last one reported. Typed dates change the stored range at once but wait for a save
 * or the popup's close to be reported. The wide form lays select and button out in one row or two;
 * the compact form moves the select into the popup and adds a text row, a toggle and a quick menu.
 * Those extra widgets stay null in the wide form, and row_ stays null in the compact one.
 */
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/dialog/kit_style.h"
#include "vadavuv_ui_library/layout/layout_builder.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/time_range_picker/range_calendar_popup.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "vadavuv_ui_library/time_range_picker/time_range_quick_menu.h"
#include "vadavuv_ui_library/time_range_picker/time_range_text_entry.h"
#include "vadavuv_ui_library/utils/layout_helpers.h"
#include "vadavuv_ui_library/utils/popup_placement.h"

#include <QComboBox>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vadavuv::ui {

// Outlined 30 px button with a calendar glyph and the range label, elided on one line. Not
// file-local: the picker's row layout, a member class, holds one.
class CalendarRangeButton : public QPushButton {
 public:
  explicit CalendarRangeButton(QWidget* parent) : QPushButton(parent) {
    setFixedHeight(30);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The font is set on the widget, not only on the painter, because wholeLabelWidth measures
    // with font() and must agree with what paintEvent draws.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
  }
  // At least 220 px, more for a long label: a text 200 px wide asks for 38 + 200 + 1 = 239. The
  // minimum stays at 60, so a tight row can still shrink the button and elide the label.
  QSize sizeHint() const override { return {std::max(220, wholeLabelWidth()), 30}; }
  QSize minimumSizeHint() const override { return {60, 30}; }
  // The width that shows the label without its ellipsis: the glyph's 30 px and 8 px on the right.
  int wholeLabelWidth() const { return 38 + QFontMetrics(font()).horizontalAdvance(text()) + 1; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kit::withOpacity(kit::onSurface(this), underMouse() ? 0.35 : 0.2), 1));
    p.setBrush(underMouse() ? kit::withOpacity(kit::onSurface(this), 0.05) : Qt::transparent);
    // The half-pixel inset centres the 1 px pen on whole pixels; without it the border would blur
    // over two and be clipped at the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(kit::onSurface(this));
    p.setFont(kit::iconFont(14));
    p.drawText(QRect(8, 0, 16, height()), Qt::AlignCenter, kit::glyph(kit::kGlyphCalendar));
    // The glyph was drawn with the icon font, so the label's font has to be put back before the
    // text.
    p.setFont(font());
    // Starts at 30 and gives up 38 px in all, the same 38 that wholeLabelWidth adds; change both
    // together or the label is elided too early or too late.
    const QRect textRect(30, 0, width() - 38, height());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font()).elidedText(text(), Qt::ElideRight, textRect.width()));
  }
};

namespace {

// The first valid local instant of the day, which is later than 00:00 where a DST change skips
// midnight.
QDateTime startOfDay(const QDate& d) { return d.startOfDay(); }

// The presets' select drawn as the kit's dropdowns are: the chosen preset and a chevron in a
// rounded border, not the style's square box.
class PresetSelect : public QComboBox {
 public:
  PresetSelect() {
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kit::withOpacity(kit::outline(this), isEnabled() ? 0.6 : 0.3), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QColor ink = kit::onSurface(this);
    // The 30 px kept free on the right hold the chevron, whose box begins 28 px from the edge, so
    // a long preset is elided before it reaches the glyph.
    const QRect text = rect().adjusted(12, 0, -30, 0);
    p.setPen(ink);
    p.setFont(font());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
    p.setFont(kit::iconFont(14));
    p.drawText(QRect(width() - 28, 0, 22, height()), Qt::AlignCenter, kit::glyph(kit::kGlyphChevronDown));
  }
};

}  // namespace

// The select and the calendar button, top-aligned, share the row equally while it holds the
// select's longest preset and the button's whole label; a narrower row puts the button under
// the select, both as wide as the row.
class VadavuvTimeRangePicker::BesideOrBelowLayout : public QLayout {
 public:
  static constexpr int kBeside = 16;
  static constexpr int kBelow = 8;

  // The select and then the button are added with addWidget.
  explicit BesideOrBelowLayout(CalendarRangeButton* button) : button_(button) { setContentsMargins(0, 0, 0, 0); }
  // A layout owns its items, so they are deleted here; the widgets they wrap belong to the parent
  // widget.
  ~BesideOrBelowLayout() override { qDeleteAll(items_); }

  // Decides between one row and two for both heightForWidth and setGeometry, so the reserved
  // height matches the placement. With a select minimum of 140 and a whole label of 200, the row
  // needs 140 + 16 + 200 = 356 px.
  bool besideAt(int width) const {
    return items_.size() == 2 && width >= items_[0]->minimumSize().width() + kBeside + button_->wholeLabelWidth();
  }

  void addItem(QLayoutItem* item) override { items_.append(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }
  // The caller takes ownership of the returned item. An index out of range must give null, here
  // and in itemAt, because Qt walks a layout until it gets null.
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }

  QSize sizeHint() const override {
    // The gap counts only when both parts are there: hints 180 and 239 px wide give 16 + 180 + 239
    // = 435.
    QSize s(items_.size() == 2 ? kBeside : 0, 0);
    for (const QLayoutItem* item : items_) {
      s = QSize(s.width() + item->sizeHint().width(), std::max(s.height(), item->sizeHint().height()));
    }
    return s;
  }
  // Stacked, the picker needs only its wider part.
  QSize minimumSize() const override {
    QSize s(0, 0);
    for (const QLayoutItem* item : items_) {
      // The height is that of the taller part alone; the extra height of the stacked form comes
      // from heightForWidth.
      s = QSize(std::max(s.width(), item->minimumSize().width()), std::max(s.height(), item->sizeHint().height()));
    }
    return s;
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    if (items_.size() != 2) return sizeHint().height();
    const int a = items_[0]->sizeHint().height();
    const int b = items_[1]->sizeHint().height();
    // Parts 32 and 30 px high need 32 px side by side and 32 + 8 + 30 = 70 stacked.
    return besideAt(width) ? std::max(a, b) : a + kBelow + b;
  }

  void setGeometry(const QRect& r) override {
    QLayout::setGeometry(r);
    if (items_.size() != 2) return;
    const int ha = items_[0]->sizeHint().height();
    const int hb = items_[1]->sizeHint().height();
    if (!besideAt(r.width())) {
      items_[0]->setGeometry(QRect(r.x(), r.y(), r.width(), ha));
      items_[1]->setGeometry(QRect(r.x(), r.y() + ha + kBelow, r.width(), hb));
      return;
    }
    // Halves, unless the select's longest preset or the whole label needs more.
    const int room = r.width() - kBeside;
    // A row of 500 leaves 484, half of it 242. If the whole label needs 300, the select gets 484 -
    // 300 = 184 and the button exactly 300. besideAt has already made sure that this remainder is
    // not below the select's minimum.
    const int a = std::min(std::max(items_[0]->minimumSize().width(), room / 2), room - button_->wholeLabelWidth());
    items_[0]->setGeometry(QRect(r.x(), r.y(), a, ha));
    items_[1]->setGeometry(QRect(r.x() + a + kBeside, r.y(), room - a, hb));
  }

 private:
  CalendarRangeButton* button_;
  QList<QLayoutItem*> items_;
};

// lastNotified_ starts as the given range, so the owner isn't told about the range it passed in. A
// range without a type shows customDynamicFromCurrentDate in the select, and an empty format
// function is replaced, so getDateFormat_ can be called without a check.
VadavuvTimeRangePicker::VadavuvTimeRangePicker(const VadavuvTimeRange& timeRange, bool compactLayout,
                                               std::function<QString()> getDateFormat, QWidget* parent)
    : QWidget(parent),
      input_(timeRange),
      timeRange_(timeRange),
      lastNotified_(timeRange),
      selected_(timeRange.type.value_or(VadavuvTimeRangeQuickSelection::customDynamicFromCurrentDate)),
      compactLayout_(compactLayout),
      getDateFormat_(getDateFormat ? std::move(getDateFormat) : [] { return QStringLiteral("yyyy-MM-dd"); }) {
  // Has to come first: the refresh calls below use the widgets it creates.
  buildUi();
  new WindowWidthWatcher(this, [this] { refreshLayout(); });
  kit::followTheme(this, [this] { refreshLayout(); });
  updateTextControllers();
  refreshLabels();
  refreshLayout();
}

void VadavuvTimeRangePicker::setNowProvider(std::function<QDateTime()> now) {
  // Only the labels are refreshed. The stored range stays as it is and nothing is reported, though
  // a preset may now resolve to other dates.
  now_ = std::move(now);
  refreshLabels();
}

// An empty provider means the system clock.
QDateTime VadavuvTimeRangePicker::now() const { return now_ ? now_() : QDateTime::currentDateTime(); }

void VadavuvTimeRangePicker::buildUi() {
  // Made without a parent; the row or the popup's header layout it is added to later gives it one.
  select_ = new PresetSelect();
  select_->setObjectName(QStringLiteral("quickSelectionSelect"));
  // Each entry carries its enum value as data, so finding and reading a selection doesn't depend
  // on the order of the entries.
  for (auto s : allQuickSelections()) select_->addItem(quickSelectionLabel(s), static_cast<int>(s));
  // activated reports the user's choices, not setCurrentIndex, and also fires when the current
  // entry is chosen again. That works out a preset afresh from the present time.
  connect(select_, &QComboBox::activated, this, [this](int index) {
    if (syncingSelect_ || index < 0) return;  // a change without a value is ignored
    chooseQuickSelection(static_cast<VadavuvTimeRangeQuickSelection>(select_->itemData(index).toInt()));
  });

  // The layout needs the concrete type for wholeLabelWidth, while the member is only a
  // QPushButton.
  auto* calendarButton = new CalendarRangeButton(this);
  calendarButton_ = calendarButton;
  calendarButton_->setObjectName(QStringLiteral("calendarButton"));
  connect(calendarButton_, &QPushButton::clicked, this, &VadavuvTimeRangePicker::openCalendarPopup);

  calendarPopup_ = new RangeCalendarPopup(this);
  connect(calendarPopup_, &RangeCalendarPopup::rangeChanged, this,
          [this](std::optional<QDate> s, std::optional<QDate> e) {
            applyCalendarRange(s ? std::optional<QDateTime>(startOfDay(*s)) : std::nullopt,
                               e ? std::optional<QDateTime>(startOfDay(*e)) : std::nullopt);
          });
  connect(calendarPopup_, &RangeCalendarPopup::closed, this, &VadavuvTimeRangePicker::onCalendarPopupClosed);

  if (!compactLayout_) {
    row_ = new BesideOrBelowLayout(calendarButton);
    row_->addWidget(select_);
    row_->addWidget(calendarButton_);
    Column{row_}.attachTo(this);
    return;
  }
  // Here the presets are reached through the calendar popup as well as through the quick menu.
  calendarPopup_->headerLayout()->addWidget(select_);
  buildCompactRows(Column{Margins{1}, Spacing{0}}.attachTo(this));
}

// Runs after calendarButton_ is created, because the last row places that button between the
// margin and the toggle.
void VadavuvTimeRangePicker::buildCompactRows(QVBoxLayout* outer) {
  textEntry_ = new TimeRangeTextEntry(this);
  connect(textEntry_, &TimeRangeTextEntry::edited, this, [this] { updateTimeRangeFromTextFields(); });
  connect(textEntry_, &TimeRangeTextEntry::saveRequested, this, &VadavuvTimeRangePicker::saveTextInputChanges);
  connect(textEntry_, &TimeRangeTextEntry::cancelRequested, this, &VadavuvTimeRangePicker::cancelTextInputChanges);
  outer->addWidget(textEntry_);

  toggleButton_ = new VadavuvIconButton(LucideIcon::chevronDown, 16, true, this);
  toggleButton_->setObjectName(QStringLiteral("textRowToggle"));
  connect(toggleButton_, &QAbstractButton::clicked, this, &VadavuvTimeRangePicker::toggleTextRow);
  // The icon table has no vertical-dots glyph yet, so this one draws the font glyph itself.
  moreButton_ = new QPushButton(kit::glyph(kit::kGlyphMoreVertical), this);
  moreButton_->setObjectName(QStringLiteral("quickMenuButton"));
  moreButton_->setFlat(true);
  moreButton_->setFont(kit::iconFont(16));
  moreButton_->setFixedSize(26, 26);
  moreButton_->setCursor(Qt::PointingHandCursor);
  quickMenu_ = new TimeRangeQuickMenu(this);
  connect(quickMenu_, &TimeRangeQuickMenu::chosen, this, &VadavuvTimeRangePicker::chooseQuickSelection);
  // The same button opens and closes the menu, which is placed by the whole picker, not by the
  // button.
  connect(moreButton_, &QPushButton::clicked, this,
          [this] { quickMenu_->isVisible() ? quickMenu_->hide() : quickMenu_->openBy(this); });
  outer->addLayout(Row{Margins{4, 2}, Spacing{2}, LayoutItem(calendarButton_).stretch(1), toggleButton_, moreButton_}.build());
}

// Applies rowOpen_, pending_ and the window width to the compact widgets, so whoever changes one
// of those flags must call it afterwards. In the wide form the widgets are null, hence the early
// return.
void VadavuvTimeRangePicker::refreshLayout() {
  if (!compactLayout_) return;
  // The typed dates and their toggle are for desktop widths only.
  const bool desktop = !isMobileSize(this);
  // A phone width hides the row but leaves rowOpen_ alone, so an open row comes back when the
  // window widens.
  textEntry_->setVisible(desktop && rowOpen_);
  toggleButton_->setVisible(desktop);
  toggleButton_->setIcon(rowOpen_ ? LucideIcon::chevronUp : LucideIcon::chevronDown);
  textEntry_->setPending(pending_);
  textEntry_->setCompact(!desktop);
  // The border and the line under the text row are painted by the picker itself and depend on the
  // theme and on the row being visible.
  update();
}

void VadavuvTimeRangePicker::paintEvent(QPaintEvent*) {
  if (!compactLayout_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kit::withOpacity(kit::onSurface(this), 0.2), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  if (textEntry_ && textEntry_->isVisible()) {
    // bottom() is the last pixel row inside the entry: with its top at 1 and a height of 40 it is
    // 40, and the line runs along 40.5, the centre of that row.
    const int y = textEntry_->geometry().bottom();
    p.setPen(QPen(kit::withOpacity(kit::onSurface(this), 0.1), 1));
    p.drawLine(QPointF(1, y + 0.5), QPointF(width() - 1, y + 0.5));
  }
}

void VadavuvTimeRangePicker::notifyChangeIfNeeded(const VadavuvTimeRange& range) {
  if (range == lastNotified_) return;
  // Stored before the callback and the signal, so a handler that leads back here with the same
  // range is not reported again.
  lastNotified_ = range;
  if (onChanged_) onChanged_(range);
  Q_EMIT changed(range);
}

void VadavuvTimeRangePicker::updateTextControllers() {
  if (textEntry_) textEntry_->showRange(timeRange_, getDateFormat_());
}

void VadavuvTimeRangePicker::refreshLabels() {
  syncingSelect_ = true;
  // findData gives -1 for a selection that is not in the list, which leaves the select without a
  // current entry.
  select_->setCurrentIndex(select_->findData(static_cast<int>(selected_)));
  syncingSelect_ = false;
  const QString label = dateRangeLabel();
  calendarButton_->setText(label);
  calendarButton_->setToolTip(label);
  // A longer label may no longer fit beside the select.
  if (row_) row_->invalidate();
}

QString VadavuvTimeRangePicker::dateRangeLabel() const {
  // Always from the resolved range, so a preset shows its dates as of now.
  const QDateTime n = now();
  const DateTimeRange r = timeRange_.toDateTimeRangeAt(n);
  // The pattern is asked for on every refresh, so a new date format shows with the next label. The
  // same n serves for resolving and for formatting, so the two can't disagree about the current
  // day.
  return formatDateRangeLabel(r.start, r.end, getDateFormat_(), n);
}

// Changes what is shown without reporting it; callers acting for the user call
// notifyChangeIfNeeded themselves. Both members are set first because the two refresh calls read
// them.
void VadavuvTimeRangePicker::setRange(const VadavuvTimeRange& range, VadavuvTimeRangeQuickSelection selected) {
  timeRange_ = range;
  selected_ = selected;
  updateTextControllers();
  refreshLabels();
}

// Shared by the select and the quick menu; setRange keeps the select in step when the choice came
// from the menu.
void VadavuvTimeRangePicker::chooseQuickSelection(VadavuvTimeRangeQuickSelection selection) {
  const VadavuvTimeRange range = rangeForQuickSelection(selection, now());
  setRange(range, selection);
  notifyChangeIfNeeded(range);
}

void VadavuvTimeRangePicker::applyCalendarRange(const std::optional<QDateTime>& start,
                                                const std::optional<QDateTime>& end) {
  const QDateTime n = now();
  // A missing end becomes the present moment: a calendar that has only 3 May as its start gives 3
  // May 00:00 until now. One reading of the clock serves both ends.
  const VadavuvTimeRange range{start.value_or(n), end.value_or(n), VadavuvTimeRangeQuickSelection::custom};
  setRange(range, VadavuvTimeRangeQuickSelection::custom);
  notifyChangeIfNeeded(range);
}

void VadavuvTimeRangePicker::onCalendarPopupClosed() {
  // Reported at once (pending typed dates included); the fields refresh after this event.
  QTimer::singleShot(0, this, [this] {
    if (textEntry_) textEntry_->setEditing(false);
    updateTextControllers();
  });
  // Runs before the queued lambda above, which waits for the event loop. With this as its context,
  // the lambda is dropped if the picker is destroyed first.
  notifyChangeIfNeeded(timeRange_);
}

void VadavuvTimeRangePicker::updateTimeRangeFromTextFields() {
  // Text that can't be read as dates gives nothing, and the previous range stays in force.
  const auto typed = textEntry_->read(timeRange_, now());
  if (!typed) return;
  // Set directly, not through setRange, which would write to the fields while the user is still
  // typing. The range is not reported yet; pending_ marks that for the text row.
  timeRange_ = VadavuvTimeRange{typed->first, typed->second, VadavuvTimeRangeQuickSelection::custom};
  selected_ = VadavuvTimeRangeQuickSelection::custom;
  pending_ = true;
  refreshLabels();
  refreshLayout();
}

void VadavuvTimeRangePicker::saveTextInputChanges() {
  // The typed dates are already in timeRange_, so saving only has to report them, and a range
  // equal to the last report stays silent.
  notifyChangeIfNeeded(timeRange_);
  pending_ = false;
  rowOpen_ = false;
  refreshLayout();
}

void VadavuvTimeRangePicker::cancelTextInputChanges() {
  // The typed dates stay the picker's range, unreported; the next popup close reports them.
  pending_ = false;
  rowOpen_ = false;
  textEntry_->setEditing(false);
  // Hands the fields timeRange_ again, which holds the last range that was accepted.
  updateTextControllers();
  refreshLayout();
}

void VadavuvTimeRangePicker::toggleTextRow() {
  rowOpen_ = !rowOpen_;
  refreshLayout();
}

void VadavuvTimeRangePicker::setTimeRange(const VadavuvTimeRange& range) {
  // Compared with the owner's previous input, not with the shown range. If the owner passes A, the
  // user picks B and the owner passes A again, B stays; only a new input replaces it.
  if (range == input_) return;
  input_ = range;
  setRange(range, range.type.value_or(VadavuvTimeRangeQuickSelection::customDynamicFromCurrentDate));
}

void VadavuvTimeRangePicker::openCalendarPopup() {
  // The calendar works with fixed days, so a preset is resolved to its dates as of now.
  const DateTimeRange r = timeRange_.toDateTimeRangeAt(now());
  calendarPopup_->setRange(r.start.date(), r.end.date());
  // The size has to be settled before the popup is placed, and the place before it is shown, or it
  // could land wrongly or visibly jump.
  calendarPopup_->adjustSize();
  placePopupOnScreen(calendarPopup_, this);
  calendarPopup_->show();
}

namespace {

// One source for all pickers, created on first use and returned by reference so that the setter
// can assign to it.
std::function<QString()>& themeDateFormatSource() {
  static std::function<QString()> source;
  return source;
}

// Keeps the date part of a date-time pattern: everything before the first time field.
QString dateOnlyFormat(const QString& pattern) {
  // For "dd.MM.yyyy HH:mm" the cut is at index 11, the H. The capital M of the month doesn't match
  // the lower-case m of the minutes. Without a time field the whole pattern is kept.
  int cut = static_cast<int>(pattern.size());
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == QLatin1Char('H') || c == QLatin1Char('h') || c == QLatin1Char('m') || c == QLatin1Char('s') ||
        c == QLatin1Char('a')) {
      cut = i;
      break;
    }
  }
  // Separators left at the cut go too: "yyyy-MM-dd, HH:mm" leaves "yyyy-MM-dd," and then
  // "yyyy-MM-dd". A pattern that begins with a time field ends up empty.
  QString date = pattern.left(cut).trimmed();
  while (!date.isEmpty() && !date.back().isLetter()) date.chop(1);
  return date;
}

}  // namespace

// dateFormat is passed as a function, not as its result, so a later change of pattern is picked
// up. Being static, it can be called while the base class is still under construction.
VadavuvWidgetTimeRangePickerWithSettings::VadavuvWidgetTimeRangePickerWithSettings(const VadavuvTimeRange& timeRange,
                                                                                   bool compactLayout, QWidget* parent)
    : VadavuvTimeRangePicker(timeRange, compactLayout, &VadavuvWidgetTimeRangePickerWithSettings::dateFormat, parent) {}

void VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource(std::function<QString()> source) {
  // Holds for every picker of this kind, but labels already shown keep their format until their
  // next refresh. An empty function goes back to DateFormatHelper.
  themeDateFormatSource() = std::move(source);
}

QString VadavuvWidgetTimeRangePickerWithSettings::dateFormat() {
  // Without a source of its own, the active theme's pattern (what Settings › General chose).
  QString pattern = themeDateFormatSource() ? themeDateFormatSource()() : DateFormatHelper::activePattern();
  if (pattern.isEmpty()) pattern = QStringLiteral("yyyy-MM-dd");
  const QString date = dateOnlyFormat(pattern);
  // The second fallback catches patterns with no leading date, such as "HH:mm", which are not
  // empty but have nothing left after the cut.
  return date.isEmpty() ? QStringLiteral("yyyy-MM-dd") : date;
}

}  // namespace vadavuv::ui

#include "moc_vadavuv_time_range_picker.cpp"
