#include <gtest/gtest.h>

#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/day_page_parts.h"
#include "vadavuv_ui_library/theme/theme_controller.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QFontMetrics>
#include <QLocale>
#include <QTest>
#include <QVariantAnimation>
#include <QToolButton>

namespace vadavuv::ui {
namespace {

TEST(BasicCalendarGrids, MonthGridsWeeksAndRanges) {
  struct Case {
    QDate month;
    bool monday;
    QDate start;
    int rows;
  };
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
  const auto week = basicCalendarRangeFor(BasicCalendarViewMode::week, QDate(2025, 3, 3), false);  // a Monday
  EXPECT_EQ(week.start.date(), QDate(2025, 3, 2));
  EXPECT_EQ(week.end.date(), QDate(2025, 3, 8));
  const auto day = basicCalendarRangeFor(BasicCalendarViewMode::day, QDate(2025, 3, 7), false);
  EXPECT_EQ(day.start, day.end);
}

TEST(BasicCalendarTexts, HeadersDurationsAndGeometry) {
  EXPECT_EQ(monthHeaderTitle(QDate(2025, 3, 9)), "March 2025");
  EXPECT_EQ(weekHeaderTitle(QDate(2025, 3, 3)), "March 3 - 9, 2025");
  EXPECT_EQ(weekHeaderTitle(QDate(2025, 3, 31)), "March 31 - April 6, 2025");
  EXPECT_EQ(weekHeaderTitle(QDate(2024, 12, 30)), "December 30 - January 5, 2024");
  EXPECT_EQ(dayHeaderTitle(QDate(2025, 3, 7)), "Friday, March 7, 2025");
  const std::vector<std::pair<qint64, QString>> durations = {{45 * 60, "45m"}, {7200, "2h"}, {5400, "1h30m"}};
  for (const auto& [s, t] : durations) EXPECT_EQ(weekBlockDurationText(s), t);
  EXPECT_EQ(weekBlockTop(QTime(7, 45)), 420);
  EXPECT_EQ(weekBlockHeight(30 * 60), 30);
  EXPECT_EQ(weekBlockHeight(10 * 60), 24);
  EXPECT_EQ(weekBlockHeight(std::nullopt), 60);
}

TEST(BasicCalendarTexts, HoverCardAndPopupPlacement) {
  struct Case {
    QRect block;
    QSize window;
    QPoint at;
  };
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
  for (const auto& c : dayCards)
    EXPECT_EQ(hoverCardPosition(c.block, c.window, 220), c.at) << c.block.x() << "," << c.block.y();
  EXPECT_EQ(dayPopupPosition(QRect(100, 100, 50, 50), QSize(200, 100), QSize(500, 900)), QPoint(24, 153));
  EXPECT_EQ(dayPopupPosition(QRect(400, 820, 50, 50), QSize(200, 100), QSize(500, 900)), QPoint(292, 716));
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
  EXPECT_EQ(m["startTime"], "7:5");
  EXPECT_EQ(m["endTime"], "7:35");
  EXPECT_EQ(m["duration"], 1800);
  EXPECT_EQ(m["richTags"][0]["color"], 0xFFFF0000);
  EXPECT_TRUE(m["metrics"].is_null());
  std::vector<std::string> keys;
  for (auto it = m.begin(); it != m.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys.size(), 20u);
  EXPECT_TRUE(s.toString().startsWith("CalendarSession(id: s1, date: "));
  EXPECT_TRUE(s.toString().contains("sessionType: CalendarSessionType.completed, startTime: 7:5"));
  CalendarSession t = s;
  t.startTime = QTime(7, 5, 30);
  EXPECT_EQ(s, t) << "times compare by hour and minute";
  t.richTags.clear();
  EXPECT_NE(s, t);
  EXPECT_EQ((BasicCalendarMetric{"HRV", 42}).toString(), "Metric(name: HRV, value: 42)");
}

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
  SessionsByDay sessions{{day, {run, planned("p1", day, QTime(18, 0), 3600)}}};
  MetricsByDay metrics{{day, {{"Sleep", 28800}}}};
  std::vector<QDate> asked;
  QWidget window;
  window.resize(1200, 800);
  auto* calendar = new BasicCalendarWidget(config, sessions, metrics, QDate(2025, 3, 1),
                                           {[&](const QDate& d) { asked.push_back(d); }, {}, {}}, &window);
  calendar->setGeometry(0, 0, 900, 700);
  window.show();
  EXPECT_EQ(calendar->title(), "March 2025");
  QTest::mouseClick(calendar->findChild<QWidget*>("basicCalendarNext"), Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QDate(2025, 4, 1));

