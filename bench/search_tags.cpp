// Tag writes on the application's store, and prints the times (median of 7 runs after one
// warm-up):
//   - Oura: 300 tags in 3 pages from the loopback fake, into an empty store   (target < 500 ms)
//   - the same range again, which writes nothing                              (target < 500 ms)
//   - 2 tags onto 20 sessions, one transaction, pairs already held left out   (target < 300 ms)
// and the palette's search over a generated store (10,000 sessions over ten years, 3,650 nights
// and days of Oura and of Polar, 2,000 tags of 40 types):
//   - a sport word                                                            (target < 80 ms)
//   - "5.3", a day and month over eleven years                                (target < 150 ms)
//   - a tag name that hits 500 tags                                           (target < 200 ms)
// and the assistant's per-domain search over the same store:
//   - one domain (sessions), a sport word, limit 50                           (target < 30 ms)
//   - a mention's item search (sessions, tags included, the 8 newest)         (target < 20 ms)
#include "data/vadavuv_database.h"
#include "features/activity/activity_test_rows.h"
#include "features/assistant/screens/mention_parser.h"
#include "features/search/domain/domain_search.h"
#include "features/search/generic_search.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/data/tag_queries.h"
#include "features/tags/oura/oura_tag_sync.h"
#include "http/backend_client.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace vadavuv {
namespace {

// Odd on purpose: with seven sorted times, medianUs takes index 7 / 2 = 3, which has three times
// below it and three above, so no averaging is needed.
constexpr int kRuns = 7;

// `before` runs ahead of the warm-up and of each timed run, outside the timer, so resetting the
// store costs the figure nothing. `count` is overwritten by each run and ends as the last run's
// result. Nanoseconds are cut to whole microseconds.
qint64 medianUs(const std::function<void()>& before, const std::function<std::size_t()>& run, std::size_t& count) {
  before();
  count = run();  // warm-up
  std::vector<qint64> times;
  for (int i = 0; i < kRuns; ++i) {
    before();
    QElapsedTimer t;
    t.start();
    count = run();
    times.push_back(t.nsecsElapsed() / 1000);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The target is in milliseconds and the time in microseconds, hence the factor: 80 ms is compared
// as 80000. A time equal to the target already prints OVER. The mark is only text and doesn't
// reach the exit code.
void printFigure(const char* what, qint64 us, qint64 targetMs, std::size_t count) {
  std::printf("%-56s %8.2f ms (target < %lld ms)  %zu rows%s\n", what, us / 1000.0, static_cast<long long>(targetMs),
              count, us < targetMs * 1000 ? "" : "  OVER");
}

// Page 0, 1 or 2 of the fake's answer. Tag numbers run on across the pages (page 2 holds 200 to
// 299), so all 300 ids differ while their type codes cycle through 12.
Json ouraPage(int page) {
  Json data = Json::array();
  for (int i = 0; i < 100; ++i) {
    const int n = page * 100 + i;
    // The days must stay inside the range run() asks for, 1 to 28 May: n = 299 gives 299 % 28 =
    // 19, so 20 May.
    const QString day = QDate(2024, 5, 1).addDays(n % 28).toString(Qt::ISODate);
    data.push_back(Json{{"id", "oura-" + std::to_string(n)},
                        {"tag_type_code", "tag_generic_" + std::to_string(n % 12)},
                        {"custom_name", nullptr},
                        {"start_time", (day + QStringLiteral("T07:30:00+03:00")).toStdString()},
                        {"start_day", day.toStdString()},
                        {"comment", n % 3 ? Json(nullptr) : Json("note")}});
  }
  // The token names the following page and is null on page 2, which marks the end. The route in
  // run() looks for these same "page-1" and "page-2" strings.
  return Json{{"data", data}, {"next_token", page < 2 ? Json("page-" + std::to_string(page + 1)) : Json(nullptr)}};
}

// The generated store of the search figures, written in one transaction.
void fillSearchStore(db::Database& database) {
  // One transaction spares a commit for each of the many thousands of inserts below.
  database.transaction([&] {
  database.execute(QStringLiteral("INSERT INTO devices (serial_number, manufacturer, product, device_type) "
                                  "VALUES ('bench', 'garmin', 'fr965', 'watch')"));
  // The device row was inserted just above, so max(id) finds a value; the sessions refer to it.
  const qint64 device = std::get<qint64>(*database.select(QStringLiteral("SELECT max(id) AS id FROM devices"))[0].find(QStringLiteral("id")));
  // Counted back from today, so the store reaches up to about the present whenever the bench runs.
  const QDate first = QDate::currentDate().addYears(-10);
  const char* sports[] = {"running", "cycling", "swimming", "walking", "strength_training"};
  for (int i = 0; i < 10000; ++i) {
    // Spreads the sessions evenly, two or three a day: i = 0, 1 and 2 fall on day 0 at 06:00,
    // 07:00 and 08:00, i = 3 on day 1, and i = 9999 on day 3652. The product peaks near 36.5
    // million, well within an int.
    const QDateTime start = first.addDays(i * 3653 / 10000).startOfDay().addSecs(6 * 3600 + (i % 12) * 3600);
    database.execute(QStringLiteral("INSERT INTO training_sessions (id, type, integration, device_id, start_time, "
                                    "duration_seconds, total_distance) VALUES (?, ?, 'garmin', ?, ?, 3600, 10000.0)"),
                     {QStringLiteral("session-%1").arg(i), QString::fromLatin1(sports[i % 5]), device,
                      start.toSecsSinceEpoch()});
  }
  // One Oura night, one Polar night and an activity day of each per date. The night begins at
  // 23:00 the evening before and is filed under the day it ends; its eight hours agree with the
  // 28800 seconds in bed.
  for (int d = 0; d < 3650; ++d) {
    const QDate day = first.addDays(d);
    const QDateTime bed = day.addDays(-1).startOfDay().addSecs(23 * 3600);
    database.execute(QStringLiteral(
                         "INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, awake_time, bedtime_end, "
                         "bedtime_start, day, deep_sleep_duration, efficiency, latency, light_sleep_duration, "
                         "low_battery_alert, rem_sleep_duration, restless_periods, sleep_phase5_min, time_in_bed, "
                         "total_sleep_duration, type, sleep_score) VALUES (?, 14, 55, 600, ?, ?, ?, 4000, 90, 300, "
                         "12000, 0, 5000, 100, '', 28800, 25200, 'long_sleep', 84)"),
                     {QStringLiteral("oura-night-%1").arg(d), bed.addSecs(8 * 3600).toSecsSinceEpoch(),
                      bed.toSecsSinceEpoch(), day.toString(Qt::ISODate)});
    database.execute(QStringLiteral(
                         "INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, continuity_class, "
                         "light_sleep, deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, "
                         "total_interruption_duration, short_interruption_duration, long_interruption_duration, "
                         "sleep_charde, sleep_goal) VALUES (?, ?, ?, 'H10', 3, 3, 14000, 5000, 6000, 0, 77, 0, 0, 0, 3, 28800)"),
                     {day.toString(Qt::ISODate), bed.toSecsSinceEpoch(), bed.addSecs(8 * 3600).toSecsSinceEpoch()});
    activity::testing::store(database, activity::testing::ouraDay(day.startOfDay(), QStringLiteral("oura-day-%1").arg(d)));
    activity::testing::store(database, activity::testing::polarDay(day.startOfDay(), 100000 + d));
  }
  // Type 7 alone carries the name that the tag searches in searchFigures look for. Renaming it
  // would leave them without their hits.
  for (int t = 0; t < 40; ++t)
    database.execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                    "VALUES (?, ?, ?, 'vadavuv', '#ff2196f3')"),
                     {QStringLiteral("type-%1").arg(t), QStringLiteral("code_%1").arg(t),
                      t == 7 ? QStringLiteral("Altitude Camp") : QStringLiteral("Tag type %1").arg(t)});
  // The shift by one keeps the other types off 7: remainders 0 to 6 stay as they are and 7 to 38
  // become 8 to 39, so i = 46 gives remainder 7 and type 8.
  for (int i = 0; i < 2000; ++i) {
    // Type 7 gets 500 of the tags, the rest share the others.
    const int type = i % 4 == 0 ? 7 : (i % 39 >= 7 ? i % 39 + 1 : i % 39);
    // 37 shares no factor with 3650, so the 2,000 tags land on 2,000 different days instead of
    // piling up: i = 100 gives 3700 % 3650 = day 50.
    const qint64 day = first.addDays((i * 37) % 3650).startOfDay().toSecsSinceEpoch();
    database.execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                                    "session_id, comment, integration) VALUES (?, ?, ?, ?, ?, ?, NULL, NULL, 'vadavuv')"),
                     {QStringLiteral("tag-%1").arg(i), QStringLiteral("type-%1").arg(type), day, day, day, day});
  }
  });
}

