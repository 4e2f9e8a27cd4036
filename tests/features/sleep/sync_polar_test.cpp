/*
 * Checks how Polar nights are fetched, merged with their nightly recharge, saved and read back.
 * Depending on the range, a fetch uses two list requests or walks the calendar one day at a time
 * with pauses, so the tests replace the clock and record the pauses instead of waiting. Saving
 * writes a row keyed by the night's date and then the series, whose clock-time keys are first
 * turned into instants. Unlike the Oura save, a failed series step leaves the row in place. The
 * last tests carry a night through the stores into the shared sleep model and back.
 */
#include "features/sleep/sync/polar_sleep_sync.h"

#include "features/sleep/data/polar_sleep_table.h"
#include "features/sleep/model/sleep_mappers.h"
#include "features/sleep/sync/sleep_write_back.h"
#include "sync_fixture.h"

namespace vadavuv::sleep::testing {
namespace {

// The fixed present for the fetches that depend on it, so the choice between window and day mode
// does not depend on the day the test runs.
const QDateTime kPolarNow(QDate(2024, 5, 10), QTime(12, 0));

// Only the date changes with the argument; the sleep times stay those of 3 to 4 May, so a night
// under another date still has the same instants. The series are objects keyed by clock time,
// since Json makes an object of a list of pairs that each begin with a string.
Json polarNight(const char* date = "2024-05-04") {
  return Json{{"date", date},
              {"device_id", "C1A2"},
              {"sleep_start_time", "2024-05-03T23:10:00+03:00"},
              {"sleep_end_time", "2024-05-04T07:05:00+03:00"},
              {"continuity", 3},
              {"continuity_class", 3},
              {"light_sleep", 15000},
              {"deep_sleep", 5000},
              {"rem_sleep", 6000},
              {"unrecognized_sleep_stage", 0},
              {"sleep_score", 82},
              {"total_interruption_duration", 900},
              {"short_interruption_duration", 600},
              {"long_interruption_duration", 300},
              {"sleep_charge", 4},
              {"sleep_goal", 28800},
              {"hypnogram", {{"23:10", 0}, {"23:30", 1}, {"00:10", 2}, {"07:45", 3}}},
              {"heart_rate_samples", {{"23:30", 55}, {"00:10", 50.0}, {"03:00", 62}}}};
}

class PolarSleepSyncTest : public SleepSyncTest {
 protected:
  PolarSleepClock clock() {
    // The first function tells the time, the second stands in for waiting: it notes the requested
    // milliseconds and returns at once.
    return {[] { return kPolarNow; }, [this](int ms) { pauses.push_back(ms); }};
  }
  std::optional<PolarSleep> row(const QString& date) {
    return db_->from<PolarSleep>().where("date", date).getSingleOrNull();
  }
  // A wall-clock instant of the night's own zone (+03:00).
  static qint64 nightMs(int day, int hour, int minute) {
    // Built with a fixed offset of three hours, so the result does not depend on the zone of the
    // machine.
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute), Qt::OffsetFromUTC, 3 * 3600).toMSecsSinceEpoch();
  }
  std::vector<int> pauses;
};

