/*
 * Checks the dashboard calendar from three sides: the controller that loads a period by day, the
 * host widget that draws its answers, and the editor that reports changed documents. The tests
 * hand the controller lambdas as sources, so changing a captured vector or flag changes what the
 * next fetchData() answers. The present moment is fixed too, so the opening period does not depend
 * on the day of the run. Host tests compare calendar pointers to tell a kept calendar from a
 * rebuilt one. A storage fixture at the end feeds the same controller from a real database.
 */
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_editor.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_query_controller.h"
#include "features/home/dashboard_widget/basic_calendar/basic_calendar_with_query.h"

#include "common_components/widgets/fake_engine.h"
#include "features/training/data/save_session.h"
#include "features/planning/model/planned_training_session.h"
#include "features/planning/model/training_session_template.h"
#include "features/planning/model/workout_step.h"
#include "support/event_driving.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_month_day.h"
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_widget.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <stdexcept>

namespace vadavuv::home {
namespace {

// The month view's cell of a day (named by its date), the one a rebuild put in place.
ui::BasicCalendarMonthDay* dayCell(const QWidget* calendar, const QDate& day) {
  // Several cells can bear the same name while a replaced one still waits for its deletion, so all
  // matches are walked instead of taking the first.
  for (auto* cell : calendar->findChildren<ui::BasicCalendarMonthDay*>(QStringLiteral("monthDay_") + day.toString(Qt::ISODate))) {
    // isVisibleTo() asks only about the widgets up to the calendar, so a cell counts even when the
    // window itself is not on screen.
    if (cell->isVisibleTo(calendar)) return cell;
  }
  // Null means that no cell of that day is drawn yet; callers wait for a cell before they use the
  // result.
  return nullptr;
}


using vadavuv::testing::localTime;
using vadavuv::testing::when;

// Queries run inside fetchData() itself, and "now" is noon on Wednesday, 20 March 2024. The
// expected opening periods below are worked out from that date.
const ui::components::WidgetQueryOptions kCalendarNow{false, QDateTime(QDate(2024, 3, 20), QTime(12, 0))};

// With the default range, which has no start or end, the calendar opens on the period around the
// fixed "now", here March 2024.
ui::VadavuvWidgetSpecV2 calendarSpec(ui::BasicCalendarPresentation p = {}, ui::VadavuvTimeRange range = {}) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = "cal";
  spec.title = "Calendar";
  spec.presentation = ui::WidgetPresentation(p);
  spec.data = ui::WidgetData(ui::AnalyticsQueryData{});
  spec.timeRange = range;
  return spec;
}

// The duration is raw Json so that a test can pass a value of the wrong kind, such as a string. A
// null type leaves the key out of the row altogether, which is not the same as an empty type.
Json trainingRow(const QString& id, const QDateTime& start, Json duration, const char* type = "running") {
  Json row = Json::object();
  row["training.id"] = id.toStdString();
  if (type) row["training.type"] = type;
  row["training.start_time"] = when(start);
  row["training.duration"] = std::move(duration);
  row["training.distance"] = 10000.0;
  // The reader adds the device's type too; it is not the sport.
  row["training.device_type"] = "watch";
  return row;
}

// Answers only the query by date range; the one by session ids returns nothing. A tag seen on a
// session must therefore have come with the range and been matched to the session by the
// controller.
class SessionTags : public core::TagSource {
 public:
  std::vector<core::QueryTag> tags;
  std::vector<core::QueryTag> tagsForSessions(const QStringList&) override { return {}; }
  std::vector<core::QueryTag> tagsForDateRange(const DateTime&, const DateTime&) override { return tags; }
  QStringList tagNameSuggestions() override { return {}; }
};

TEST(BasicCalendarController, OpeningPeriodsAndRanges) {
  ui::BasicCalendarPresentation month;
  month.startOnMonday = true;
  struct Case {
    const char* name;
    ui::VadavuvTimeRange range;
    QDate first, last;
  };
  using Q = ui::VadavuvTimeRangeQuickSelection;
  // Monday grids, worked out: 1 March 2024 is a Friday, so its grid starts on Monday 26 February,
  // and 31 March is itself a Sunday and closes it. 1 February is a Thursday, giving 29 January,
  // and the week of 29 February ends on 3 March. The custom range's end, 20 February, does not
  // shorten the grid.
  const std::vector<Case> cases = {
      {"rolling: today's month grid", {std::nullopt, std::nullopt, Q::pastRolling28Days}, QDate(2024, 2, 26), QDate(2024, 3, 31)},
      {"custom: its start's month grid",
       {localTime(2024, 2, 1, 0), localTime(2024, 2, 20, 0), Q::custom},
       QDate(2024, 1, 29),
       QDate(2024, 3, 3)},
  };
  for (const auto& c : cases) {
    BasicCalendarQueryController controller(calendarSpec(month, c.range), {}, kCalendarNow);
    EXPECT_EQ(controller.dateRange().start.date(), c.first) << c.name;
    EXPECT_EQ(controller.dateRange().end.date(), c.last) << c.name;
  }
  ui::BasicCalendarPresentation week;
  week.viewMode = ui::BasicCalendarViewMode::week;
  // startOnMonday is left at its default here, so the week around Wednesday the 20th runs from
  // Sunday the 17th to Saturday the 23rd.
  BasicCalendarQueryController sundays(calendarSpec(week, {std::nullopt, std::nullopt, Q::pastRolling7days}), {}, kCalendarNow);
  EXPECT_EQ(sundays.dateRange().start.date(), QDate(2024, 3, 17));
  EXPECT_EQ(sundays.dateRange().end.date(), QDate(2024, 3, 23));
}

// One load with all its sources filled, each day holding a different case: a tagged run on the
// 5th, damaged rows on the 6th, planned sessions on the 7th. Afterwards first the planned source
// and then the training source is made to throw, because the two failures are treated differently.
TEST(BasicCalendarController, RowsPlannedSessionsTagsAndMetricsByDay) {
  planning::TrainingSessionTemplate tempo("t1", "Tempo", planning::WorkoutType::bike, QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  // Hours, while the calendar counts in seconds: 1.5 becomes 90 * 60 = 5400 below.
  tempo.totalTimePlanned = 1.5;
  tempo.tssPlanned = 70;
  tempo.structure = {planning::WorkoutStep{}, planning::WorkoutStep{}};
  auto tags = std::make_shared<SessionTags>();
  core::QueryTag race;
  race.tagTypeCode = "race";
  race.color = "#ff0000";
  // The tag names both a session and a day, so it has to turn up in two places: on s1 and among
  // the tags of 5 March.
  race.sessionId = QString("s1");
  race.startDay = DateTime::fromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
  tags->tags = {race};
  // A night that begins at 23:00 on the 4th and lasts 27000 seconds, 7.5 hours, so it ends on the
  // 5th. The value is expected under the 4th, the day the sleep started.
  auto engine = vadavuv::testing::makeEngine(
      "sleep", {Json{{"sleep.start_time", when(localTime(2024, 3, 4, 23))}, {"sleep.duration", 27000}}});
  // Captured by reference in the planned source, so setting it later makes the same controller
  // fail on its next fetch.
  bool plannedFails = false;
  BasicCalendarSources sources;
  sources.trainingRows = [](const QDateTime&, const QDateTime&) {
    return std::vector<Json>{trainingRow("s1", localTime(2024, 3, 5, 7, 5), 1800),
                             trainingRow("s2", localTime(2024, 3, 6, 8), "long"),
                             trainingRow("s3", localTime(2024, 3, 6, 9), 60, nullptr)};
  };
  sources.plannedSessions = [&](const QDateTime&, const QDateTime&) {
    if (plannedFails) throw std::runtime_error("file");
    // The second session refers to a template that is not among those supplied and starts earlier
    // in the day than the first, 6:00 against 18:00.
    return std::vector<planning::PlannedTrainingSession>{
        planning::PlannedTrainingSession("p1", "t1", localTime(2024, 3, 7, 18)),
        planning::PlannedTrainingSession("p2", "gone", localTime(2024, 3, 7, 6))};
  };
  sources.templates = [&] { return std::vector<planning::TrainingSessionTemplate>{tempo}; };
  sources.tags = tags;
  sources.engine = engine.engine;
  ui::BasicCalendarPresentation p;
  ui::VadavuvVariable sleep;
  sleep.key = "k1";
  sleep.metric = "sleep.duration";
  sleep.name = "Sleep";
  // Copied from the sleep variable, so key, metric and name all have to be replaced. The engine's
  // one row has no value for this metric.
  ui::VadavuvVariable hrv = sleep;
  hrv.key = "k2";
  hrv.metric = "sleep.hrv";
  hrv.name = "HRV";
  p.selectedMetrics = {sleep, hrv};
  BasicCalendarQueryController c(calendarSpec(p, {localTime(2024, 3, 1, 0), localTime(2024, 3, 31, 0),
                                                  ui::VadavuvTimeRangeQuickSelection::custom}),
                                 sources, kCalendarNow);
  c.fetchData();
  ASSERT_FALSE(c.hasError());
  const auto& byDay = c.sessionsByDay();
  ASSERT_EQ(byDay.at(QDate(2024, 3, 5)).size(), 1u);
  const auto& run = byDay.at(QDate(2024, 3, 5))[0];
  EXPECT_EQ(run.sportType, "running") << "the sport, not the device type";
  // Hour and minute are written without leading zeros: 7:05 becomes "7:5".
  EXPECT_EQ(run.toMap()["startTime"], "7:5");
  EXPECT_EQ(run.distanceMeters, 10000.0);
  ASSERT_EQ(run.richTags.size(), 1u);
  EXPECT_EQ(run.richTags[0].name, "race");
  ASSERT_EQ(c.tagsByDay().at(QDate(2024, 3, 5)).size(), 1u) << "the day holds its session's tag too";
  ASSERT_EQ(byDay.at(QDate(2024, 3, 6)).size(), 1u) << "a row without a type is left out";
  EXPECT_EQ(byDay.at(QDate(2024, 3, 6))[0].durationSeconds, 0) << "a duration that is no integer is zero";
  const auto& plannedDay = byDay.at(QDate(2024, 3, 7));
  ASSERT_EQ(plannedDay.size(), 2u);
  // The 18:00 session comes first although the other starts at 6:00: the day keeps the order of
  // the source and is not sorted by time.
  EXPECT_EQ(plannedDay[0].title, "Tempo");
  EXPECT_EQ(plannedDay[0].durationSeconds, 90 * 60);
  EXPECT_EQ(plannedDay[0].splitCount, 2);
  // Without its template a planned session is still shown, under a general title and sport. Its
  // duration and split count stay unset rather than zero, unlike the completed row above whose
  // unreadable duration became 0.
  EXPECT_EQ(plannedDay[1].title, "Planned Session");
  EXPECT_EQ(plannedDay[1].sportType, "other");
  EXPECT_FALSE(plannedDay[1].durationSeconds);
  EXPECT_FALSE(plannedDay[1].splitCount);

  const auto& metrics = c.dailyMetrics();
  // 31 March is a Sunday and opens a sixth row in a grid that starts on Sundays, so 6 * 7 = 42
  // days are drawn, up to 6 April.
  EXPECT_EQ(metrics.size(), 42u) << "every drawn day of the grid: six weeks from 25 February";
  const auto& night = metrics.at(QDate(2024, 3, 4));
  // A day holds one entry for each selected metric, in the order of selection, so index 0 is the
  // sleep duration and index 1 the metric without data.
  ASSERT_EQ(night.size(), 2u);
  EXPECT_EQ(night[0].value.toDouble(), 27000);
  EXPECT_EQ(night[1].value.toString(), "N/A");
  // A day without any sleep row still has its entries, filled with "N/A", so a lookup by a drawn
  // day finds something.
  EXPECT_EQ(metrics.at(QDate(2024, 3, 10))[0].value.toString(), "N/A");

  plannedFails = true;
  c.fetchData();
  EXPECT_FALSE(c.hasError()) << "planned sessions fail softly";
  // The 7th held nothing but planned sessions. After the failed read the day is gone from the map,
  // so the answer of the earlier load is not kept.
  EXPECT_FALSE(c.sessionsByDay().contains(QDate(2024, 3, 7)));

  // Without the training rows there is no calendar to show, so this failure sets the error. The
  // controller is made after the source is replaced.
  sources.trainingRows = [](const QDateTime&, const QDateTime&) -> std::vector<Json> { throw std::runtime_error("db"); };
  BasicCalendarQueryController broken(calendarSpec(), sources, kCalendarNow);
  broken.fetchData();
  EXPECT_TRUE(broken.hasError());
  EXPECT_EQ(broken.errorMessage(), "Failed to load calendar data. Please try again.");
  // A failed load has to end the loading state as well, or a waiting host would go on waiting.
  EXPECT_FALSE(broken.isLoading());
}

TEST(BasicCalendarController, AnOlderLoadEndingLaterIsDroppedAndTheHostNavigates) {
  auto engine = vadavuv::testing::makeEngine("sleep", {});
  BasicCalendarSources sources;
  sources.trainingRows = [](const QDateTime& start, const QDateTime&) {
    // The row's date tells which load answered. Counted from the first day of a Sunday grid, March
    // gives 25 February + 10 = 6 March, and April gives 31 March + 10 = 10 April.
    return std::vector<Json>{trainingRow("s" + start.date().toString(), QDateTime(start.date().addDays(10), QTime(8, 0)), 600)};
  };
  sources.engine = engine.engine;
  ui::BasicCalendarPresentation p;
  ui::VadavuvVariable v;
  v.key = "k";
  v.metric = "sleep.duration";
  v.name = "Sleep";
  p.selectedMetrics = {v};
  // A copy with the same fixed "now", but with queries that end later, so that two loads can be
  // under way at once.
  auto async = kCalendarNow;
  async.runQueriesAsync = true;
  auto c = std::make_shared<BasicCalendarQueryController>(calendarSpec(p), sources, async);
  BasicCalendarWithQuery host(c);
  c->fetchData();                      // March, answered later
  c->showPeriod(QDate(2024, 4, 1));    // April
  // Both loads were started before the event loop ran, so the answer for March can only arrive
  // when April is already the wanted period.
  ASSERT_TRUE(test::pumpUntil([&] { return !c->isLoading(); }));
  EXPECT_EQ(c->anchor(), QDate(2024, 4, 1));
  // One day, not two: the dropped load must neither replace April's sessions nor be merged with
  // them.
  ASSERT_EQ(c->sessionsByDay().size(), 1u);
  EXPECT_EQ(c->sessionsByDay().begin()->first.month(), 4);
  ASSERT_TRUE(host.calendar());
  EXPECT_EQ(host.calendar()->title(), "April 2024");
}

// New data while a day's popup is open (an import ending under the user's eyes): the popup and
// the calendar under it stay; once it closes, the calendar shows the new session.
TEST(BasicCalendarController, ADayPopupOpenThroughAReloadStaysAndTheNewDataFollowsItsClosing) {
  const QDate day(2024, 3, 12);
  // Shared with the source, which copies the vector at each call, so a row pushed later appears
  // with the next fetch and not before.
  auto rows = std::make_shared<std::vector<Json>>(std::vector<Json>{trainingRow("a", QDateTime(day, QTime(8, 0)), 600)});
  BasicCalendarSources sources;
  sources.trainingRows = [rows](const QDateTime&, const QDateTime&) { return *rows; };
  auto c = std::make_shared<BasicCalendarQueryController>(calendarSpec(), sources, kCalendarNow);
  QWidget window;
  window.resize(900, 700);
  // The window is the parent and deletes the host; it is declared after the controller and so is
  // destroyed before this test lets go of it.
  auto* host = new BasicCalendarWithQuery(c, &window);
  host->resize(900, 700);
  window.show();
  c->fetchData();
  ASSERT_TRUE(test::pumpUntil([&] { return host->calendar() && host->calendar()->isVisible(); }));
  ui::BasicCalendarWidget* shown = host->calendar();
  // The cell needs its laid out size before the popup is opened on it, so a width above zero is
  // awaited too.
  ASSERT_TRUE(test::pumpUntil([&] { return dayCell(shown, day) && dayCell(shown, day)->width() > 0; }));
  dayCell(shown, day)->openOverlay();
  QWidget* popup = shown->openOverlay();
  ASSERT_TRUE(popup);

  rows->push_back(trainingRow("b", QDateTime(day, QTime(18, 0)), 900));
  c->fetchData();
  // Carries out deletions that were only scheduled. Without this, a calendar replaced by mistake
  // could still be alive and its popup still look open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(host->calendar(), shown) << "the calendar was replaced under its open popup";
  EXPECT_EQ(shown->openOverlay(), popup);
  EXPECT_TRUE(popup->isVisible());

  shown->closeOverlay();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // From here on `shown` may have been deleted, so it is only compared and no longer called. A
  // null calendar would also end the wait, hence the separate check that follows.
  ASSERT_TRUE(test::pumpUntil([&] { return host->calendar() != shown; })) << "the calendar kept the old data";
  ASSERT_TRUE(host->calendar());
  EXPECT_EQ(host->calendar()->sessionsOn(day).size(), 2u) << "the closed popup left the old data";
}

// The week's display menu through new data of the same week (the metrics' answer after the
// sessions', a sync): a hidden kind stays hidden; another week starts with everything shown.
TEST(BasicCalendarController, TheWeeksDisplayMenuHoldsThroughNewDataAndStartsAfreshOnAnotherWeek) {
  // A Tuesday in the week from 17 to 23 March, the one the fixed "now" opens.
  const QDate day(2024, 3, 19);
  auto rows = std::make_shared<std::vector<Json>>(std::vector<Json>{trainingRow("a", QDateTime(day, QTime(8, 0)), 600)});
  BasicCalendarSources sources;
  sources.trainingRows = [rows](const QDateTime&, const QDateTime&) { return *rows; };
  ui::BasicCalendarPresentation p;
  p.viewMode = ui::BasicCalendarViewMode::week;
  auto c = std::make_shared<BasicCalendarQueryController>(calendarSpec(p), sources, kCalendarNow);
  BasicCalendarWithQuery host(c);
  c->fetchData();
  ASSERT_TRUE(test::pumpUntil([&] { return host.calendar() != nullptr; }));
  auto display = host.calendar()->weekDisplay();
  // The starting point must be everything shown, since the last check expects another week to
  // return to exactly this.
  ASSERT_EQ(display, (ui::BasicCalendarWidget::WeekDisplay{true, true, true, true, true}));
  display[0] = false;
  display[4] = false;
  host.calendar()->setWeekDisplay(display);
  // Checked without running the event loop: hiding has to take the block out of the calendar at
  // once.
  ASSERT_TRUE(host.calendar()->findChild<QWidget*>("weekCompletedBlock") == nullptr);

  const ui::BasicCalendarWidget* before = host.calendar();
  // The added row makes the answer differ, which is what gets a new calendar built. With the same
  // rows the old one would stay, and nothing would be learned about carrying the choice over.
  rows->push_back(trainingRow("b", QDateTime(day, QTime(18, 0)), 900));
  c->fetchData();
  ASSERT_TRUE(test::pumpUntil([&] { return host.calendar() && host.calendar() != before; })) << "the new data built no calendar";
  EXPECT_EQ(host.calendar()->weekDisplay(), display) << "new data showed again what the user hid";
  EXPECT_TRUE(host.calendar()->findChild<QWidget*>("weekCompletedBlock") == nullptr);
  EXPECT_TRUE(host.calendar()->findChild<QWidget*>("weekTimeLabels") == nullptr);

  before = host.calendar();
  // 26 March lies in the next week, the 24th to the 30th. The source ignores the dates asked for,
  // so it is the period, not the rows, that resets the display.
  c->showPeriod(day.addDays(7));
  ASSERT_TRUE(test::pumpUntil([&] { return host.calendar() && host.calendar() != before && !c->isLoading(); }));
  EXPECT_EQ(host.calendar()->weekDisplay(), (ui::BasicCalendarWidget::WeekDisplay{true, true, true, true, true}));
}

// A fetch again that answers what the calendar draws (a refresh after a change elsewhere in the
// store): the calendar and the block under the pointer stay; a new answer builds it anew.
TEST(BasicCalendarController, AFetchAgainWithTheSameAnswerKeepsTheCalendarUnderThePointer) {
  const QDate day(2024, 3, 19);
  auto rows = std::make_shared<std::vector<Json>>(std::vector<Json>{trainingRow("a", QDateTime(day, QTime(8, 0)), 600)});
  BasicCalendarSources sources;
  sources.trainingRows = [rows](const QDateTime&, const QDateTime&) { return *rows; };
  ui::BasicCalendarPresentation p;
  p.viewMode = ui::BasicCalendarViewMode::week;
  auto c = std::make_shared<BasicCalendarQueryController>(calendarSpec(p), sources, kCalendarNow);
  BasicCalendarWithQuery host(c);
  c->fetchData();
  ASSERT_TRUE(test::pumpUntil([&] { return host.calendar() != nullptr; }));
  // QPointer turns null when its widget is deleted, so the checks after the second fetch notice a
  // deleted block as well as a replaced calendar.
  QPointer<ui::BasicCalendarWidget> before = host.calendar();
  QPointer<QWidget> block = before->findChild<QWidget*>("weekCompletedBlock");
  ASSERT_TRUE(block);

  c->fetchData();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(host.calendar(), before.data()) << "the same answer built the calendar anew";
  EXPECT_TRUE(block) << "the block under the pointer went away";
  // A refresh must also end in the data state and not leave the host showing that it is loading.
  EXPECT_EQ(host.state(), ui::components::WidgetStateView::State::data);

  rows->push_back(trainingRow("b", QDateTime(day, QTime(18, 0)), 900));
  c->fetchData();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(host.calendar());
  EXPECT_NE(host.calendar(), before.data()) << "the new answer is not drawn";
  EXPECT_EQ(host.calendar()->sessionsOn(day).size(), 2u);
}

// The rows of the training range reader on a store the session writer filled, not hand-made ones.
class BasicCalendarStoredSessions : public fixtures::TrainingStorageTest {};

// Three sessions go through the real writer and range reader, three days apart, and each must
// appear alone on its local day. The fixture's start and the two shifts have to fall within the
// grid of May 2024, the period asked for below.
TEST_F(BasicCalendarStoredSessions, EveryStoredSessionShowsOnItsDay) {
  const QDateTime fixtureStart = QDateTime::fromSecsSinceEpoch(fixtures::kFixtureStartSeconds, Qt::UTC);
  for (int k = 0; k < 3; ++k) {
    const QString id = QStringLiteral("s%1").arg(k);
    training::saveTrainingSession(*db_, services())(fixtures::multiSportSessionAs(id), {});
    // The writer stores the fixture's own start time for all three, so the later ones are moved in
    // the table itself: k = 1 by 259200 seconds, three days, and k = 2 by six.
    if (k > 0)
      db_->execute(QStringLiteral("UPDATE training_sessions SET start_time = ? WHERE id = ?"),
                   {fixtures::kFixtureStartSeconds + k * 86400 * 3, id});
  }
  BasicCalendarSources sources;
  sources.trainingRows = basicCalendarTrainingRows(db_, services());
  BasicCalendarQueryController c(calendarSpec({}, {localTime(2024, 5, 1, 0), localTime(2024, 5, 31, 0),
                                                   ui::VadavuvTimeRangeQuickSelection::custom}),
                                 sources, {false, QDateTime(QDate(2024, 5, 20), QTime(12, 0))});
  c.fetchData();
  ASSERT_FALSE(c.hasError());
  for (int k = 0; k < 3; ++k) {
    // The days are added in UTC, matching the seconds added in the database, and only then turned
    // into local time, because the calendar sorts sessions into local days.
    const QDateTime start = fixtureStart.addDays(3 * k).toLocalTime();
    const auto day = c.sessionsByDay().find(start.date());
    ASSERT_NE(day, c.sessionsByDay().end()) << "no session on " << start.date().toString(Qt::ISODate).toStdString();
    ASSERT_EQ(day->second.size(), 1u);
    const ui::CalendarSession& shown = day->second[0];
    EXPECT_EQ(shown.id, QStringLiteral("s%1").arg(k));
    EXPECT_TRUE(shown.isCompleted);
    EXPECT_EQ(shown.sportType, "multisport");
    // The shown start keeps hours and minutes only, so the seconds of the stored time are dropped
    // before comparing.
    EXPECT_EQ(shown.startTime, QTime(start.time().hour(), start.time().minute()));
    EXPECT_GT(shown.durationSeconds.value_or(0), 0);
  }
}

// The editor hands its callback a complete widget document after an edit, and the checks read the
// configuration back out of the latest one. They thus cover the way into the document and out
// again, not just the editor's own state.
TEST(BasicCalendarEditorTest, EditsBecomeDocuments) {
  std::vector<ui::VadavuvWidgetSpecV2> reported;
  int ids = 0;
  BasicCalendarEditor editor(calendarSpec(), [&](const ui::VadavuvWidgetSpecV2& s) { reported.push_back(s); },
                             [&ids] { return QStringLiteral("id-%1").arg(++ids); });
  // Reads the last report, so it may be called only after an edit has been reported.
  auto config = [&] { return ui::BasicCalendarConfiguration::fromSpec(reported.back()); };
  // An empty description makes the variable's own name the shown name. The next call adds the same
  // metric again, which is allowed: the two are told apart by their keys.
  editor.addMetric(ui::VadavuvQueryableMetric{.variable = "sleep.duration", .description = ""});
  editor.addMetric(ui::VadavuvQueryableMetric{.variable = "sleep.duration", .description = "Time asleep"});
  ASSERT_EQ(config().selectedMetrics.size(), 2u);
  EXPECT_EQ(config().selectedMetrics[0].name, "sleep.duration");
  EXPECT_EQ(config().selectedMetrics[1].name, "Time asleep");
  EXPECT_NE(config().selectedMetrics[0].key, config().selectedMetrics[1].key);
  EXPECT_EQ(config().selectedMetrics[1].position, 1);
  EXPECT_EQ(config().selectedMetrics[1].color, 0xFF2196F3);
  // The keys come from the id maker in order, so "id-1" is the first metric added and "id-2" the
  // second.
  editor.renameMetric("id-1", "Sleep");
  EXPECT_EQ(config().selectedMetrics[0].name, "Sleep");
  editor.removeMetric("id-2");
  EXPECT_EQ(config().selectedMetrics.size(), 1u);
  editor.saveConfiguration(editor.configuration().copyWith({.viewMode = ui::BasicCalendarViewMode::week, .startOnMonday = true}));
  EXPECT_EQ(config().viewMode, ui::BasicCalendarViewMode::week);
  EXPECT_TRUE(config().startOnMonday);
  // Fields not named in copyWith() keep their values, so turning planned sessions off must leave
  // completed ones on.
  editor.saveConfiguration(editor.configuration().copyWith({.showPlannedSessions = false}));
  EXPECT_FALSE(config().showPlannedSessions);
  EXPECT_TRUE(config().showCompletedSessions);
}

}  // namespace
}  // namespace vadavuv::home
