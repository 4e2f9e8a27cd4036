#include "vadavuv_ui_library/time_range_picker/range_calendar_popup.h"
#include "vadavuv_ui_library/time_range_picker/time_range_presets.h"
#include "l10n/app_localizations.h"
#include "support/local_time.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_date_text_field.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_provider.h"
#include "vadavuv_ui_library/utils/popup_placement.h"
#include "vadavuv_ui_library/widget_test_helpers.h"
#include "support/event_driving.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QPushButton>
#include <QGuiApplication>
#include <QComboBox>
#include <QImage>
#include <QFrame>
#include <QVBoxLayout>

namespace vadavuv::ui {
namespace {

using Q = VadavuvTimeRangeQuickSelection;


TEST(TimeRangePresets, LabelsAndMenuOrder) {
  EXPECT_EQ(allQuickSelections().size(), 17u);
  EXPECT_EQ(quickMenuSelections().size(), 15u);
  EXPECT_EQ(quickMenuSelections().front(), Q::pastRolling7days);
  EXPECT_EQ(quickMenuSelections().back(), Q::allTime);
  EXPECT_EQ(quickSelectionLabel(Q::pastRolling28Days), "Last 28 Days");
  EXPECT_EQ(quickSelectionLabel(Q::currentCalendarYearToDate), "Year to date");
  EXPECT_EQ(quickSelectionLabel(Q::customDynamicFromCurrentDate), "Custom (Dynamic)");
  for (auto s : quickMenuSelections()) {
    EXPECT_NE(s, Q::custom);
    EXPECT_NE(s, Q::customDynamicFromCurrentDate);
  }
}

TEST(TimeRangePresets, ParseDateTextDayFirst) {
  struct Case {
    const char* text;
    std::optional<QDate> date;
  };
  const Case cases[] = {
      {"2024-03-05", QDate(2024, 3, 5)}, {" 03/04/2024 ", QDate(2024, 4, 3)}, {"03.04.2024", QDate(2024, 4, 3)},
      {"12/31/2024", QDate(2024, 12, 31)},  // month first only when day first fails
      {"12.31.2024", QDate(2024, 12, 31)}, {"", std::nullopt}, {"   ", std::nullopt}, {"2024", std::nullopt},
      {"99/99/2024", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parseDateText(c.text), c.date) << c.text;
}

// The picker's parts as the user finds them, and what the user does with them.
QComboBox* selectOf(QWidget* picker) { return picker->findChild<QComboBox*>(QStringLiteral("quickSelectionSelect")); }

VadavuvTimeRangeQuickSelection shownSelection(QWidget* picker) {
  return static_cast<VadavuvTimeRangeQuickSelection>(selectOf(picker)->currentData().toInt());
}

QLineEdit* dateField(QWidget* picker, const char* name) {
  auto* field = picker->findChild<VadavuvDateTextField*>(QString::fromLatin1(name));
  return field ? field->lineEdit() : nullptr;
}

QString fieldText(QWidget* picker, const char* name) {
  QLineEdit* edit = dateField(picker, name);
  return edit ? edit->text() : QStringLiteral("<no field>");
}

// Shown and not hidden by its own flag (the picker itself may be out of view).
bool showsOwn(QWidget* picker, const char* name) {
  auto* w = picker->findChild<QWidget*>(QString::fromLatin1(name));
  return w && !w->isHidden();
}

void sendKey(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
}

// Opens the select's list, walks to the preset with the arrow keys and takes it with Return.
void chooseInSelect(QWidget* picker, VadavuvTimeRangeQuickSelection selection) {
  QComboBox* select = selectOf(picker);
  ASSERT_NE(select, nullptr);
  const int index = select->findData(static_cast<int>(selection));
  ASSERT_GE(index, 0);
  select->showPopup();
  QWidget* list = select->view();
  sendKey(list, Qt::Key_Home);
  for (int i = 0; i < index; ++i) sendKey(list, Qt::Key_Down);
  ASSERT_EQ(select->view()->currentIndex().row(), index);
  sendKey(list, Qt::Key_Return);
  test::processPendingEvents();
}

// Replaces a date field's text the way the keyboard does: all of it selected, then typed over.
void typeDate(QWidget* picker, const char* field, const QString& text) {
  QLineEdit* edit = dateField(picker, field);
  ASSERT_NE(edit, nullptr);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

void clickChild(QWidget* picker, const char* name) {
  auto* w = picker->findChild<QWidget*>(QString::fromLatin1(name));
  ASSERT_NE(w, nullptr) << name;
  testing::sendClick(w);
  test::processPendingEvents();
}

RangeCalendarPopup* openCalendar(QWidget* picker) {
  clickChild(picker, "calendarButton");
  auto* popup = picker->findChild<RangeCalendarPopup*>();
  return popup && popup->isVisible() ? popup : nullptr;
}

// The calendar closed with Escape, as a popup closes.
void closeCalendar(QWidget* picker) {
  RangeCalendarPopup* popup = openCalendar(picker);
  ASSERT_NE(popup, nullptr);
  sendKey(popup, Qt::Key_Escape);
  test::processPendingEvents();
  ASSERT_FALSE(popup->isVisible());
}

class TimeRangePickerTest : public ::testing::Test {
 protected:
  std::unique_ptr<VadavuvTimeRangePicker> make(const VadavuvTimeRange& range, bool compact = true) {
    auto p = std::make_unique<VadavuvTimeRangePicker>(range, compact, [] { return QStringLiteral("yyyy-MM-dd"); });
    p->setNowProvider([this] { return now; });
    p->setOnChanged([this](const VadavuvTimeRange& r) { reported.push_back(r); });
    p->resize(900, 80);
    p->show();
    test::processPendingEvents();
    return p;
  }
  QDateTime now = localTime(2024, 5, 15, 10, 30);
  std::vector<VadavuvTimeRange> reported;
};

TEST_F(TimeRangePickerTest, EachPresetYieldsItsRange) {
  auto picker = make(VadavuvTimeRange{});
  for (auto s : allQuickSelections()) {
    reported.clear();
    chooseInSelect(picker.get(), s);
    const VadavuvTimeRange expected = rangeForQuickSelection(s, now);
    EXPECT_EQ(picker->timeRange(), expected) << quickSelectionName(s).toStdString();
    EXPECT_EQ(shownSelection(picker.get()), s);
    ASSERT_EQ(reported.size(), 1u) << quickSelectionName(s).toStdString();
    EXPECT_EQ(reported[0], expected);
  }
  // "Custom" and "Custom (Dynamic)": the last 30 days.
  chooseInSelect(picker.get(), Q::custom);
  EXPECT_EQ(picker->timeRange(), (VadavuvTimeRange{now.addSecs(-30LL * 86400), now, Q::custom}));
}

TEST_F(TimeRangePickerTest, SamePresetReportsOnlyWhenDatesMove) {
  auto picker = make(VadavuvTimeRange{});
  chooseInSelect(picker.get(), Q::currentCalendarYear);
  chooseInSelect(picker.get(), Q::currentCalendarYear);
  EXPECT_EQ(reported.size(), 1u);
  chooseInSelect(picker.get(), Q::pastRolling7days);
  now = now.addSecs(60);
  // The same preset again from the ⋮ menu, a minute on.
  clickChild(picker.get(), "quickMenuButton");
  auto* menu = picker->findChild<QFrame*>(QStringLiteral("quickMenu"));
  ASSERT_TRUE(menu && menu->isVisible());
  QPushButton* entry = nullptr;
  for (auto* b : menu->findChildren<QPushButton*>())
    if (b->text() == quickSelectionLabel(Q::pastRolling7days)) entry = b;
  ASSERT_NE(entry, nullptr);
  testing::sendClick(entry);
  EXPECT_EQ(reported.size(), 3u);
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(TimeRangePickerTest, RangeWithoutTypeStartsAtCustomDynamic) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), std::nullopt});
  EXPECT_EQ(shownSelection(picker.get()), Q::customDynamicFromCurrentDate);
  EXPECT_EQ(fieldText(picker.get(), "timeRangeStartField"), "2024-01-01");
  EXPECT_EQ(fieldText(picker.get(), "timeRangeEndField"), "2024-02-01");
}

// The calendar reports the day a click lands on; QCalendarWidget does not tell where its days are
// drawn, so the test gives the day as the month's click would.
TEST_F(TimeRangePickerTest, CalendarRangeIsCustomAndEndDefaultsToNow) {
  auto picker = make(VadavuvTimeRange{});
  RangeCalendarPopup* popup = openCalendar(picker.get());
  ASSERT_NE(popup, nullptr);
  auto months = popup->findChildren<QCalendarWidget*>();
  ASSERT_FALSE(months.isEmpty());
  Q_EMIT months.front()->clicked(QDate(2024, 4, 1));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], (VadavuvTimeRange{localTime(2024, 4, 1), now, Q::custom}));
  EXPECT_EQ(shownSelection(picker.get()), Q::custom);
}

