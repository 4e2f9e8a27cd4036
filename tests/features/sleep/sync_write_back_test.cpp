/*
 * Checks that saving a sleep model keeps its SQLite row and its DuckDB series in step, on success
 * and on failure. The Polar cases start from one sample night, save it through saveSleep or
 * saveSleeps, and read both sides back with row() and samplesOf(). The failure cases provoke an
 * error in one store, through a heart rate it refuses, blocked deletes or a constraint that breaks
 * at commit, and then look at what is left in both. The remaining cases cover providers that
 * saveSleep turns away, Intervals nights upserted by day, and the result the sample writers
 * return.
 */
#include "features/sleep/sync/sleep_write_back.h"

#include "features/sleep/data/intervals_sleep_table.h"
#include "features/sleep/model/sleep.h"
#include "features/sleep/sync/sleep_rollback.h"
#include "sync_fixture.h"

namespace vadavuv::sleep::testing {
namespace {

class SleepWriteBackTest : public SleepSyncTest {
 protected:
  // The night starts on 3 May but is dated 4 May, the day it ends, and its phases fall on both
  // sides of midnight. That makes it a test of the encoding, which keeps clock times without a
  // date.
  static Sleep polarNightModel() {
    Sleep s;
    s.integration = "polar";
    s.id = "2024-05-04-polar";
    s.type = "sleep";
    s.date = QDateTime(QDate(2024, 5, 4), QTime(0, 0));
    s.startTime = QDateTime(QDate(2024, 5, 3), QTime(23, 10));
    s.endTime = QDateTime(QDate(2024, 5, 4), QTime(7, 0));
    s.hrAvg = 52;
    s.hrMax = 60;
    s.hrMin = 45;
    s.lightSleepDuration = 15000;
    s.integrationData = Json{{"sleep_charge", 4}, {"continuity", 3.5}};
    s.hypnogram = {{QDateTime(QDate(2024, 5, 3), QTime(23, 30)), SleepPhase::light},
                   {QDateTime(QDate(2024, 5, 4), QTime(0, 10)), SleepPhase::deep},
                   {QDateTime(QDate(2024, 5, 4), QTime(5, 0)), SleepPhase::rem}};
    s.hrSamples = {{QDateTime(QDate(2024, 5, 3), QTime(23, 30)), 55}};
    return s;
  }
  // Finds a night by its day as text, such as "2024-05-04", not by the model's id; nullopt means
  // that no row is stored for that day.
  std::optional<PolarSleep> row(const QString& date) {
    return db_->from<PolarSleep>().where("date", date).getSingleOrNull();
  }
};

TEST_F(SleepWriteBackTest, APolarNightGoesBackWithItsSeriesInPolarsEncoding) {
  saveSleep(stores(), polarNightModel(), true);
  const auto stored = row("2024-05-04");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->sleepCharde, 4);
  EXPECT_EQ(stored->continuity, 3.5);
  // The model carries neither a continuity class nor a device id, so the row gets 0 and an empty
  // string in their place.
  EXPECT_EQ(stored->continuityClass, 0);
  EXPECT_EQ(stored->deviceId, "");
  // Light, deep and rem become 1, 2 and 3 under "HH:mm" keys. With the date gone, 23:30 has to be
  // read back as 3 May and 00:10 as 4 May, which the comparison of the decoded samples proves.
  EXPECT_EQ(Json::parse(stored->hypnogram->toStdString()), (Json{{"23:30", 1}, {"00:10", 2}, {"05:00", 3}}));
  // The store decodes Polar's codes back to the same phases at the same instants.
  const auto samples = samplesOf("2024-05-04");
  EXPECT_EQ(samples.sleepPhaseSamples, polarNightModel().hypnogram);
  EXPECT_EQ(samples.hrSamples, polarNightModel().hrSamples);

