/*
 * Builds the calendar's month, week and day views for set dates, drives them with synthetic clicks
 * and enter and leave events, and checks what appears and where. The first tests cover the
 * functions that compute grids, titles, block sizes and popup positions; the widget tests then
 * compare the live layout with those same numbers. Widgets are looked up by object name, so the
 * names are part of what is checked. Popups and hover cards sit in a layer over the window, and
 * the tests let pending events run after closing one before they look again.
 */
#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_month_day.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/day_page_parts.h"
#include "vadavuv_ui_library/color/color_utils.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "l10n/app_localizations.h"

#include <QApplication>
#include <QPointer>
#include <QLabel>
#include <QMenu>
#include <QFontMetrics>
#include <QLocale>
#include <QTest>
#include <QVariantAnimation>
#include <QToolButton>

#include <algorithm>

namespace vadavuv::ui {
namespace {

// The month view's cell of a day (named by its date), the one a rebuild put in place.
BasicCalendarMonthDay* monthCell(const QWidget* calendar, const QDate& day) {
  // The name alone is not enough, because a cell replaced by a rebuild can still be a child for a
  // while under the same name.
  for (auto* cell : calendar->findChildren<BasicCalendarMonthDay*>(QStringLiteral("monthDay_") + day.toString(Qt::ISODate))) {
    // Visibility is asked relative to the calendar, so the answer holds even when the window
    // itself has not been shown.
    if (cell->isVisibleTo(calendar)) return cell;
  }
  // A day outside the displayed grid has no cell, and callers check for that.
  return nullptr;
}


TEST(BasicCalendarGrids, MonthGridsWeeksAndRanges) {
  // The month may be given by any of its days, as 15 March shows; monday selects the first
  // column's weekday.
  struct Case {
    QDate month;
    bool monday;
    QDate start;
    int rows;
  };
  // Rows follow from the leading days plus the month's length. March 2025 begins on a Saturday, so
  // 5 + 31 = 36 cells need six rows. February 2024 in a grid starting on Sunday has 4 + 29 = 33
  // and needs five, while February 2021 starts on a Monday and fills exactly four.
  const std::vector<Case> cases = {{QDate(2021, 2, 1), true, QDate(2021, 2, 1), 4},
                                   {QDate(2025, 3, 15), true, QDate(2025, 2, 24), 6},
                                   {QDate(2026, 2, 1), false, QDate(2026, 2, 1), 4},
                                   {QDate(2024, 2, 1), false, QDate(2024, 1, 28), 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(monthGridStart(c.month, c.monday), c.start) << c.month.toString().toStdString();
    EXPECT_EQ(monthGridRows(c.month, c.monday), c.rows) << c.month.toString().toStdString();
  }
  // The days each view draws are the days it loads.
  const auto month = basicCalendarRangeFor(BasicCalendarViewMode::month, QDate(2025, 3, 1), true);
  EXPECT_EQ(month.start.date(), QDate(2025, 2, 24));
  EXPECT_EQ(month.end.date(), QDate(2025, 4, 6));
  // With weeks starting on Sunday, Monday 3 March belongs to the week that began the day before.
  const auto week = basicCalendarRangeFor(BasicCalendarViewMode::week, QDate(2025, 3, 3), false);  // a Monday
  EXPECT_EQ(week.start.date(), QDate(2025, 3, 2));
  EXPECT_EQ(week.end.date(), QDate(2025, 3, 8));
  const auto day = basicCalendarRangeFor(BasicCalendarViewMode::day, QDate(2025, 3, 7), false);
  // The bounds name the first and last day, so a single day gives two equal values.
  EXPECT_EQ(day.start, day.end);
}

TEST(BasicCalendarTexts, HeadersDurationsAndGeometry) {
  EXPECT_EQ(monthHeaderTitle(QDate(2025, 3, 9)), "March 2025");
  // The second month and the first year are written only where they differ: compare this title
  // with the two below it.
  EXPECT_EQ(weekHeaderTitle(QDate(2025, 3, 3)), "March 3 - 9, 2025");
  EXPECT_EQ(weekHeaderTitle(QDate(2025, 3, 31)), "March 31 - April 6, 2025");
  EXPECT_EQ(weekHeaderTitle(QDate(2024, 12, 30)), "December 30, 2024 - January 5, 2025");
  EXPECT_EQ(dayHeaderTitle(QDate(2025, 3, 7)), "Friday, March 7, 2025");
  const std::vector<std::pair<qint64, QString>> durations = {{45 * 60, "45m"}, {7200, "2h"}, {5400, "1h30m"}};
  for (const auto& [s, t] : durations) EXPECT_EQ(weekBlockDurationText(s), t);
  // The top depends on the hour alone, 7 × 60 px; the 45 minutes do not move the block down.
  EXPECT_EQ(weekBlockTop(QTime(7, 45)), 420);
  EXPECT_EQ(weekBlockHeight(30 * 60), 30);
  // A minute is one pixel, but ten minutes would be too thin a block, so the height never falls
  // below 24.
  EXPECT_EQ(weekBlockHeight(10 * 60), 24);
  // A session of unknown duration is drawn as if it lasted an hour.
  EXPECT_EQ(weekBlockHeight(std::nullopt), 60);
}

TEST(BasicCalendarTexts, HoverCardAndPopupPlacement) {
  // block is the rectangle of the hovered or clicked item, window the space available, and at the
  // expected top left corner.
  struct Case {
    QRect block;
    QSize window;
    QPoint at;
  };
  // Rightwards the card stands 8 px past the block: 100 + 80 + 8 = 188. Leftwards it starts 248 px
  // before it: 1300 - 248 = 1052. Vertically it is held between 16 px and the window's height less
  // 136, so 950 becomes 864.
  const std::vector<Case> cases = {
      {QRect(100, 200, 80, 40), QSize(1600, 1000), QPoint(188, 200)},   // to the right
      {QRect(1300, 200, 80, 40), QSize(1600, 1000), QPoint(1052, 200)},  // no room: to the left
      {QRect(100, 950, 80, 40), QSize(1600, 1000), QPoint(188, 864)},    // lifted above the bottom
      {QRect(100, 5, 80, 40), QSize(1600, 1000), QPoint(188, 16)},       // kept below the top
  };
  for (const auto& c : cases) EXPECT_EQ(hoverCardPosition(c.block, c.window), c.at) << c.block.x() << "," << c.block.y();
  // The day page's 220 px card: 8 px right of the session card, or 228 px left of it once it
  // would reach within 16 px of the window's right edge.
  const std::vector<Case> dayCards = {
      {QRect(100, 200, 600, 50), QSize(1600, 1000), QPoint(708, 200)},
      {QRect(1130, 200, 220, 50), QSize(1600, 1000), QPoint(1358, 200)},  // 1130 + 220 + 8 + 220 = 1578
      {QRect(1140, 200, 220, 50), QSize(1600, 1000), QPoint(912, 200)},   // 1588 > 1584: to the left
      {QRect(100, 950, 600, 50), QSize(1600, 1000), QPoint(708, 864)},
  };
  // The width is passed in because it decides both when the card changes sides and how far left it
  // then starts.
  for (const auto& c : dayCards)
    EXPECT_EQ(hoverCardPosition(c.block, c.window, 220), c.at) << c.block.x() << "," << c.block.y();
  // The day popup's 212-px entry: right of the cell, from one cell height above its top.
  const std::vector<Case> popups = {
      {QRect(100, 300, 80, 60), QSize(1600, 1000), QPoint(178, 234)},   // x + w + 4 - 6, y - h - 6
      {QRect(1350, 300, 80, 60), QSize(1600, 1000), QPoint(1140, 234)}, // 1350 + 80 + 204 > 1592: x - 204 - 6
      {QRect(100, 60, 80, 60), QSize(1600, 1000), QPoint(178, 114)},    // 60 - 60 < 8: from the bottom edge, y + h - 6
      {QRect(100, 900, 80, 60), QSize(1600, 1000), QPoint(178, 818)},   // 900 - 60 + 168 > 992: 16 px higher
      {QRect(420, 300, 65, 60), QSize(500, 900), QPoint(210, 234)},     // a phone's right column opens to the left
      {QRect(2, 300, 65, 60), QSize(200, 900), QPoint(2, 234)},         // never left of 2 px
  };
  for (const auto& c : popups) EXPECT_EQ(dayPopupPosition(c.block, c.window), c.at) << c.block.x() << "," << c.block.y();
  // The layer's origin is subtracted from the window position: 178 - 40 = 138 and 234 - 100 = 134.
  EXPECT_EQ(dayPopupPosition(QRect(100, 300, 80, 60), QSize(1600, 1000), QPoint(40, 100)), QPoint(138, 134))
      << "placed in the overlay layer's own coordinates";
}

TEST(BasicCalendarRecords, MapAndTextForms) {
  CalendarSession s;
  s.id = "s1";
  s.date = QDateTime(QDate(2024, 3, 7), QTime(7, 5));
  s.sportType = "running";
  s.title = "running";
  s.durationSeconds = 1800;
  s.isCompleted = true;
  s.startTime = QTime(7, 5);
  s.endTime = QTime(7, 35);
  s.richTags = {{"Race", QColor::fromRgba(0xFFFF0000)}};
  const Json m = s.toMap();
  // Hours and minutes are written as plain numbers without padding, so five past seven is "7:5".
  EXPECT_EQ(m["startTime"], "7:5");
  EXPECT_EQ(m["endTime"], "7:35");
  EXPECT_EQ(m["duration"], 1800);
  EXPECT_EQ(m["richTags"][0]["color"], 0xFFFF0000);
  // Unset fields still get a key, with null as the value; that is why the key count below does not
  // depend on how much was filled in.
  EXPECT_TRUE(m["metrics"].is_null());
  std::vector<std::string> keys;
  for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys.size(), 20u);
  EXPECT_TRUE(s.toString().startsWith("CalendarSession(id: s1, date: "));
  EXPECT_TRUE(s.toString().contains("sessionType: CalendarSessionType.completed, startTime: 7:5"));
  CalendarSession t = s;
  // Only the seconds differ, and they are neither written to the map nor compared.
  t.startTime = QTime(7, 5, 30);
  EXPECT_EQ(s, t) << "times compare by hour and minute";
  t.richTags.clear();
  EXPECT_NE(s, t);
  EXPECT_EQ((BasicCalendarMetric{"HRV", 42}).toString(), "Metric(name: HRV, value: 42)");
}

// Makes a planned cycling session. The template's title differs from the plain title, so a test
// can tell which of the two is displayed.
CalendarSession planned(const QString& id, QDate day, QTime at, qint64 seconds) {
  CalendarSession s;
  s.id = id;
  s.date = QDateTime(day, at);
  s.sportType = "cycling";
  s.title = "Tempo";
  s.templateTitle = "Tempo ride";
  s.durationSeconds = seconds;
  s.isPlanned = true;
  s.startTime = at;
  return s;
}

TEST(BasicCalendarWidget, ArrowsCellPopupWeekMenuAndHoverCard) {
  BasicCalendarConfiguration config;
  config.startOnMonday = true;
  const QDate day(2025, 3, 5);
  CalendarSession run;
  run.id = "r1";
  run.title = "running";
  run.sportType = "running";
  run.isCompleted = true;
  run.startTime = QTime(7, 0);
  run.durationSeconds = 1800;
  CalendarSession intervals = planned("p1", day, QTime(18, 0), 3600);
  intervals.splitCount = 4;
  // The completed run comes first and the planned ride second; later checks pick the cards by that
  // order.
  SessionsByDay sessions{{day, {run, intervals}}};
  MetricsByDay metrics{{day, {{"Sleep", 28800}}}};
  std::vector<QDate> asked;
  QWidget window;
  window.resize(1200, 800);
  // The first callback records the month the arrows ask for; the other two are left empty. The
  // window owns the calendar.
  auto* calendar = new BasicCalendarWidget(config, sessions, metrics, QDate(2025, 3, 1),
                                           {[&](const QDate& d) { asked.push_back(d); }, {}, {}}, &window);
  calendar->setGeometry(0, 0, 900, 700);
  window.show();
  EXPECT_EQ(calendar->title(), "March 2025");
  QTest::mouseClick(calendar->findChild<QWidget*>("basicCalendarNext"), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  // The arrow just reports the wanted month. The calendar itself stays on March, and the cell
  // lookup below relies on that.
  EXPECT_EQ(asked[0], QDate(2025, 4, 1));

  // March 2025 from Monday 24 February: six weeks under the weekday initials' 24 px, the 5th a
  // Wednesday of the second week; each day a seventh of the width, 1 px in from its share.
  auto* grid = calendar->findChild<QWidget*>("basicCalendarMonthGrid");
  ASSERT_TRUE(grid && grid->isVisible());
  // The size is kept fractional, since dividing by seven and six seldom gives whole pixels.
  const double columnWidth = grid->width() / 7.0, rowHeight = (grid->height() - 24) / 6.0;
  auto* dayCell = monthCell(calendar, day);
  ASSERT_TRUE(dayCell);
  // 5 March is in column 2 of row 1, both counted from zero. The expected rectangle is rounded
  // first and then drawn in by 1 px, in that order, or edges could differ by a pixel.
  EXPECT_EQ(QRect(dayCell->mapTo(grid, QPoint(0, 0)), dayCell->size()),
            QRectF(2 * columnWidth, 24 + rowHeight, columnWidth, rowHeight).toRect().adjusted(1, 1, -1, -1));
  // The cell's top left corner is clicked because the session markers below it take clicks for
  // themselves.
  QTest::mouseClick(dayCell, Qt::LeftButton, {}, QPoint(6, 6));
  ASSERT_TRUE(calendar->openOverlay());
  EXPECT_EQ(calendar->openOverlay()->objectName(), "calendarDayPopup");
  EXPECT_EQ(calendar->openOverlay()->findChildren<DayPopupSessionRow*>("calendarDayPopupSession").size(), 2);
  EXPECT_EQ(calendar->openOverlay()->findChildren<QWidget*>("calendarDayPopupMetric").size(), 1);
  auto* catcher = window.findChild<QWidget*>("calendarOverlayCatcher");
  // While a popup is open, a layer over the window receives the clicks beside it and closes the
  // popup.
  ASSERT_TRUE(catcher);
  QTest::mouseClick(catcher, Qt::LeftButton, {}, QPoint(5, 5));
  // Lets the closing finish before the calendar is asked for its popup again.
  QApplication::processEvents();
  EXPECT_FALSE(calendar->openOverlay());

  config.viewMode = BasicCalendarViewMode::week;
  // A second calendar in the same window; openOverlay is asked of this one, not of the month view
  // underneath.
  auto* week = new BasicCalendarWidget(config, sessions, metrics, day, {}, &window);
  week->setGeometry(0, 0, 900, 700);
  week->show();
  QApplication::processEvents();
  EXPECT_EQ(week->title(), "March 3 - 9, 2025");
  EXPECT_EQ(week->findChildren<QWidget*>("weekPlannedBlock").size(), 1);
  EXPECT_EQ(week->findChildren<QWidget*>("weekCompletedBlock").size(), 1);
  auto* block = week->findChild<QWidget*>("weekPlannedBlock");
  // The event is sent straight to the widget, so the result does not depend on where the real
  // pointer is. It is used again for the day view below.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(block, &enter);
  ASSERT_TRUE(week->openOverlay());
  // The planned block opens the hover card, and its status line and splits come from the session
  // behind it.
  EXPECT_EQ(week->openOverlay()->findChild<QLabel*>("calendarHoverCardStatus")->text(), "Planned");
  auto* splits = week->openOverlay()->findChild<QLabel*>("calendarHoverCardSplits");
  ASSERT_TRUE(splits);
  EXPECT_EQ(splits->text(), "Splits: 4");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(block, &leave);
  QApplication::processEvents();
  EXPECT_FALSE(week->openOverlay());

  auto* menu = week->findChild<QMenu*>("weekDisplayMenuList");
  ASSERT_TRUE(menu);
  // The entries are filled in when the menu is about to show, so emitting the signal is enough to
  // get them without opening the menu.
  Q_EMIT menu->aboutToShow();
  QAction* hidePlanned = nullptr;
  // The action is found by its English text, so the locale must be English at this point.
  for (QAction* a : menu->actions())
    if (a->text() == "Hide Planned Sessions") hidePlanned = a;
  ASSERT_TRUE(hidePlanned);
  hidePlanned->trigger();
  QApplication::processEvents();
  // Hiding planned sessions removes their blocks and leaves the completed one in place.
  EXPECT_EQ(week->findChildren<QWidget*>("weekPlannedBlock").size(), 0);
  EXPECT_EQ(week->findChildren<QWidget*>("weekCompletedBlock").size(), 1);
  // The entries are built anew, so the one just used must now offer the opposite.
  Q_EMIT menu->aboutToShow();
  bool offersShow = false;
  for (QAction* a : menu->actions()) offersShow |= a->text() == "Show Planned Sessions";
  EXPECT_TRUE(offersShow);
  // In Finnish the menu reads Finnish, in its order.
  l10n::AppLocalizations::setCurrentLocale("fi");
  Q_EMIT menu->aboutToShow();
  QStringList finnish;
  for (QAction* a : menu->actions()) finnish << a->text();
  // The locale is shared by the process, so English comes back before the comparison; a failed
  // check then leaves nothing behind for later tests.
  l10n::AppLocalizations::setCurrentLocale("en");
  // The fourth entry offers to show the planned sessions, as they are still hidden from the step
  // above.
  EXPECT_EQ(finnish, (QStringList{"Piilota kellonajat", "Piilota harjoitusten tiedot", "Poista harjoituksen napautus käytöstä",
                                  "Näytä suunnitellut harjoitukset", "Piilota tehdyt harjoitukset"}));

  // Switched-off kinds stay out of every view.
  config.viewMode = BasicCalendarViewMode::day;
  config.showPlannedSessions = false;
  // This calendar has no parent and is never shown; its children can be counted all the same.
  BasicCalendarWidget single(config, sessions, metrics, day, {});
  // The filter applies to the data the calendar hands out as well as to the cards it draws.
  EXPECT_EQ(single.sessionsOn(day).size(), 1u);
  EXPECT_EQ(single.findChildren<SessionDetailCard*>("daySessionCard").size(), 1);
  ASSERT_EQ(single.findChildren<WrappedMetricDisplay*>("dayMetrics").size(), 1);
  EXPECT_EQ(single.findChild<WrappedMetricDisplay*>("dayMetrics")->metrics().size(), 1u);

  // The day page's planned sessions show their hover card too.
  config.showPlannedSessions = true;
  auto* withPlanned = new BasicCalendarWidget(config, sessions, metrics, day, {}, &window);
  withPlanned->setGeometry(0, 0, 900, 700);
  withPlanned->show();
  QApplication::processEvents();
  // Cards follow the order of the day's sessions, so the planned ride is at index 1.
  const auto cards = withPlanned->findChildren<SessionDetailCard*>("daySessionCard");
  ASSERT_EQ(cards.size(), 2);
  QApplication::sendEvent(cards[1], &enter);
  ASSERT_TRUE(withPlanned->openOverlay());
  // For a session made from a template, the card shows the template's title instead of "Tempo".
  EXPECT_EQ(withPlanned->openOverlay()->findChild<QLabel*>("calendarHoverCardTitle")->text(), "Tempo ride");
}

}  // namespace

// The day page: each session a card of its title and its start and minutes, its hover colours
// stepped through their 150 ms by the test; the metrics as value-over-name items, "N/A" without
// a value; the tags as at most five chips and a "+n" pill.
TEST(BasicCalendarDayPage, SessionCardsMetricsAndTagChips) {
  BasicCalendarConfiguration config;
  config.viewMode = BasicCalendarViewMode::day;
  const QDate day(2025, 3, 7);
  CalendarSession run;
  run.id = "r1";
  run.title = "Morning run";
  run.sportType = "running";
  run.isCompleted = true;
  run.startTime = QTime(7, 5);
  // 5,740 seconds: the 40 left over after 95 minutes must be dropped, not rounded up.
  run.durationSeconds = 95 * 60 + 40;
  for (int i = 0; i < 4; ++i) run.richTags.push_back({QStringLiteral("tag%1").arg(i), QColor::fromRgba(0xFF00FF00)});
  CalendarSession ride = planned("p1", day, QTime(18, 0), 3600);
  // With both titles gone the ride has nothing to call itself, which forces the fallback text.
  ride.title.clear();
  ride.templateTitle.reset();
  // "tag0" also belongs to the run, so the day's seven tags hold six different names.
  ride.richTags = {{"tag4", QColor::fromRgba(0xFFFF0000)}, {"tag5", QColor::fromRgba(0xFFFF0000)},
                   {"tag0", QColor::fromRgba(0xFF00FF00)}};
  SessionsByDay sessions{{day, {run, ride}}};
  // An empty QVariant is a metric without a value, which is not the same as no metric.
  MetricsByDay metrics{{day, {{"Sleep", 28800}, {"HRV", QVariant()}}}};
  QWidget window;
  window.resize(1000, 800);
  auto* calendar = new BasicCalendarWidget(config, sessions, metrics, day, {}, &window);
  calendar->setGeometry(0, 0, 900, 700);
  window.show();
  QApplication::processEvents();

  const auto cards = calendar->findChildren<SessionDetailCard*>("daySessionCard");
  ASSERT_EQ(cards.size(), 2);
  EXPECT_EQ(cards[0]->titleText(), "Morning run");
  // The time follows the user's locale, so the expected text is built with the same locale and not
  // written out.
  EXPECT_EQ(cards[0]->timeText(), QLocale().toString(QTime(7, 5), QLocale::ShortFormat) + "  95m");
  // Less than a full minute counts as none.
  EXPECT_EQ(dayCardDurationText(59), "0m");
  EXPECT_EQ(cards[1]->titleText(), "Planned Session") << "an untitled planned session is named, not blank";
  EXPECT_EQ(cards[0]->cursor().shape(), Qt::PointingHandCursor);

  // The hover's colours, stepped through the animation.
  const QColor primary = currentTheme().colorScheme.primary;
  // At rest the fill is fully transparent.
  EXPECT_EQ(cards[0]->fillColor().alpha(), 0);
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(cards[0], &enter);
  QVariantAnimation* fade = cards[0]->hoverAnimation();
  // Pausing stops the clock from moving the animation, so the steps below give the same colours on
  // a slow machine.
  fade->pause();
  EXPECT_EQ(fade->duration(), 150);
  fade->setCurrentTime(75);
  // 75 of 150 ms is half way.
  EXPECT_NEAR(cards[0]->hoverLevel(), 0.5, 1e-6);
  // Half way the fill has 2.5 percent of the primary colour's opacity. The tolerance is a little
  // over one step of an 8-bit alpha channel, 1/255 or about 0.004.
  EXPECT_NEAR(cards[0]->fillColor().alphaF(), 0.025 * primary.alphaF(), 0.005);
  fade->setCurrentTime(150);
  // At the end of the fade the title has taken the primary colour, compared without alpha.
  EXPECT_EQ(cards[0]->titleColor().rgb(), primary.rgb());
  // A completed session has no hover card.
  EXPECT_FALSE(calendar->openOverlay());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(cards[0], &leave);
  // The hovered state ends at once, while the colours still have to fade back.
  EXPECT_FALSE(cards[0]->isHovered());
  // Leaving sets the animation going again, so it is paused a second time. Its end at 150 ms is
  // now the state at rest.
  fade->pause();
  fade->setCurrentTime(150);
  EXPECT_EQ(cards[0]->fillColor().alpha(), 0);

  // A planned session without a title names itself in its hover card.
  QApplication::sendEvent(cards[1], &enter);
  // The run's card opened nothing, so what is open now belongs to the planned session.
  ASSERT_TRUE(calendar->openOverlay());
  EXPECT_EQ(calendar->openOverlay()->findChild<QLabel*>("calendarHoverCardTitle")->text(), "Planned Session");
  QApplication::sendEvent(cards[1], &leave);
  QApplication::processEvents();
  EXPECT_FALSE(calendar->openOverlay());

  auto* shownMetrics = calendar->findChild<WrappedMetricDisplay*>("dayMetrics");
  ASSERT_TRUE(shownMetrics);
  ASSERT_EQ(shownMetrics->metrics().size(), 2u);
  // The value is shown as the raw number; the 28,800 seconds are not turned into hours here.
  EXPECT_EQ(WrappedMetricDisplay::valueText(shownMetrics->metrics()[0]), "28800");
  EXPECT_EQ(WrappedMetricDisplay::valueText(shownMetrics->metrics()[1]), "N/A");
  // The second item begins after one item of 80 px and a gap of 16 px.
  EXPECT_EQ(shownMetrics->itemRect(1).left(), 80 + 16);

  // Seven tags over the two sessions, the shared one twice: five chips and "+2".
  auto* chips = calendar->findChild<TagChipRow*>("dayTags");
  ASSERT_TRUE(chips);
  // The pill counts 7 - 5 = 2 without merging repeats: what it stands for is "tag5" and the second
  // "tag0".
  EXPECT_EQ(chips->chipTexts(), QStringList({"tag0", "tag1", "tag2", "tag3", "tag4", "+2"}));
  // Exactly five tags fit, so there is no pill and no "+0".
  TagChipRow five({{"a", Qt::red}, {"b", Qt::red}, {"c", Qt::red}, {"d", Qt::red}, {"e", Qt::red}});
  EXPECT_EQ(five.chipTexts().size(), 5);
  // Wide enough, every chip holds its whole name.
  chips->setFixedWidth(900);
  const QFontMetrics names(chips->font());
  for (int i = 0; i < 5; ++i) EXPECT_GE(chips->chipRect(i).width(), 8 + 8 + 6 + 8 + names.horizontalAdvance("tag0")) << i;
  // Narrow, the chips flow onto further lines 4 px apart.
  chips->setFixedWidth(120);
  // Index 5 is the "+2" pill, which must have moved to a lower line than the first chip.
  EXPECT_GT(chips->chipRect(5).top(), chips->chipRect(0).top());
  // A narrower row has to ask for more height, or the layout would cut off the wrapped lines.
  EXPECT_GT(chips->heightForWidth(120), chips->heightForWidth(900));
}


namespace {
// The session markers a day's cell shows, in the order of its sessions.
std::vector<SessionMarker*> markersOf(const QWidget& cell) {
  // Looking at direct children alone keeps out markers nested deeper in other widgets.
  const auto found = cell.findChildren<SessionMarker*>(QStringLiteral("sessionMarker"), Qt::FindDirectChildrenOnly);
  return {found.begin(), found.end()};
}

// Makes a session named after its id, with exactly one of completed and planned set. It starts at
// 7:00 and carries the given number of tags, t0 upwards.
CalendarSession daySession(const QString& id, const QString& sport, bool completed, int tags = 0) {
  CalendarSession s;
  s.id = id;
  s.title = id;
  s.sportType = sport;
  s.isCompleted = completed;
  s.isPlanned = !completed;
  s.startTime = QTime(7, 0);
  for (int i = 0; i < tags; ++i) s.richTags.push_back({QStringLiteral("t%1").arg(i), QColor::fromRgba(0xFF00FF00)});
  return s;
}
}  // namespace

TEST(BasicCalendarMonthDay, MarkersUseTheirOwnSportTable) {
  struct Case {
    QString sport;
    QRgb color;
    char16_t icon;
  };
  // Names match as whole words regardless of case: "RUNNING" is found, but "trail_running" falls
  // to the same grey and icon as an empty name. Skiing and climbing share an icon and differ in
  // colour.
  const std::vector<Case> cases = {
      {"Run", 0xFF1E88E5, 0xE038},     {"RUNNING", 0xFF1E88E5, 0xE038}, {"biking", 0xFF43A047, 0xE1D2},
      {"cycling", 0xFF43A047, 0xE1D2}, {"swim", 0xFF00ACC1, 0xE283},    {"walk", 0xFFFB8C00, 0xE3B9},
      {"ski", 0xFF8E24AA, 0xE231},     {"climbing", 0xFF6D4C41, 0xE231}, {"weight", 0xFFE53935, 0xE3A1},
      {"Yoga", 0xFFD81B60, 0xE2D3},    {"trail_running", 0xFF757575, 0xE076}, {"", 0xFF757575, 0xE076},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sessionMarkerColor(c.sport).rgba(), c.color) << c.sport.toStdString();
    EXPECT_EQ(codePoint(sessionMarkerIcon(c.sport)), c.icon) << c.sport.toStdString();
  }
  // The two icon lookups disagree for the same sport, so one cannot stand in for the other.
  EXPECT_NE(getSportIcon("run"), sessionMarkerIcon("run")) << "the kit's running icon is another";
  SessionMarker done(daySession("a", "run", true), {});
  SessionMarker plan(daySession("b", "run", false), {});
  CalendarSession active = daySession("c", "run", false);
  // Clearing the flag gives a session that is neither completed nor planned, whose marker must be
  // neither filled nor outlined.
  active.isPlanned = false;
  SessionMarker other(active, {});
  EXPECT_TRUE(done.isFilled());
  EXPECT_FALSE(done.isOutlined());
  EXPECT_FALSE(plan.isFilled());
  EXPECT_TRUE(plan.isOutlined());
  EXPECT_FALSE(other.isFilled() || other.isOutlined());
  EXPECT_EQ(done.size(), QSize(16, 16));
}

TEST(BasicCalendarMonthDay, FourMarkersATagCounterAndCompactMetrics) {
  const QDate day(2025, 3, 7);
  std::vector<CalendarSession> six;
  // Completed and planned sessions alternate, so both kinds are among the four markers.
  for (int i = 0; i < 6; ++i) six.push_back(daySession(QStringLiteral("s%1").arg(i), "run", i % 2 == 0));
  six[0].richTags = daySession("x", "run", true, 2).richTags;
  six[5].richTags = daySession("y", "run", true, 1).richTags;
  // "B" uses up one of the four places although it is not shown, so "E" does not move up to
  // replace it.
  const std::vector<BasicCalendarMetric> five = {{"A", 1}, {"B", QStringLiteral("N/A")}, {"C", 3}, {"D", 4}, {"E", 5}};
  QWidget window;
  window.resize(900, 700);
  // The cell is declared after its parent window and so destroyed first; the other way round the
  // window would delete a child that lives on the stack.
  BasicCalendarMonthDay cell(day, six, five, {}, &window);
  cell.setGeometry(100, 300, 120, 110);
  window.show();
  ASSERT_EQ(markersOf(cell).size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(markersOf(cell)[i]->session().id, six[i].id);
  // Two tags on the first session and one on the sixth, which has no marker of its own.
  EXPECT_EQ(cell.tagCountText(), "+3") << "the fifth and sixth sessions' tags are counted too";
  EXPECT_EQ(cell.metricTexts(), (QStringList{"1", "3", "4"})) << "the first four are taken before empty values are dropped";
  // The markers stand under the day number, 1 px apart, inside the cell.
  const QRect first = markersOf(cell)[0]->geometry(), second = markersOf(cell)[1]->geometry();
  // QRect::right() is the last pixel inside the rectangle, so a difference of 2 means a gap of one
  // pixel.
  EXPECT_EQ(second.left() - first.right(), 2);
  auto* more = cell.findChild<QToolButton*>(QStringLiteral("monthDayMore"));
  ASSERT_TRUE(more);
  EXPECT_GT(first.top(), more->geometry().bottom());
  for (auto* m : markersOf(cell)) EXPECT_TRUE(cell.rect().contains(m->geometry()));

  // No metrics at all is passed as an empty optional, and neither the counter nor the metric lines
  // may show text.
  BasicCalendarMonthDay bare(day, {daySession("s", "run", true)}, std::nullopt, {}, &window);
  EXPECT_EQ(bare.tagCountText(), "");
  EXPECT_TRUE(bare.metricTexts().isEmpty());

  // Today is handed in, so the test gives the same result on any date.
  bare.setToday(day);
  EXPECT_TRUE(bare.isToday());
  bare.setToday(day.addDays(-1));
  // With today one day before the cell's date, the cell lies in the future; with today one day
  // after, it is neither.
  EXPECT_TRUE(bare.isFuture());
  bare.setToday(day.addDays(1));
  EXPECT_FALSE(bare.isFuture() || bare.isToday());
}

// Whether a day's popup stands in the window, as the user sees it.
bool popupShown(const QWidget& window) {
  // The search covers the whole window because the popup is placed in a layer there and not inside
  // the cell.
  const auto popups = window.findChildren<QWidget*>(QStringLiteral("calendarDayPopup"));
  return std::any_of(popups.begin(), popups.end(), [](const QWidget* popup) { return popup->isVisible(); });
}

TEST(BasicCalendarMonthDay, TapsToggleThePopupWhichListsTheDay) {
  const QDate day(2025, 3, 7);
  std::vector<CalendarSession> six;
  for (int i = 0; i < 6; ++i) six.push_back(daySession(QStringLiteral("Session %1").arg(i), "run", true));
  QWidget window;
  window.resize(900, 700);
  int taps = 0;
  // Starts as true so that the check below fails if the tap callback never runs.
  bool openWhenTapped = true;
  BasicCalendarMonthDay* cell = nullptr;
  cell = new BasicCalendarMonthDay(day, six, std::vector<BasicCalendarMetric>{{"Sleep", 28800}, {"HRV", QStringLiteral("N/A")}},
                                   [&] {
                                     ++taps;
                                     // Records what the window looks like at the moment of the
                                     // callback, which shows whether the tap or the popup comes
                                     // first.
                                     openWhenTapped = popupShown(window);
                                   },
                                   &window);
  cell->setGeometry(100, 300, 120, 110);
  window.show();
  QApplication::processEvents();

  // A marker's tap is its own.
  QTest::mouseClick(markersOf(*cell)[0], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_FALSE(popupShown(window));
  EXPECT_EQ(taps, 0);

  QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(6, 6));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(openWhenTapped) << "the cell's own tap runs before the popup opens";
  ASSERT_TRUE(popupShown(window));
  QWidget* panel = cell->overlay();
  ASSERT_TRUE(panel);
  // The computed position is that of a 212 px box, and the 200 px panel sits 6 px inside it. Here
  // the box is at 100 + 120 + 4 - 6 = 218 and 300 - 110 - 6 = 184, so the panel is at (224, 190).
  EXPECT_EQ(panel->geometry().topLeft(), dayPopupPosition(QRect(100, 300, 120, 110), window.size()) + QPoint(6, 6));
  EXPECT_EQ(panel->width(), 200);
  EXPECT_GE(panel->height(), 168);
  // However many sessions there are, the panel takes at most 70 percent of the window's height,
  // 490 px here.
  EXPECT_LE(panel->height(), int(0.7 * 700));
  ASSERT_TRUE(panel->findChild<QLabel*>("calendarDayPopupTitle"));
  EXPECT_EQ(panel->findChild<QLabel*>("calendarDayPopupTitle")->text(), "2025-03-07");
  QStringList metricLines;
  for (auto* row : panel->findChildren<QWidget*>("calendarDayPopupMetric"))
    metricLines << row->findChild<QLabel*>("calendarDayPopupMetricName")->text() + "=" +
                       row->findChild<QLabel*>("calendarDayPopupMetricValue")->text();
  // Metrics reading "N/A" are listed in the popup, although the cell itself leaves them out.
  EXPECT_EQ(metricLines, (QStringList{"Sleep=28800", "HRV=N/A"}));
  EXPECT_TRUE(panel->findChild<QWidget*>("calendarDayPopupDivider"));
  const auto rows = panel->findChildren<DayPopupSessionRow*>("calendarDayPopupSession");
  ASSERT_EQ(rows.size(), 6) << "the popup lists all six";
  EXPECT_EQ(rows[5]->title(), "Session 5");
  EXPECT_FALSE(panel->findChild<QLabel*>("calendarDayPopupNoSessions"));

  // The row under the pointer is the hovered one, until the pointer leaves it.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  // Entering a row also sets the cell's hovered index, counted from zero in the order of the
  // sessions.
  QApplication::sendEvent(rows[2], &enter);
  EXPECT_EQ(cell->hoveredSessionIndex(), 2);
  EXPECT_TRUE(rows[2]->isHighlighted());
  EXPECT_FALSE(rows[1]->isHighlighted());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(rows[2], &leave);
  // After leaving there is no index at all, so a first row at 0 cannot be mistaken for no hover.
  EXPECT_FALSE(cell->hoveredSessionIndex());

  // A press on the popup stays in it; one beside it closes it and reaches nothing else.
  QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(100, 150));
  EXPECT_TRUE(popupShown(window));
  auto* layer = window.findChild<QWidget*>("calendarOverlayCatcher");
  ASSERT_TRUE(layer);
  // The click goes to the layer at the spot where the cell lies beneath it; reaching the cell
  // would raise the tap count.
  QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(cell->geometry().center()));
  QApplication::processEvents();
  EXPECT_FALSE(popupShown(window));
  EXPECT_FALSE(cell->overlay());
  EXPECT_EQ(taps, 1) << "the press that closed the popup did not tap the cell under it";

