/*
 * Runs the Garmin history import against small generated exports and checks both the report it
 * returns and the rows it leaves in the database. The fixture keeps the services and options that
 * its helper hands to the importer, so a test changes those before it starts a run. An export is
 * written as a folder, or packed into one zip from that folder, with FIT activities and nights
 * inside uploaded archives and JSON beside them. Expected counts follow from the fixed contents
 * written here, so a change to the shared data changes the figures in many tests. Most refusal
 * tests also check that the scratch folder is empty afterwards.
 */
#include "integrations/garmin/history_file_parsing/garmin_history_data_parse_and_save.h"

#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <QFileInfo>

#include "data/vadavuv_database.h"
#include "data/table/sql_value.h"
#include "utils/json.h"

#include "export_fixture.h"
#include "export_generator.h"
#include "features/training/data/save_session.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "support/training_storage_fixture.h"

namespace vadavuv::integrations::garmin {
namespace {

namespace fitfix = training::testing;
using history::ExportImportReport;
using testing::ZipEntry;

// Builds a one-minute activity in memory from its start in milliseconds. The start also becomes
// the creation time, lap start and session start, so one argument decides which day the activity
// belongs to in the date range tests.
QByteArray activityFit(std::int64_t startMs) {
  fitfix::FitFixture fit;
  fit.fileId({{fitfix::fid::type, fitfix::i(4)}, {fitfix::fid::manufacturer, fitfix::i(1)},
              {fitfix::fid::product, fitfix::i(3113)}, {fitfix::fid::timeCreated, fitfix::i(startMs)}});
  // Six records, at 0 to 50 s, with heart rates 120 to 170. The lap and session give 60 s as
  // elapsed time, ten seconds past the last record.
  for (int s = 0; s < 60; s += 10) {
    fit.record({{fitfix::rec::timestamp, fitfix::i(startMs + s * 1000)}, {fitfix::rec::heartRate, fitfix::i(120 + s)}});
  }
  fit.lap({{fitfix::lapf::startTime, fitfix::i(startMs)}, {fitfix::lapf::totalElapsedTime, fitfix::r(60)}});
  fit.session({{fitfix::ses::startTime, fitfix::i(startMs)}, {fitfix::ses::totalElapsedTime, fitfix::r(60)},
               {fitfix::ses::sport, fitfix::i(1)}});
  // The QByteArray constructor with pointer and size makes a deep copy, so the result stays valid
  // after the local buffer is gone.
  const auto bytes = fit.bytes();
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Two nights that differ in form on purpose: the first start has no zone and the second ends in Z,
// and the second has neither stage lengths nor scores. Both must be stored, so missing optional
// fields may not refuse a night.
const char* kSleepJson = R"([
  {"calendarDate": "2024-05-01", "sleepStartTimestampGMT": "2024-04-30T21:00:00.0",
   "sleepEndTimestampGMT": "2024-05-01T05:00:00.0", "deepSleepSeconds": 3600, "lightSleepSeconds": 18000,
   "remSleepSeconds": 5400, "awakeSleepSeconds": 1800, "sleepWindowConfirmationType": "ENHANCED_CONFIRMED",
   "sleepScores": {"overallScore": 81, "feedback": "POSITIVE", "durationScore": 85.0, "remScore": 55}},
  {"calendarDate": "2024-05-02", "sleepStartTimestampGMT": "2024-05-01T22:00:00.0Z",
   "sleepEndTimestampGMT": "2024-05-02T06:00:00.0Z"}
])";
// The first day carries what the derived columns are checked against: heart rate limits without an
// average, floors in metres, and two stress aggregates of which TOTAL is the expected one. The
// second day has steps alone and must still be imported.
const char* kUdsJson = R"([
  {"calendarDate": "2024-05-01", "totalSteps": 9000, "minHeartRate": 48, "maxHeartRate": 151,
   "floorsAscendedInMeters": 35.9, "allDayStress": {"aggregatorList": [{"type": "AWAKE", "averageStressLevel": 50},
   {"type": "TOTAL", "averageStressLevel": 31, "maxStressLevel": 90}]}},
  {"calendarDate": "2024-05-02", "totalSteps": 4000}
])";
// Only the floors of the zones are given, one of them written as 120.0, so the reader has to take
// whole and decimal numbers. The upper bounds come from the next floor, and for the fifth zone
// from maxHeartRateUsed.
const char* kHrZones = R"([{"zone1Floor": 100, "zone2Floor": 120.0, "zone3Floor": 140, "zone4Floor": 160,
                           "zone5Floor": 175, "maxHeartRateUsed": 190}])";

// Holds one importer setup per test. The callbacks stand in for the athlete's zone settings, while
// sessions, nights and days go to a real database, so the tests can query what was stored.
class GarminExportImportTest : public fixtures::TrainingStorageTest {
 protected:
  // The base fixture has to be set up first, because the lines after it use dir_ and dereference
  // db_.
  void SetUp() override {
    TrainingStorageTest::SetUp();
    // Scratch folders get a parent of their own, so that anything a run leaves behind can be found
    // by listing that one folder.
    options.limits.scratchParent = dir_.filePath(QStringLiteral("scratch"));
    QDir().mkpath(options.limits.scratchParent);
    services.database = db_.get();
    // The saver is bound to this database. A test that points services.database elsewhere and
    // imports sessions has to bind a new saver too, or the sessions would go to db_ and the other
    // rows to the new database.
    services.saveSessions = training::saveTrainingSessions(*db_, TrainingStorageTest::services());
    // Keeps the parameters of each call instead of storing them, so a test can check both how
    // often zones were handed over and their bounds. It captures this, which is fine as services
    // is a member of the same fixture.
    services.updateHeartRateZones = [this](const athlete::UpdateHeartRateZonesParams& p) {
      heartRateZones.push_back(p);
      return true;
    };
    // Accepts power zones without keeping them; the export written here holds none.
    services.updatePowerZones = [](const athlete::UpdatePowerZonesParams&) { return true; };
  }

