/*
 * Checks how a night's sleep series from Apple Health, Garmin, Polar and Oura are parsed, stored
 * and read back. Each source's text or typed series is turned into samples that share a row when
 * their times match, and a mapping table keeps one entry per night id. Saving a night replaces the
 * rows it had before, and a night that cannot be written keeps its old ones, alone or within a
 * batch. The reader returns maps ordered by time, with local times as keys and the sleep phases
 * decoded by source.
 */
#include "support/duckdb_fixture.h"

#include <cmath>

#include "data/duckdb/sleep/sleep_samples.h"

namespace vadavuv::duck::testing {
namespace {

constexpr qint64 kNightMs = 1714780800000;  // 2024-05-04 00:00:00 UTC

QDateTime utcMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC); }

class SleepSamplesTest : public DuckDBFixture {
 protected:
  // Results are keyed by night id, so a single night is asked for as a list of one and picked out
  // again.
  SleepSamplesData read(const QString& id) { return getMultipleSleepSamplesFromDuckDB(*service_, {id})[id]; }
};

TEST_F(SleepSamplesTest, AppleHealthPhasesRoundTrip) {
  std::vector<PhaseSample> phases;
  const SleepPhase all[] = {SleepPhase::rem, SleepPhase::deep, SleepPhase::light, SleepPhase::awake};
  // The phases lie one minute apart, in the order of all, so the index is also the minute.
  for (int i = 0; i < 4; ++i) phases.push_back({static_cast<int>(all[i]), utcMs(kNightMs + i * 60000)});
  saveAppleHealthSleepSamples(service_.get(), QStringLiteral("ah-1"), phases, {{14.5, utcMs(kNightMs)}}, {{55, utcMs(kNightMs)}},
                              {{40, utcMs(kNightMs + 60000)}});
  const auto d = read(QStringLiteral("ah-1"));
  ASSERT_EQ(d.sleepPhaseSamples.size(), 4u);
  int i = 0;
  // The map runs in time order, which is the order the phases were saved in, so i can index all
  // directly.
  for (const auto& [t, phase] : d.sleepPhaseSamples) {
    EXPECT_EQ(phase, all[i]) << i;
    EXPECT_EQ(t.toMSecsSinceEpoch(), kNightMs + i * 60000);
    EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    ++i;
  }
  // A heart-rate pair and a phase pair at the same time share one row.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_samples")), 4);
  // Stored as UTC but read back as local time; the key is converted to match the form the reader
  // returns.
  EXPECT_EQ(d.hrSamples.at(utcMs(kNightMs).toLocalTime()), 55);
  EXPECT_DOUBLE_EQ(d.breathingSamples.at(utcMs(kNightMs).toLocalTime()), 14.5);
}