// Needs a store without tags or tag types, since it fills its own with fixed ids. The fill happens
// once and isn't timed.
void searchFigures(db::Database& database) {
  fillSearchStore(database);
  std::size_t count = 0;
  // Returns a function for medianUs to call repeatedly. It holds its own copy of the text but only
  // a reference to the database, which must outlive it.
  const auto searchOf = [&](const QString& text) {
    return [&database, text] { return search::performGenericSearch(database, text).size(); };
  };
  qint64 us = medianUs([] {}, searchOf(QStringLiteral("cycling")), count);
  printFigure("palette search: a sport word", us, 80, count);
  us = medianUs([] {}, searchOf(QStringLiteral("5.3")), count);
  printFigure("palette search: \"5.3\" (a day and month, eleven years)", us, 150, count);
  // Typed in lower case while the stored name is "Altitude Camp", so the match has to ignore case.
  us = medianUs([] {}, searchOf(QStringLiteral("altitude camp")), count);
  printFigure("palette search: a tag name hitting 500 tags", us, 200, count);

  // Like searchOf, but only the hits in the training domain are counted, so the printed rows are
  // sessions.
  const auto domainSearchOf = [&](const search::SearchOptions& options, const QString& text) {
    return [&database, options, text] {
      return search::searchDomains(database, {}, options, text).getResultsForDomain(search::SearchDomain::training).size();
    };
  };
  search::SearchOptions oneDomain;
  oneDomain.domains = std::set<search::SearchDomain>{search::SearchDomain::training};
  oneDomain.limit = 50;
  us = medianUs([] {}, domainSearchOf(oneDomain, QStringLiteral("cycling")), count);
  printFigure("domain search: sessions, a sport word, limit 50", us, 30, count);
  // "altitude" is no sport of the generated sessions; of the names written by fillSearchStore only
  // type 7's contains it. The text is dereferenced unchecked, so it must be one that
  // mentionSearchText accepts.
  us = medianUs([] {},
                domainSearchOf(assistant::mentionSearchOptions(search::SearchDomain::training),
                               *assistant::mentionSearchText(QStringLiteral("altitude"))),
                count);
  printFigure("mention search: sessions, tags included, 8 newest", us, 20, count);
}