  // An unpacked export: the uploaded archive holds two activities, a broken one and a nested
  // archive with a third.
  QString writeExportFolder() {
    const QString root = dir_.filePath(QStringLiteral("export"));
    // The inner archive is built outside the export root and removed again by zipBytes, so the
    // import meets it only as an entry of the uploaded archive.
    const QString scratchZip = dir_.filePath(QStringLiteral("tmp.zip"));
    const QByteArray inner = testing::zipBytes({{"u_1004.fit", activityFit(fitfix::utcMs("2024-05-04T06:00:00Z"))}}, scratchZip);
    // The number after the underscore becomes the session's id: u_1001.fit is stored as 1001. The
    // activities start at 06:00 UTC on 1, 2 and 4 May, which leaves 3 May empty for the range
    // tests.
    testing::writeZip(root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_0-_Part1.zip"),
                      {{"u_1001.fit", activityFit(fitfix::utcMs("2024-05-01T06:00:00Z"))},
                       {"u_1002.fit", activityFit(fitfix::utcMs("2024-05-02T06:00:00Z"))},
                       {"u_1003.fit", QByteArray("not a fit file")},
                       {"more/inner.zip", inner}});
    testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_sleepData.json"), kSleepJson);
    testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_heartRateZones.json"), kHrZones);
    testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-05-01.json"), kUdsJson);
    return root;
  }

