/*
 * Checks the search behind the command palette, from the patterns built for a typed text to the
 * commands shown for the rows found. SetUp stores one tagged session; most tests add nights, days
 * or tags of a provider, then compare the ids from performGenericSearch, in order where it
 * matters. paletteCommandsFor() goes the whole way through a real dialog, so it needs the Qt
 * application running. The last two tests use the pattern and date functions alone, without a
 * database.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

#include "features/activity/activity_test_rows.h"
#include "features/planning/repositories/database_session_link_repository.h"
#include "features/planning/session_links/session_link_table.h"
#include "navigation/commands/command_dialog.h"
#include "navigation/commands/command_palette.h"
#include "navigation/commands/command_row.h"
#include "navigation/commands/search_result_commands.h"
#include "features/search/screens/database_command_search.h"
#include "features/search/generic_search.h"
#include "features/sleep/data/oura_sleep_table.h"
#include "features/sleep/data/polar_sleep_table.h"
#include "features/tags/tag_tables.h"
#include "features/training/data/queries/session_summary_read.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_tag_store.h"
#include "support/event_driving.h"
#include "support/training_session_fixtures.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::search {
namespace {

// One stored session (a brick on 2024-05-04, 09:30 in Helsinki) with one tag.
class GenericSearchTest : public fixtures::TrainingStorageTest {
 protected:
  void SetUp() override {
    fixtures::TrainingStorageTest::SetUp();
    stored = fixtures::multiSportSession();
    // The device ids that come with the fixture are cleared before saving, in the main device and
    // in the list of session devices alike, because they name no row stored by this test.
    stored.device->id.reset();
    for (auto& d : *stored.sessionDevices) d.device.id.reset();
    training::saveTrainingSession(*db_, services())(stored, training::SaveTrainingSessionOptions{true, false});
    training::DatabaseSessionTagStore tags(*db_);
    // The name becomes a type with the code race_day, and the tag takes the session's start and
    // end. Tests below rely on it marking 4 May for nights and days as well.
    const auto fresh = training::buildNewSessionTag(QStringLiteral("Race Day"), stored.id,
                                                    stored.startTime.toQDateTime(), stored.endTime.toQDateTime(), 1,
                                                    QStringLiteral("tag-1"));
    // The type goes in before the tag that refers to it.
    tags.insertAbstractTag(fresh.tagType);
    tags.insertTag(fresh.tag);
  }
  // Keeps the order of the rows, so tests that compare whole lists also check the sorting.
  QStringList idsFor(const QString& text) {
    QStringList ids;
    for (const auto& row : performGenericSearch(*db_, text)) ids << QString::fromStdString(row["id"].get<std::string>());
    return ids;
  }
  // The names of the commands the palette shows for a typed text, searched through the store.
  QStringList paletteCommandsFor(const QString& text) {
    // The window must outlive the dialog opened over it, so it is declared first and both end
    // within this function.
    QWidget context;
    context.resize(1253, 868);
    context.show();
    ui::components::CommandPaletteServices services;
    services.search = std::make_shared<DatabaseCommandSearch>(db_, [](const QString&) {});
    // The guarded pointer turns null if the dialog is deleted, so a dialog that did not open, or
    // is already gone, is noticed below instead of being used.
    QPointer<ui::components::CommandDialog> dialog =
        ui::components::showCommandDialog(&context, std::vector<ui::components::Command>{}, services);
    QStringList names;
    // An empty list means that no dialog opened; tests that expect a command then fail on the
    // comparison.
    if (!dialog) return names;
    test::finishAnimations(dialog);
    dialog->searchField()->setText(text);
    // Typing starts a delayed search. Flushing runs it at once, so the rows read next belong to
    // this text and the test does not wait for a timer.
    dialog->flushSearchDebounce();
    for (const auto* row : dialog->rows()) names << row->name();
    // The names are copied before this, as the rows belong to the dialog. Closing it and handling
    // the pending events here keeps leftovers from reaching the window after it is destroyed.
    dialog->reject();
    QCoreApplication::processEvents();
    return names;
  }
  // The session as it was given to the save; tests take the expected id, times and totals from it.
  training::TrainingSession stored;
};

TEST_F(GenericSearchTest, FindsBySportIntegrationTagAndLocalDayWithWildcardsTakenLiterally) {
  struct Case { const char* text; bool found; };
  for (const Case& c : {Case{"MULTI", true}, Case{"garmin", true}, Case{"race day", true}, Case{"race_day", true},
                        Case{"2024-05-04", true}, Case{"4.5.2024", true}, Case{"2024-05-03", false},
                        Case{"%", false}, Case{"__", false}, Case{"polar", false}, Case{"'; DROP TABLE tags; --", false}}) {
    // Only the presence of the session is checked. A lone % or a double underscore would match
    // nearly any text if it reached the store as a wildcard, so finding nothing shows they are
    // escaped. For race_day the underscore is a real character of the tag's code.
    EXPECT_EQ(idsFor(QString::fromUtf8(c.text)).contains(stored.id), c.found) << c.text;
  }
  // The table named in the last text still exists and still holds its one tag.
  EXPECT_EQ(db_->select(QStringLiteral("SELECT id FROM tags")).size(), 1u);
}

TEST_F(GenericSearchTest, TrainingRowsCarryTheirSummaryAndTags) {
  const auto rows = performGenericSearch(*db_, QStringLiteral("garmin"));
  ASSERT_EQ(rows.size(), 1u);
  const Json& row = rows.front();
  EXPECT_EQ(row["resultType"], "training");
  EXPECT_EQ(row["integration"], "garmin");
  // The row gives the duration in whole seconds, so the stored one is cut the same way before
  // comparing.
  EXPECT_EQ(row["duration"].get<qint64>(), wholeSeconds(stored.duration));
  EXPECT_DOUBLE_EQ(row["distance"].get<double>(), stored.totalDistance);
  // The row gives the start in UTC: 09:30 in Helsinki in May is three hours ahead, hence 06:30.
  EXPECT_EQ(row["startTime"], "2024-05-04T06:30:00Z");
  ASSERT_EQ(row["tags"].size(), 1u);
  EXPECT_EQ(row["tags"][0]["tagTypeCode"], "race_day");
  EXPECT_EQ(row["tags"][0]["customName"], "Race Day");

  const auto summary = training::loadSessionSummary(*db_, stored.id);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->type, stored.type);
  // The summary leaves the parts of the multisport session empty; it is meant for a list and does
  // not load them.
  EXPECT_TRUE(summary->sessions.empty());
  EXPECT_EQ(summary->startTime.microseconds(), stored.startTime.microseconds());
  // An unknown id gives an empty optional, not an error.
  EXPECT_FALSE(training::loadSessionSummary(*db_, QStringLiteral("missing")));
}

TEST_F(GenericSearchTest, SessionLinksReadAndDeleted) {
  // The planned session p1 is not stored anywhere in this test; the link alone is enough for
  // reading it back.
  db_->insert(planning::SessionLinksCompanion::insert(QStringLiteral("l1"), QStringLiteral("p1"), stored.id,
                                                planning::SessionLinkType::automatic, QDateTime::currentDateTimeUtc()));
  planning::DatabaseSessionLinkRepository links(*db_);
  const auto found = links.getLinksForTrainingSession(stored.id);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].plannedSessionId, "p1");
  EXPECT_EQ(found[0].linkType, planning::SessionLinkType::automatic);
  EXPECT_EQ(links.getLinkedPlannedSession(stored.id), "p1");
  EXPECT_TRUE(links.deleteSessionLink(QStringLiteral("l1")));
  // The return value tells whether a row was removed, so deleting the same link again gives false.
  EXPECT_FALSE(links.deleteSessionLink(QStringLiteral("l1")));
  EXPECT_TRUE(links.getLinksForTrainingSession(stored.id).empty());
  EXPECT_EQ(links.getLinkedPlannedSession(stored.id), std::nullopt);
}

// SQLite refuses LIKE patterns over 50,000 bytes ("pattern too complex"). A pasted page of text
// is searched by its beginning: the palette cuts it and says so, and the search itself never
// builds a pattern past the limit (two-byte letters, escaped wildcards, four-byte characters).
TEST_F(GenericSearchTest, APastedPageOfTextIsCutNeverTooComplexForTheStore) {
  QString runners;
  // Each runner lies outside the basic plane and takes two QChars, so a cut by QChar count could
  // split one in half.
  for (int i = 0; i < 20000; ++i) runners += QString::fromUcs4(U"\U0001F3C3");
  // Each text is over the limit in its own way: 30,000 letters of two bytes make 60,000; 40,000
  // percent signs double to 80,000 once escaped; 20,000 runners of four bytes make 80,000.
  for (const QString& text : {QString(30000, QChar(0xE9)), QString(40000, QLatin1Char('%')), runners}) {
    const QByteArray pattern = likePattern(text).toUtf8();
    EXPECT_LE(pattern.size(), kMaxLikePatternBytes);
    // The cut must also come as late as it can. The few bytes of slack leave room for a last
    // character that no longer fits whole.
    EXPECT_GT(pattern.size(), kMaxLikePatternBytes - 8);
    EXPECT_NO_THROW(performGenericSearch(*db_, text));
  }
  // Without the doubling of C++ literals, the text a%_\b becomes %a\%\_\\b%: each special
  // character gets a backslash, and the outer two percent signs remain wildcards.
  EXPECT_EQ(likePattern("a%_\\b"), "%a\\%\\_\\\\b%");

  // The palette has its own, much lower limit, and its notice is the first row, ahead of any
  // results.
  const QStringList shown = paletteCommandsFor(QString(30000, QChar(0xE9)));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0], "Only the first 1000 characters are searched");
}

// Nights of Oura and Polar join the results: found by their provider day, type or device, newest
// first among the sessions, and shown in the palette as sleep sessions.
TEST_F(GenericSearchTest, OuraAndPolarNightsAreFoundByTheirDayTypeAndDevice) {
  const auto bedtime = [](int day, int hour) { return QDateTime(QDate(2024, 5, day), QTime(hour, 0)); };
  // This night starts on the 3rd at 23:00 and ends on the 4th at 07:00. It is filed under the 4th,
  // and that stored day is the one searched.
  db_->execute(QStringLiteral(
                   "INSERT INTO oura_sleeps (id, average_breath, average_heart_rate, awake_time, bedtime_end, bedtime_start, "
                   "day, deep_sleep_duration, efficiency, latency, light_sleep_duration, low_battery_alert, rem_sleep_duration, "
                   "restless_periods, sleep_phase5_min, time_in_bed, total_sleep_duration, type, sleep_score) VALUES "
                   "('oura-n1', 14, 55, 600, ?, ?, '2024-05-04', 4000, 90, 300, 12000, 0, 5000, 100, '', 28800, 25200, "
                   "'long_sleep', 84)"),
               {qint64(bedtime(4, 7).toSecsSinceEpoch()), qint64(bedtime(3, 23).toSecsSinceEpoch())});
  db_->execute(QStringLiteral(
                   "INSERT INTO polar_sleeps (date, start_time, end_time, device_id, continuity, continuity_class, light_sleep, "
                   "deep_sleep, rem_sleep, unrecognized_sleep, sleep_score, total_interruption_duration, "
                   "short_interruption_duration, long_interruption_duration, sleep_charde, sleep_goal) VALUES "
                   "('2024-05-05', ?, ?, 'H10-ABC', 3, 3, 14000, 5000, 6000, 0, 77, 0, 0, 0, 3, 28800)"),
               {qint64(bedtime(4, 23).toSecsSinceEpoch()), qint64(bedtime(5, 7).toSecsSinceEpoch())});

  // The session starts at 09:30 on the 4th, later than the night filed under that day, so it comes
  // first.
  EXPECT_EQ(idsFor(QStringLiteral("2024-05-04")), (QStringList{stored.id, "oura-n1"}));
  // A Polar night is identified by its date, so the id found is the day itself.
  EXPECT_EQ(idsFor(QStringLiteral("5.5.2024")), QStringList{"2024-05-05"});
  // The text is part of the stored device id H10-ABC, in another letter case.
  EXPECT_EQ(idsFor(QStringLiteral("h10")), QStringList{"2024-05-05"});
  // Only Oura's night is found. The Polar row below also reports the type long_sleep, but that
  // label is not something its search matches.
  EXPECT_EQ(idsFor(QStringLiteral("LONG_sleep")), QStringList{"oura-n1"});
  EXPECT_EQ(idsFor(QStringLiteral("'; DROP TABLE oura_sleeps; --")), QStringList{});

  // An unfinished date is plain text, not a day. It matches the day stored with each night, but
  // the session is not among the two rows.
  const auto rows = performGenericSearch(*db_, QStringLiteral("2024-05-0"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["id"], "2024-05-05");
  EXPECT_EQ(rows[0]["resultType"], "sleep");
  EXPECT_EQ(rows[0]["integration"], "polar");
  EXPECT_EQ(rows[0]["type"], "long_sleep");
  // The sum of the phases in seconds: 14000 + 5000 + 6000.
  EXPECT_EQ(rows[0]["duration"], 25000);
  EXPECT_EQ(rows[0]["providerLabel"], "Polar");
  EXPECT_EQ(rows[1]["id"], "oura-n1");
  EXPECT_EQ(rows[1]["sleepScore"], 84);
  // The date is the night's day at midnight, written without a zone, and not the time of going to
  // bed.
  EXPECT_EQ(rows[1]["date"], "2024-05-04T00:00:00.000");
  // The session's tag marks its day, so the night of that day lists it.
  ASSERT_TRUE(rows[1]["tags"].is_array());
  ASSERT_EQ(rows[1]["tags"].size(), 1u);
  EXPECT_EQ(rows[1]["tags"][0]["customName"], "Race Day");
  // A tag stored with the session's start time in its day columns still counts for its day.
  const qint64 startSeconds = stored.startTime.toQDateTime().toSecsSinceEpoch();
  db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                              "VALUES ('old-type', 'old', 'Old Tag', 'vadavuv', '#0f0')"));
  db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                              "session_id, comment, integration) VALUES ('old-1', 'old-type', ?, ?, ?, ?, ?, NULL, 'vadavuv')"),
               {startSeconds, startSeconds, startSeconds, startSeconds, stored.id});
  // The same search as before, so any difference in the rows comes from the added tag alone.
  const auto again = performGenericSearch(*db_, QStringLiteral("2024-05-0"));
  ASSERT_EQ(again.size(), 2u);
  ASSERT_EQ(again[1]["tags"].size(), 2u);
  EXPECT_EQ(again[1]["tags"][1]["customName"], "Old Tag");
  EXPECT_TRUE(again[0]["tags"].empty());  // the next day's night

  EXPECT_EQ(paletteCommandsFor(QStringLiteral("h10")), QStringList{"Sleep Session"});
}

// Oura and Polar days join the results: Oura's by its id or day, Polar's by its day; the palette
// shows them as activity and choosing one opens the day's details with its provider.
TEST_F(GenericSearchTest, OuraAndPolarActivityDaysAreFoundAndOpenTheirDay) {
  const auto midnight = [](int day) { return QDateTime(QDate(2024, 5, day), QTime(0, 0)); };
  // The Polar day of the 5th gets the number 7 and that of the 4th the number 8, so the ids below
  // tell the days apart and do not follow their order.
  activity::testing::store(*db_, activity::testing::ouraDay(midnight(4), QStringLiteral("oura-a1")));
  activity::testing::store(*db_, activity::testing::polarDay(midnight(5), 7));
  activity::testing::store(*db_, activity::testing::polarDay(midnight(4), 8));

  // The session comes first with its start at 09:30; the two days follow, Oura before Polar.
  EXPECT_EQ(idsFor(QStringLiteral("2024-05-04")), (QStringList{stored.id, "oura-a1", "8"}));
  EXPECT_EQ(idsFor(QStringLiteral("5.5.2024")), QStringList{"7"});
  EXPECT_EQ(idsFor(QStringLiteral("OURA-a")), QStringList{"oura-a1"});
  // The underscore stands for itself. Taken as a wildcard it would match the hyphen and find
  // oura-a1.
  EXPECT_EQ(idsFor(QStringLiteral("oura_a1")), QStringList{});
  EXPECT_EQ(idsFor(QStringLiteral("'; DROP TABLE polar_activity_summary; --")), QStringList{});

  const auto rows = performGenericSearch(*db_, QStringLiteral("5.5.2024"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["resultType"], "activity");
  EXPECT_EQ(rows[0]["integration"], "polar");
  EXPECT_EQ(rows[0]["date"], "2024-05-05T00:00:00.000");
  EXPECT_EQ(rows[0]["calories"], 2600);
  EXPECT_EQ(rows[0]["steps"], 9000);
  // The tags are an array even when there is nothing to list, so readers can loop over them
  // without checking first.
  EXPECT_TRUE(rows[0]["tags"].is_array());

  // Collects each day the command opens. It is declared before the search whose callback writes to
  // it, so it outlives that callback.
  std::vector<std::pair<QDate, QString>> opened;
  DatabaseCommandSearch search(db_, [](const QString&) {}, {},
                               [&](const QDate& day, const QString& integration, const QString&) {
                                 opened.emplace_back(day, integration);
                               });
  const auto found = search.search(QStringLiteral("oura-a1"));
  ASSERT_EQ(found.size(), 1u);
  QWidget context;
  // Builds the command straight from the result, without a palette, so its action can be run and
  // observed here.
  const auto command = ui::components::createCommandFromSearchResult(found[0], &context, &search);
  EXPECT_EQ(command.name, "Activity");
  command.action();
  ASSERT_EQ(opened.size(), 1u);
  // The callback must get the day and the provider of the chosen row, as a date alone would not
  // say whose day to show.
  EXPECT_EQ(opened[0], std::make_pair(QDate(2024, 5, 4), QString("oura")));
  EXPECT_EQ(paletteCommandsFor(QStringLiteral("oura-a1")), QStringList{"Activity"});
}

// A day is found by the name of a tag whose span takes it in, also when the tag was stored with
// the session's start and end times in its day columns.
TEST_F(GenericSearchTest, ActivityDaysInsideATagsSpanAreFoundByItsNameHoweverItsDaysWereStored) {
  const auto midnight = [](int day) { return QDateTime(QDate(2024, 5, day), QTime(0, 0)); };
  // The days on both sides of the session's are stored too, so a span taken too wide would show up
  // as an extra id.
  for (int day : {3, 4, 5, 6})
    activity::testing::store(*db_, activity::testing::ouraDay(midnight(day), QStringLiteral("oura-a%1").arg(day)));
  // The order is not the point here, so both sides are sorted before comparing.
  const auto sorted = [](QStringList ids) {
    ids.sort();
    return ids;
  };
  QStringList expected{stored.id, "oura-a4"};
  EXPECT_EQ(sorted(idsFor(QStringLiteral("race day"))), sorted(expected));

  // Writes a tag whose day columns repeat its start and end times instead of holding midnights.
  // Each one is tied to the stored session, so a search for its name finds that session too,
  // whatever days the tag covers.
  const auto storeOldTag = [this](const QString& id, const QString& name, const QDateTime& start, const QDateTime& end) {
    db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                                "VALUES (?, ?, ?, 'vadavuv', '#0f0')"),
                 {id + QStringLiteral("-type"), training::tagSlug(name), name});
    const qint64 from = start.toSecsSinceEpoch(), to = end.toSecsSinceEpoch();
    db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                                "session_id, comment, integration) VALUES (?, ?, ?, ?, ?, ?, ?, NULL, 'vadavuv')"),
                 {id, id + QStringLiteral("-type"), from, to, from, to, stored.id});
  };
  const QDateTime start = stored.startTime.toQDateTime();
  storeOldTag(QStringLiteral("old-1"), QStringLiteral("Old Tag"), start, start);
  // Start and end are both 09:30 on the 4th, a span with no length; it still has to take in the
  // whole day.
  EXPECT_EQ(sorted(idsFor(QStringLiteral("old tag"))), sorted(expected));
  // Late in the evening of the 5th, over midnight into the 6th: both days, not the 4th.
  storeOldTag(QStringLiteral("old-2"), QStringLiteral("Night Ride"), QDateTime(QDate(2024, 5, 5), QTime(23, 30)),
              QDateTime(QDate(2024, 5, 6), QTime(0, 30)));
  // The session is found through its link to the tag, although it took place on the 4th; the days
  // are found through the span, from 23:30 on the 5th to 00:30 on the 6th.
  expected = QStringList{stored.id, "oura-a5", "oura-a6"};
  EXPECT_EQ(sorted(idsFor(QStringLiteral("night ride"))), sorted(expected));
  // One command for the session and one for the day, in the order of the rows.
  EXPECT_EQ(paletteCommandsFor(QStringLiteral("Old Tag")), (QStringList{"Multisport", "Activity"}));
  // Each day of the span carries the tag's chip, not only its first.
  for (const auto& row : performGenericSearch(*db_, QStringLiteral("night ride"))) {
    // The session is among the rows as well; only the days are checked here.
    if (row["resultType"] != "activity") continue;
    bool chip = false;
    // Looks through all chips of the day, since a day may carry other tags besides this one.
    for (const auto& tag : row["tags"]) chip = chip || tag.value("customName", "") == "Night Ride";
    EXPECT_TRUE(chip) << row["id"].get<std::string>();
  }
}

// Garmin's nights and days are found as the other providers' are: by their id, their day typed
// in full or as a day and month, and the days of a matching tag.
TEST_F(GenericSearchTest, GarminNightsAndDaysAreFoundByTextDayAndMonthAndTag) {
  // Start and end time are zero, so a search for 4 May can find this night only by its calendar
  // date.
  db_->execute(QStringLiteral(
      "INSERT INTO garmin_sleeps (summary_id, calendar_date, duration_in_seconds, total_nap_duration_in_seconds, "
      "start_time, end_time, start_time_offset_in_seconds, unmeasurable_sleep_in_seconds, "
      "deep_sleep_duration_in_seconds, light_sleep_duration_in_seconds, rem_sleep_in_seconds, awake_duration_in_seconds, "
      "sleep_levels_map, validation, sleep_score) VALUES ('gs-77', '2024-05-04', 27000, 0, 0, 0, 0, 0, 0, 0, 0, 0, '{}', "
      "'ENHANCED', 81)"));
  activity::testing::store(*db_, activity::testing::garminDay(QDateTime(QDate(2024, 5, 4), QTime(0, 0)), "gd-5"));
  // A second day outside the tag's span: it must turn up for its own date and for the shared id
  // prefix, but not for race day.
  activity::testing::store(*db_, activity::testing::garminDay(QDateTime(QDate(2024, 5, 9), QTime(0, 0)), "gd-9"));
  // The ids are listed in the expected order, newest first: GD- gives the 9th before the 4th, and
  // on the 4th the session precedes the night and the day. Dates are read day first with dots or
  // hyphens, so 04-05-2024 is 4 May.
  const struct {
    const char* text;
    QStringList ids;
  } cases[] = {
      {"gs-7", {"gs-77"}},
      {"GD-", {"gd-9", "gd-5"}},
      {"4.5.2024", {stored.id, "gs-77", "gd-5"}},
      {"04-05-2024", {stored.id, "gs-77", "gd-5"}},
      {"4.5", {stored.id, "gs-77", "gd-5"}},  // 2024 lies within five years of today
      {"race day", {stored.id, "gs-77", "gd-5"}},
      {"9.5", {"gd-9"}},
      {"4/5", {}},  // not a date: the separator is not one of a typed date's
  };
  for (const auto& c : cases) {
    QStringList ids = idsFor(QString::fromUtf8(c.text));
    EXPECT_EQ(ids, c.ids) << c.text;
  }
  const auto rows = performGenericSearch(*db_, QStringLiteral("gs-77"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["resultType"], "sleep");
  EXPECT_EQ(rows[0]["integration"], "garmin");
  EXPECT_EQ(rows[0]["duration"], 27000);
  const auto day = performGenericSearch(*db_, QStringLiteral("gd-5"));
  ASSERT_EQ(day.size(), 1u);
  EXPECT_EQ(day[0]["calories"], 2400);
  EXPECT_EQ(day[0]["integration"], "garmin");
  // The Garmin day holds no tag itself; it gets the session's because both fall on the 4th.
  ASSERT_EQ(day[0]["tags"].size(), 1u);  // the session's tag marks its day
}

// A tag type placed on a thousand separate days binds its spans in parts below SQLite's limit,
// and every day it marks is found.
TEST_F(GenericSearchTest, ATagOnAThousandDaysIsSearchedInParts) {
  db_->execute(QStringLiteral("INSERT INTO abstract_tags (id, tag_type_code, custom_name, integration, color) "
                              "VALUES ('sick-type', 'sick', 'Sick', 'vadavuv', '#f00')"));
  const QDate first(2020, 1, 1);
  // One commit for the thousand rows, not a write to the disk for each.
  db_->transaction([&] {
    for (int i = 0; i < 1000; ++i) {
      // Every second day is marked, so no two spans touch and they cannot be merged into fewer.
      // The offset is added to the date and only then turned into seconds, so each value stays a
      // local midnight across changes of the clock.
      const qint64 day = first.addDays(2 * i).startOfDay().toSecsSinceEpoch();
      db_->execute(QStringLiteral("INSERT INTO tags (id, abstract_tag_id, start_time, end_time, start_day, end_day, "
                                  "session_id, comment, integration) VALUES (?, 'sick-type', ?, ?, ?, ?, NULL, NULL, 'vadavuv')"),
                   {QStringLiteral("sick-%1").arg(i), day, day, day, day});
    }
  });
  // The last tag has i = 999 and falls on day 2 * 999 = 1998. Finding it shows that the final part
  // of the spans is searched too; day 1999 has no tag and shows that the search does not spill
  // over.
  activity::testing::store(*db_, activity::testing::ouraDay(first.addDays(1998).startOfDay(), "last-marked"));
  activity::testing::store(*db_, activity::testing::ouraDay(first.addDays(1999).startOfDay(), "unmarked"));
  const QStringList ids = idsFor(QStringLiteral("sick"));
  EXPECT_TRUE(ids.contains("last-marked"));
  EXPECT_FALSE(ids.contains("unmarked"));
  // A tag's own id matches too.
  EXPECT_TRUE(idsFor(QStringLiteral("sick-999")).contains("last-marked"));
}

TEST(SearchPatternsTest, DatesWidenIntoTheirStoredForms) {
  // The current year is passed in, so the expected patterns do not change with the calendar.
  const auto p = generateSearchPatterns(QStringLiteral("5.3.2024"), 2026);
  // The typed text comes first, then eight written forms of the date: four layouts without leading
  // zeros at 1 to 4, and the same with them at 5 to 8.
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(p.front(), "%5.3.2024%");
  EXPECT_EQ(p[1], "%2024-3-5%");
  EXPECT_EQ(p[4], "%5/3/2024%");
  EXPECT_EQ(p[5], "%2024-03-05%");
  EXPECT_EQ(p.back(), "%05/03/2024%");

  const auto dayMonth = generateSearchPatterns(QStringLiteral("5-3"), 2026);
  // Without a year the date is tried in each year from 2021 to 2031, five on either side of 2026:
  // 11 years times 8 forms make 88.
  ASSERT_EQ(dayMonth.size(), 88u);
  EXPECT_EQ(dayMonth.front(), "%2021-3-5%");
  EXPECT_EQ(dayMonth.back(), "%05/03/2031%");
  // The typed text itself is not added here, unlike with a full date, so 5-3 does not match
  // unrelated text that contains it.
  EXPECT_EQ(std::count(dayMonth.begin(), dayMonth.end(), QStringLiteral("%5-3%")), 0);

  // None of these counts as a date: a slash without a year, a leading space, a year of two digits,
  // and plain text. Each gives just the one escaped pattern.
  for (const char* plain : {"5/3", " 5.3", "5.3.24", "run_"})
    EXPECT_EQ(generateSearchPatterns(QString::fromUtf8(plain), 2026), std::vector<QString>{likePattern(QString::fromUtf8(plain))})
        << plain;
  // Days that do not exist are skipped: between 2021 and 2031 only 2024 and 2028 have a 29
  // February.
  EXPECT_EQ(searchDays(QStringLiteral("29.2"), 2026), (std::vector<QDate>{QDate(2024, 2, 29), QDate(2028, 2, 29)}));
}

TEST(SearchDateTest, DayForms) {
  EXPECT_EQ(parseSearchDate(QStringLiteral("2024-05-01")), QDate(2024, 5, 1));
  // Spaces around a full date are ignored, and the leading zeros may be left out.
  EXPECT_EQ(parseSearchDate(QStringLiteral(" 1.5.2024 ")), QDate(2024, 5, 1));
  // The day comes first with slashes too: this is 1 May, not 5 January.
  EXPECT_EQ(parseSearchDate(QStringLiteral("01/05/2024")), QDate(2024, 5, 1));
  EXPECT_EQ(parseSearchDate(QStringLiteral("run")), std::nullopt);
  EXPECT_EQ(likePattern(QStringLiteral("a%_\\")), "%a\\%\\_\\\\%");
}

}  // namespace
}  // namespace vadavuv::search
