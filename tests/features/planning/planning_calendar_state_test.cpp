/*
 * Drives CalendarState with in-memory sources and PlanningPageHoverState with a hand-moved clock,
 * so that dates, loads and notifications can be checked exactly. The calendar tests cover pure
 * date work, such as ranges, titles and week numbers, and then the caches kept per view mode:
 * rangeReads shows whether a step loaded again or used a cache, and a QSignalSpy counts the
 * changed signals. The hover tests check which reports are dropped and which page's state is
 * published as pages come and go.
 */
#include <gtest/gtest.h>

#include "features/planning/calendar/calendar_state.h"
#include "features/planning/repositories/planning_repositories.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "support/event_driving.h"

#include <QSignalSpy>

namespace vadavuv::planning {
namespace {

QDateTime localAt(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

// Planned sessions in memory; counts the range reads (one per load).
struct MemoryPlannedSessions : AbstractPlannedTrainingSessionRepository {
  std::vector<PlannedTrainingSession> sessions;
  int rangeReads = 0;
  std::vector<PlannedTrainingSession> getPlannedSessions() override { return sessions; }
  // Counts the call and leaves the answer to the base class, so changes to the sessions vector are
  // seen by the next load.
  std::vector<PlannedTrainingSession> getPlannedSessionsForDateRange(const QDateTime& s, const QDateTime& e) override {
    ++rangeReads;
    return AbstractPlannedTrainingSessionRepository::getPlannedSessionsForDateRange(s, e);
  }
};

// The callbacks given to the state capture this, so a fixture must stay where it was built. state
// is declared last and is therefore destroyed first, while the rows and the clock it reads still
// exist. Changing now or rows later affects the next read.
struct CalendarFixture {
  std::shared_ptr<MemoryPlannedSessions> planned = std::make_shared<MemoryPlannedSessions>();
  QDateTime now = localAt(2025, 3, 12, 15, 30);
  std::vector<Json> rows;
  std::unique_ptr<CalendarState> state;
  CalendarFixture() {
    CalendarState::Sources sources;
    sources.plannedSessions = planned;
    // The requested range is ignored and the same rows are returned for any of them.
    sources.trainingRange = [this](const QDateTime&, const QDateTime&, const training::RangeMapOptions&) { return rows; };
    sources.now = [this] { return now; };
    state = std::make_unique<CalendarState>(std::move(sources));
  }
  void add(const QString& id, const QDateTime& when) { planned->sessions.emplace_back(id, QStringLiteral("t"), when, now); }
};

TEST(CalendarStateTest, VisibleRangesOfEachMode) {
  struct Case {
    const char* label;
    CalendarViewMode mode;
    QDateTime date;
    QDateTime start, end;
  };
  // Month ranges cover six whole weeks from the Monday on or before the 1st: 1 June 2025 is a
  // Sunday, so the range starts on 26 May and ends 42 days later, on 7 July. Weeks run from Monday
  // to the next Monday, also for a Sunday at 23:59. Days have to be counted by calendar: where
  // clocks go forward in March, 42 times 24 hours from 23 February 2026 would end at 01:00 on 6
  // April.
  const std::vector<Case> cases{
      {"month starting on a Monday", CalendarViewMode::month, localAt(2025, 9, 17), localAt(2025, 9, 1), localAt(2025, 10, 13)},
      {"month starting on a Sunday", CalendarViewMode::month, localAt(2025, 6, 1), localAt(2025, 5, 26), localAt(2025, 7, 7)},
      {"month with the spring clock change", CalendarViewMode::month, localAt(2026, 3, 29, 12), localAt(2026, 2, 23), localAt(2026, 4, 6)},
      {"month with the autumn clock change", CalendarViewMode::month, localAt(2025, 10, 26, 3, 30), localAt(2025, 9, 29), localAt(2025, 11, 10)},
      {"week from a Wednesday afternoon", CalendarViewMode::week, localAt(2025, 3, 12, 15, 30), localAt(2025, 3, 10), localAt(2025, 3, 17)},
      {"week from a Sunday", CalendarViewMode::week, localAt(2025, 3, 16, 23, 59), localAt(2025, 3, 10), localAt(2025, 3, 17)},
      {"week over the clock change", CalendarViewMode::week, localAt(2026, 3, 28), localAt(2026, 3, 23), localAt(2026, 3, 30)},
      {"year", CalendarViewMode::year, localAt(2025, 7, 4), localAt(2025, 1, 1), localAt(2025, 12, 31)},
  };
  for (const auto& c : cases) {
    const CalendarRange r = CalendarState::rangeFor(c.mode, c.date);
    EXPECT_EQ(r.start, c.start) << c.label;
    EXPECT_EQ(r.end, c.end) << c.label;
    EXPECT_EQ(r.start.time(), QTime(0, 0)) << c.label;
  }
}

TEST(CalendarStateTest, NavigationMovesTheDateAndTheTitleFollows) {
  struct Case {
    const char* label;
    CalendarViewMode mode;
    QDateTime from;
    int steps;  // + next, - previous
    QDateTime expected;
    QString title;
  };
  // Weeks move by seven days and keep the time of day. Months and years land on the first day at
  // midnight instead, so 31 January at 10:00 goes to 1 February and never to a day that February
  // lacks.
  const std::vector<Case> cases{
      {"week next keeps weekday and time", CalendarViewMode::week, localAt(2025, 3, 12, 15, 30), 1, localAt(2025, 3, 19, 15, 30),
       QStringLiteral("March 17-23, 2025")},
      {"week across months", CalendarViewMode::week, localAt(2025, 12, 24), 1, localAt(2025, 12, 31), QStringLiteral("December 29, 2025 - January 4, 2026")},
      {"week previous", CalendarViewMode::week, localAt(2025, 3, 12), -1, localAt(2025, 3, 5), QStringLiteral("March 3-9, 2025")},
      {"month next from the 31st", CalendarViewMode::month, localAt(2025, 1, 31, 10), 1, localAt(2025, 2, 1), QStringLiteral("February 2025")},
      {"month next from December", CalendarViewMode::month, localAt(2025, 12, 15), 1, localAt(2026, 1, 1), QStringLiteral("January 2026")},
      {"month previous from January", CalendarViewMode::month, localAt(2025, 1, 15), -1, localAt(2024, 12, 1), QStringLiteral("December 2024")},
      {"year next", CalendarViewMode::year, localAt(2025, 6, 1), 1, localAt(2026, 1, 1), QStringLiteral("2026")},
  };
  for (const auto& c : cases) {
    CalendarFixture f;
    f.now = c.from;
    f.state->setCurrentDate(c.from);
    f.state->setViewMode(c.mode);
    for (int i = 0; i < std::abs(c.steps); ++i) c.steps > 0 ? f.state->navigateNext() : f.state->navigatePrevious();
    EXPECT_EQ(f.state->currentDate(), c.expected) << c.label;
    EXPECT_EQ(f.state->displayTitle(), c.title) << c.label;
  }
}

TEST(CalendarStateTest, WeekNumbersFollowTheIsoWeekYear) {
  // An ISO week belongs to the year of its Thursday. The week of Monday 29 December 2025 has its
  // Thursday on 1 January 2026, so it is week 1; the one of 28 December 2026 has it on 31 December
  // and is week 53.
  EXPECT_EQ(isoWeekNumber(QDate(2025, 12, 29)), 1);
  EXPECT_EQ(isoWeekNumber(QDate(2026, 12, 28)), 53);
  EXPECT_EQ(isoWeekNumber(QDate(2026, 1, 5)), 2);
}

TEST(CalendarStateTest, TrainingRowsAreReadByTheKeyRule) {
  const qint64 start = localAt(2025, 3, 12, 7).toMSecsSinceEpoch();
  const qint64 end = localAt(2025, 3, 12, 8).toMSecsSinceEpoch();
  struct Case {
    const char* label;
    Json row;
    bool converts;
    QString type;
    std::optional<int> hr;
    std::optional<double> distance;
  };
  // A row without a start time is not converted. Missing heart rate and distance stay empty, a
  // missing type becomes Unknown, and the number under a.type does not keep the text under
  // training.type from being used.
  const std::vector<Case> cases{
      {"no start time", Json{{"training.end_time", end}}, false, {}, {}, {}},
      {"no heart rate", Json{{"training.start_time", start}, {"training.end_time", end}}, true, QStringLiteral("Unknown"), {}, {}},
      {"integer distance", Json{{"training.start_time", start}, {"training.end_time", end}, {"training.distance", 10000}}, true,
       QStringLiteral("Unknown"), {}, 10000.0},
      {"a number, then a text under .type",
       Json{{"training.start_time", start}, {"training.end_time", end}, {"a.type", 3}, {"training.type", "Running"},
            {"training.hr_average", 151}},
       true, QStringLiteral("Running"), 151, {}},
  };
  for (const auto& c : cases) {
    const auto item = CalendarTrainingSessionItem::fromMap(c.row);
    ASSERT_EQ(item.has_value(), c.converts) << c.label;
    if (!item) continue;
    EXPECT_EQ(item->startTime, localAt(2025, 3, 12, 7)) << c.label;
    EXPECT_EQ(item->type, c.type) << c.label;
    EXPECT_EQ(item->hrAverage, c.hr) << c.label;
    EXPECT_EQ(item->distance, c.distance) << c.label;
  }
}

TEST(CalendarStateTest, LoadsFillEachModeAndChangesReachTheOtherModes) {
  CalendarFixture f;
  f.add(QStringLiteral("a"), localAt(2025, 3, 12, 7, 45));
  f.add(QStringLiteral("b"), localAt(2025, 3, 30, 23, 30));  // the night of the spring clock change
  f.rows = {Json{{"training.start_time", localAt(2025, 3, 12, 6).toMSecsSinceEpoch()},
                 {"training.end_time", localAt(2025, 3, 12, 7).toMSecsSinceEpoch()},
                 {"training.id", "run"},
                 {"training.type", "Running"}},
            Json{{"training.type", "skipped, no times"}}};
  // The sessions and rows were added after the state was constructed, so this relies on the first
  // load running from the event loop and not inside the constructor.
  ASSERT_TRUE(test::pumpUntil([&] { return f.state->loadedRange(CalendarViewMode::month).has_value(); }));
  EXPECT_EQ(f.state->getPlannedSessionsForDate(QDate(2025, 3, 12)).size(), 1u);
  EXPECT_EQ(f.state->getPlannedSessionsForDate(QDate(2025, 3, 30)).size(), 1u);
  EXPECT_EQ(f.state->getTrainingSessionsForDate(QDate(2025, 3, 12)).size(), 1u);
  EXPECT_FALSE(f.state->getPlannedSessionsForDate(QDate(2025, 3, 12)).front().isLinked);

  // The week loads once; back in the month the cache is shown without a load.
  f.state->setViewMode(CalendarViewMode::week);
  const int afterWeek = f.planned->rangeReads;
  f.state->setViewMode(CalendarViewMode::month);
  EXPECT_EQ(f.planned->rangeReads, afterWeek);

  // A move made in the month is not missing from the week when it is shown again.
  f.planned->sessions[0].scheduledDate = localAt(2025, 3, 13, 9);
  f.state->reloadCurrentView();
  f.state->setViewMode(CalendarViewMode::week);
  // Nothing pumps events after the switch to the week, so the moved session must already be in
  // place when setViewMode returns. The week's cache from before the move would still show the
  // 12th.
  EXPECT_TRUE(f.state->getPlannedSessionsForDate(QDate(2025, 3, 12)).empty());
  EXPECT_EQ(f.state->getPlannedSessionsForDate(QDate(2025, 3, 13)).size(), 1u);

  // Removal drops every occurrence in every cache and the days that become empty.
  QSignalSpy changed(f.state.get(), &CalendarState::changed);
  f.state->removePlannedSession(QStringLiteral("a"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(f.state->getPlannedSessionsForDate(QDate(2025, 3, 13)).empty());
  f.state->setViewMode(CalendarViewMode::month);
  // The repository still holds "a", so a fresh load would bring it back on the 13th. The empty day
  // shows that the removal also reached the month's cache while the week was in view.
  EXPECT_TRUE(f.state->getPlannedSessionsForDate(QDate(2025, 3, 13)).empty());
  EXPECT_EQ(f.state->getPlannedSessionsForDate(QDate(2025, 3, 30)).size(), 1u);
}

TEST(CalendarStateTest, TodayInViewOnlyRedraws) {
  CalendarFixture f;
  ASSERT_TRUE(test::pumpUntil([&] { return f.state->loadedRange(CalendarViewMode::month).has_value(); }));
  const int reads = f.planned->rangeReads;
  QSignalSpy changed(f.state.get(), &CalendarState::changed);
  f.state->goToToday();
  EXPECT_EQ(f.planned->rangeReads, reads);
  EXPECT_EQ(changed.count(), 1);
  f.state->navigateNext();
  f.state->goToToday();
  // Leaving March loads April, and coming back loads March again, hence two reads; staying in view
  // above cost none.
  EXPECT_EQ(f.planned->rangeReads, reads + 2);
  EXPECT_EQ(f.state->displayTitle(), QStringLiteral("March 2025"));
}

TEST(PlanningHoverStateTest, ReportsCloserThanSixteenMillisecondsAreDropped) {
  QDateTime clock = localAt(2025, 3, 12, 12);
  PlanningPageHoverState hover([&] { return clock; });
  QSignalSpy changed(&hover, &PlanningPageHoverState::changed);
  struct Step {
    int advanceMs;
    std::optional<QDate> report;
    std::optional<QDate> expected;
    int notifications;
  };
  // Time is measured from the last report that was accepted. The one at 10 ms is dropped, and the
  // next, 6 ms later, comes exactly 16 ms after the first and is taken, so a dropped report does
  // not restart the interval. The notification counts are running totals.
  const std::vector<Step> steps{
      {0, QDate(2025, 3, 3), QDate(2025, 3, 3), 1},
      {10, std::nullopt, QDate(2025, 3, 3), 1},  // left within 16 ms: the day stays recorded
      {6, QDate(2025, 3, 4), QDate(2025, 3, 4), 2},
      {20, QDate(2025, 3, 4), QDate(2025, 3, 4), 2},  // the same day: no notification
      {20, std::nullopt, std::nullopt, 3},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    clock = clock.addMSecs(steps[i].advanceMs);
    hover.onCalendarDayHover(steps[i].report);
    EXPECT_EQ(hover.hoveredDate(), steps[i].expected) << "step " << i;
    EXPECT_EQ(changed.count(), steps[i].notifications) << "step " << i;
  }
  hover.dispose();
  // A whole second passes first, so the report below is ignored because of dispose and not because
  // of the 16 ms rule.
  clock = clock.addSecs(1);
  hover.onCalendarDayHover(QDate(2025, 3, 5));
  EXPECT_EQ(hover.hoveredDate(), std::nullopt);
}

// Every planning page's hover state is shown while the page lives, the newest page's in front;
// the home page controller is made first.
TEST(PlanningHoverStateTest, TheNewestPagesStateIsShownUntilItsPageGoes) {
  PlanningPageHoverState* shown = nullptr;
  int built = 0;
  // Starts as true so that the check below also fails when makeHomeController is never called. The
  // first call overwrites it with whether a state was already shown.
  bool shownWhenBuilt = true;
  PlanningHoverRegistration registration;
  registration.makeHomeController = [&] {
    if (built++ == 0) shownWhenBuilt = shown != nullptr;
  };
  registration.publish = [&](PlanningPageHoverState* state) { shown = state; };
  // Takes back only its own, as the application's does.
  registration.withdraw = [&](PlanningPageHoverState* state) {
    if (shown == state) shown = nullptr;
  };
  // The clock function is empty here, and the hover report made further down on second must still
  // work without one.
  auto first = std::make_unique<PlanningPageHoverState>(std::function<QDateTime()>{}, registration);
  EXPECT_GE(built, 1);
  EXPECT_FALSE(shownWhenBuilt) << "the controller is made before the state is shown";
  EXPECT_EQ(shown, first.get());
  auto second = std::make_unique<PlanningPageHoverState>(std::function<QDateTime()>{}, registration);
  EXPECT_EQ(shown, second.get()) << "the earlier one is replaced";
  // The older page closing leaves the newer page's state where it is.
  first->dispose();
  EXPECT_EQ(shown, second.get());
  // Destroying a state that was already disposed must not withdraw the newer page's state either.
  first.reset();
  EXPECT_EQ(shown, second.get());
  second->onCalendarDayHover(QDate(2025, 3, 3));
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->hoveredDate(), QDate(2025, 3, 3));
  // A state that goes without dispose takes its registration with it.
  second.reset();
  EXPECT_EQ(shown, nullptr);
  // Without a registration nothing is shown anywhere.
  PlanningPageHoverState alone;
  EXPECT_EQ(shown, nullptr);
}

}  // namespace
}  // namespace vadavuv::planning