  // Each call makes a new importer, so what a second run knows of the first comes from the stores,
  // not from the object. Failures of the whole export arrive as ExportImportError, and the tests
  // expecting one catch it around this call.
  ExportImportReport run(const QString& path, std::vector<GarminHistoryFileType> kinds = allKinds(),
                         history::ExportImportProgressCallback progress = {}) {
    return GarminHistoryDataParseAndSave().parseAndSaveHistoryData(services, kinds, progress, false, path, options);
  }
  // The order matters: the report lists the kinds in the order asked for, and the first test
  // compares that list.
  static std::vector<GarminHistoryFileType> allKinds() {
    return {GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyWellness,
            GarminHistoryFileType::dailyActivity, GarminHistoryFileType::heartRateZones, GarminHistoryFileType::powerZones};
  }
  // Names whatever is still in the scratch parent. An empty list after a run, also a refused or
  // cancelled one, means that its unpacked files were removed.
  QStringList scratchLeft() const { return QDir(options.limits.scratchParent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
  // One text of the stored rows, for comparing before and after a run. The sorted queries keep the
  // comparison from depending on the order in which rows were inserted.
  QString rowsText() {
    return testing::rowsOf(*db_, {"SELECT id, start_time FROM training_sessions ORDER BY id",
                                  "SELECT * FROM garmin_sleeps ORDER BY summary_id",
                                  "SELECT * FROM garmin_daily_activity_entities ORDER BY summary_id", "SELECT * FROM devices"})
        .join(QLatin1Char('\n'));
  }

  GarminHistoryImportServices services;
  // Read at each run and kept between the runs of one test, so a limit, range or cancel flag set
  // once stays in force until the test changes it.
  history::ExportImportOptions options;
  std::vector<athlete::UpdateHeartRateZonesParams> heartRateZones;
};

// Imports the same folder twice. The first run fixes the counts and the derived values; the second
// has to find all of it stored, count nothing as imported and leave the compared rows as they
// were.
TEST_F(GarminExportImportTest, AFolderExportImportsEveryKindAndASecondRunChangesNoRow) {
  const QString root = writeExportFolder();
  std::vector<history::ExportImportProgress> reports;
  const ExportImportReport first = run(root, allKinds(), [&](const history::ExportImportProgress& p) { reports.push_back(p); });

  const auto* sessions = first.find(QStringLiteral("trainingSession"));
  // find gives a null pointer for a kind the report does not hold, so this has to stop the test
  // before the pointer is used.
  ASSERT_NE(sessions, nullptr);
  EXPECT_EQ(sessions->imported, 3);  // 1001, 1002 and 1004 from the nested archive
  // One unreadable activity is refused by its own name and does not stop the other entries of its
  // archive.
  ASSERT_EQ(sessions->refused.size(), 1u);
  EXPECT_EQ(sessions->refused[0].file, QStringLiteral("u_1003.fit"));
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions WHERE id IN ('1001','1002','1004')")), 3);
  // Each day once, whether its figures came from a daily summary, a monitoring file or both; the
  // daily summaries have their own line, and every kind asked for has one, in the order asked,
  // with nothing found of power zones.
  std::vector<QString> kinds;
  for (const auto& [kind, counts] : first.kinds) kinds.push_back(kind);
  EXPECT_EQ(kinds, (std::vector<QString>{"trainingSession", "sleepData", "dailyWellness", "dailyActivity", "heartRateZones",
                                         "powerZones"}));
  EXPECT_EQ(first.imported(QStringLiteral("dailyWellness")), 2);
  EXPECT_TRUE(first.summaryText().contains(QStringLiteral("Daily Wellness: 2 imported, 0 already stored, 0 refused")))
      << first.summaryText().toStdString();
  EXPECT_TRUE(first.summaryText().contains(QStringLiteral("Power Zones: 0 imported, 0 already stored, 0 refused")))
      << first.summaryText().toStdString();
  EXPECT_EQ(first.imported(QStringLiteral("sleepData")), 2);
  EXPECT_EQ(first.imported(QStringLiteral("dailyActivity")), 2);
  // The list of five zones counts as one import, which fits the single call the callback recorded.
  EXPECT_EQ(first.imported(QStringLiteral("heartRateZones")), 1);
  ASSERT_EQ(heartRateZones.size(), 1u);
  // Zone one ends one beat below the floor of zone two, 120 - 1 = 119, and zone five ends at the
  // maximum heart rate, 190.
  EXPECT_EQ(heartRateZones[0].zones[0].upperBound, 119);
  EXPECT_EQ(heartRateZones[0].zones[4].upperBound, 190);

  // The sleep start without a zone is UTC; the daily floors are 35.9 m / 3.048 m.
  EXPECT_EQ(count(QStringLiteral("SELECT start_time FROM garmin_sleeps WHERE summary_id = 'garmin_sleep_2024-05-01'")),
            fitfix::utcMs("2024-04-30T21:00:00Z") / 1000);
  // 35.9 / 3.048 is about 11.78, and the fraction is dropped: 11 floors, where rounding would give
  // 12.
  EXPECT_EQ(count(QStringLiteral("SELECT floors_climbed FROM garmin_daily_activity_entities WHERE summary_id = 'garmin_uds_2024-05-01'")), 11);
  // The JSON has no average, so the expected value is the middle of its limits: (48 + 151) / 2 =
  // 99.5, rounded up to 100.
  EXPECT_EQ(count(QStringLiteral("SELECT average_heart_rate_in_beats_per_minute FROM garmin_daily_activity_entities WHERE summary_id = 'garmin_uds_2024-05-01'")), 100);
  // The value of the TOTAL aggregate, not the 50 of AWAKE, although AWAKE is listed first.
  EXPECT_EQ(count(QStringLiteral("SELECT average_stress_level FROM garmin_daily_activity_entities WHERE summary_id = 'garmin_uds_2024-05-01'")), 31);
  EXPECT_TRUE(scratchLeft().isEmpty());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front().statusText, QStringLiteral("Discovering files..."));

  // Taken before the second run, as the text to hold its rows against. The counts below would not
  // show a stored row whose values were overwritten.
  const QString before = rowsText();
  const ExportImportReport second = run(root);
  EXPECT_EQ(rowsText(), before);
  EXPECT_EQ(second.find(QStringLiteral("trainingSession"))->alreadyStored, 3);
  EXPECT_EQ(second.find(QStringLiteral("trainingSession"))->imported, 0);
  EXPECT_EQ(second.find(QStringLiteral("sleepData"))->alreadyStored, 2);
  EXPECT_EQ(second.find(QStringLiteral("dailyActivity"))->alreadyStored, 2);
  EXPECT_EQ(second.find(QStringLiteral("dailyActivity"))->imported, 0);
  EXPECT_EQ(second.find(QStringLiteral("dailyWellness"))->alreadyStored, 2);
}

// The nights and days are saved in groups of a fixed size, and each group reaches the window as
// one change notice however soon the window takes the notices: a window that takes each at once
// hears what one that takes them only at the import's steps hears. Six FIT nights join six of ten
// JSON nights (each FIT night of the evening before); four to a group they are saved in two
// groups as they are read, and the four JSON-only nights in a third; the ten days in one.
TEST_F(GarminExportImportTest, EachGroupOfNightsAndDaysIsOneNoticeHoweverSoonTheWindowTakesIt) {
  const QString root = dir_.filePath(QStringLiteral("groups"));
  QByteArray sleep = "[", uds = "[";
  for (int d = 0; d < 10; ++d) {
    // The JSON nights are dated 2 to 11 May. Each begins at 20:30 on the date before and ends at
    // 04:30 on its own date, eight hours later.
    const QDate day = QDate(2024, 5, 2).addDays(d);
    const QByteArray date = day.toString(Qt::ISODate).toUtf8(), before = day.addDays(-1).toString(Qt::ISODate).toUtf8();
    // A comma goes before every element but the first, as JSON allows none after the last. The
    // comma operator keeps both appends under the one condition.
    if (d) sleep += ",", uds += ",";
    sleep += "{\"calendarDate\":\"" + date + "\",\"sleepStartTimestampGMT\":\"" + before +
             "T20:30:00.0\",\"sleepEndTimestampGMT\":\"" + date + "T04:30:00.0\",\"deepSleepSeconds\":5400}";
    uds += "{\"calendarDate\":\"" + date + "\",\"totalSteps\":" + QByteArray::number(6000 + d) + "}";
  }
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_sleepData.json"), sleep + "]");
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-05-01.json"), uds + "]");
  std::vector<ZipEntry> nights;
  // FIT nights of the evenings of 1 to 6 May. They match the JSON nights dated 2 to 7 May, which
  // leaves 10 - 6 = 4 nights that only the JSON has.
  for (int d = 0; d < 6; ++d) {
    const QDate day = QDate(2024, 5, 1).addDays(d);
    nights.push_back({day.toString(Qt::ISODate) + QStringLiteral("_sleep.fit"), bench::wellnessSleepFit(day)});
  }
  testing::writeZip(root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_wellness.zip"), nights);
  // With four to a group, six FIT nights make groups of 4 and 2, and the four JSON-only nights
  // fill one more. The ten days are also more than four, yet are expected as one notice, so this
  // size does not split them.
  options.nightsPerBatch = 4;
  const std::vector<GarminHistoryFileType> kinds{GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyWellness,
                                                 GarminHistoryFileType::dailyActivity};
  using Takes = testing::WindowBesideARun::Takes;
  for (const Takes takes : {Takes::atSteps, Takes::atOnce}) {
    SCOPED_TRACE(takes == Takes::atOnce ? "a window that takes each notice at once" : "a window that takes them at steps");
    // Each pass needs an empty database of its own: in one already filled, the second pass would
    // find the nights and days stored and could not count ten imported.
    db::VadavuvDatabase database(dir_.filePath(QStringLiteral("groups-%1.sqlite").arg(int(takes))));
    // Only the database is replaced here. The saver for sessions stays bound to db_, which does
    // not matter since no sessions are asked for.
    services.database = &database;
    // Declared after the database, so it is destroyed first and disconnects while the watcher
    // still exists.
    testing::WindowBesideARun window(database.watcher());
    ExportImportReport report;
    // The import runs on the saver thread and writes the report there. Reading it afterwards is
    // sound because run joins that thread before it returns. Each progress call becomes a step,
    // which waits until the window has taken the notices queued before it.
    window.run(takes, [&](const std::function<void()>& step) {
      report = run(root, kinds, [&](const history::ExportImportProgress&) { step(); });
    });
    EXPECT_EQ(report.imported(QStringLiteral("sleepData")), 10);
    EXPECT_EQ(report.imported(QStringLiteral("dailyActivity")), 10);
    // Three groups give three notices for ten rows. A notice for each row, or groups merged by a
    // slow window, would change this number.
    EXPECT_EQ(window.heard[QStringLiteral("garmin_sleeps")], 3);
    EXPECT_EQ(window.heard[QStringLiteral("garmin_daily_activity_entities")], 1);
  }
}