// The order matters: the server starts before its address is read, the Oura and assignment figures
// share one store, and the search figures come last on an emptied one. The directory is declared
// first and so removed last, after the database is gone.
int run() {
  QTemporaryDir dir;
  db::VadavuvDatabase database(dir.filePath(QStringLiteral("vadavuv.sqlite")));
  database.open();
  test::FakeHttpServer server;
  if (!server.start()) return 1;
  // The page is told from the token in the request path; a request with neither token gets page 0,
  // the start of the chain.
  server.route(QStringLiteral("/api/oura/proxy/v2/usercollection/enhanced_tag"), [](const test::FakeHttpRequest& r) {
    const int page = r.path.contains(QStringLiteral("page-2")) ? 2 : r.path.contains(QStringLiteral("page-1")) ? 1 : 0;
    return test::FakeHttpResponse{200, QByteArray::fromStdString(ouraPage(page).dump())};
  });
  http::BackendClientOptions options;
  options.baseUrl = server.baseUrl();
  http::BackendClient backend(options, nullptr, nullptr);
  const QDateTime first(QDate(2024, 5, 1), QTime(0, 0));
  const QDateTime last(QDate(2024, 5, 28), QTime(0, 0));
  // Tags go before their types, so no tag is left pointing at a deleted type.
  const auto empty = [&] {
    database.execute(QStringLiteral("DELETE FROM tags"), {}, {QStringLiteral("tags")});
    database.execute(QStringLiteral("DELETE FROM abstract_tags"), {}, {QStringLiteral("abstract_tags")});
  };
  const auto sync = [&] { return static_cast<std::size_t>(tags::syncOuraTagsForRange(backend, database, first, last).saved); };
  std::size_t count = 0;
  qint64 us = medianUs(empty, sync, count);
  printFigure("Oura: 300 tags in 3 pages into an empty store", us, 500, count);
  // Nothing is cleared here: the 300 tags left by the last run of the figure above are what makes
  // this a repeat. It has to stay directly after it.
  us = medianUs([] {}, sync, count);
  printFigure("Oura: the same range again (writes nothing)", us, 500, count);

  tags::AbstractTag type;
  type.tagTypeCode = QStringLiteral("tempo");
  type.integration = QStringLiteral("vadavuv");
  type.color = QStringLiteral("#ff2196f3");
  for (const char* id : {"custom_a", "custom_b"}) {
    type.id = QString::fromLatin1(id);
    tags::insertAbstractTag(database, type);
  }
  // Lives outside the lambda so that ids never repeat between runs: the warm-up uses assigned-1 to
  // assigned-40, the first timed run 41 to 80.
  int next = 0;
  // Builds 20 x 2 = 40 rows, each a different pair of session and tag type. Building them is part
  // of the measured time.
  const auto assign = [&] {
    std::vector<tags::Tag> rows;
    for (int s = 0; s < 20; ++s)
      for (const char* id : {"custom_a", "custom_b"}) {
        tags::Tag t;
        t.id = QStringLiteral("assigned-%1").arg(++next);
        t.abstractTagId = QString::fromLatin1(id);
        t.startTime = t.endTime = first.addDays(s);
        t.startDay = t.endDay = tags::tagDay(t.startTime);
        t.sessionId = QStringLiteral("session-%1").arg(s);
        t.integration = QStringLiteral("vadavuv");
        rows.push_back(t);
      }
    return tags::assignTags(database, rows).size();
  };
  // Without this, the pairs of the run before would still be held and left out, and the figure
  // would time a call that writes nothing. The two types stay, as they are inserted only once.
  const auto clearAssigned = [&] {
    database.execute(QStringLiteral("DELETE FROM tags WHERE session_id IS NOT NULL"), {}, {QStringLiteral("tags")});
  };
  us = medianUs(clearAssigned, assign, count);
  printFigure("2 tags onto 20 sessions", us, 300, count);
  // Clears the Oura and assigned tags with their types, so the searches meet only the generated
  // ones.
  empty();
  searchFigures(database);
  database.close();
  return 0;
}

}  // namespace
}  // namespace vadavuv

// The application object must exist before run() uses Qt's networking and event loop, and outlive
// it. The exit code is 1 only when the fake server can't start.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return vadavuv::run();
}