  // Without override a stored night stays as it was; the series step still runs.
  Sleep changed = polarNightModel();
  // The average and the sample both change so that the two steps can be told apart: without
  // override the row keeps 52 while the sample goes from 55 to 58.
  changed.hrAvg = 70;
  changed.hrSamples = {{QDateTime(QDate(2024, 5, 3), QTime(23, 30)), 58}};
  saveSleep(stores(), changed, false);
  EXPECT_EQ(*row("2024-05-04")->heartRateAvg, 52);
  EXPECT_EQ(samplesOf("2024-05-04").hrSamples.begin()->second, 58);
  saveSleep(stores(), changed, true);
  EXPECT_EQ(*row("2024-05-04")->heartRateAvg, 70);
}

TEST_F(SleepWriteBackTest, AFailedSeriesWriteUndoesOnlyWhatThisSaveWrote) {
  Sleep broken = polarNightModel();
  // 300 is a heart rate the series store refuses, so the row is written first and the failure
  // comes after it.
  broken.hrSamples = {{QDateTime(QDate(2024, 5, 3), QTime(23, 30)), 300}};
  try {
    saveSleep(stores(), broken, true);
    ADD_FAILURE() << "the save succeeded";
  } catch (const SleepSaveException& e) {
    EXPECT_EQ(e.message(), "Failed to save sleep samples: DuckDB write failed and SQLite record rolled back");
  }
  // No night was stored before this save, so undoing it means that no row remains.
  EXPECT_FALSE(row("2024-05-04"));

  saveSleep(stores(), polarNightModel(), true);
  const PolarSleep before = *row("2024-05-04");
  for (bool shouldOverride : {true, false}) {
    // An average of 99 differs from the stored 52, so a row left over from the failed save would
    // show in the comparison. With override the old row has to be put back; without it the row
    // must not be touched at all.
    broken.hrAvg = 99;
    EXPECT_THROW(saveSleep(stores(), broken, shouldOverride), SleepSaveException);
    EXPECT_EQ(*row("2024-05-04"), before) << shouldOverride;  // a stored night is never lost
  }
  // The undo of a new night has to delete its row. Blocking deletes and moving the night to 9 May,
  // which has no row yet, makes the undo itself fail, and the message must then say that the
  // stores may disagree.
  refuseDeletes("polar_sleeps");
  broken.date = QDateTime(QDate(2024, 5, 9), QTime(0, 0));
  try {
    saveSleep(stores(), broken, true);
    ADD_FAILURE() << "the save succeeded";
  } catch (const SleepSaveException& e) {
    EXPECT_EQ(e.message(), "Failed to save sleep samples: DuckDB write failed AND rollback failed. Database may be inconsistent.");
  }
}

// The relational commit of a batch fails after its series were stored (a deferred constraint a
// trigger breaks, checked at the commit): the series go back, the nights are saved again one by
// one, and only the night whose commit fails is refused, its row and series as they were, whether
// it is new or a changed one; a rerun completes it and a third run changes nothing.
class SleepBatchFailingCommitTest : public SleepWriteBackTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Builds a night that differs from its neighbours in id, date, times and heart rate, so mixed-up
  // nights are noticed: day 4 samples 54, day 5 samples 55. The day must be at least 2, since the
  // start lies on day - 1 of the same month.
  static Sleep night(int day) {
    Sleep s = polarNightModel();
    s.id = QStringLiteral("2024-05-%1-polar").arg(day, 2, 10, QLatin1Char('0'));
    s.date = QDateTime(QDate(2024, 5, day), QTime(0, 0));
    s.startTime = QDateTime(QDate(2024, 5, day - 1), QTime(23, 10));
    s.endTime = QDateTime(QDate(2024, 5, day), QTime(7, 0));
    s.hypnogram = {{s.startTime.addSecs(1200), SleepPhase::light}, {s.startTime.addSecs(3600), SleepPhase::deep}};
    s.hrSamples = {{s.startTime.addSecs(1200), 50 + day}};
    return s;
  }
  // Flattens both series of a night into one text, so that a single comparison covers times and
  // values. A night without samples gives an empty string, which the test uses to tell whether any
  // series exists.
  std::string seriesOf(const QString& key) {
    const duck::SleepSamplesData d = samplesOf(key);
    std::string out;
    for (const auto& [t, v] : d.hrSamples) out += "hr " + t.toString(Qt::ISODate).toStdString() + "=" + std::to_string(v) + ";";
    for (const auto& [t, p] : d.sleepPhaseSamples)
      out += "phase " + t.toString(Qt::ISODate).toStdString() + "=" + std::to_string(int(p)) + ";";
    return out;
  }
};