// Under the athlete's zone a watch's night from 22:45 UTC on 8 April (01:45 on the 9th in
// Helsinki) that the export's JSON lacks is a night of its own: it is not merged into the JSON
// night dated the 9th, which begins a day later (its readings were stored some 89,000 s before
// that night's start), and no stored night holds readings outside its own span. Nights are told
// apart by their instants, not by their dates.
TEST_F(GarminExportImportTest, AFitOnlyNightIsItsOwnNightWhateverItsLocalDate) {
  const QString root = dir_.filePath(QStringLiteral("fit_only_night"));
  // The JSON's nights, each dated by the UTC day it begins: the 7th's, and the 9th's from 23:30.
  const QByteArray sleep = R"([
    {"calendarDate": "2024-04-07", "sleepStartTimestampGMT": "2024-04-07T23:15:00.0", "sleepEndTimestampGMT": "2024-04-08T06:30:00.0", "deepSleepSeconds": 5400},
    {"calendarDate": "2024-04-09", "sleepStartTimestampGMT": "2024-04-09T23:30:00.0", "sleepEndTimestampGMT": "2024-04-10T07:00:00.0", "deepSleepSeconds": 5400}
  ])";
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Wellness/1_sleepData.json"), sleep);
  // Used both to generate the file and to find its row, so the stored start is compared with the
  // very instant written.
  const std::int64_t fitStart = fitfix::utcMs("2024-04-08T22:45:00Z");
  testing::writeZip(root + QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/UploadedFiles_wellness.zip"),
                    {{"2024-04-08_sleep.fit", bench::wellnessSleepFitFrom(fitStart, 7)}});
  const ExportImportReport report =
      run(root, {GarminHistoryFileType::sleepData, GarminHistoryFileType::dailyWellness, GarminHistoryFileType::dailyActivity});
  // Two nights from the JSON and the watch's own one. A merge of the watch's night into a
  // neighbour would give two.
  EXPECT_EQ(report.imported(QStringLiteral("sleepData")), 3);

  const auto rows = db_->select(QStringLiteral(
      "SELECT summary_id, calendar_date, start_time, duration_in_seconds, time_offset_sleep_spo2 FROM garmin_sleeps ORDER BY start_time"));
  ASSERT_EQ(rows.size(), 3u) << rowsText().toStdString();
  // The loop only looks closer at a row whose start matches, so without this flag a night stored
  // from a wrong start would pass unnoticed.
  bool fitNightFound = false;
  for (const auto& row : rows) {
    const QString id = db::sqlValueToString(row.value(u"summary_id"));
    SCOPED_TRACE(id.toStdString());
    const qint64 duration = db::sqlValueToString(row.value(u"duration_in_seconds")).toLongLong();
    // Milliseconds are cut to the seconds the column holds before the two starts are compared.
    if (db::sqlValueToString(row.value(u"start_time")).toLongLong() == fitStart / 1000) {
      fitNightFound = true;
      EXPECT_EQ(db::sqlValueToString(row.value(u"calendar_date")), "2024-04-08");
      EXPECT_EQ(duration, 7 * 3600);
    }
    // A JSON object whose keys are seconds from the start of the night, as the checks below read
    // them.
    const QString spo2 = db::sqlValueToString(row.value(u"time_offset_sleep_spo2"));
    // A night without such readings has an empty or null column and nothing to check. The JSON
    // nights written here bring none of their own.
    if (spo2.isEmpty() || spo2 == QStringLiteral("null")) continue;
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which the check for an object then reports as a test failure.
    const Json offsets = Json::parse(spo2.toStdString(), nullptr, false);
    ASSERT_TRUE(offsets.is_object()) << spo2.left(200).toStdString();
    EXPECT_FALSE(offsets.empty());
    for (auto it = offsets.begin(); it != offsets.end(); ++it) {
      // Merged into the JSON night of the 9th, the first reading would lie 24 h 45 min before its
      // start, at -89100. In its own night of seven hours the offsets have to lie within 0 to
      // 25200.
      const qint64 offset = QString::fromStdString(it.key()).toLongLong();
      EXPECT_GE(offset, 0) << "a reading before its night";
      EXPECT_LE(offset, duration) << "a reading after its night";
      // One reading outside the night proves the fault, so the loop ends instead of printing a
      // failure for every further one.
      if (offset < 0 || offset > duration) break;
    }
  }
  EXPECT_TRUE(fitNightFound) << "the watch's night is not stored from its own start: " << rowsText().toStdString();
}

