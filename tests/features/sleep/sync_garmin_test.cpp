/*
 * Takes Garmin night summaries through both ways into the app and reads back what landed in SQLite
 * and in DuckDB. syncGarminSleepData() downloads files from a fake server, while the other tests
 * hand a summary straight to a saver. saveGarminSleepEntityFromJson() is the sync's saver and
 * replaces a night; saveGarminSleepEntityFromJsonSimple() is the import's and updates it in place.
 * Both keep the summary in a row and its series in the analytical store under the summary id, and
 * a failed series step must undo the row.
 */
#include "features/sleep/sync/garmin_sleep_sync.h"

#include "features/sleep/sync/sleep_rollback.h"
#include "features/sleep/data/sleep_queries.h"
#include "sync_fixture.h"

namespace vadavuv::sleep::testing {
namespace {

constexpr qint64 kGarminStart = 1714767000;  // 2024-05-03 20:10:00 UTC

// A complete summary that both savers accept, so a test can spoil one key and know what caused a
// refusal. The series keys are epoch milliseconds as text, one minute apart, and the levels are
// numeric codes: 1 for light and 3 for REM. The durations add up: 5000 + 15000 + 6000 + 2000 =
// 28000. With the offset of 10800 the night starts at 23:10 local time on the 3rd and ends on the
// 4th, its calendar date.
Json garminSummary(const char* id, const char* date = "2024-05-04") {
  const std::string t0 = std::to_string(kGarminStart * 1000);
  const std::string t1 = std::to_string((kGarminStart + 60) * 1000);
  return Json{{"summaryId", id},
              {"calendarDate", date},
              {"durationInSeconds", 28000},
              {"totalNapDurationInSeconds", 0},
              {"startTimeInSeconds", kGarminStart},
              {"startTimeOffsetInSeconds", 10800},
              {"unmeasurableSleepInSeconds", 0},
              {"deepSleepDurationInSeconds", 5000},
              {"lightSleepDurationInSeconds", 15000},
              {"remSleepInSeconds", 6000},
              {"awakeDurationInSeconds", 2000},
              {"validation", "DEVICE"},
              {"timeOffsetSleepSpo2", {{"0", 95}}},
              {"overallSleepScore", {{"value", 84}, {"qualifierKey", "GOOD"}}},
              {"sleepScores", {{"stress", {{"qualifierKey", "FAIR"}}}, {"remPercentage", nullptr}}},
              {"sleepLevelsMap", {{t0, 1}, {t1, 3}}},
              {"heartRateSamples", {{t0, 50}, {t1, 52}}}};
}

class GarminSleepSyncTest : public SleepSyncTest {
 protected:
  // Empty when no row has the id, which the tests use to show that nothing was stored.
  std::optional<GarminSleep> row(const QString& id) {
    return db_->from<GarminSleep>().where("summary_id", id).getSingleOrNull();
  }
  // SQLite keeps the rowid when a row is updated, so comparing it before and after a save tells an
  // update from a replacement. A missing row gives -1 through count().
  qint64 rowid(const QString& id) { return count("SELECT rowid FROM garmin_sleeps WHERE summary_id = ?", {id}); }
};

TEST(GarminHrvMerge, TheRoundedMeanAndTheExtremesOfTheNumbers) {
  Json summary = Json::object();
  // The text value takes no part in the mean or the extremes, but stays among the samples, which
  // are kept as they came.
  mergeGarminHrv(summary, Json{{"hrvValues", {{"a", 40}, {"b", 45}, {"c", "x"}}}});
  EXPECT_EQ(summary["hrvAverage"], 43);  // 42.5, halves away from zero
  EXPECT_EQ(summary["hrvMin"], 40);
  EXPECT_EQ(summary["hrvMax"], 45);
  EXPECT_EQ(summary["hrvSamples"].size(), 3u);
  Json words = Json::object();
  mergeGarminHrv(words, Json{{"hrvValues", {{"a", "x"}}}});
  EXPECT_TRUE(words.contains("hrvSamples"));
  // With no number at all the average is left out instead of being written as 0.
  EXPECT_FALSE(words.contains("hrvAverage"));
}

TEST_F(GarminSleepSyncTest, OneBadFileIsSkippedAndTheOtherNightsAreStoredWithTheirHrv) {
  serveJson("/api/garmin/data/u-2024-05-04-sleep.json", 200, garminSummary("s1"));
  Json noValidation = garminSummary("s2", "2024-05-05");
  // Validation is required, so this file downloads well but can never become a row.
  noValidation.erase("validation");
  serveJson("/api/garmin/data/u-2024-05-05-sleep.json", 200, noValidation);
  // The server routes by the encoded path, so this file is found only if the client encodes the
  // blanks in its name.
  serveJson("/api/garmin/data/u%202024-05-06%20sleep.json", 200, garminSummary("s3", "2024-05-06"));
  // Two HRV files carry the date of the 4th. The average would be 10 from this one and 40 from the
  // next, which shows which of them was used.
  serveJson("/api/garmin/data/u-2024-05-04-hrv-old.json", 200, {{"hrvValues", {{"a", 10}}}});
  const std::string t0 = std::to_string(kGarminStart * 1000);
  serveJson("/api/garmin/data/u-2024-05-04-hrv.json", 200, {{"hrvValues", {{t0, 40}}}});
  server_.route("/api/garmin/data/u-2024-05-06-hrv.json", test::FakeHttpResponse{503, "{}"});

  // HRV files are matched to nights by the date in their names, so the one without a date serves
  // no night. Of the five sleep files, two are stored, two are refused for good and one counts as
  // failed.
  const auto result = syncGarminSleepData(
      *backend_, stores(), *devices_,
      {"u-2024-05-04-sleep.json", "u-2024-05-05-sleep.json", "../u-sleep.json", "u 2024-05-06 sleep.json",
       "u-missing-sleep.json"},
      {"u-2024-05-04-hrv-old.json", "u-2024-05-04-hrv.json", "u-nodate-hrv.json", "u-2024-05-06-hrv.json"});
  ASSERT_EQ(result.stored.size(), 2u);
  // The missing file may come later; a night without its validation and an unsafe name never can.
  EXPECT_EQ(result.failed, 1);
  // The comparison depends on order: the unsafe name stands first although it was passed after the
  // file of the 5th.
  EXPECT_EQ(result.refused, (std::vector<QString>{"../u-sleep.json", "u-2024-05-05-sleep.json"}));
  EXPECT_EQ(result.stored[0].summaryId, "s1");
  EXPECT_EQ(*result.stored[0].hrvAverage, 40);  // the later HRV file of the date
  EXPECT_EQ(*result.stored[0].sleepScore, 84);
  EXPECT_EQ(*result.stored[0].overallSleepScoreQualifier, "GOOD");
  EXPECT_EQ(*result.stored[0].sleepScoreStress, "FAIR");
  // The summary holds this score as null, which reads as no value and not as an error.
  EXPECT_FALSE(result.stored[0].sleepScoreRemPercentage);
  // The summary does carry SpO2 readings, but the row's column stays empty.
  EXPECT_FALSE(result.stored[0].timeOffsetSleepSpo2);
  // The summary has no end time, so it is worked out from the start and the duration: 1714767000 +
  // 28000 = 1714795000.
  EXPECT_EQ(result.stored[0].endTime.toSecsSinceEpoch(), kGarminStart + 28000);
  EXPECT_EQ(result.stored[1].summaryId, "s3");  // its HRV file failed: saved without HRV
  EXPECT_FALSE(result.stored[1].hrvAverage);
  EXPECT_FALSE(row("s2"));
  // The refused name was never asked for; the blank in the other one was percent-encoded.
  for (const auto& r : server_.requests()) EXPECT_FALSE(r.path.contains("..")) << r.path.toStdString();
  EXPECT_EQ(server_.requestsTo("/api/garmin/data/u%202024-05-06%20sleep.json").size(), 1u);
  const auto samples = samplesOf("s1");
  EXPECT_EQ(samples.hrSamples.size(), 2u);
  EXPECT_EQ(samples.hrvSamples.size(), 1u);
  // The last level code, 3, arrives in the analytical store as REM.
  EXPECT_EQ(samples.sleepPhaseSamples.rbegin()->second, duck::SleepPhase::rem);
  // The summaries name no device, so the stored nights share one general device row instead of
  // adding one each.
  EXPECT_EQ(count("SELECT COUNT(*) FROM devices WHERE product = 'Garmin Device' AND device_type = 'watch'"), 1);
}

// Keys that name one instant twice keep their first place and their last value, and a night of
// many levels is stored whole and in order.
TEST_F(GarminSleepSyncTest, LevelsThatNameAnInstantTwiceKeepTheFirstPlaceAndTheLastValue) {
  const qint64 startMs = qint64(kGarminStart) * 1000;
  Json levels = Json::object();
  levels[std::to_string(startMs)] = 1;
  // The leading zero makes this a different JSON key with the same number, so the object can hold
  // both until the saver reads the keys as instants.
  levels["0" + std::to_string(startMs + 60'000)] = 2;  // the same instant as the next key
  levels[std::to_string(startMs + 60'000)] = 3;
  // Fills minutes 2 to 1199, which makes 1201 keys in all. The pair at minute 1 falls together,
  // leaving 1200.
  for (int i = 2; i < 1200; ++i) levels[std::to_string(startMs + i * 60'000)] = i % 4;
  Json summary = garminSummary("s-many");
  summary["sleepLevelsMap"] = levels;
  saveGarminSleepEntityFromJson(stores(), summary, *devices_);
  const auto stored = row("s-many");
  ASSERT_TRUE(stored);
  const Json read = Json::parse(stored->sleepLevelsMap.toStdString());
  ASSERT_EQ(read.size(), 1200u);
  auto at = read.begin();
  EXPECT_EQ(at.key(), "0");
  EXPECT_EQ(*at, "light");
  ++at;
  // Minute 1 stays in second place but has the value of the later key, 3, so it reads as REM and
  // not as deep.
  EXPECT_EQ(at.key(), "60");
  EXPECT_EQ(*at, "rem");
  EXPECT_EQ(read.back(), "rem");  // 1199 % 4
  // 1199 * 60 = 71940 seconds, well past the summary's duration of 28000. Levels are not cut off
  // at the end of the night.
  EXPECT_EQ(std::prev(read.end()).key(), std::to_string(1199 * 60));
}

// A synced night's levels are stored in the row as the export's are (seconds after the start to
// names), so the row alone gives its hypnogram; the store keeps its own codes at the instants.
TEST_F(GarminSleepSyncTest, ASyncedNightsLevelsAreStoredInTheFormTheRowReaderReads) {
  saveGarminSleepEntityFromJson(stores(), garminSummary("s-h"), *devices_);
  const auto stored = row("s-h");
  ASSERT_TRUE(stored);
  // Both parts of each entry change on the way in: the key has the start subtracted and becomes
  // seconds, and the code becomes a name.
  EXPECT_EQ(Json::parse(stored->sleepLevelsMap.toStdString()), Json::parse(R"({"0": "light", "60": "rem"})"));
  // A null store makes the reader build the hypnogram from the row alone, and both rounds must
  // agree. The cast is needed because every element of a braced list in a range loop must have the
  // same type.
  for (duck::DuckDBService* analytical : {duck_.get(), static_cast<duck::DuckDBService*>(nullptr)}) {
    SCOPED_TRACE(analytical ? "with the analytical store" : "from the row");
    const auto night = getSleepByIdWithSamples(*db_, analytical, QStringLiteral("s-h"), QStringLiteral("garmin"));
    ASSERT_TRUE(night);
    ASSERT_EQ(night->hypnogram.size(), 2u);
    EXPECT_EQ(night->hypnogram.begin()->first.toMSecsSinceEpoch(), kGarminStart * 1000);
    EXPECT_EQ(night->hypnogram.begin()->second, SleepPhase::light);
    EXPECT_EQ(night->hypnogram.rbegin()->second, SleepPhase::rem);
  }
  // A row stored by an earlier sync, in the sync's own form, still reads as what it means.
  db_->execute(QStringLiteral("UPDATE garmin_sleeps SET sleep_levels_map = ? WHERE summary_id = 's-h'"),
               {QString::fromStdString(Json{{std::to_string(kGarminStart * 1000), 2}}.dump())});
  // The analytical store still holds the two phases saved before, so null is passed to make the
  // reader use the row just rewritten. Its key is in milliseconds and its code 2 means deep.
  const auto legacy = getSleepByIdWithSamples(*db_, nullptr, QStringLiteral("s-h"), QStringLiteral("garmin"));
  ASSERT_TRUE(legacy);
  ASSERT_EQ(legacy->hypnogram.size(), 1u);
  EXPECT_EQ(legacy->hypnogram.begin()->second, SleepPhase::deep);
  // A stray key years away from the night is left out, not drawn as a decade of phases.
  const qint64 decadeEarly = (kGarminStart - 10LL * 365 * 86'400) * 1000;
  db_->execute(QStringLiteral("UPDATE garmin_sleeps SET sleep_levels_map = ? WHERE summary_id = 's-h'"),
               {QString::fromStdString(Json{{std::to_string(kGarminStart * 1000), 2}, {std::to_string(decadeEarly), 1}}.dump())});
  const auto stray = getSleepByIdWithSamples(*db_, nullptr, QStringLiteral("s-h"), QStringLiteral("garmin"));
  ASSERT_TRUE(stray);
  // Only the entry at the night's start remains, so one bad key costs that key and not the whole
  // hypnogram.
  ASSERT_EQ(stray->hypnogram.size(), 1u);
  EXPECT_EQ(stray->hypnogram.begin()->first.toMSecsSinceEpoch(), kGarminStart * 1000);
}

// A calendar date that is not "yyyy-MM-dd" refuses the night on both savers; nothing is stored.
TEST_F(GarminSleepSyncTest, ANightWhoseCalendarDateIsNotADateIsRefused) {
  // Matching the pattern is not enough: "2024-02-30" has the right shape but is no day in the
  // calendar. "2024-5-4" is a real day but lacks its padding.
  for (const char* date : {"", "yesterday", "2024-5-4", "2024-02-30", "04.05.2024"}) {
    SCOPED_TRACE(date);
    EXPECT_ANY_THROW(saveGarminSleepEntityFromJson(stores(), garminSummary("bad", date), *devices_));
    EXPECT_ANY_THROW(saveGarminSleepEntityFromJsonSimple(stores(), garminSummary("bad", date), *devices_));
    // Checked after both savers, so neither may leave a row behind when it throws.
    EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_sleeps"), 0);
  }
}

TEST_F(GarminSleepSyncTest, TheSyncSaverReplacesTheImportSaverUpdatesInPlace) {
  saveGarminSleepEntityFromJson(stores(), garminSummary("s4"), *devices_);
  const qint64 first = rowid("s4");
  saveGarminSleepEntityFromJson(stores(), garminSummary("s4"), *devices_);
  EXPECT_NE(rowid("s4"), first);
  const qint64 second = rowid("s4");
  Json noLevels = garminSummary("s4");
  noLevels.erase("sleepLevelsMap");
  saveGarminSleepEntityFromJsonSimple(stores(), noLevels, *devices_);
  EXPECT_EQ(rowid("s4"), second);
  // A summary without levels stores the JSON text "null", not an SQL NULL, so the column still
  // holds text that parses.
  EXPECT_EQ(row("s4")->sleepLevelsMap, "null");
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_sleeps"), 1);

  struct Case {
    const char* key;
    Json value;
    bool stored;
  };
  // A start time written as a float passes when it is whole, and half a second is refused instead
  // of being rounded. The other cases put a wrong type in an optional field, which also refuses
  // the entire night.
  for (const Case& c : {Case{"startTimeInSeconds", 1714767000.0, true}, Case{"startTimeInSeconds", 1714767000.5, false},
                        Case{"hrvAverage", "40", false}, Case{"sleepScores", 3, false},
                        Case{"deviceManufacturer", 7, false}}) {
    Json summary = garminSummary("s5");
    summary[c.key] = c.value;
    bool ok = true;
    try {
      saveGarminSleepEntityFromJson(stores(), summary, *devices_);
    } catch (const std::exception&) {
      ok = false;
    }
    EXPECT_EQ(ok, c.stored) << c.key << c.value.dump();
    // The outcome must match in both places: a save that throws leaves no row, and one that
    // returns has stored it.
    EXPECT_EQ(row("s5").has_value(), c.stored) << c.key;
    // The first case stores s5. Left in place, it would make the refused cases after it look
    // stored.
    db_->execute("DELETE FROM garmin_sleeps WHERE summary_id = 's5'");
  }
}

TEST_F(GarminSleepSyncTest, BothRoadsKeepOneRowPerNightAndTheExportSeriesLandAtTheirTrueTimes) {
  Json exported = garminSummary("garmin_sleep_2024-05-04");
  exported["sleepLevelsMap"] = {{"0", "deep"}, {"60", "rem"}};
  exported["heartRateSamples"] = {{"0", 50}, {"60", -1}, {"120", 52}};
  // An export counts its keys in seconds after the start, and the last argument tells the saver
  // so. The keys in garminSummary() are epoch milliseconds, and the calls that use them pass no
  // such argument.
  const auto save = [&](const Json& summary) {
    return saveGarminSleepEntityFromJsonSimple(stores(), summary, *devices_, GarminSleepSeriesKeys::secondsAfterStart);
  };
  EXPECT_EQ(save(exported), GarminSleepSaveOutcome::saved);
  // Saving the same export again is reported as unchanged, so a repeated import can be told from
  // one that wrote something.
  EXPECT_EQ(save(exported), GarminSleepSaveOutcome::unchanged);
  EXPECT_EQ(row("garmin_sleep_2024-05-04")->sleepLevelsMap, R"({"0":"deep","60":"rem"})");  // the row keeps the offsets
  auto samples = samplesOf("garmin_sleep_2024-05-04");
  ASSERT_EQ(samples.hrSamples.size(), 2u);  // the negative reading is no measurement
  EXPECT_EQ(samples.hrSamples.begin()->first.toSecsSinceEpoch(), kGarminStart);
  // The offset of 60 is added to the start for the analytical store, while the row above keeps it
  // as it came.
  EXPECT_EQ(samples.sleepPhaseSamples.rbegin()->first.toSecsSinceEpoch(), kGarminStart + 60);
  EXPECT_EQ(samples.sleepPhaseSamples.rbegin()->second, duck::SleepPhase::rem);

  // The sync's night replaces the export's row of its date; a later export updates the sync's row.
  saveGarminSleepEntityFromJson(stores(), garminSummary("s7"), *devices_);
  // The two summaries have different ids but the same calendar date, and it is the date that makes
  // them one night.
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_sleeps"), 1);
  EXPECT_TRUE(row("s7"));
  // One figure must differ, so that this save has something to write.
  exported["deepSleepDurationInSeconds"] = 5100;
  EXPECT_EQ(save(exported), GarminSleepSaveOutcome::saved);
  EXPECT_EQ(count("SELECT COUNT(*) FROM garmin_sleeps"), 1);
  // The existing row keeps the sync's id and takes the export's figure, instead of a second row
  // appearing under the export's id.
  EXPECT_EQ(row("s7")->deepSleepDurationInSeconds, 5100);
}

TEST_F(GarminSleepSyncTest, AFailedSeriesStepRestoresTheNightItReplaced) {
  const GarminSleep stored = saveGarminSleepEntityFromJson(stores(), garminSummary("s6"), *devices_);
  Json broken = garminSummary("s6");
  // A marker: if the new row survived the failure, it would show this text. The reading of 300
  // below is there to make the series write fail.
  broken["validation"] = "CHANGED";
  broken["heartRateSamples"] = Json{{std::to_string(kGarminStart * 1000), 300}};
  try {
    saveGarminSleepEntityFromJson(stores(), broken, *devices_);
    ADD_FAILURE() << "the save succeeded";
  } catch (const SleepSaveException& e) {
    EXPECT_EQ(e.message(), "Failed to save Garmin sleep samples: DuckDB write failed and SQLite record rolled back");
  }
  EXPECT_EQ(row("s6")->validation, "DEVICE");
  // The whole row must equal the one first saved, so restoring just a few columns would not pass.
  EXPECT_EQ(*row("s6"), stored);
  // The old series has two readings and the failed one had a single reading, so the count shows
  // that the old samples are still there.
  EXPECT_EQ(samplesOf("s6").hrSamples.size(), 2u);
  broken["summaryId"] = "s7";
  // The import's saver gives the same kind of error, and no row is left under the new id.
  EXPECT_THROW(saveGarminSleepEntityFromJsonSimple(stores(), broken, *devices_), SleepSaveException);
  EXPECT_FALSE(row("s7"));
}

TEST(SleepSaveExceptionText, TheMessageThenItsCause) {
  // The cause is carried as an exception pointer, and its text is added after ": Caused by ".
  const SleepSaveException e("Failed to save Garmin sleep samples: DuckDB write failed and SQLite record rolled back",
                             std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_EQ(e.toString(),
            "Failed to save Garmin sleep samples: DuckDB write failed and SQLite record rolled back: Caused by disk full");
}

TEST_F(GarminSleepSyncTest, DeletingAKeyWithoutARowIsNoFailure) {
  SleepMetadataRepository repository(*db_);
  // Deleting a key that has no row does nothing, so callers need not look first. Garmin and Oura
  // nights are deleted by id, Polar nights by date.
  EXPECT_NO_THROW(repository.deleteGarminSleep("none"));
  EXPECT_NO_THROW(repository.deleteOuraSleep("none"));
  EXPECT_NO_THROW(repository.deletePolarSleep("2024-01-01"));
}

}  // namespace
}  // namespace vadavuv::sleep::testing