TEST_F(TimeRangePickerTest, TypedDatesWaitForSave) {
  const VadavuvTimeRange initial{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom};
  auto picker = make(initial);
  clickChild(picker.get(), "textRowToggle");
  EXPECT_TRUE(showsOwn(picker.get(), "textEntryRow"));
  typeDate(picker.get(), "timeRangeEndField", "nonsense");  // letters are filtered, nothing parses: unchanged
  EXPECT_EQ(picker->timeRange(), initial);
  typeDate(picker.get(), "timeRangeStartField", "2024-03-05");
  EXPECT_EQ(picker->timeRange(), (VadavuvTimeRange{localTime(2024, 3, 5), localTime(2024, 2, 1), Q::custom}));
  EXPECT_TRUE(showsOwn(picker.get(), "timeRangeTextSave"));
  EXPECT_TRUE(reported.empty());
  clickChild(picker.get(), "timeRangeTextSave");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].start, localTime(2024, 3, 5));
  EXPECT_FALSE(showsOwn(picker.get(), "textEntryRow"));
  EXPECT_FALSE(showsOwn(picker.get(), "timeRangeTextSave"));
}

// A typed year before 1900 is refused where it was typed, with the reason under the fields; the
// range keeps its start, and the message goes once the date is mended.
TEST_F(TimeRangePickerTest, TypedDatesBefore1900AreRefusedWithTheReason) {
  const VadavuvTimeRange initial{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom};
  auto picker = make(initial);
  clickChild(picker.get(), "textRowToggle");
  typeDate(picker.get(), "timeRangeStartField", "0024-01-01");
  EXPECT_EQ(picker->timeRange(), initial);
  auto* error = picker->findChild<QLabel*>(QStringLiteral("timeRangeDateError"));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->text(), "Dates before 1900 are not supported.");
  typeDate(picker.get(), "timeRangeStartField", "1900-01-01");
  EXPECT_EQ(picker->timeRange().start, localTime(1900, 1, 1));
  EXPECT_FALSE(error->isVisible());
  EXPECT_FALSE(parseDateText("31.12.1899"));
}

