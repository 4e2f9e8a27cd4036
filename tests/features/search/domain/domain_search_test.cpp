/*
 * Runs searchDomains over a database with known rows and three in-memory repositories, and checks
 * which results come back, in what order and with what text. SetUp writes the rows, fills the
 * fakes and hands their shared pointers to sources, so a test can still change a fake afterwards
 * and the search sees it. The ids() helper searches one domain and returns just the ids in result
 * order, which is what most tests compare. The expected lists depend on the exact days and names
 * set up here, so a changed row usually means changed expectations.
 */
#include "features/search/domain/domain_search.h"

#include "features/activity/activity_test_rows.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/dashboard/data/dashboard.h"
#include "features/planning/repositories/planning_repositories.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

namespace vadavuv::search {
namespace {

// The three values are pasted into the JSON text as they are, so they must not contain quotes or
// backslashes. Apart from id, title and view, all widgets made here are alike.
Json widgetMap(const char* id, const char* title, const char* view) {
  return Json::parse(std::string(R"({"version":2,"id":")") + id + R"(","title":")" + title +
                     R"(","kind":"visualization","layout":{"x":0,"y":0,"z":0,"width":4,"height":2,"hideHeader":false},)"
                     R"("data":{"type":"staticContent"},"presentation":{"view":")" + view +
                     R"("},"content":{"text":"hello"},"timeRange":{"start":1700000000000,"end":1700086400000,"type":"custom"},"filters":[]})");
}

// Stands in for the stored dashboards: only loading does anything, and the writing methods ignore
// what they get.
class Dashboards : public dashboard::AbstractDashboardRepository {
 public:
  std::vector<dashboard::Dashboard> loadDashboards() override {
    // Lets a test play a dashboard store that cannot be read; the flag is looked at on each load,
    // so it can be set after SetUp.
    if (fail) throw std::runtime_error("unreadable");
    return list;
  }
  std::optional<dashboard::Dashboard> getDashboardByName(const QString&) override { return std::nullopt; }
  void saveSingleDashboard(const dashboard::Dashboard&) override {}
  void saveDashboards(const std::vector<dashboard::Dashboard>&) override {}
  bool deleteDashboard(const QString&) override { return false; }
  std::vector<dashboard::Dashboard> list;
  bool fail = false;
};

class Templates : public planning::AbstractTrainingSessionTemplateRepository {
 public:
  std::vector<planning::TrainingSessionTemplate> getTemplates() override { return list; }
  std::vector<planning::TrainingSessionTemplate> list;
};

class Planned : public planning::AbstractPlannedTrainingSessionRepository {
 public:
  std::vector<planning::PlannedTrainingSession> getPlannedSessions() override { return list; }
  std::vector<planning::PlannedTrainingSession> list;
};