TEST_F(PolarSleepSyncTest, TheLastFourWeeksComeInTwoRequestsAnyOtherRangeDayByDay) {
  serveJson("/api/polar/proxy/v3/users/sleep", 200, {{"nights", Json::array({polarNight()})}});
  // Two recharges share 4 May and the first one, with status 3, must win. The one for 1 May has no
  // night and must not create a record.
  serveJson("/api/polar/proxy/v3/users/nightly-recharge", 200,
            {{"recharges", Json::array({Json{{"date", "2024-05-04"}, {"nightly_recharge_status", 3}},
                                        Json{{"date", "2024-05-04"}, {"nightly_recharge_status", 9}},
                                        Json{{"date", "2024-05-01"}, {"ans_charge", 2.5}}})}});
  // Exactly 28 days back to the present is still the window. It takes two requests and no pause.
  const auto window = fetchPolarSleepForRange(*backend_, kPolarNow.addDays(-28), kPolarNow, clock());
  ASSERT_TRUE(window.isSuccess());
  ASSERT_EQ(window.value().size(), 1u);
  EXPECT_EQ(window.value()[0]["nightly_recharge_status"], 3);
  EXPECT_TRUE(pauses.empty());
  EXPECT_EQ(server_.requests().size(), 2u);

  // Day mode: one day's night is missing (404), another day's request is cut; the rest comes.
  server_.routePrefix("/api/polar/proxy/v3/users/sleep/", [](const test::FakeHttpRequest& r) {
    // Requests in day mode end in the date, which decides the answer: the 2nd is missing, the 3rd
    // is cut, and other days get a night dated from the last ten characters of the path.
    if (r.path.endsWith("2024-05-02")) return test::FakeHttpResponse{404, "{}"};
    test::FakeHttpResponse dropped;
    dropped.dropConnection = r.path.endsWith("2024-05-03");
    dropped.body = QByteArray::fromStdString(polarNight(r.path.right(10).toLatin1().constData()).dump());
    return dropped;
  });
  server_.routePrefix("/api/polar/proxy/v3/users/nightly-recharge/", [](const test::FakeHttpRequest&) {
    return test::FakeHttpResponse{404, "{}"};
  });
  // Each range misses the window at one end: the first starts 29 days back, a day too early, and
  // the second stops the day before the present.
  for (const auto& range : {std::pair{kPolarNow.addDays(-29), kPolarNow}, std::pair{kPolarNow.addDays(-9), kPolarNow.addDays(-1)}}) {
    pauses.clear();
    const auto days = fetchPolarSleepForRange(*backend_, range.first, range.second, clock());
    ASSERT_TRUE(days.isSuccess());
    // Pauses occur only in day mode, so their presence shows which way the fetch went.
    EXPECT_GE(pauses.size(), 2u);
  }
  pauses.clear();
  // Four calendar days, both ends included. At two pauses a day that would be eight; the cut day
  // gives one fewer, hence the seven entries expected below.
  const auto three = fetchPolarSleepForRange(*backend_, QDateTime(QDate(2024, 5, 1), QTime(0, 0)),
                                             QDateTime(QDate(2024, 5, 4), QTime(0, 0)), clock());
  ASSERT_TRUE(three.isSuccess());
  ASSERT_EQ(three.value().size(), 2u);  // the 1st and the 4th; the 2nd is missing, the 3rd was cut
  EXPECT_EQ(three.value()[0]["date"], "2024-05-01");
  EXPECT_EQ(three.value()[1]["date"], "2024-05-04");
  // Two pauses a day, but none after the day whose request was cut.
  EXPECT_EQ(pauses, (std::vector<int>{200, 200, 200, 200, 200, 200, 200}));
}