TEST_F(TimeRangePickerTest, CancelKeepsTypedRangeUntilPopupCloses) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom});
  clickChild(picker.get(), "textRowToggle");
  typeDate(picker.get(), "timeRangeStartField", "03/01/2024");
  clickChild(picker.get(), "timeRangeTextCancel");
  EXPECT_TRUE(reported.empty());
  closeCalendar(picker.get());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].start, localTime(2024, 1, 3));
}

TEST_F(TimeRangePickerTest, PopupCloseReportsOwnersNewRangeOnce) {
  auto picker = make(VadavuvTimeRange{localTime(2024, 1, 1), localTime(2024, 2, 1), Q::custom});
  closeCalendar(picker.get());
  EXPECT_TRUE(reported.empty());
  const VadavuvTimeRange fromOwner{std::nullopt, std::nullopt, Q::allTime};
  picker->setTimeRange(fromOwner);
  EXPECT_EQ(shownSelection(picker.get()), Q::allTime);
  EXPECT_TRUE(reported.empty());
  closeCalendar(picker.get());
  closeCalendar(picker.get());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], fromOwner);
}

TEST_F(TimeRangePickerTest, PresetLabelShowsDatesAsOfNow) {
  auto picker = make(VadavuvTimeRange{localTime(2020, 1, 1), localTime(2020, 1, 29), Q::pastRolling28Days});
  auto* button = picker->findChild<QPushButton*>(QStringLiteral("calendarButton"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "2024-04-17 - 2024-05-15");
  EXPECT_EQ(fieldText(picker.get(), "timeRangeStartField"), "2020-01-01");
}

TEST_F(TimeRangePickerTest, DateFieldFiltersInput) {
  VadavuvDateTextField field("Start Date");
  QLineEdit* edit = field.lineEdit();
  for (const QString& key : {QString("1"), QString("a"), QString("/"), QString("Z"), QString(".")}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QCoreApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text(), "1/.");
  for (int i = 0; i < 30; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QCoreApplication::sendEvent(edit, &press);
  }
  EXPECT_EQ(edit->text().size(), 20);
}

TEST_F(TimeRangePickerTest, PhoneWidthHidesTextEntryControls) {
  QWidget window;
  window.resize(500, 600);
  auto picker = make(VadavuvTimeRange{});
  picker->setParent(&window);
  picker->show();
  window.show();
  test::processPendingEvents();
  auto* toggle = picker->findChild<QWidget*>(QStringLiteral("textRowToggle"));
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isVisible());
  window.resize(900, 600);
  test::processPendingEvents();
  EXPECT_TRUE(toggle->isVisible());
  picker->setParent(nullptr);
}