  // The ⋯ button toggles without the cell's tap.
  auto* more = cell->findChild<QToolButton*>(QStringLiteral("monthDayMore"));
  ASSERT_TRUE(more);
  // The button opens the same popup but leaves the tap callback out, so the count stays at one.
  QTest::mouseClick(more, Qt::LeftButton);
  EXPECT_TRUE(popupShown(window));
  EXPECT_EQ(taps, 1);
  // A direct call flips the state as well, here from open to closed.
  cell->toggleOverlay();
  QApplication::processEvents();
  EXPECT_FALSE(cell->overlay());

  // A day without sessions says so; a cell near the window's top opens below its top edge.
  auto* empty = new BasicCalendarMonthDay(day, {}, std::nullopt, {}, &window);
  // Close to the top right corner, so the popup must open to the left and downwards at once.
  empty->setGeometry(780, 20, 110, 90);
  empty->show();
  QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(6, 6));
  ASSERT_TRUE(empty->overlay());
  EXPECT_TRUE(empty->overlay()->findChild<QLabel*>("calendarDayPopupNoSessions"));
  EXPECT_EQ(empty->overlay()->findChild<QLabel*>("calendarDayPopupNoSessions")->text(), "No sessions");
  EXPECT_FALSE(empty->overlay()->findChild<QWidget*>("calendarDayPopupDivider"));
  // x is 780 - 204 - 6 + 6 = 576, because 780 + 110 + 204 would pass the right limit of 892. y is
  // 20 + 90 - 6 + 6 = 110, because 20 - 90 is above the window.
  EXPECT_EQ(empty->overlay()->geometry().topLeft(), QPoint(780 - 204 - 6 + 6, 20 + 90 - 6 + 6));
  // Gone with its cell.
  QPointer<QWidget> emptyLayer = empty->overlay()->parentWidget();
  // The layer belongs to the window and not to the cell, so deleting the cell must take the layer
  // down explicitly.
  delete empty;
  QApplication::processEvents();
  EXPECT_FALSE(emptyLayer);

  // A cell that is not laid out counts as open with no popup; the next toggle only closes it.
  // Laid out afterwards, it shows the popup on the toggle after that.
  auto* hidden = new BasicCalendarMonthDay(day, six, std::nullopt, {});
  // The open state flips even though there is nowhere to put a popup, so overlay() alone does not
  // tell which way the next toggle goes.
  hidden->toggleOverlay();
  EXPECT_FALSE(hidden->overlay());
  hidden->setParent(&window);
  hidden->setGeometry(300, 300, 120, 110);
  hidden->show();
  // Second toggle: the state goes from open to closed, and being visible now makes no difference.
  hidden->toggleOverlay();
  EXPECT_FALSE(popupShown(window)) << "the toggle after the unseen one opened a popup";
  hidden->toggleOverlay();
  EXPECT_TRUE(popupShown(window));
}