// Five-minute steps from the start's own instant: across a clock change (Helsinki moves to
// summer time at 03:00 on 2024-03-31) they stay 300 s apart and keep the start's time spec.
TEST(OuraFiveMinutePhasesTest, StepsFromTheStartAcrossAClockChangeAndSkipUnknownCodes) {
  // The three starts are one instant, 00:50 UTC, written in three ways; 7200 s is the two hours of
  // Helsinki's winter time. Step 3 is 900 s later, at 01:05 UTC, which a Helsinki clock shows as
  // 04:05 because 03:00 has jumped to 04:00.
  const struct {
    QDateTime start;
    Qt::TimeSpec spec;
  } starts[] = {
      {QDateTime(QDate(2024, 3, 31), QTime(2, 50), Qt::LocalTime), Qt::LocalTime},
      {QDateTime(QDate(2024, 3, 31), QTime(0, 50), Qt::UTC), Qt::UTC},
      {QDateTime(QDate(2024, 3, 31), QTime(2, 50), Qt::OffsetFromUTC, 7200), Qt::OffsetFromUTC},
  };
  for (const auto& c : starts) {
    const auto phases = ouraPhasesFromFiveMinuteText(QStringLiteral("12x34"), c.start);
    ASSERT_EQ(phases.size(), 4u) << c.start.toString(Qt::ISODate).toStdString();
    const SleepPhase expected[] = {SleepPhase::deep, SleepPhase::light, SleepPhase::rem, SleepPhase::awake};
    // The x gives no phase but keeps its five minutes, so 3 and 4 stay at steps 3 and 4 and do not
    // move up.
    const int steps[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(phases[i].phase, static_cast<int>(expected[i]));
      EXPECT_EQ(phases[i].timestamp.toMSecsSinceEpoch(), c.start.toMSecsSinceEpoch() + steps[i] * 300'000LL);
      EXPECT_EQ(phases[i].timestamp, c.start.addSecs(steps[i] * 300));
      EXPECT_EQ(phases[i].timestamp.timeSpec(), c.spec);
    }
  }
  // An invalid start gives no phases, as there is no instant to count from.
  EXPECT_TRUE(ouraPhasesFromFiveMinuteText(QStringLiteral("1234"), QDateTime()).empty());
}

TEST(SleepPhaseCodeTest, ReaderDecodesBySource) {
  // A code has meaning only together with its source. Oura's five-minute text is yet another
  // scale: there the digit 4 is awake, whereas a stored 4 read for oura is deep.
  struct Case {
    int code;
    const char* source;
    SleepPhase phase;
  } cases[] = {{3, "garmin", SleepPhase::rem},       {1, "polar", SleepPhase::light},
               {4, "apple_health", SleepPhase::deep}, {4, "oura", SleepPhase::deep},
               {0, "garmin", SleepPhase::awake},      {0, "apple_health", SleepPhase::awake},
               {2, "apple_health", SleepPhase::light}};
  for (const auto& c : cases) EXPECT_EQ(phaseFromCode(c.code, QString::fromLatin1(c.source)), c.phase) << c.code << c.source;
}

TEST_F(SleepSamplesTest, GarminSeriesMergeAndSecondSaveReplaces) {
  // Garmin's series are JSON objects with epoch milliseconds as text keys, so the times are put in
  // as strings.
  const QString t0 = QString::number(kNightMs);
  const QString t1 = QString::number(kNightMs + 60000);
  saveGarminSleepSamples(service_.get(), QStringLiteral("g-1"), QStringLiteral("{\"%1\": 45}").arg(t0),
                         QStringLiteral("{\"%1\": \"20\", \"bad\": 3}").arg(t1),
                         QStringLiteral("{\"%1\": 50, \"%2\": 52}").arg(t0, t1), QStringLiteral("{\"%1\": 3}").arg(t0));
  auto d = read(QStringLiteral("g-1"));
  EXPECT_EQ(d.hrSamples.size(), 2u);
  // The value was given as the text "20" and is read as a number; the key "bad" is not a time and
  // is dropped.
  EXPECT_EQ(d.stressSamples.begin()->second, 20);
  EXPECT_EQ(d.sleepPhaseSamples.begin()->second, SleepPhase::rem);
  EXPECT_EQ(d.hrvSamples.begin()->second, 45);

  // "{}" and empty texts add nothing, but the night's rows still go.
  saveGarminSleepSamples(service_.get(), QStringLiteral("g-1"), QStringLiteral("{}"), QString(), std::nullopt, QStringLiteral("{}"));
  EXPECT_TRUE(read(QStringLiteral("g-1")).isEmpty());
  // The night's entry in the mapping table stays even when its samples are gone, and the second
  // save does not add another.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_mapping")), 1);
}

TEST_F(SleepSamplesTest, PolarAcceptsBothSeriesEncodings) {
  const QString t0 = QString::number(kNightMs);
  const QString t1 = QString::number(kNightMs + 300000);
  // Text form: a three-part item is skipped; a bad time is skipped.
  savePolarSleepSamples(service_.get(), QStringLiteral("2024-05-04"), QStringLiteral("%1;50,%2;51;9,x;52").arg(t0, t1),
                        QStringLiteral("{\"%1\": 30, \"%2\": \"31\"}").arg(t0, t1),
                        QStringLiteral("%1;13.5").arg(t0), QStringLiteral("{\"%1\": 2}").arg(t1));
  auto d = read(QStringLiteral("2024-05-04"));
  // Items are split at commas and then at semicolons. Of the three, only the first has exactly two
  // parts and a numeric time, so one sample remains.
  ASSERT_EQ(d.hrSamples.size(), 1u);
  EXPECT_EQ(d.hrSamples.begin()->second, 50);
  ASSERT_EQ(d.hrvSamples.size(), 2u);
  // This series came as JSON, and its second value as the text "31".
  EXPECT_EQ(d.hrvSamples.rbegin()->second, 31);
  EXPECT_DOUBLE_EQ(d.breathingSamples.begin()->second, 13.5);
  EXPECT_EQ(d.sleepPhaseSamples.begin()->second, SleepPhase::deep);
}

TEST_F(SleepSamplesTest, OuraExpandsByIntervalAndKeepsIndexes) {
  // The apostrophe in the night id below has to survive both saving and reading, so the id must
  // not break the SQL.
  const QDateTime start = utcMs(kNightMs);
  saveOuraSleepSamples(service_.get(), QStringLiteral("o'1"), QStringLiteral("50,x,52"), QStringLiteral("20,21"),
                       QStringLiteral("1.5,2.5"), start, start, 300.0, std::nullopt);
  auto d = read(QStringLiteral("o'1"));
  ASSERT_EQ(d.hrSamples.size(), 2u);
  EXPECT_EQ(d.hrSamples.begin()->first.toMSecsSinceEpoch(), kNightMs);
  // The x is skipped but still takes up its interval: 52 has index 2, so it lies 2 × 300 s =
  // 600,000 ms after the start.
  EXPECT_EQ(d.hrSamples.rbegin()->first.toMSecsSinceEpoch(), kNightMs + 600000);
  EXPECT_TRUE(d.hrvSamples.empty());  // no HRV interval
  ASSERT_EQ(d.movementSamples.size(), 2u);
  // Movement takes no interval from the caller; its values lie 30 s apart.
  EXPECT_EQ(d.movementSamples.rbegin()->first.toMSecsSinceEpoch(), kNightMs + 30000);
}

TEST_F(SleepSamplesTest, FailedWriteKeepsThePreviousNight) {
  const QString t0 = QString::number(kNightMs);
  saveGarminSleepSamples(service_.get(), QStringLiteral("g-2"), std::nullopt, std::nullopt, QStringLiteral("{\"%1\": 50}").arg(t0),
                         std::nullopt);
  // A heart rate that does not fit its column fails the write; the old night stays.
  saveGarminSleepSamples(service_.get(), QStringLiteral("g-2"), std::nullopt, std::nullopt, QStringLiteral("{\"%1\": 500}").arg(t0),
                         std::nullopt);
  // The failing save does not throw to its caller, so only the stored value tells. Removing the
  // old rows and writing the new ones has to succeed or fail as one, or the 50 would be gone.
  EXPECT_EQ(read(QStringLiteral("g-2")).hrSamples.begin()->second, 50);
}

TEST_F(SleepSamplesTest, ABatchStoresEveryNightButTheOneThatFailsWhichKeepsItsPreviousRows) {
  const QString t0 = QString::number(kNightMs);
  const QString t1 = QString::number(kNightMs + 60000);
  // Builds a Garmin series with a single heart rate; 500 is used below as the value that does not
  // fit the column.
  auto hr = [](const QString& at, int bpm) { return QStringLiteral("{\"%1\": %2}").arg(at).arg(bpm); };
  saveGarminSleepSamples(service_.get(), QStringLiteral("g-b"), std::nullopt, std::nullopt, hr(t0, 50), std::nullopt);
  // The night functions only parse and collect; saveSleepNights writes the whole list later. That
  // makes it possible to mix sources in one batch.
  std::vector<SleepNightSamples> nights{
      garminSleepNight(QStringLiteral("g-a"), std::nullopt, std::nullopt, hr(t0, 51), std::nullopt),
      garminSleepNight(QStringLiteral("g-b"), std::nullopt, std::nullopt, hr(t1, 500), std::nullopt),  // no fit
      polarSleepNight(QStringLiteral("2024-05-04"), QStringLiteral("%1;52,%2;53").arg(t0, t1), std::nullopt,
                      std::nullopt, std::nullopt),
      ouraSleepNight(QStringLiteral("o-c"), QStringLiteral("54,55"), std::nullopt, std::nullopt, utcMs(kNightMs),
                     std::nullopt, 60.0, std::nullopt)};
  // One flag per night, in the order given. The failure in second place must not stop the two
  // nights after it.
  EXPECT_EQ(saveSleepNights(service_.get(), nights), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(read(QStringLiteral("g-a")).hrSamples.begin()->second, 51);
  const auto kept = read(QStringLiteral("g-b")).hrSamples;
  // The failed night had its new value at t1, so a single row with 50 shows that nothing of it was
  // mixed into the old night.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->second, 50);
  EXPECT_EQ(read(QStringLiteral("2024-05-04")).hrSamples.size(), 2u);
  EXPECT_EQ(read(QStringLiteral("o-c")).hrSamples.size(), 2u);
  const qint64 rows = count(QStringLiteral("SELECT COUNT(*) FROM sleep_samples"));
  // One row for g-a, the one kept for g-b, two for the Polar night and two for the Oura night.
  EXPECT_EQ(rows, 6);
  // Written again, every night is replaced by the same rows.
  EXPECT_EQ(saveSleepNights(service_.get(), nights), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_samples")), rows);
  // g-b counts too, since its earlier save had already given it an entry.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_mapping")), 4);
  EXPECT_TRUE(saveSleepNights(service_.get(), {}).empty());
  // A night given twice in one batch ends as the later one.
  EXPECT_EQ(saveSleepNights(service_.get(),
                            {garminSleepNight(QStringLiteral("g-a"), std::nullopt, std::nullopt, hr(t0, 60), std::nullopt),
                             garminSleepNight(QStringLiteral("g-a"), std::nullopt, std::nullopt, hr(t0, 61), std::nullopt)}),
            (std::vector<bool>{true, true}));
  // Both entries report success, though the first one's 60 at the same time is replaced by 61.
  EXPECT_EQ(read(QStringLiteral("g-a")).hrSamples, (std::map<QDateTime, int>{{utcMs(kNightMs).toLocalTime(), 61}}));
}

TEST_F(SleepSamplesTest, ABatchOfStoredAndNewNightsReplacesTheStoredRowsAndAddsTheNewOnes) {
  const QString t0 = QString::number(kNightMs), t1 = QString::number(kNightMs + 60000);
  // The night to be replaced starts with two rows, so a row left over at t1 would show up later in
  // the count.
  savePolarSleepSamples(service_.get(), QStringLiteral("2024-05-03"), QStringLiteral("%1;50,%2;51").arg(t0, t1), std::nullopt,
                        std::nullopt, std::nullopt);
  PolarSleepSeries stored, fresh;
  // These series are given as numbers with millisecond times, so this way in does without the text
  // parsing of the other Polar tests.
  stored.heartRate = {{kNightMs, 60}};
  stored.breathing = {{kNightMs, 14.5}, {kNightMs + 60000, std::nan("")}};
  fresh.hrv = {{kNightMs, 40}};
  fresh.hypnogram = {{kNightMs, 2}, {kNightMs + 30000, 3}};
  EXPECT_EQ(saveSleepNights(service_.get(), {polarSleepNight(QStringLiteral("2024-05-03"), stored),
                                             polarSleepNight(QStringLiteral("2024-05-04"), fresh)}),
            (std::vector<bool>{true, true}));
  const auto replaced = read(QStringLiteral("2024-05-03"));
  EXPECT_EQ(replaced.hrSamples, (std::map<QDateTime, int>{{utcMs(kNightMs).toLocalTime(), 60}}));
  EXPECT_EQ(replaced.breathingSamples.size(), 1u);  // the value that is not a number is left out
  const auto added = read(QStringLiteral("2024-05-04"));
  EXPECT_EQ(added.hrvSamples.begin()->second, 40);
  // Polar's 3 stands for REM here, and the later of the two entries is the last in the map.
  EXPECT_EQ(added.sleepPhaseSamples.rbegin()->second, SleepPhase::rem);
  // The stored night now has one row, shared by 60 and 14.5, as the NaN makes none. The new night
  // has two: HRV and phase share the first time, and the second phase is 30 s later.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_samples")), 3);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM sleep_mapping")), 2);
}

TEST_F(SleepSamplesTest, ReaderGivesEntriesForEveryIdAndNothingForNone) {
  EXPECT_TRUE(getMultipleSleepSamplesFromDuckDB(*service_, {}).isEmpty());
  // An id without stored data still gets an entry, an empty one, so a caller can look up each id
  // it asked for.
  auto r = getMultipleSleepSamplesFromDuckDB(*service_, {QStringLiteral("none")});
  ASSERT_EQ(r.size(), 1);
  EXPECT_TRUE(r[QStringLiteral("none")].isEmpty());
}

TEST(SleepSamplesWithoutServiceTest, WritersDoNothingWithoutService) {
  // The series would be valid, so it is the null service alone that makes this call do nothing.
  EXPECT_NO_THROW(saveGarminSleepSamples(nullptr, QStringLiteral("x"), std::nullopt, std::nullopt,
                                         QStringLiteral("{\"1\": 50}"), std::nullopt));
}

}  // namespace
}  // namespace vadavuv::duck::testing