// Without the compact layout, in a column of any width and in either language, the date label
// shows whole and the select its longest preset: side by side where both fit, else stacked, the
// two never overlapping or running out of the picker.
TEST(TimeRangePickerSideBySide, DatesShowWholeAtEveryWidthInBothLanguages) {
  struct Case {
    const char* language;
    const char* pattern;
    int width;
    std::optional<bool> stacked;  // where the fonts leave no doubt
  };
  const Case cases[] = {
      {"en", "yyyy-MM-dd", 452, {}},      {"fi", "yyyy-MM-dd", 452, {}},   {"en", "MMM dd, yyyy", 452, {}},
      {"fi", "MMM dd, yyyy", 452, {}},    {"en", "yyyy-MM-dd", 900, false}, {"fi", "yyyy-MM-dd", 900, false},
      {"en", "yyyy-MM-dd", 340, true},    {"fi", "dd.MM.yyyy", 340, true},  {"fi", "MMM dd, yyyy", 600, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.pattern + " " + std::to_string(c.width));
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(c.language));
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString pattern = QString::fromLatin1(c.pattern);
    VadavuvTimeRange range{localTime(2025, 12, 29, 0, 0), localTime(2026, 12, 29, 0, 0), Q::custom};
    auto* picker = new VadavuvTimeRangePicker(range, false, [pattern] { return pattern; });
    const QDateTime now = localTime(2026, 12, 29, 12, 0);
    picker->setNowProvider([now] { return now; });
    layout->addWidget(picker);
    layout->addStretch(1);
    column.resize(c.width, 400);
    column.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The longest preset chosen: the select shows its longest label.
    chooseInSelect(picker, Q::previousYearPastRolling6Months);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    auto* select = picker->findChild<QComboBox*>(QStringLiteral("quickSelectionSelect"));
    auto* button = picker->findChild<QPushButton*>(QStringLiteral("calendarButton"));
    ASSERT_TRUE(select && button);
    const QString label = button->text();
    const VadavuvTimeRange chosen = rangeForQuickSelection(Q::previousYearPastRolling6Months, now);
    ASSERT_EQ(label, formatDateRangeLabel(chosen.start, chosen.end, pattern, now));
    // The button paints its label after the 30 px glyph and keeps 8 px on the right.
    EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(label), button->width() - 38) << label.toStdString();
    EXPECT_GE(select->width(), select->minimumSizeHint().width());
    EXPECT_FALSE(select->geometry().intersects(button->geometry()));
    EXPECT_TRUE(picker->rect().contains(select->geometry())) << "the select runs out of the picker";
    EXPECT_TRUE(picker->rect().contains(button->geometry())) << "the button runs out of the picker";
    EXPECT_LE(picker->width(), c.width);
    if (c.stacked) {
      EXPECT_EQ(button->y() > select->geometry().bottom(), *c.stacked);
    }
  }
  l10n::AppLocalizations::clearCurrent();
}