// A window answer that is not 200 is no empty month: the fetch fails with the user's text (the
// body's own code first), whichever of the two requests it was.
TEST_F(PolarSleepSyncTest, AWindowFetchWhoseAnswerIsNot200Fails) {
  struct Case {
    // Names which of the two requests gets the bad answer; the other keeps its good one.
    const char* path;
    test::FakeHttpResponse answer;
    const char* text;
  };
  // A code in the body decides the text: 403 with integrationNotActive asks to connect the
  // account, while 403 with an empty body falls back to the text about permissions.
  const Case cases[] = {
      {"/api/polar/proxy/v3/users/sleep", {503, R"({"errorCode": "providerApiError", "message": "down"})"},
       "The Polar service is temporarily unavailable. Please try again."},
      {"/api/polar/proxy/v3/users/sleep", {401, "", "text/plain"}, "Your Polar connection has expired. Please reconnect."},
      {"/api/polar/proxy/v3/users/sleep", {403, R"({"errorCode": "integrationNotActive", "message": "no"})"},
       "Please connect your Polar account first"},
      {"/api/polar/proxy/v3/users/nightly-recharge", {403, "", "text/plain"},
       "You need to grant additional permissions for Polar"},
      {"/api/polar/proxy/v3/users/nightly-recharge", {404, "", "text/plain"}, "Resource not found in Polar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Both routes are made good again before one is replaced, so a case cannot fail because of the
    // answer left by the one before it.
    serveJson("/api/polar/proxy/v3/users/sleep", 200, {{"nights", Json::array({polarNight()})}});
    serveJson("/api/polar/proxy/v3/users/nightly-recharge", 200, {{"recharges", Json::array()}});
    server_.route(QString::fromLatin1(c.path), c.answer);
    const auto fetched = fetchPolarSleepForRange(*backend_, kPolarNow.addDays(-3), kPolarNow, clock());
    ASSERT_TRUE(fetched.isFailure());
    EXPECT_EQ(fetched.error(), c.text);
  }
  // Nothing to say is no failure.
  server_.route("/api/polar/proxy/v3/users/nightly-recharge", test::FakeHttpResponse{204, ""});
  // The recharge request answered 204 without a body, which means no recharges; the night itself
  // is still returned.
  const auto fetched = fetchPolarSleepForRange(*backend_, kPolarNow.addDays(-3), kPolarNow, clock());
  ASSERT_TRUE(fetched.isSuccess());
  EXPECT_EQ(fetched.value().size(), 1u);
}

// Day mode walks calendar days: across the clock changes (Helsinki, spring and autumn 2024) every
// date is asked for once, none twice and none left out.
TEST_F(PolarSleepSyncTest, DayModeAsksForEachCalendarDayOnceAcrossClockChanges) {
  QStringList asked;
  // Notes the dates in the order they are requested, so the comparison below finds repeats, gaps
  // and a wrong order alike.
  server_.routePrefix("/api/polar/proxy/v3/users/sleep/", [&asked](const test::FakeHttpRequest& r) {
    asked << r.path.right(10);
    return test::FakeHttpResponse{200, QByteArray::fromStdString(polarNight(r.path.right(10).toLatin1().constData()).dump())};
  });
  server_.routePrefix("/api/polar/proxy/v3/users/nightly-recharge/",
                      [](const test::FakeHttpRequest&) { return test::FakeHttpResponse{404, "{}"}; });
  struct Case {
    QDate first, last;
  };
  // Steps of 24 hours would go wrong here. In autumn, 27 October has 25 hours, so a step from its
  // midnight lands at 23:00 of the same day and asks twice. In spring, 31 March has 23 hours, so
  // the steps drift to 01:00 and pass the last midnight before 2 April is asked for. The third
  // range checks that a single day gives one request.
  for (const Case& c : {Case{QDate(2024, 10, 25), QDate(2024, 10, 29)}, Case{QDate(2024, 3, 29), QDate(2024, 4, 2)},
                        Case{QDate(2024, 4, 10), QDate(2024, 4, 10)}}) {
    SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
    asked.clear();
    const auto nights = fetchPolarSleepForRange(*backend_, c.first.startOfDay(), c.last.startOfDay(), clock());
    ASSERT_TRUE(nights.isSuccess());
    QStringList expected;
    for (QDate d = c.first; d <= c.last; d = d.addDays(1)) expected << d.toString(Qt::ISODate);
    EXPECT_EQ(asked, expected);
    // A missing recharge (404) does not cost the night, so there are as many nights as dates.
    EXPECT_EQ(nights.value().size(), static_cast<std::size_t>(expected.size()));
  }
}

TEST_F(PolarSleepSyncTest, ANightWhoseDateIsNotADateIsRefused) {
  // The date is the row's key and is taken strictly: missing leading zeros, a day that does not
  // exist and even a trailing blank are refused, not repaired.
  for (const char* date : {"", "yesterday", "2024-5-4", "2024-02-30", "2024-05-04 "}) {
    SCOPED_TRACE(date);
    // savePolarSleepJson binds the stores and returns the function that saves one night; the sync
    // takes that same function.
    EXPECT_ANY_THROW(savePolarSleepJson(stores())(polarNight(date), *devices_));
    EXPECT_EQ(count("SELECT COUNT(*) FROM polar_sleeps"), 0);
  }
}

TEST_F(PolarSleepSyncTest, ASavedNightHasItsRowAndItsSeriesAtTheNightsInstants) {
  savePolarSleepJson(stores())(polarNight(), *devices_);
  const auto stored = row("2024-05-04");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->sleepCharde, 4);
  EXPECT_EQ(stored->continuity, 3.0);
  // The phases go to the series store only; the row's own hypnogram stays empty although the night
  // had one.
  EXPECT_FALSE(stored->hypnogram);
  // No minimum given: the least and greatest heart-rate samples.
  EXPECT_EQ(*stored->heartRateMin, 50);
  EXPECT_EQ(*stored->heartRateMax, 62);
  // The row holds the id of the devices table as text, not the serial number that Polar sent.
  EXPECT_EQ(stored->deviceId, QString::number(count("SELECT id FROM devices WHERE serial_number = 'C1A2'")));
  const auto samples = samplesOf("2024-05-04");
  // Evening keys fall on the start's day, early ones on the next; Polar's codes kept.
  std::map<qint64, duck::SleepPhase> phases;
  // Keyed by milliseconds so that the comparison is about instants and not about the zone they are
  // expressed in.
  for (const auto& [t, p] : samples.sleepPhaseSamples) phases[t.toMSecsSinceEpoch()] = p;
  const std::map<qint64, duck::SleepPhase> expected = {{nightMs(3, 23, 10), duck::SleepPhase::awake},
                                                       {nightMs(3, 23, 30), duck::SleepPhase::light},
                                                       {nightMs(4, 0, 10), duck::SleepPhase::deep},
                                                       {nightMs(4, 7, 45), duck::SleepPhase::rem}};
  EXPECT_EQ(phases, expected);
  std::map<qint64, int> hr;
  for (const auto& [t, v] : samples.hrSamples) hr[t.toMSecsSinceEpoch()] = v;
  // "23:30" belongs to 3 May, while "00:10" and "03:00" belong to the 4th; the real 50.0 is stored
  // as the integer 50.
  EXPECT_EQ(hr, (std::map<qint64, int>{{nightMs(3, 23, 30), 55}, {nightMs(4, 0, 10), 50}, {nightMs(4, 3, 0), 62}}));
}