// Two runs and a ride, Oura, Polar and Garmin nights and days around 4 May 2024, one tag on the
// 4th, two dashboards' widgets, two templates and three planned sessions.
class DomainSearchTest : public fixtures::TrainingStorageTest {
 protected:
  // The base class sets up first, because everything below writes through db_.
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    db_->execute(QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) "
                                "VALUES ('1', 'garmin', 'fr', 'watch')"));
    // The extra 59 s show that previews count whole minutes: 45 * 60 + 59 = 2759 s is still shown
    // as 45 min. All sessions start at 07:30 and refer to device 1, so a device row goes in before
    // them.
    const auto session = [&](const char* id, const char* type, int day, int minutes) {
      db_->execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, device_id, start_time, "
                                  "duration_seconds, total_distance) VALUES (?, ?, 'garmin', 1, ?, ?, 10500.0)"),
                   {QString::fromLatin1(id), QString::fromLatin1(type),
                    QDateTime(QDate(2024, 5, day), QTime(7, 30)).toSecsSinceEpoch(), qint64(minutes * 60 + 59)});
    };
    // The ids do not follow the days: the ride on the 4th lies between the two runs, so newest
    // first gives run-2, ride-1, run-1.
    session("run-1", "running", 3, 45);
    session("run-2", "running", 5, 30);
    session("ride-1", "cycling", 4, 90);
    for (int day : {3, 4, 5}) {
      // Bedtime is 23:00 on the evening before, and the night is filed under the day it ends. The
      // night of the 4th thus runs from the 3rd at 23:00 to the 4th at 07:00.
      const QDateTime bed(QDate(2024, 5, day - 1), QTime(23, 0));
      db_->execute(QStringLiteral(
                       "INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, awake_time, bedtime_end, "
                       "bedtime_start, day, deep_sleep_duration, efficiency, latency, light_sleep_duration, "
                       "low_battery_alert, rem_sleep_duration, restless_periods, sleep_phase5_min, time_in_bed, "
                       "total_sleep_duration, type, sleep_score) VALUES (?, 14, 55, 600, ?, ?, ?, 4000, 90, 300, 12000, 0, "
                       "5000, 100, '', 28800, 27000, 'long_sleep', 80)"),
                   {QStringLiteral("oura-%1").arg(day), bed.addSecs(8 * 3600).toSecsSinceEpoch(), bed.toSecsSinceEpoch(),
                    QDate(2024, 5, day).toString(Qt::ISODate)});
      // A Polar night has no id of its own here; its date serves as one, which is why the expected
      // lists contain ids such as 2024-05-04. Both providers get the same bedtimes, and Polar's
      // night is expected before Oura's of the same day.
      db_->execute(QStringLiteral(
                       "INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, continuity_class, "
                       "light_sleep, deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, total_interruption_duration, "
                       "short_interruption_duration, long_interruption_duration, sleep_charde, sleep_goal) VALUES "
                       "(?, ?, ?, 'H10', 3, 3, 14000, 5000, 6000, 0, 77, 0, 0, 0, 3, 28800)"),
                   {QDate(2024, 5, day).toString(Qt::ISODate), bed.toSecsSinceEpoch(), bed.addSecs(8 * 3600).toSecsSinceEpoch()});
      activity::testing::store(*db_, activity::testing::ouraDay(QDate(2024, 5, day).startOfDay(), QStringLiteral("oura-day-%1").arg(day)));
      // The number passed here becomes the result's id, so the Polar day of the 4th is found as
      // 44.
      activity::testing::store(*db_, activity::testing::polarDay(QDate(2024, 5, day).startOfDay(), 40 + day));
    }
    db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                "VALUES ('camp', 'camp', 'Altitude Camp', 'vadavuv', '#f00')"));
    // Start, end and both day columns are the same midnight, so the tag covers the 4th alone. It
    // names no session: results can get it only through their day.
    const qint64 may4 = QDate(2024, 5, 4).startOfDay().toSecsSinceEpoch();
    db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                                "session_id, comment, integration) VALUES ('camp-1', 'camp', ?, ?, ?, ?, NULL, NULL, 'vadavuv')"),
                 {may4, may4, may4, may4});

    dashboard::Dashboard a;
    a.name = "A";
    a.id = "a";
    // Both widgets have the view note, but only the second has the word in its title. A search for
    // it that finds both proves that the view is searched too.
    a.widgets = {ui::VadavuvWidgetSpecV2::fromMap(widgetMap("w-sleep", "Sleep score", "note")),
                 ui::VadavuvWidgetSpecV2::fromMap(widgetMap("w-notes", "Coach notes", "note"))};
    dashboards->list = {a, a};  // the same widgets twice: listed once
    // The creation dates set the order: the tempo run is from January and the hill repeats from
    // February, so the hills come first.
    planning::TrainingSessionTemplate tempo("tpl-tempo", "Tempo run", planning::WorkoutType::run,
                                            QDateTime(QDate(2024, 1, 2), QTime(9, 0)));
    // Three empty steps are enough, since only their number shows in the preview.
    tempo.structure.resize(3);
    planning::TrainingSessionTemplate hills("tpl-hills", "Hill repeats", planning::WorkoutType::run,
                                            QDateTime(QDate(2024, 2, 2), QTime(9, 0)));
    templates->list = {tempo, hills};
    // The second session points at a template that is not in the list, so it has to be shown
    // without a name or sport of its own.
    planned->list = {planning::PlannedTrainingSession("p-1", "tpl-tempo", QDateTime(QDate(2025, 3, 5), QTime(8, 0))),
                     planning::PlannedTrainingSession("p-2", "gone", QDateTime(QDate(2025, 3, 9), QTime(8, 0))),
                     planning::PlannedTrainingSession("p-3", "tpl-hills", QDateTime(QDate(2025, 4, 1), QTime(8, 0)))};
    // The pointers are shared with the fixture's members, so later changes to list or fail reach
    // the search, while resetting a pointer in sources takes away just that source.
    sources = {dashboards, templates, planned};
  }

  // Without a limit or a text the search returns everything in the domain. The order of the ids is
  // kept, so comparing them also checks the sorting.
  QStringList ids(SearchDomain domain, const std::optional<QString>& text, bool tags = false, std::optional<int> limit = {},
                  int offset = 0) {
    SearchOptions options;
    options.domains = std::set<SearchDomain>{domain};
    options.includeTags = tags;
    options.limit = limit;
    options.offset = offset;
    QStringList out;
    for (const auto& r : searchDomains(*db_, sources, options, text).getResultsForDomain(domain)) out << r.id;
    return out;
  }

  // Held by their concrete types, not by the interfaces, so that tests can reach list and fail.
  std::shared_ptr<Dashboards> dashboards = std::make_shared<Dashboards>();
  std::shared_ptr<Templates> templates = std::make_shared<Templates>();
  std::shared_ptr<Planned> planned = std::make_shared<Planned>();
  DomainSearchSources sources;
};