// The presets' select is drawn as the kit's dropdowns are: a rounded border around the chosen
// preset on the page's own ground, not the style's filled square box.
TEST(TimeRangePickerSideBySide, ThePresetSelectIsARoundedOutlineOnThePagesGround) {
  QWidget page;
  page.setAutoFillBackground(true);
  QPalette palette = page.palette();
  const QColor ground(0x12, 0x34, 0x56);
  palette.setColor(QPalette::Window, ground);
  page.setPalette(palette);
  auto* layout = new QVBoxLayout(&page);
  auto* picker = new VadavuvTimeRangePicker(VadavuvTimeRange{}, false, [] { return QStringLiteral("yyyy-MM-dd"); });
  layout->addWidget(picker);
  page.resize(900, 120);
  page.show();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  auto* select = picker->findChild<QComboBox*>(QStringLiteral("quickSelectionSelect"));
  ASSERT_TRUE(select);
  const QRect at(select->mapTo(&page, QPoint(0, 0)), select->size());
  const QImage drawn = page.grab(at).toImage();
  const qreal ratio = drawn.devicePixelRatio();
  const auto pixel = [&](int x, int y) { return QColor(drawn.pixel(int(x * ratio), int(y * ratio))); };
  const int w = select->width(), h = select->height();
  EXPECT_EQ(pixel(0, 0), ground) << "a square corner";
  EXPECT_EQ(pixel(w - 1, h - 1), ground) << "a square corner";
  EXPECT_NE(pixel(0, h / 2), ground) << "no border on the left";
  // Inside the border, away from the text and the chevron, the page's ground shows.
  EXPECT_EQ(pixel(w - 40, 3), ground) << "a filled box";
  EXPECT_EQ(pixel(w - 40, h - 4), ground) << "a filled box";
}

TEST(TimeRangePickerWithSettings, DatePartOfThemePattern) {
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "yyyy-MM-dd");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource([] { return QStringLiteral("dd.MM.yyyy HH:mm"); });
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "dd.MM.yyyy");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource([] { return QStringLiteral("HH:mm"); });
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "yyyy-MM-dd");
  VadavuvWidgetTimeRangePickerWithSettings::setDateFormatSource(nullptr);
}

// Without a source of its own the picker follows the active theme, as Settings › General sets it:
// its range reads in the chosen format.
TEST(TimeRangePickerWithSettings, FieldsShowTheActiveThemesDates) {
  VadavuvTheme theme;
  theme.dateFormat = QStringLiteral("dd.MM.yyyy HH:mm");
  VadavuvThemeProvider::instance().setTheme(theme);
  EXPECT_EQ(VadavuvWidgetTimeRangePickerWithSettings::dateFormat(), "dd.MM.yyyy");
  VadavuvTimeRange range;
  range.start = QDateTime(QDate(2024, 3, 21), QTime(0, 0));
  range.end = QDateTime(QDate(2024, 4, 2), QTime(0, 0));
  range.type = VadavuvTimeRangeQuickSelection::custom;
  VadavuvWidgetTimeRangePickerWithSettings picker(range, false);
  auto* button = picker.findChild<QPushButton*>(QStringLiteral("calendarButton"));
  const QString label = button ? button->text() : QStringLiteral("<no calendar button>");
  VadavuvThemeProvider::instance().setTheme(std::nullopt);
  EXPECT_EQ(label, "21.03.2024 - 02.04.2024");
}