// A hostile entry refuses the whole export with its name and stores nothing (this used to
// import the other entries); the same export without it imports like the folder.
TEST_F(GarminExportImportTest, AZippedExportImportsLikeTheFolderAndAHostileEntryRefusesItWhole) {
  const QString root = writeExportFolder();
  std::vector<ZipEntry> entries;
  const QDir base(root);
  // The relative names become the entry names, so the zip has the same layout as the folder and
  // the two imports can be expected to give the same counts.
  for (const QString& rel : testing::filesBelow(root)) {
    QFile f(base.filePath(rel));
    f.open(QIODevice::ReadOnly);
    entries.push_back({rel, f.readAll()});
  }
  // The upper-case ending is deliberate: the file has to be accepted as a zip whatever the case of
  // its extension.
  const QString zip = dir_.filePath(QStringLiteral("garmin_export.ZIP"));
  // One name that climbs out of the folder and one entry stored as a symbolic link. Both names end
  // like sleep files, so they belong to a kind that is asked for.
  for (const ZipEntry& hostile : {ZipEntry{"../../outside_sleepData.json", kSleepJson},
                                  ZipEntry{"DI_CONNECT/DI-Connect-Wellness/link_sleepData.json", "/etc/passwd", true}}) {
    SCOPED_TRACE(hostile.name.toStdString());
    std::vector<ZipEntry> withHostile = entries;
    // Placed second, so that a good entry comes before it. The empty tables checked below then
    // show that nothing from the entries around it was stored either.
    withHostile.insert(withHostile.begin() + 1, hostile);
    testing::writeZip(zip, withHostile);
    try {
      run(zip, {GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData});
      // Records the failure without leaving the test, so the checks on tables and scratch folder
      // still run for this entry.
      ADD_FAILURE() << "imported";
    } catch (const history::ExportImportError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1Char('"') + hostile.name + QLatin1Char('"'))) << e.message().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), 0);
    EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("outside_sleepData.json"))));
    EXPECT_TRUE(scratchLeft().isEmpty());
  }

  // Rewrites the same path with the good entries only; writeZip removes the previous archive
  // first, so the hostile entry is gone.
  testing::writeZip(zip, entries);
  const ExportImportReport report = run(zip, {GarminHistoryFileType::trainingSession, GarminHistoryFileType::sleepData});
  EXPECT_EQ(report.find(QStringLiteral("trainingSession"))->imported, 3);
  EXPECT_EQ(report.imported(QStringLiteral("sleepData")), 2);
  // A kind that was not asked for has no entry in the report. That differs from a kind asked for
  // with nothing found, which is listed with zeros.
  EXPECT_EQ(report.find(QStringLiteral("dailyActivity")), nullptr);
  EXPECT_TRUE(report.archiveRefusals.empty());
  EXPECT_TRUE(scratchLeft().isEmpty());
}

// The files of kinds not chosen are left packed; the kinds chosen are read as when everything was
// unpacked, and an export whose files are all of other kinds still reports nothing found rather
// than "no files". The sessions are stored before the nights listed after them are read.
TEST_F(GarminExportImportTest, FilesOfKindsNotChosenAreLeftPackedAndTheChosenOnesReadAsBefore) {
  const QString root = writeExportFolder();
  std::vector<ZipEntry> nights;
  for (int d = 0; d < 3; ++d) {
    const QDate day = QDate(2024, 5, 1).addDays(d);
    nights.push_back({QStringLiteral("wellness/") + day.toString(Qt::ISODate) + QStringLiteral("_sleep.fit"),
                      bench::wellnessSleepFit(day)});
  }
  const QString uploaded = QStringLiteral("/DI_CONNECT/DI-Connect-Uploaded-Files/");
  testing::writeZip(root + uploaded + QStringLiteral("UploadedFiles_wellness.zip"), nights);
  // Nothing but FIT nights: its folder still holds FIT files to the discovery.
  const QString nightsOnly = dir_.filePath(QStringLiteral("nights-only"));
  testing::writeZip(nightsOnly + uploaded + QStringLiteral("UploadedFiles_wellness.zip"), nights);
  struct Case {
    const char* what;
    QString path;
    std::vector<GarminHistoryFileType> kinds;
    // The files the run should count, the sessions it should store, and the nights it should store
    // from FIT files.
    int files, sessions, fitNights;
  };
  // The four files for sessions include the broken u_1003.fit, so they give three sessions. Three
  // night files are counted for daily activity, and both kinds together make 4 + 3 = 7.
  const Case cases[] = {
      {"sessions beside packed nights", root, {GarminHistoryFileType::trainingSession}, 4, 3, 0},
      {"the nights beside packed sessions", root, {GarminHistoryFileType::dailyActivity}, 3, 0, 3},
      {"both", root, {GarminHistoryFileType::trainingSession, GarminHistoryFileType::dailyActivity}, 7, 3, 3},
      {"sessions of an export of nights only", nightsOnly, {GarminHistoryFileType::trainingSession}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The position of the case in the array names the file, so each case starts with an empty
    // database.
    db::VadavuvDatabase database(dir_.filePath(QStringLiteral("kinds-%1.sqlite").arg(&c - cases)));
    services.database = &database;
    // The saver has to follow the new database; the one from SetUp would still write to db_, and
    // the counts taken here would stay at zero.
    services.saveSessions = training::saveTrainingSessions(database, TrainingStorageTest::services());
    // The sessions' last group is stored before the nights after them are read, not held.
    int sessionsAtFirstNight = -1;
    // Asks the database itself and not the report, so during the run it tells what is already
    // stored rather than what has merely been read.
    const auto storedSessions = [&] {
      return db::sqlValueToString(database.select(QStringLiteral("SELECT COUNT(*) AS n FROM training_sessions")).front().value(u"n")).toInt();
    };
    const ExportImportReport report = run(c.path, c.kinds, [&](const history::ExportImportProgress& p) {
      // Only the first progress call for daily activity counts; -1 means that none has come yet.
      // In the case with both kinds all three sessions must be in the table by then.
      if (p.kind == QLatin1String("dailyActivity") && sessionsAtFirstNight < 0) sessionsAtFirstNight = storedSessions();
    });
    // Without nights there is no moment at which the order could be observed, so the check is left
    // out for those cases.
    if (c.fitNights > 0) {
      EXPECT_EQ(sessionsAtFirstNight, c.sessions);
    }
    EXPECT_EQ(report.filesTotal, c.files);
    EXPECT_EQ(report.imported(QStringLiteral("trainingSession")), c.sessions);
    EXPECT_EQ(storedSessions(), c.sessions);
    // Nights read from FIT files are stored in the sleep table although the kind asked for is
    // daily activity.
    EXPECT_EQ(db::sqlValueToString(database.select(QStringLiteral("SELECT COUNT(*) AS n FROM garmin_sleeps")).front().value(u"n")).toInt(), c.fitNights);
    EXPECT_TRUE(report.archiveRefusals.empty());
    EXPECT_TRUE(scratchLeft().isEmpty());
  }
}

// Each path fails before anything can be imported, for a different reason: a wrong file type, a
// path that does not exist, an archive with nothing usable, and a .zip file that is no archive.
// The run has to throw each time and not return an empty report.
TEST_F(GarminExportImportTest, FailuresOfDiscoveryAreErrorsAndLeaveNoScratchFolder) {
  struct Case {
    QString path;
    const char* message;
  };
  testing::writeFile(dir_.filePath(QStringLiteral("export.tar")), "x");
  testing::writeZip(dir_.filePath(QStringLiteral("empty.zip")), {{"readme.txt", "nothing here"}});
  testing::writeFile(dir_.filePath(QStringLiteral("damaged.zip")), "PK not a zip");
  // Each text is only a part of the expected message. For the damaged archive the file's name is
  // enough, so the test does not depend on how the reason is worded. The path called missing is
  // never created.
  const Case cases[] = {
      {dir_.filePath(QStringLiteral("export.tar")), "Selected file is not a zip file"},
      {dir_.filePath(QStringLiteral("missing")), "Invalid path type"},
      {dir_.filePath(QStringLiteral("empty.zip")), "No .fit or .json files found"},
      {dir_.filePath(QStringLiteral("damaged.zip")), "damaged.zip"},
  };
  for (const Case& c : cases) {
    try {
      run(c.path);
      ADD_FAILURE() << "no error for " << c.path.toStdString();
    } catch (const history::ExportImportError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.message))) << e.message().toStdString();
    }
    EXPECT_TRUE(scratchLeft().isEmpty()) << c.path.toStdString();
  }
}