  calendar->setDayTags({{day, {{"Race", QColor::fromRgba(0xFFFF0000)}}}});
  const QRect cell = calendar->monthCellRect(day);
  ASSERT_FALSE(cell.isEmpty());
  auto* grid = calendar->findChild<QWidget*>("basicCalendarMonthGrid");
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->mapFrom(calendar, cell.center()));
  ASSERT_TRUE(calendar->openOverlay());
  EXPECT_EQ(calendar->openOverlay()->objectName(), "calendarDayPopup");
  EXPECT_EQ(calendar->openOverlay()->findChildren<QLabel*>("calendarDayPopupSession").size(), 2);
  ASSERT_TRUE(calendar->openOverlay()->findChild<QLabel*>("calendarDayPopupTags"));
  EXPECT_EQ(calendar->openOverlay()->findChild<QLabel*>("calendarDayPopupTags")->text(), "Tags: Race");
  auto* catcher = window.findChild<QWidget*>("calendarOverlayCatcher");
  ASSERT_TRUE(catcher);
  QTest::mouseClick(catcher, Qt::LeftButton, {}, QPoint(5, 5));
  QApplication::processEvents();
  EXPECT_FALSE(calendar->openOverlay());

  config.viewMode = BasicCalendarViewMode::week;
  auto* week = new BasicCalendarWidget(config, sessions, metrics, day, {}, &window);
  week->setGeometry(0, 0, 900, 700);
  week->show();
  QApplication::processEvents();
  EXPECT_EQ(week->title(), "March 3 - 9, 2025");
  EXPECT_EQ(week->findChildren<QWidget*>("weekPlannedBlock").size(), 1);
  EXPECT_EQ(week->findChildren<QWidget*>("weekCompletedBlock").size(), 1);
  auto* block = week->findChild<QWidget*>("weekPlannedBlock");
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(block, &enter);
  ASSERT_TRUE(week->openOverlay());
  EXPECT_EQ(week->openOverlay()->findChild<QLabel*>("calendarHoverCardStatus")->text(), "Planned");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(block, &leave);
  QApplication::processEvents();
  EXPECT_FALSE(week->openOverlay());

  auto* menu = week->findChild<QMenu*>("weekDisplayMenuList");
  ASSERT_TRUE(menu);
  Q_EMIT menu->aboutToShow();
  QAction* hidePlanned = nullptr;
  for (QAction* a : menu->actions())
    if (a->text() == "Hide Planned Sessions") hidePlanned = a;
  ASSERT_TRUE(hidePlanned);
  hidePlanned->trigger();
  QApplication::processEvents();
  EXPECT_EQ(week->findChildren<QWidget*>("weekPlannedBlock").size(), 0);
  EXPECT_EQ(week->findChildren<QWidget*>("weekCompletedBlock").size(), 1);
  Q_EMIT menu->aboutToShow();
  bool offersShow = false;
  for (QAction* a : menu->actions()) offersShow |= a->text() == "Show Planned Sessions";
  EXPECT_TRUE(offersShow);