TEST_P(SleepBatchFailingCommitTest, OnlyTheNightWhoseCommitFailsIsRefusedARerunCompletesAThirdChangesNothing) {
  const bool storedBefore = GetParam();
  const std::vector<Sleep> nights{night(4), night(5), night(6)};
  if (storedBefore) {
    Sleep older = night(5);
    // The older version differs in its average (70, not 52) and has its sample at 23:20 instead of
    // 23:30. A restore that left the newer sample beside the old one would therefore change the
    // text of seriesOf().
    older.hrAvg = 70;
    older.hrSamples = {{older.startTime.addSecs(600), 58}};
    saveSleep(stores(), older, true);
  }
  const std::optional<PolarSleep> rowBefore = row("2024-05-05");
  const std::string seriesBefore = seriesOf("2024-05-05");
  ASSERT_EQ(rowBefore.has_value(), storedBefore);
  ASSERT_EQ(seriesBefore.empty(), !storedBefore);

  db_->execute(QStringLiteral("CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)"));
  // Being deferred, the constraint lets the insert itself succeed and raises the error only at the
  // commit, when the series have already been written.
  db_->execute(QStringLiteral("CREATE TABLE commit_guard (parent INTEGER REFERENCES commit_guard_parent (id) "
                              "DEFERRABLE INITIALLY DEFERRED)"));
  // The parent table stays empty, so parent 1 never exists. The trigger is created after the older
  // night was saved, or that save would fail too. It fires on inserts only, so the changed night
  // is refused only if overwriting it also runs as an insert.
  db_->execute(QStringLiteral("CREATE TRIGGER fail_commit AFTER INSERT ON polar_sleeps WHEN NEW.date = '2024-05-05' "
                              "BEGIN INSERT INTO commit_guard (parent) VALUES (1); END"));
  const auto failed = saveSleeps(stores(), nights, true);
  // The result has one entry per night in the order given; an entry that tests false means that
  // the night was saved.
  ASSERT_EQ(failed.size(), 3u);
  EXPECT_FALSE(failed[0]);
  ASSERT_TRUE(failed[1]);
  EXPECT_NE(sleepErrorText(failed[1]).indexOf(QStringLiteral("FOREIGN KEY")), -1) << sleepErrorText(failed[1]).toStdString();
  EXPECT_FALSE(failed[2]);
  EXPECT_EQ(row("2024-05-05"), rowBefore);
  EXPECT_EQ(seriesOf("2024-05-05"), seriesBefore);
  for (const char* whole : {"2024-05-04", "2024-05-06"}) {
    EXPECT_TRUE(row(QLatin1String(whole))) << whole;
    // The tenth character is the last digit of the day: '4' picks nights[0], and the other date,
    // ending in 6, picks nights[2].
    EXPECT_EQ(samplesOf(QLatin1String(whole)).hrSamples, nights[whole[9] == '4' ? 0 : 2].hrSamples) << whole;
  }

  // Only the trigger writes to the guard table, so dropping it is enough to let the commit of 5
  // May through.
  db_->execute(QStringLiteral("DROP TRIGGER fail_commit"));
  for (const auto& error : saveSleeps(stores(), nights, true)) EXPECT_FALSE(error);
  ASSERT_TRUE(row("2024-05-05"));
  EXPECT_EQ(*row("2024-05-05")->heartRateAvg, 52);
  EXPECT_EQ(samplesOf("2024-05-05").hrSamples, nights[1].hrSamples);
  EXPECT_EQ(samplesOf("2024-05-05").sleepPhaseSamples, nights[1].hypnogram);

  // Snapshot of rows and series after the completed rerun, against which the third run is
  // compared.
  const QStringList dates{QStringLiteral("2024-05-04"), QStringLiteral("2024-05-05"), QStringLiteral("2024-05-06")};
  std::vector<std::optional<PolarSleep>> rows;
  std::vector<std::string> series;
  for (const QString& date : dates) {
    rows.push_back(row(date));
    series.push_back(seriesOf(date));
  }
  for (const auto& error : saveSleeps(stores(), nights, true)) EXPECT_FALSE(error);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(row(dates[i]), rows[i]) << dates[i].toStdString();
    EXPECT_EQ(seriesOf(dates[i]), series[i]) << dates[i].toStdString();
  }
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM polar_sleeps")), 3);
}