// A save that runs out of memory refuses its sessions in words, not as "std::bad_alloc".
TEST_F(GarminExportImportTest, SessionsASaveHadNoMemoryForAreRefusedInWords) {
  const QString root = writeExportFolder();
  // Replaces the saver with one that fails on every call. The return type has to be written out: a
  // lambda that only throws would return void and could not be assigned here.
  services.saveSessions = [](const std::vector<training::TrainingSession>&, training::SaveTrainingSessionOptions)
      -> std::vector<std::exception_ptr> { throw std::bad_alloc(); };
  const ExportImportReport report = run(root, {GarminHistoryFileType::trainingSession});
  const history::KindReport* sessions = report.find(QStringLiteral("trainingSession"));
  ASSERT_NE(sessions, nullptr);
  EXPECT_EQ(sessions->imported, 0);
  // The report has to account for all four files, although the save threw for its whole group and
  // gave no result for each session.
  ASSERT_EQ(sessions->refused.size(), 4u);  // three sessions and the file that is none
  // Three and not four: u_1003.fit is refused because it cannot be read, and that must not be
  // counted as a lack of memory.
  EXPECT_EQ(report.refusedForMemory(), 3);
  const QString text = report.summaryText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Import finished: 4 of 4 files. 3 could not be imported: there was not enough "
                                             "memory.")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("bad_alloc"))) << text.toStdString();
}

// Sets the flag from inside a progress call, as soon as one file is done, and expects the run to
// return a report of how far it came instead of throwing.
TEST_F(GarminExportImportTest, CancelStopsBetweenFilesAndSaysHowFarItGot) {
  const QString root = writeExportFolder();
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  // With a single worker no second file can finish beside the first, which makes the expected
  // count of exactly one reliable.
  options.workers = 1;
  const ExportImportReport report = run(root, allKinds(), [&](const history::ExportImportProgress& p) {
    // The total is checked too, so that progress reported before the files are counted does not
    // trigger the cancel.
    if (p.done == 1 && p.total > 0) cancel = true;
  });
  EXPECT_TRUE(report.cancelled);
  EXPECT_EQ(report.filesDone, 1);
  EXPECT_TRUE(report.summaryText().startsWith(QStringLiteral("Cancelled after 1 of %1 files.").arg(report.filesTotal)));
  // Sessions come first in the kinds asked for, so a stop after one file leaves the sleep data
  // unsaved.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), 0);
  EXPECT_TRUE(scratchLeft().isEmpty());
}