TEST_F(DomainSearchTest, EachDomainFindsByTextDayAndTagNewestFirst) {
  // Text matches in any letter case, and dates are read day first. With the year left out, 4.5
  // still finds nights of 2024 and 5.3 a session of 2025. The word altitude occurs only in the
  // tag's name, so it finds the ride of the 4th when tags are included and nothing when they are
  // not.
  const struct {
    SearchDomain domain;
    std::optional<QString> text;
    bool tags;
    QStringList expected;
  } cases[] = {
      {SearchDomain::training, std::nullopt, false, {"run-2", "ride-1", "run-1"}},
      {SearchDomain::training, QString("RUN"), false, {"run-2", "run-1"}},
      {SearchDomain::training, QString("4.5.2024"), false, {"ride-1"}},
      {SearchDomain::training, QString("altitude"), false, {}},
      {SearchDomain::training, QString("altitude"), true, {"ride-1"}},
      {SearchDomain::sleep, QString("2024-05-04"), false, {"2024-05-04", "oura-4"}},
      {SearchDomain::sleep, QString("4.5"), false, {"2024-05-04", "oura-4"}},
      {SearchDomain::activity, QString("oura-day-5"), false, {"oura-day-5"}},
      {SearchDomain::activity, QString("altitude"), true, {"oura-day-4", "44"}},
      {SearchDomain::activity, QString("nothing"), false, {}},  // Polar's days have no text
      {SearchDomain::widget, QString("SLEEP"), false, {"w-sleep"}},
      {SearchDomain::widget, QString("note"), false, {"w-sleep", "w-notes"}},  // by the view's name
      {SearchDomain::template_, QString("RUN"), false, {"tpl-hills", "tpl-tempo"}},
      {SearchDomain::plannedSession, QString("5.3"), false, {"p-1"}},  // 5 March, another year
      {SearchDomain::plannedSession, std::nullopt, false, {"p-3", "p-2", "p-1"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ids(c.domain, c.text, c.tags), c.expected) << domainName(c.domain).toStdString() << " " << c.text.value_or("-").toStdString();
}

TEST_F(DomainSearchTest, PagesAreCutPerProviderAndThenJoined) {
  // Each provider gives its newest two from the offset; the joined page keeps the newest two.
  EXPECT_EQ(ids(SearchDomain::sleep, std::nullopt, false, 2), (QStringList{"2024-05-05", "oura-5"}));
  // The offset counts within each provider: skipping two passes over the nights of the 5th and the
  // 4th in both Polar and Oura, and leaves one night from each to join.
  EXPECT_EQ(ids(SearchDomain::sleep, std::nullopt, false, 2, 2), (QStringList{"2024-05-03", "oura-3"}));
  // With one provider this is an ordinary page: of run-2, ride-1, run-1 the first is skipped and
  // one is kept.
  EXPECT_EQ(ids(SearchDomain::training, std::nullopt, false, 1, 1), QStringList{"ride-1"});
  EXPECT_EQ(ids(SearchDomain::plannedSession, std::nullopt, false, 2, 1), (QStringList{"p-2", "p-1"}));
}

TEST_F(DomainSearchTest, ResultsReadAsTheListsShowThem) {
  // The options stay at their defaults, which search all domains.
  SearchOptions options;
  const auto set = searchDomains(*db_, sources, options, QString("tempo"));
  EXPECT_EQ(set.results.size(), 6u);  // every domain searched has its entry
  // Newest first gives p-3, p-2, p-1, so index 1 is the session without its template and index 2
  // the one made from the tempo run.
  const auto planned = searchDomains(*db_, sources, options, std::nullopt).getResultsForDomain(SearchDomain::plannedSession);
  ASSERT_EQ(planned.size(), 3u);
  EXPECT_EQ(planned[1].displayName, "Scheduled Session");
  EXPECT_EQ(planned[1].previewText, "2025-03-09");
  EXPECT_EQ(planned[2].previewText, "2025-03-05 • run");
  const auto training = set.getResultsForDomain(SearchDomain::training);
  // No session matches, yet the domain still has its entry in the set: found nothing is told apart
  // from not searched.
  EXPECT_TRUE(training.empty());
  const auto run = searchDomains(*db_, sources, options, QString("run-1")).getResultsForDomain(SearchDomain::training);
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].previewText, "2024-05-03 07:30 • 10500.0m • 45 min");
  EXPECT_EQ(run[0].toDisplayString(), "running - 2024-05-03 07:30 • 10500.0m • 45 min");
  const auto night = searchDomains(*db_, sources, options, QString("2024-05-05")).getResultsForDomain(SearchDomain::sleep);
  // The Polar night comes first. Its phases add up to 14000 + 5000 + 6000 = 25000 s, and 25000 /
  // 3600 is 6.94, shown as 6.9 h.
  ASSERT_EQ(night.size(), 2u);
  EXPECT_EQ(night[0].previewText, "6.9 h");  // Polar's stored seconds read as hours too
  const auto tpl = searchDomains(*db_, sources, options, QString("tempo")).getResultsForDomain(SearchDomain::template_);
  ASSERT_EQ(tpl.size(), 1u);
  EXPECT_EQ(tpl[0].previewText, "run • 3 steps");

  // Undated widgets come after every dated result.
  const auto all = searchDomains(*db_, sources, options, QString("s")).allResults();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back().domain, SearchDomain::widget);
  // The planned session p-3 has the latest date of all the rows, so it leads the joined list.
  EXPECT_EQ(all.front().timestamp, std::optional(QDateTime(QDate(2025, 4, 1), QTime(8, 0))));
}

TEST_F(DomainSearchTest, AFailingFileDomainFindsNothingAndHostileTextChangesNothing) {
  dashboards->fail = true;
  // The repository throws while loading; the search has to turn that into an empty result, or the
  // exception would end this test.
  EXPECT_TRUE(ids(SearchDomain::widget, QString("sleep")).isEmpty());
  // A source may also be absent altogether, and its domain is then simply empty.
  sources.templates.reset();
  EXPECT_TRUE(ids(SearchDomain::template_, QString("run")).isEmpty());
  EXPECT_EQ(ids(SearchDomain::plannedSession, QString("p-1")), QStringList{"p-1"});  // without templates too
  // Tags are included so that the text also goes through the tag lookup. Its quote must remain
  // part of the searched text; the count below shows that the table and its three sessions are
  // still there.
  EXPECT_TRUE(ids(SearchDomain::training, QString("'; DROP TABLE training_sessions; --"), true).isEmpty());
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM training_sessions")), 3);
}

}  // namespace
}  // namespace vadavuv::search