// Popups placed by the kit stay inside the screen: below their anchor when there is room, above
// it when there is room there, else on the larger side at the height that side allows.
TEST(PopupPlacementTest, APopupOpensWhereTheScreenHasRoomForIt) {
  const QRect screen(0, 0, 1600, 1200);
  struct Case {
    const char* what;
    QRect anchor;
    QSize size;
    bool alignRight;
    QRect expected;
    bool above;
  };
  const std::vector<Case> cases = {
      {"room below", QRect(100, 200, 300, 30), QSize(280, 445), false, QRect(100, 234, 280, 445), false},
      // The widget editor's range menu: 445 px from y 872 would end at 1,321 on a 1,200 px screen.
      {"no room below, room above", QRect(1000, 842, 300, 26), QSize(280, 445), true, QRect(1020, 393, 280, 445), true},
      {"right edge", QRect(1500, 100, 60, 30), QSize(280, 200), false, QRect(1320, 134, 280, 200), false},
      {"left edge, aligned right", QRect(10, 100, 60, 30), QSize(280, 200), true, QRect(0, 134, 280, 200), false},
      {"room on neither side: the larger, shortened", QRect(0, 700, 300, 30), QSize(280, 900), false,
       QRect(0, 0, 280, 696), true},
      {"room on neither side, more below", QRect(0, 300, 300, 30), QSize(280, 1000), false,
       QRect(0, 334, 280, 866), false},
  };
  for (const Case& c : cases) {
    const PopupPlacement p = placePopup(c.anchor, c.size, screen, 4, c.alignRight);
    const QRect placed(p.topLeft, QSize(std::min(c.size.width(), screen.width()), p.height));
    EXPECT_EQ(placed, c.expected) << c.what;
    EXPECT_EQ(p.above, c.above) << c.what;
    EXPECT_TRUE(screen.contains(placed)) << c.what;
    EXPECT_FALSE(placed.intersects(c.anchor)) << c.what;
  }
}

// The ⋮ menu of a range picker near the bottom of the screen opens above it, whole; on a screen
// too short for it, it scrolls, and "All Time" can still be reached.
TEST(PopupPlacementTest, TheRangePresetMenuStaysOnTheScreenAndItsLastEntryCanBeReached) {
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  const QRect area = screen->availableGeometry();
  for (int heightFromBottom : {40, area.height() / 2}) {
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    auto* picker = new VadavuvTimeRangePicker(VadavuvTimeRange{}, true, [] { return QStringLiteral("yyyy-MM-dd"); }, &window);
    picker->setGeometry(0, 0, 600, 30);
    window.setGeometry(area.left() + 20, area.top() + area.height() - heightFromBottom, 600, 30);
    window.show();
    test::processPendingEvents();
    auto* more = picker->findChild<QPushButton*>(QStringLiteral("quickMenuButton"));
    ASSERT_NE(more, nullptr);
    testing::sendClick(more);
    test::processPendingEvents();
    auto* menu = picker->findChild<QFrame*>(QStringLiteral("quickMenu"));
    ASSERT_TRUE(menu && menu->isVisible());
    EXPECT_TRUE(area.contains(menu->geometry())) << heightFromBottom;
    const QRect anchor(picker->mapToGlobal(QPoint(0, 0)), picker->size());
    EXPECT_FALSE(menu->geometry().intersects(anchor)) << "the menu covers its picker";
    // The last entry is on screen once the list is scrolled to its end.
    auto* scroll = menu->findChild<QScrollArea*>(QStringLiteral("quickMenuScroll"));
    ASSERT_NE(scroll, nullptr);
    QPushButton* allTime = nullptr;
    for (auto* b : scroll->widget()->findChildren<QPushButton*>()) {
      if (b->text() == quickSelectionLabel(VadavuvTimeRangeQuickSelection::allTime)) allTime = b;
    }
    ASSERT_NE(allTime, nullptr);
    scroll->ensureWidgetVisible(allTime);
    test::processPendingEvents();
    const QRect shown(allTime->mapToGlobal(QPoint(0, 0)), allTime->size());
    EXPECT_TRUE(area.contains(shown)) << heightFromBottom;
    EXPECT_TRUE(QRect(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size()).contains(shown));
    sendKey(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
  }
}

}  // namespace
}  // namespace vadavuv::ui