// Lets the database itself refuse the middle one of three days, to show that a failing row takes
// neither the day before nor the day after it along.
TEST_F(GarminExportImportTest, ADayTheStoreRefusesIsAbsentAndTheOtherDaysOfItsGroupAreStoredWhole) {
  const QString root = dir_.filePath(QStringLiteral("export"));
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-05-01.json"),
                     R"([{"calendarDate": "2024-05-01", "totalSteps": 9000},
                         {"calendarDate": "2024-05-02", "totalSteps": 4000},
                         {"calendarDate": "2024-05-03", "totalSteps": 7000}])");
  // ABORT undoes the failing insert but keeps the earlier statements of a transaction, so the
  // group's other days can still be stored.
  db_->execute(QStringLiteral("CREATE TRIGGER refuse_one_day BEFORE INSERT ON garmin_daily_activity_entities "
                              "WHEN NEW.summary_id = 'garmin_uds_2024-05-02' BEGIN SELECT RAISE(ABORT, 'day refused'); END"));

  // Daily wellness is the kind asked for, yet the days are looked up under daily activity: days
  // from the daily summaries are reported on that line.
  const ExportImportReport first = run(root, {GarminHistoryFileType::dailyWellness});
  const auto* kind = first.find(QStringLiteral("dailyActivity"));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->imported, 2);
  ASSERT_EQ(kind->refused.size(), 1u);
  // The refusal names the day and not the file, since the other days of the same file were stored.
  EXPECT_EQ(kind->refused[0].file, QStringLiteral("2024-05-02"));
  EXPECT_TRUE(kind->refused[0].reason.contains(QStringLiteral("day refused"))) << kind->refused[0].reason.toStdString();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_daily_activity_entities")), 2);
  EXPECT_EQ(count(QStringLiteral("SELECT steps FROM garmin_daily_activity_entities WHERE summary_id = 'garmin_uds_2024-05-01'")), 9000);
  EXPECT_EQ(count(QStringLiteral("SELECT steps FROM garmin_daily_activity_entities WHERE summary_id = 'garmin_uds_2024-05-03'")), 7000);

  // Once the store takes it, the refused day arrives and the stored ones stay as they were.
  db_->execute(QStringLiteral("DROP TRIGGER refuse_one_day"));
  // A refused day leaves nothing behind that marks it as done, so running the import again is
  // enough to bring it in: one imported, two already stored.
  const ExportImportReport second = run(root, {GarminHistoryFileType::dailyWellness});
  EXPECT_EQ(second.find(QStringLiteral("dailyActivity"))->imported, 1);
  EXPECT_EQ(second.find(QStringLiteral("dailyActivity"))->alreadyStored, 2);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_daily_activity_entities")), 3);
}

// Numbers no reading holds (1e308, a 30-digit integer) are refused with their day and file named,
// never wrapped to -2^63 (a cast out of range) where sum(steps) then overflows; a file holding
// NaN is refused whole, named; the other days are stored as they are.
TEST_F(GarminExportImportTest, NumbersPastTheirFieldsRangeAreRefusedNamedNeverWrapped) {
  const QString root = dir_.filePath(QStringLiteral("export"));
  // Three ways past the range: a decimal number too large for any integer field, an integer of 30
  // digits, and a huge negative height. The third day has a usable step count, which must not be
  // stored without the rest. Only 4 May is good.
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-05-01.json"),
                     R"([{"calendarDate": "2024-05-01", "totalSteps": 1e308},
                         {"calendarDate": "2024-05-02", "totalSteps": 123456789012345678901234567890},
                         {"calendarDate": "2024-05-03", "totalSteps": 7000, "floorsAscendedInMeters": -1e300},
                         {"calendarDate": "2024-05-04", "totalSteps": 6000}])");
  // NaN is not valid JSON, so this file fails as a whole and not for one day, and is expected as a
  // single refusal.
  testing::writeFile(root + QStringLiteral("/DI_CONNECT/DI-Connect-Aggregator/UDSFile_2024-06-01.json"),
                     R"([{"calendarDate": "2024-06-01", "totalSteps": NaN}])");

  const ExportImportReport report = run(root, {GarminHistoryFileType::dailyWellness});
  const auto* kind = report.find(QStringLiteral("dailyActivity"));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->imported, 1);
  // The files' refusals are told with the files' kind.
  const auto* files = report.find(QStringLiteral("dailyWellness"));
  ASSERT_NE(files, nullptr) << report.summaryText().toStdString();
  // Collected by file name, with the reasons in the order reported. Looking up a name that is
  // absent creates an empty list, so the size is asserted before the reasons are read by index.
  std::map<QString, QStringList> refused;
  for (const auto& r : files->refused) refused[r.file] << r.reason;
  ASSERT_EQ(refused[QStringLiteral("UDSFile_2024-05-01.json")].size(), 3) << report.summaryText().toStdString();
  EXPECT_EQ(refused[QStringLiteral("UDSFile_2024-05-01.json")][0],
            QStringLiteral("2024-05-01: \"totalSteps\" is outside the range of its field"));
  EXPECT_EQ(refused[QStringLiteral("UDSFile_2024-05-01.json")][1],
            QStringLiteral("2024-05-02: \"totalSteps\" is outside the range of its field"));
  EXPECT_EQ(refused[QStringLiteral("UDSFile_2024-05-01.json")][2],
            QStringLiteral("2024-05-03: \"floorsAscendedInMeters\" is outside the range of its field"));
  EXPECT_EQ(refused[QStringLiteral("UDSFile_2024-06-01.json")].size(), 1) << report.summaryText().toStdString();
  // A value wrapped by a cast would show up as a negative step count.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_daily_activity_entities WHERE steps < 0")), 0);
  // Only 4 May contributes. Had the third day been stored without its floors, the sum would be
  // 13000.
  EXPECT_EQ(count(QStringLiteral("SELECT sum(steps) FROM garmin_daily_activity_entities")), 6000);
}