TEST_F(PolarSleepSyncTest, NumbersCountAsSentAndAWrongKindRefusesTheNightAlone) {
  struct Case {
    const char* key;
    Json value;
    bool stored;
  };
  // Whole reals pass for integers, but a fraction or a number sent as text is refused. Null
  // depends on the field: sleep_charge may be null, continuity_class may not.
  const Case cases[] = {
      {"heart_rate_min", 45.0, true},        {"heart_rate_min", 45.5, false},   {"heart_rate_min", "45", false},
      {"group_duration_score", 80, true},    {"continuity_class", nullptr, false}, {"sleep_charge", nullptr, true},
      {"sleep_start_time", "soon", false},   {"device_id", "", true},          {"sleep_score", 82.0, true},
  };
  for (const Case& c : cases) {
    Json night = polarNight("2024-05-06");
    night[c.key] = c.value;
    bool ok = true;
    try {
      savePolarSleepJson(stores())(night, *devices_);
    } catch (const std::exception&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.stored) << c.key << " " << c.value.dump();
    EXPECT_EQ(row("2024-05-06").has_value(), c.stored) << c.key;
    // The cases share one date, so a row left by an accepted case would make the next refused one
    // look stored.
    db_->execute("DELETE FROM polar_sleeps");
  }
  Json night = polarNight("2024-05-06");
  night["heart_rate_min"] = 45.0;
  night["group_duration_score"] = 80;
  night["device_id"] = "";
  // A missing charge is stored as 0, unlike the optional fields, which stay empty.
  night.erase("sleep_charge");
  savePolarSleepJson(stores())(night, *devices_);
  EXPECT_EQ(*row("2024-05-06")->heartRateMin, 45);
  EXPECT_FALSE(row("2024-05-06")->heartRateMax);  // a minimum was given: no fallback maximum
  EXPECT_EQ(*row("2024-05-06")->groupDurationScore, 80.0);
  EXPECT_EQ(row("2024-05-06")->sleepCharde, 0);
  EXPECT_EQ(row("2024-05-06")->deviceId, "");
}

TEST_F(PolarSleepSyncTest, TheSyncSavesEveryGoodNightAndCountsTheBadOnes) {
  Json bad = polarNight("2024-05-07");
  bad["heart_rate_min"] = 45.5;
  // The 7 spoils the answer as a whole: the good night beside it is not saved either, because the
  // failure comes in the fetch, before any save.
  serveJson("/api/polar/proxy/v3/users/sleep", 200, {{"nights", Json::array({bad, polarNight("2024-05-08"), 7})}});
  serveJson("/api/polar/proxy/v3/users/nightly-recharge", 200, {{"recharges", Json::array()}});
  // Joins fetch and save into one function that reports a fetch failure and counts saved and
  // failed nights.
  const auto sync = syncPolarSleepForRange(*backend_, clock(), savePolarSleepJson(stores()));
  // A list element that is no object makes the answer unreadable.
  auto result = sync(kPolarNow.addDays(-3), kPolarNow, *devices_);
  EXPECT_TRUE(result.fetchFailure);
  // The same list without the 7. Now the bad night fails on its own, at its save, and the other is
  // still stored.
  serveJson("/api/polar/proxy/v3/users/sleep", 200, {{"nights", Json::array({bad, polarNight("2024-05-08")})}});
  result = sync(kPolarNow.addDays(-3), kPolarNow, *devices_);
  EXPECT_FALSE(result.fetchFailure);
  EXPECT_EQ(result.saved, 1);
  EXPECT_EQ(result.failed, 1);
  EXPECT_TRUE(row("2024-05-08"));
  EXPECT_FALSE(row("2024-05-07"));
}