TEST(BasicCalendarMonthDay, TheGridGivesEveryDayACellThatOpensItsPopup) {
  BasicCalendarConfiguration config;
  config.startOnMonday = true;
  const QDate day(2025, 3, 5);
  // The second session falls on the first cell of the grid, a day of February shown in the March
  // view.
  SessionsByDay sessions{{day, {daySession("Evening ride", "cycling", true, 1)}}, {QDate(2025, 2, 24), {daySession("Late Feb", "run", true)}}};
  QWidget window;
  window.resize(1200, 800);
  auto* calendar = new BasicCalendarWidget(config, sessions, {}, QDate(2025, 3, 1), {}, &window);
  calendar->setGeometry(0, 0, 900, 700);
  calendar->setToday(day);
  window.show();
  QApplication::processEvents();
  // Six weeks of seven days. The search includes hidden cells too, so any left over from a rebuild
  // would raise the count.
  EXPECT_EQ(window.findChildren<BasicCalendarMonthDay*>().size(), 42u);
  ASSERT_TRUE(monthCell(calendar, day));
  EXPECT_TRUE(monthCell(calendar, day)->isToday());
  ASSERT_EQ(markersOf(*monthCell(calendar, day)).size(), 1u);
  // The marker's colour is the one the sport table gives for cycling.
  EXPECT_EQ(markersOf(*monthCell(calendar, day))[0]->color().rgba(), 0xFF43A047u);
  EXPECT_EQ(monthCell(calendar, day)->tagCountText(), "+1");
  // The grid ends on 6 April, so this date has no cell.
  EXPECT_FALSE(monthCell(calendar, QDate(2025, 5, 1)));
  // A day of the month before opens its popup too.
  auto* february = monthCell(calendar, QDate(2025, 2, 24));
  ASSERT_TRUE(february);
  QTest::mouseClick(february, Qt::LeftButton, {}, QPoint(6, 6));
  ASSERT_TRUE(calendar->openOverlay());
  // The title is the clicked cell's own date, not a day of the displayed month.
  EXPECT_EQ(calendar->openOverlay()->findChild<QLabel*>("calendarDayPopupTitle")->text(), "2025-02-24");
  // Closes through the calendar, which must also work for a popup that one of its cells opened.
  calendar->closeOverlay();
  QApplication::processEvents();
  EXPECT_FALSE(calendar->openOverlay());
}

}  // namespace vadavuv::ui