  // Switched-off kinds stay out of every view.
  config.viewMode = BasicCalendarViewMode::day;
  config.showPlannedSessions = false;
  BasicCalendarWidget single(config, sessions, metrics, day, {});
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
  const auto cards = withPlanned->findChildren<SessionDetailCard*>("daySessionCard");
  ASSERT_EQ(cards.size(), 2);
  QApplication::sendEvent(cards[1], &enter);
  ASSERT_TRUE(withPlanned->openOverlay());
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
  run.durationSeconds = 95 * 60 + 40;
  for (int i = 0; i < 4; ++i) run.richTags.push_back({QStringLiteral("tag%1").arg(i), QColor::fromRgba(0xFF00FF00)});
  CalendarSession ride = planned("p1", day, QTime(18, 0), 3600);
  ride.title.clear();
  ride.templateTitle.reset();
  ride.richTags = {{"tag4", QColor::fromRgba(0xFFFF0000)}, {"tag5", QColor::fromRgba(0xFFFF0000)},
                   {"tag0", QColor::fromRgba(0xFF00FF00)}};
  SessionsByDay sessions{{day, {run, ride}}};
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
  EXPECT_EQ(cards[0]->timeText(), QLocale().toString(QTime(7, 5), QLocale::ShortFormat) + "  95m");
  EXPECT_EQ(dayCardDurationText(59), "0m");
  EXPECT_EQ(cards[1]->titleText(), "Planned Session") << "an untitled planned session is named, not blank";
  EXPECT_EQ(cards[0]->cursor().shape(), Qt::PointingHandCursor);

  // The hover's colours, stepped through the animation.
  const QColor primary = currentTheme().colorScheme.primary;
  EXPECT_EQ(cards[0]->fillColor().alpha(), 0);
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(cards[0], &enter);
  QVariantAnimation* fade = cards[0]->hoverAnimation();
  fade->pause();
  EXPECT_EQ(fade->duration(), 150);
  fade->setCurrentTime(75);
  EXPECT_NEAR(cards[0]->hoverLevel(), 0.5, 1e-6);
  EXPECT_NEAR(cards[0]->fillColor().alphaF(), 0.025 * primary.alphaF(), 0.005);
  fade->setCurrentTime(150);
  EXPECT_EQ(cards[0]->titleColor().rgb(), primary.rgb());
  // A completed session has no hover card.
  EXPECT_FALSE(calendar->openOverlay());
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(cards[0], &leave);
  EXPECT_FALSE(cards[0]->isHovered());
  fade->pause();
  fade->setCurrentTime(150);
  EXPECT_EQ(cards[0]->fillColor().alpha(), 0);

  // A planned session without a title names itself in its hover card.
  QApplication::sendEvent(cards[1], &enter);
  ASSERT_TRUE(calendar->openOverlay());
  EXPECT_EQ(calendar->openOverlay()->findChild<QLabel*>("calendarHoverCardTitle")->text(), "Planned Session");
  QApplication::sendEvent(cards[1], &leave);
  QApplication::processEvents();
  EXPECT_FALSE(calendar->openOverlay());

  auto* shownMetrics = calendar->findChild<WrappedMetricDisplay*>("dayMetrics");
  ASSERT_TRUE(shownMetrics);
  ASSERT_EQ(shownMetrics->metrics().size(), 2u);
  EXPECT_EQ(WrappedMetricDisplay::valueText(shownMetrics->metrics()[0]), "28800");
  EXPECT_EQ(WrappedMetricDisplay::valueText(shownMetrics->metrics()[1]), "N/A");
  EXPECT_EQ(shownMetrics->itemRect(1).left(), 80 + 16);

  // Seven tags over the two sessions, the shared one twice: five chips and "+2".
  auto* chips = calendar->findChild<TagChipRow*>("dayTags");
  ASSERT_TRUE(chips);
  EXPECT_EQ(chips->chipTexts(), QStringList({"tag0", "tag1", "tag2", "tag3", "tag4", "+2"}));
  TagChipRow five({{"a", Qt::red}, {"b", Qt::red}, {"c", Qt::red}, {"d", Qt::red}, {"e", Qt::red}});
  EXPECT_EQ(five.chipTexts().size(), 5);
  // Wide enough, every chip holds its whole name.
  chips->setFixedWidth(900);
  const QFontMetrics names(chips->font());
  for (int i = 0; i < 5; ++i) EXPECT_GE(chips->chipRect(i).width(), 8 + 8 + 6 + 8 + names.horizontalAdvance("tag0")) << i;
  // Narrow, the chips flow onto further lines 4 px apart.
  chips->setFixedWidth(120);
  EXPECT_GT(chips->chipRect(5).top(), chips->chipRect(0).top());
  EXPECT_GT(chips->heightForWidth(120), chips->heightForWidth(900));
}

}  // namespace vadavuv::ui