TEST_F(PolarSleepSyncTest, AFailedSeriesStepKeepsTheSynchronisedRow) {
  Json night = polarNight();
  // 300 does not fit the heart-rate column, so the row is written and the series then fails. The
  // error still reaches the caller, but the row is kept.
  night["heart_rate_samples"] = Json{{"23:30", 300}};
  EXPECT_ANY_THROW(savePolarSleepJson(stores())(night, *devices_));
  EXPECT_TRUE(row("2024-05-04"));
}

TEST_F(PolarSleepSyncTest, AFetchedNightReadsBackAsItWasAndSoDoesAWrittenBackOne) {
  serveJson("/api/polar/proxy/v3/users/sleep", 200, {{"nights", Json::array({polarNight()})}});
  serveJson("/api/polar/proxy/v3/users/nightly-recharge", 200, {{"recharges", Json::array()}});
  const auto result = syncPolarSleepForRange(*backend_, clock(), savePolarSleepJson(stores()))(
      kPolarNow.addDays(-7), kPolarNow, *devices_);
  ASSERT_EQ(result.saved, 1);
  const auto samples = samplesOf("2024-05-04");
  // The model is put together from two sources: the row gives the night's values and the samples
  // give the hypnogram and heart rate.
  const Sleep fetched = sleepFromPolar(*row("2024-05-04"), &samples);
  EXPECT_EQ(fetched.id, "2024-05-04-polar");
  std::map<qint64, SleepPhase> phases;
  for (const auto& [t, p] : fetched.hypnogram) phases[t.toMSecsSinceEpoch()] = p;
  EXPECT_EQ(phases, (std::map<qint64, SleepPhase>{{nightMs(3, 23, 10), SleepPhase::awake},
                                                  {nightMs(3, 23, 30), SleepPhase::light},
                                                  {nightMs(4, 0, 10), SleepPhase::deep},
                                                  {nightMs(4, 7, 45), SleepPhase::rem}}));
  EXPECT_EQ(fetched.hrSamples.size(), 3u);
  // Polar sent no maximum; 62 is the greatest sample, worked out when the night was saved.
  EXPECT_EQ(fetched.hrMax, 62);

  // The same night written back under another date reads back with the same series.
  Sleep copy = fetched;
  // Only the date changes. The start and end times stay as they were, so the series of the copy
  // must come back at the very same instants.
  copy.date = QDateTime(QDate(2024, 5, 20), QTime(0, 0));
  saveSleep(stores(), copy, true);
  const auto copySamples = samplesOf("2024-05-20");
  const Sleep back = sleepFromPolar(*row("2024-05-20"), &copySamples);
  EXPECT_EQ(back.hypnogram, fetched.hypnogram);
  EXPECT_EQ(back.hrSamples, fetched.hrSamples);
  EXPECT_EQ(back.hrMin, fetched.hrMin);
}

TEST(PolarClockTimes, KeysFallWithinTheNight) {
  const QDateTime start = QDateTime::fromString("2024-05-03T23:10:00+03:00", Qt::ISODate);
  struct Case {
    const char* key;
    int day, hour, minute;
  };
  // The night starts at 23:10 on the 3rd. "00:10" and "7:45" roll over to the 4th, but "22:00", 70
  // minutes before the start, stays on the 3rd. "20:00", more than three hours before it, is taken
  // as the evening of the 4th.
  for (const Case& c : {Case{"23:30", 3, 23, 30}, Case{"00:10", 4, 0, 10}, Case{"7:45", 4, 7, 45}, Case{"22:00", 3, 22, 0},
                        Case{"20:00", 4, 20, 0}}) {
    const auto t = polarClockTimeInstant(QString::fromLatin1(c.key), start);
    ASSERT_TRUE(t) << c.key;
    EXPECT_EQ(*t, QDateTime(QDate(2024, 5, c.day), QTime(c.hour, c.minute), Qt::OffsetFromUTC, 3 * 3600)) << c.key;
  }
  // The hour may have one digit, as "7:45" shows, but the minutes need two, so "07:5" is refused.
  // "24:00" is not read as midnight.
  for (const char* bad : {"24:00", "7", "07:5", "a:10", "12:60", ""}) {
    EXPECT_FALSE(polarClockTimeInstant(QString::fromLatin1(bad), start)) << bad;
  }
}

}  // namespace
}  // namespace vadavuv::sleep::testing