// The dialog's range applies to every kind with dates: what lies outside is skipped and not
// counted; no range imports every date.
TEST_F(GarminExportImportTest, TheDateRangeChoosesTheDaysOfEveryDatedKind) {
  struct Case {
    const char* name;
    // An empty end leaves the range open on that side.
    std::optional<QDate> first, last;
    QStringList sessions;  // stored ids
    int sleeps, days;
  };
  // Both ends belong to the range: 2 May to 2 May keeps that one day. From 3 May on only the
  // activity of 4 May is left, because the nights and days of the export are dated 1 and 2 May.
  const Case cases[] = {
      {"every date", std::nullopt, std::nullopt, {"1001", "1002", "1004"}, 2, 2},
      {"the second of May", QDate(2024, 5, 2), QDate(2024, 5, 2), {"1002"}, 1, 1},
      {"from the third on", QDate(2024, 5, 3), std::nullopt, {"1004"}, 0, 0},
      {"up to the first", std::nullopt, QDate(2024, 5, 1), {"1001"}, 1, 1},
  };
  const QString root = writeExportFolder();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so it is emptied before each; rows left from the case before
    // would be reported as already stored and not as imported.
    for (const char* table : {"training_sessions", "garmin_sleeps", "garmin_daily_activity_entities"})
      db_->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    options.firstDay = c.first;
    options.lastDay = c.last;
    const ExportImportReport report = run(root);
    QStringList stored;
    for (const auto& row : db_->select(QStringLiteral("SELECT id FROM training_sessions ORDER BY id")))
      stored << db::sqlValueToString(row.value(u"id")).section(QLatin1Char('_'), -1);
    EXPECT_EQ(stored, c.sessions);
    // A kind missing from the report is read as zero, so the check holds whether or not the report
    // lists a kind with nothing in the range.
    EXPECT_EQ(report.find(QStringLiteral("trainingSession")) ? report.find(QStringLiteral("trainingSession"))->imported : 0,
              c.sessions.size());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), c.sleeps);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_daily_activity_entities")), c.days);
    const auto* days = report.find(QStringLiteral("dailyActivity"));
    EXPECT_EQ(days ? days->imported : 0, c.days);
  }
}

// Chosen dates that leave out every dated record: the report names the days the export holds
// (zones and unreadable files, which have no day, do not hide it); a range that holds one of
// its days says nothing of the kind.
TEST_F(GarminExportImportTest, ARangeThatLeavesOutTheWholeExportNamesTheDaysItHolds) {
  const QString root = writeExportFolder();
  // A range that begins more than a year after the last record, so no dated record can fall into
  // it.
  options.firstDay = QDate(2025, 12, 1);
  options.lastDay = QDate(2026, 11, 30);
  const ExportImportReport outside = run(root);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM garmin_sleeps")), 0);
  // The held days span all the dated kinds: the first is shared by a session, a night and a day,
  // and the last comes only from u_1004.fit in the nested archive.
  EXPECT_EQ(outside.heldFirst, QDate(2024, 5, 1));
  EXPECT_EQ(outside.heldLast, QDate(2024, 5, 4));
  EXPECT_EQ(outside.rangeNotice(), QStringLiteral("This export holds 2024-05-01 – 2024-05-04; nothing is in the chosen range"));
  EXPECT_TRUE(outside.summaryText().contains(outside.rangeNotice()));

  // Begins on the last day the export holds, so exactly one record, the nested activity, is
  // inside.
  options.firstDay = QDate(2024, 5, 4);
  options.lastDay = QDate(2024, 12, 31);
  const ExportImportReport inside = run(root);
  EXPECT_EQ(inside.imported(QStringLiteral("trainingSession")), 1);
  // The held days are filled in only when the range left everything out, and without them the
  // notice stays empty.
  EXPECT_FALSE(inside.heldFirst.has_value());
  EXPECT_TRUE(inside.rangeNotice().isEmpty());
}

// Archives nested past the limit refuse the export by the archive's name, nothing stored (this
// used to import the shallower archives and list the deep one).
TEST_F(GarminExportImportTest, NestingDeeperThanTheLimitRefusesTheExportNamingTheArchive) {
  // One level allows the uploaded archive but not inner.zip within it.
  options.limits.maxArchiveDepth = 1;
  writeExportFolder();
  try {
    run(dir_.filePath(QStringLiteral("export")), {GarminHistoryFileType::trainingSession});
    ADD_FAILURE() << "imported";
  } catch (const history::ExportImportError& e) {
    // The message has to name the nested archive, not just the export, and give the nesting as the
    // reason.
    EXPECT_TRUE(e.message().contains(QStringLiteral("inner.zip"))) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("nested"))) << e.message().toStdString();
  }
  // The activities beside the nested archive were readable, but refusing the export means that
  // they are not stored either.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_TRUE(scratchLeft().isEmpty());
}

// A cancel while the chosen archive unpacks ends the run as cancelled, not as "nothing found".
TEST_F(GarminExportImportTest, ACancelWhileTheArchiveUnpacksIsReportedAsCancelled) {
  const QString root = writeExportFolder();
  std::vector<ZipEntry> entries;
  for (const QString& rel : testing::filesBelow(root)) {
    QFile f(QDir(root).filePath(rel));
    f.open(QIODevice::ReadOnly);
    entries.push_back({rel, f.readAll()});
  }
  // The export is packed into one zip here because a chosen folder has no archive of its own to
  // unpack at the start.
  const QString zip = dir_.filePath(QStringLiteral("garmin_export.zip"));
  testing::writeZip(zip, entries);
  std::atomic<bool> cancel{false};
  options.cancel = &cancel;
  // The flag is set by the status text of the unpacking, so the cancel arrives before any file has
  // been read for its records. The test therefore depends on how that text begins.
  const ExportImportReport report = run(zip, allKinds(), [&](const history::ExportImportProgress& p) {
    if (p.statusText.startsWith(QStringLiteral("Extracting archive"))) cancel = true;
  });
  EXPECT_TRUE(report.cancelled);
  // No number of files is checked, only that the summary opens as cancelled.
  EXPECT_TRUE(report.summaryText().startsWith(QStringLiteral("Cancelled"))) << report.summaryText().toStdString();
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM training_sessions")), 0);
  EXPECT_TRUE(scratchLeft().isEmpty());
}

}  // namespace
}  // namespace vadavuv::integrations::garmin