// Bool() supplies false and then true; the names tell whether 5 May was already stored when the
// batch ran.
INSTANTIATE_TEST_SUITE_P(NewOrChangedNight, SleepBatchFailingCommitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Changed" : "New"; });

TEST_F(SleepWriteBackTest, OtherProvidersAreRefusedAndIntervalsSleepIsStored) {
  struct Case {
    const char* integration;
    const char* message;
  };
  // The first two messages name the function to use instead; a provider that is not known gets a
  // message with its name.
  for (const Case& c : {Case{"oura", "Oura integration should use saveOuraSleepJson from oura_sleep_save"},
                        Case{"garmin", "Garmin integration should use saveGarminSleepEntityFromJson"},
                        Case{"apple_health", "Unknown sleep integration: apple_health"}}) {
    Sleep s = polarNightModel();
    s.integration = c.integration;
    try {
      saveSleep(stores(), s, true);
      ADD_FAILURE() << c.integration;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The refusals came with override set, and still none of them may leave a row behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM polar_sleeps"), 0);
  Sleep intervals = polarNightModel();
  intervals.integration = "intervals";
  // The data below holds no id, yet the row is found under this day, so the key comes from the
  // model's own fields.
  intervals.id = "2024-05-04";
  intervals.data = Json{{"sleep_secs", 27000}, {"avg_sleeping_hr", 50}};
  saveSleep(stores(), intervals, true);
  EXPECT_EQ(count("SELECT sleep_secs FROM intervals_sleeps WHERE id = '2024-05-04'"), 27000);
  // For this provider the row is built from data, so a model without it must throw rather than
  // store an empty night.
  intervals.data = std::monostate{};
  EXPECT_ANY_THROW(saveSleep(stores(), intervals, true));
}

TEST_F(SleepWriteBackTest, IntervalsSleepIsUpsertedByDayAndKeepsItsFirstSyncTime) {
  const auto save = saveIntervalsSleepJson(*db_);
  save(Json{{"id", "2024-05-04"}, {"sleep_secs", 27000}, {"sleep_score", 80}});
  auto row = db_->from<IntervalsSleepEntity>().where("id", QString("2024-05-04")).getSingleOrNull();
  ASSERT_TRUE(row);
  EXPECT_EQ(*row->sleepScore, 80.0);
  EXPECT_FALSE(row->sleepQuality);
  EXPECT_EQ(row->date, QDateTime(QDate(2024, 5, 4), QTime(0, 0)));
  // Sets a sync time that no save made now could produce, so the check for 1000 shows whether the
  // second save kept it.
  db_->execute("UPDATE intervals_sleeps SET synced_at = 1000");
  save(Json{{"id", "2024-05-04"}, {"sleep_secs", 28000}, {"avg_sleeping_hr", 51}, {"readiness", 7.5}});
  row = db_->from<IntervalsSleepEntity>().where("id", QString("2024-05-04")).getSingleOrNull();
  EXPECT_EQ(*row->sleepSecs, 28000);
  EXPECT_EQ(*row->avgSleepingHR, 51.0);
  // The second record has no sleep_score, and the earlier 80 is cleared: an upsert replaces the
  // whole night and does not merge fields.
  EXPECT_FALSE(row->sleepScore);
  EXPECT_EQ(row->syncedAt.toSecsSinceEpoch(), 1000);
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);

  // In turn: no id, an id that is not text, an id that is no date, and a quality that is not a
  // whole number. The row count afterwards shows that none of them was stored.
  for (const Json& bad : {Json{{"sleep_secs", 1}}, Json{{"id", 5}}, Json{{"id", "someday"}},
                          Json{{"id", "2024-05-05"}, {"sleep_quality", 2.5}}}) {
    EXPECT_THROW(save(bad), std::exception) << bad.dump();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM intervals_sleeps"), 1);
}

TEST_F(SleepWriteBackTest, TheSampleWritersTellWhetherTheNightWasStored) {
  // The sample keys are milliseconds since the epoch written as text, so each case becomes an
  // object such as {"<ms>": 50}.
  const QString t0 = QString::number(QDateTime(QDate(2024, 5, 4), QTime(1, 0)).toMSecsSinceEpoch());
  struct Case {
    const char* heartRate;
    bool stored;
  };
  // A number that cannot be stored makes the writer return false, while a value that is not a
  // number does not count as a failure and gives true.
  for (const Case& c : {Case{"50", true}, Case{"300", false}, Case{"\"x\"", true}}) {
    const QString hr = QStringLiteral("{\"%1\": %2}").arg(t0, QLatin1String(c.heartRate));
    EXPECT_EQ(duck::saveGarminSleepSamples(duck_.get(), "w-1", std::nullopt, std::nullopt, hr, std::nullopt), c.stored)
        << c.heartRate;
    EXPECT_EQ(duck::savePolarSleepSamples(duck_.get(), "2024-05-04", hr, std::nullopt, std::nullopt, std::nullopt),
              c.stored)
        << c.heartRate;
  }
  // No analytical store is nothing to keep in step with.
  EXPECT_TRUE(duck::saveOuraSleepSamples(nullptr, "o", QStringLiteral("1"), std::nullopt, std::nullopt,
                                         QDateTime::currentDateTime(), std::nullopt, 300.0, std::nullopt));
}

}  // namespace
}  // namespace vadavuv::sleep::testing
