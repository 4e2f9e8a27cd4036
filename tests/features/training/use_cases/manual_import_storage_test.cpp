/*
 * Runs the manual import from a file to storage and back: a test writes FIT or TCX bytes into a
 * temporary folder, importThrough drives the use case to its end, and the session is loaded by id
 * and compared with the input. The FIT builders produce values that can be worked out by hand; the
 * TCX text comes from the shared fixture. Session rows and samples are counted in separate stores,
 * so a refused sample write must leave both as they were. RecordedNotices keeps what the user
 * would be told, in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/screens/use_cases/manual_import_training_session/manual_import_training_session.h"
#include "support/training_storage_fixture.h"
#include "support/failing_sample_store.h"
#include "vadavuv_fit_codec/src/fit_file.h"
#include "vadavuv_fit_codec/src/profile/messages/course_point_message.h"
#include "vadavuv_fit_codec/src/profile/messages/developer_data_id_message.h"
#include "vadavuv_fit_codec/src/profile/messages/device_settings_message.h"
#include "vadavuv_fit_codec/src/profile/messages/field_description_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hr_zone_message.h"
#include "vadavuv_fit_codec/src/profile/messages/hrv_message.h"
#include "vadavuv_fit_codec/src/profile/messages/user_profile_message.h"
#include "vadavuv_fit_codec/src/profile/messages/weather_conditions_message.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <map>

namespace vadavuv::training {
namespace {

using namespace testing;

// Milliseconds since the epoch. The FIT builders give their times as offsets from it, and the TCX
// documents here start their first lap at the same instant.
const std::int64_t kStart = utcMs("2024-03-10T10:00:00Z");

// The notices an import shows, as "kind: title: message".
class RecordedNotices : public ImportNotices {
 public:
  void showInfo(const QString& t, const QString& m) override { shown << "info: " + t + ": " + m; }
  // The action's label and callback are dropped, so a test cannot see or trigger them through this
  // class.
  void showSuccess(const QString& t, const QString& m, const QString&, std::function<void()>) override {
    shown << "success: " + t + ": " + m;
  }
  void showError(const QString& t, const QString& m) override { shown << "error: " + t + ": " + m; }
  QStringList shown;
};

// Imports through the use case into a database and analytical store of a temporary app folder.
class ManualImportStorageTest : public fixtures::TrainingStorageTest {
 protected:
  // The file is closed, and so flushed, when f goes out of scope, before the import opens it by
  // the returned path. Writing a name again replaces the earlier content.
  QString write(const QString& name, const QByteArray& data) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
    return f.fileName();
  }
  // The byte array copies the vector's data, so the vector may be a temporary.
  QString writeFit(const QString& name, const std::vector<std::uint8_t>& b) {
    return write(name, QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())));
  }
  // The picker holds its own copy of the paths and hands them over without a dialog.
  std::vector<ImportedFileResult> import(const QStringList& paths, std::shared_ptr<ImportNotices> notices = nullptr) {
    return importThrough([paths] { return paths; }, services(), std::move(notices));
  }
  // Runs one import and returns a result for each file handled, in the order they were reported.
  // Tests pass their own storage here to import without the analytical store, or the real picker
  // to go through the dialog.
  std::vector<ImportedFileResult> importThrough(ManualImportTrainingSession::FilePicker picker,
                                                const TrainingServices& storage,
                                                std::shared_ptr<ImportNotices> notices = nullptr) {
    ManualImportTrainingSession useCase(std::move(picker), saveTrainingSession(*database, storage), notices, {});
    std::vector<ImportedFileResult> results;
    // Connected before run is called, so a file handled while run is still on the stack is
    // recorded too.
    QObject::connect(&useCase, &ManualImportTrainingSession::fileHandled,
                     [&](const ImportedFileResult& r) { results.push_back(r); });
    QEventLoop loop;
    QObject::connect(&useCase, &ManualImportTrainingSession::finished, &loop, &QEventLoop::quit);
    // Ends the wait after 30 seconds. The results are then too few, and a test's size check fails
    // instead of the whole run hanging.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    useCase.run();
    // An import that has already ended has sent finished before the loop started, and a quit sent
    // then has no effect. Entering the loop anyway would wait for the time limit.
    if (useCase.isRunning()) loop.exec();
    return results;
  }
  // The count is one row with one column, so the first value of the first row is the answer. It
  // counts whole sessions, not their sub-sessions.
  qint64 sessionRows() {
    return std::get<qint64>(database->select(QStringLiteral("SELECT COUNT(*) FROM training_sessions"), {})
                                .front()
                                .values()
                                .front());
  }

  // Shorter names for the base fixture's members. They are references, so they show the same
  // folder, database and store that services() is built on.
  QTemporaryDir& dir = dir_;
  std::shared_ptr<db::VadavuvDatabase>& database = db_;
  std::shared_ptr<duck::DuckDBService>& duck = duck_;
};

// A watch's activity file may carry settings, zones, developer data, weather, course points and
// beat intervals beside the activity (withDeviceRecords).
std::vector<std::uint8_t> twoSportFit(std::int64_t manufacturer = 1, std::int64_t hrBase = 120,
                                      bool withDeviceRecords = false) {
  // A run and a ride of 120 seconds each, back to back. The manufacturer is a parameter so that a
  // second file of the same times can get another session id, and the heart rate base so that a
  // second version can differ in its samples alone.
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(manufacturer)}, {fid::product, i(3113)}, {fid::timeCreated, i(kStart)}});
  if (withDeviceRecords) {
    // These messages are written by number and field number, before the sessions; the comments
    // name them where the fixture has no constants. Their values are read back through the codec's
    // own classes in the device records test.
    f.message(207, {{3, i(0)}, {2, i(255)}, {4, i(10)}});  // developer_data_id
    f.message(206, {{0, i(0)}, {1, i(0)}, {2, i(132)}, {3, s("Power2")}, {6, i(1)}, {8, s("W")}});
    f.message(3, {{0, s("Ann")}, {2, i(40)}, {4, r(62.5)}, {8, i(48)}});          // user_profile
    f.message(2, {{0, i(0)}, {5, r(2.0)}, {39, i(kStart)}});                      // device_settings
    f.message(8, {{254, i(0)}, {1, i(150)}, {2, s("Z2")}});                        // hr_zone
    f.message(128, {{253, i(kStart)}, {1, i(-3)}, {4, r(3.5)}, {8, s("Oulu")}});   // weather_conditions
    f.message(32, {{254, i(0)}, {1, i(kStart + 60'000)}, {5, i(8)}, {6, s("Top")}});  // course_point
  }
  f.session({{ses::startTime, i(kStart)}, {ses::totalElapsedTime, r(120)}, {ses::sport, i(1)},
             {ses::sportProfileName, s("Run")}, {ses::totalDistance, r(300)}, {ses::enhancedAvgSpeed, r(2.5)},
             {ses::totalCalories, i(30)}, {ses::avgHeartRate, i(140)}});
  // Starts exactly where the run ends. The two sports differ, which is what makes the whole a
  // multisport session.
  f.session({{ses::startTime, i(kStart + 120'000)}, {ses::totalElapsedTime, r(120)}, {ses::sport, i(2)},
             {ses::sportProfileName, s("Bike")}, {ses::totalDistance, r(600)}, {ses::totalCalories, i(20)}});
  // No lap names its session; the start times decide. The first two laps fall in the run's 120
  // seconds and the third in the ride's.
  f.lap({{lapf::startTime, i(kStart)}, {lapf::totalElapsedTime, r(60)}, {lapf::totalDistance, r(150)}});
  f.lap({{lapf::startTime, i(kStart + 60'000)}, {lapf::totalElapsedTime, r(60)}, {lapf::totalDistance, r(150)}});
  f.lap({{lapf::startTime, i(kStart + 120'000)}, {lapf::totalElapsedTime, r(120)}, {lapf::totalDistance, r(600)}});
  // k runs 1, 11, 21 up to 231, which is 24 records, 12 in each sport. k % 30 is 1, 11 or 21, so
  // with a base of 120 the heart rates are 121, 131 and 141.
  for (int k = 1; k <= 240; k += 10) {
    f.record({{rec::timestamp, i(kStart + k * 1000)}, {rec::heartRate, i(hrBase + k % 30)}, {rec::speed, r(2.5)},
              {rec::distance, r(k * 3.0)}});
    // One beat interval for each record, so 24 in all.
    if (withDeviceRecords) f.message(78, {{0, r(0.5)}});  // hrv
  }
  return f.bytes();
}

TEST_F(ManualImportStorageTest, ImportedFitLoadsBackWithSubSessionsLapsSamplesAndDevice) {
  const auto results = import({writeFit("ride.fit", twoSportFit())});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].outcome, ImportedFileResult::Outcome::imported) << results[0].error.toStdString();
  // Refers into results, which has to stay alive for as long as parsed is used.
  const TrainingSession& parsed = *results[0].session;

  // The query function returns a callable; the second pair of parentheses runs it.
  const auto loaded = getTrainingSessionById(*database, services(), parsed.id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->type, "multisport");
  EXPECT_EQ(loaded->integration, "garmin");
  // Both sports together: 120 + 120 seconds here, then 300 + 600 metres and 30 + 20 calories.
  EXPECT_EQ(loaded->duration, vadavuv::seconds(240));
  EXPECT_DOUBLE_EQ(loaded->totalDistance, 900);
  EXPECT_EQ(loaded->caloriesTotal, 50);
  ASSERT_EQ(loaded->sessions.size(), 2u);
  EXPECT_EQ(loaded->sessions[0].laps.size(), 2u);
  EXPECT_EQ(loaded->sessions[1].laps.size(), 1u);
  // The file says 2.5 m/s, and 2.5 times 3.6 is 9 km/h.
  EXPECT_NEAR(loaded->sessions[0].speedAvg, 9.0, 1e-6);
  ASSERT_TRUE(loaded->device.has_value());
  // Product 3113 becomes a name because the manufacturer is 1.
  EXPECT_EQ(loaded->device->product, "GarminProduct.fr945");
  std::size_t hr = 0;
  for (const auto& l : loaded->getLaps()) hr += l.hrSamples.size();
  // The sum over the three laps equals the number of records, so no record was lost at a lap
  // boundary or stored under two laps.
  EXPECT_EQ(hr, 24u);
}

TEST_F(ManualImportStorageTest, TheStoreHoldsAnImportedSessionAndNoOtherId) {
  const auto results = import({writeFit("ride.fit", twoSportFit())});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].outcome, ImportedFileResult::Outcome::imported) << results[0].error.toStdString();
  const QString id = results[0].session->id;

  EXPECT_TRUE(isTrainingSessionStored(*database, id));
  // The near misses rule out a prefix match in either direction. The last text would make the
  // condition true for every row if it were pasted into the SQL instead of being bound as a value.
  for (const QString& other : {id + "x", id.left(id.size() - 1), QString(), QStringLiteral("' OR '1'='1")}) {
    EXPECT_FALSE(isTrainingSessionStored(*database, other)) << other.toStdString();
  }
}

TEST_F(ManualImportStorageTest, DeviceRecordsBesideTheActivityImportAsBeforeAndDecodeThroughTheirClasses) {
  // The same bytes are imported and later decoded directly, so both halves of the test speak of
  // one file.
  const auto bytes = twoSportFit(1, 120, true);
  const auto results = import({writeFit("watch.fit", bytes)});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].outcome, ImportedFileResult::Outcome::imported) << results[0].error.toStdString();
  const auto loaded = getTrainingSessionById(*database, services(), results[0].session->id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->type, "multisport");
  EXPECT_EQ(loaded->duration, vadavuv::seconds(240));
  EXPECT_DOUBLE_EQ(loaded->totalDistance, 900);
  ASSERT_EQ(loaded->sessions.size(), 2u);
  EXPECT_EQ(loaded->sessions[0].laps.size(), 2u);
  std::size_t hr = 0;
  for (const auto& l : loaded->getLaps()) hr += l.hrSamples.size();
  EXPECT_EQ(hr, 24u);

  // The import leaves no trace of the extra messages in the loaded session checked above, so they
  // are read from the bytes again through the codec.
  const fit::FitFile file = fit::FitFile::fromBytes(bytes);
  std::shared_ptr<const fit::UserProfileMessage> profile;
  std::shared_ptr<const fit::DeviceSettingsMessage> settings;
  std::shared_ptr<const fit::HrZoneMessage> zone;
  std::shared_ptr<const fit::DeveloperDataIdMessage> developer;
  std::shared_ptr<const fit::FieldDescriptionMessage> description;
  std::shared_ptr<const fit::WeatherConditionsMessage> weather;
  std::shared_ptr<const fit::CoursePointMessage> point;
  int beats = 0;
  for (const fit::FitRecord& r : file.records()) {
    // A record is tried against each class and gives null for those it does not belong to. The
    // fixture writes one message of each of these kinds, so keeping the last match loses nothing.
    if (auto m = r.shared<fit::UserProfileMessage>()) profile = m;
    if (auto m = r.shared<fit::DeviceSettingsMessage>()) settings = m;
    if (auto m = r.shared<fit::HrZoneMessage>()) zone = m;
    if (auto m = r.shared<fit::DeveloperDataIdMessage>()) developer = m;
    if (auto m = r.shared<fit::FieldDescriptionMessage>()) description = m;
    if (auto m = r.shared<fit::WeatherConditionsMessage>()) weather = m;
    if (auto m = r.shared<fit::CoursePointMessage>()) point = m;
    // Counts an interval when its value came through as exactly 0.5, so a wrongly decoded one
    // lowers the total.
    if (auto m = r.shared<fit::HrvMessage>()) beats += m->time() == 0.5 ? 1 : 0;
  }
  // The checks below dereference all seven pointers, so a missing message has to end the test
  // here.
  ASSERT_TRUE(profile && settings && zone && developer && description && weather && point);
  // describe puts text in quotation marks, unlike the numbers below.
  EXPECT_EQ(fit::describe(profile->getFieldValue(0)), "\"Ann\"");
  EXPECT_DOUBLE_EQ(*fit::toDouble(profile->getFieldValue(4)), 62.5);
  // The times in these messages come back in epoch milliseconds, the unit the fixture wrote them
  // in.
  EXPECT_EQ(fit::describe(settings->getFieldValue(39)), std::to_string(kStart));
  EXPECT_DOUBLE_EQ(*fit::toDouble(settings->getFieldValue(5)), 2.0);
  EXPECT_EQ(fit::describe(zone->getFieldValue(1)), "150");
  EXPECT_EQ(fit::describe(developer->getFieldValue(4)), "10");
  EXPECT_EQ(description->fieldName(), "Power2");
  EXPECT_EQ(weather->timestamp(), kStart);
  EXPECT_DOUBLE_EQ(*fit::toDouble(weather->getFieldValue(4)), 3.5);
  EXPECT_EQ(fit::describe(weather->getFieldValue(1)), "-3");
  EXPECT_EQ(point->timestamp(), kStart + 60'000);
  EXPECT_EQ(point->type(), 8);
  EXPECT_EQ(beats, 24);
}

TEST_F(ManualImportStorageTest, BadFilesChangeNothingStored) {
  import({writeFit("ride.fit", twoSportFit())});
  ASSERT_EQ(sessionRows(), 1);
  auto broken = twoSportFit();
  // Half of the bytes are gone, so the file starts like a real FIT file but ends too early.
  broken.resize(broken.size() / 2);
  const auto results =
      import({writeFit("broken.fit", broken), write("broken.tcx", "<TrainingCenterDatabase><Activities><Activity>"),
              write("empty.tcx", tcxDocument(QString()).toUtf8())});
  for (const auto& r : results) EXPECT_EQ(r.outcome, ImportedFileResult::Outcome::failed);
  EXPECT_EQ(sessionRows(), 1);
  // A second import of the same FIT file replaces the stored session.
  import({writeFit("again.fit", twoSportFit())});
  // The same recording gets the same id, so the row count stays at one instead of growing to two.
  EXPECT_EQ(sessionRows(), 1);
}

TEST_F(ManualImportStorageTest, AFailedSampleWriteIsAnErrorForThatFileAndKeepsTheStoredSession) {
  // A base of 100 gives heart rates of 101, 111 and 121, all below the limit of 140 set later, so
  // the stored samples satisfy it.
  const auto first = import({writeFit("ride.fit", twoSportFit(1, 100))});
  ASSERT_EQ(first.at(0).outcome, ImportedFileResult::Outcome::imported);
  const QString id = first[0].session->id;
  // Asks the store again on each call, so the later check sees the state after the failed import.
  const auto sampleCount = [&] {
    return duck::toInt(duck->getConnection()->query(QStringLiteral("SELECT COUNT(*) FROM training_samples")).rows[0][0]);
  };
  ASSERT_EQ(sampleCount(), 24);

  // The same recording with higher heart rates, while the analytical store refuses them.
  ::vadavuv::testing::rejectTrainingSamplesFromHr(*duck, 140);
  auto notices = std::make_shared<RecordedNotices>();
  // Times and manufacturer are unchanged, so this import aims at the stored session. Its rates of
  // 141 to 161 are all refused by the store.
  const auto results = import({writeFit("ride.fit", twoSportFit(1, 140))}, notices);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::failed);
  EXPECT_THAT(results[0].error.toStdString(), ::testing::HasSubstr("could not be saved"));
  // The store's own reason is passed on in the error, not just the fact that saving failed.
  EXPECT_THAT(results[0].error.toStdString(), ::testing::HasSubstr("CHECK"));
  // The first notice announces the import and the second reports its end; the failure adds no
  // third one.
  ASSERT_EQ(notices->shown.size(), 2);
  EXPECT_TRUE(notices->shown[1].startsWith("error: Error: ride.fit: could not be saved")) << notices->shown[1].toStdString();
  // Had the old rows been removed before the new samples were accepted, the session or its 24
  // samples would now be missing.
  EXPECT_EQ(sessionRows(), 1);
  EXPECT_EQ(sampleCount(), 24);
  const auto loaded = getTrainingSessionById(*database, services(), id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->getLaps().size(), 3u);
  // The counts alone could hide a swap. Rates below 140 show that these are still the samples of
  // the first import.
  for (const auto& lap : loaded->getLaps())
    for (const auto& e : lap.hrSamples) EXPECT_LT(e.value, 140);
}

// The value passes the TCX reader, which sets no upper limit at 300, and is stopped on the way
// into the store. The message names the series, the value and the time, so the user can find the
// sample.
TEST_F(ManualImportStorageTest, AHeartRateTheStoreCannotHoldFailsTheImportWithItsReason) {
  const QString points = tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>300</Value></HeartRateBpm>");
  auto notices = std::make_shared<RecordedNotices>();
  const auto results = import(
      {write("run.tcx", tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>200</DistanceMeters>", points)).toUtf8())},
      notices);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::failed);
  EXPECT_THAT(results[0].error.toStdString(), ::testing::HasSubstr("hr sample 300 at 2024-03-10T10:00:01.000Z"));
  EXPECT_EQ(notices->shown.back().left(7), "error: ");
  // The session row must not stay behind when its samples are refused.
  EXPECT_EQ(sessionRows(), 0);
}

// Ten hours at 1 Hz with every record field near the ends of its stored type, and gaps: a
// heart rate up to 254, cadence up to 254, power up to 65,534, positions out to the poles and
// the date line, altitude from -500 m; every 7th record has no power, every 11th no position.
// `shift` changes every value and `seconds` the length, for a second version of the same ride.
std::vector<std::uint8_t> tenHourFit(int seconds = 36'000, int shift = 0) {
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::serialNumber, i(3'990'000'000)},
            {fid::timeCreated, i(kStart)}});
  f.session({{ses::startTime, i(kStart)}, {ses::totalElapsedTime, r(seconds)}, {ses::sport, i(2)},
             {ses::totalDistance, r(seconds * 8.0)}});
  // One lap for each started 1000 seconds: 36 for ten hours. Nine hours give 33, the last one
  // being min(1000, 32,400 - 32,000) = 400 seconds long.
  for (int l = 0; l * 1000 < seconds; ++l)
    f.lap({{lapf::startTime, i(kStart + l * 1'000'000LL)}, {lapf::totalElapsedTime, r(std::min(1000, seconds - l * 1000))},
           {lapf::totalDistance, r(8000)}});
  for (int k = 0; k < seconds; ++k) {
    // Most values depend on v, so a shift of 1 changes them while the times, the distances and the
    // places of the gaps still follow k.
    const int v = k + shift;
    FitFields fields{{rec::timestamp, i(kStart + k * 1000LL)},
                     {rec::heartRate, i(v % 255)},
                     {rec::cadence, i((v * 7) % 255)},
                     {rec::altitude, r(-500.0 + (v % 13'000) * 0.2 + 0.2)},
                     {rec::distance, r(k * 8.31)},
                     {rec::speed, r((v % 65'000) * 0.001)}};
    // The field is left out rather than written as zero, so the stored session must have no power
    // sample at that second.
    if (k % 7 != 3) fields.push_back({rec::power, i((v * 977) % 65'535)});
    if (k % 11 != 5) {
      // The largest signed 32-bit value. Even and odd records take opposite ends for the latitude,
      // so neighbouring points lie as far apart as possible, and a loss of precision or of the
      // sign would show.
      const std::int64_t edge = 2'147'483'647;
      fields.push_back({rec::positionLat, i(v % 2 ? edge - v : -edge + v)});
      fields.push_back({rec::positionLong, i(v % 3 ? -edge + 3 * v : edge - v)});
    }
    f.record(std::move(fields));
  }
  return f.bytes();
}

// Every sample of a session by series and time: the value of the first lap that has one, as
// the stored type holds it (altitude, distance and speed are single precision).
// Keyed by the series' index in kSeriesNames (a number compares faster than a name, and there are
// hundreds of thousands of samples).
const char* const kSeriesNames[] = {"hr", "cadence", "power", "altitude", "distance", "speed", "latitude", "longitude"};

std::map<std::pair<int, qint64>, double> sampleValues(const TrainingSession& s) {
  std::map<std::pair<int, qint64>, double> out;
  // emplace leaves an existing key alone, so when two laps hold a sample for the same instant the
  // earlier lap's value is kept. This makes the result independent of whether such a sample is
  // repeated.
  const auto add = [&](int series, const auto& samples, auto value) {
    for (const auto& e : samples) out.emplace(std::pair{series, e.us}, value(e.value));
  };
  const auto same = [](auto v) { return static_cast<double>(v); };
  // Rounding to single precision and back puts the decoded and the loaded value on the same
  // footing. Without it a distance such as 8.31 would differ in its last digits and an exact
  // comparison would fail.
  const auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  for (const Lap& lap : s.getLaps()) {
    add(0, lap.hrSamples, same);
    add(1, lap.cadenceSamples, same);
    add(2, lap.powerSamples, same);
    add(3, lap.altitudeSamples, single);
    add(4, lap.distanceSamples, single);
    add(5, lap.speedSamples, single);
    // Positions are not rounded, so latitude and longitude must come back with full double
    // precision. One position sample fills two series.
    add(6, lap.positionSamples, [](const Position& p) { return p.lat; });
    add(7, lap.positionSamples, [](const Position& p) { return p.lng; });
  }
  return out;
}

TEST_F(ManualImportStorageTest, ATenHourRideLoadsBackAsItsFileDecodesWhenFirstImportedShortenedAndImportedAgain) {
  // A first save appends; a second version of the ride replaces the stored rows (times that go,
  // times that stay with new values); the full ride again appends the times that came back.
  const std::vector<std::uint8_t> whole = tenHourFit();
  // The versions are imported one after another into the same store, so each pass starts from what
  // the one before left behind.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } versions[] = {{"first import", whole}, {"nine hours, other values", tenHourFit(32'400, 1)}, {"whole ride again", whole}};
  for (const auto& version : versions) {
    SCOPED_TRACE(version.name);
    const auto results = import({writeFit("ride.fit", version.bytes)});
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].outcome, ImportedFileResult::Outcome::imported) << results[0].error.toStdString();
    // Decoded straight from the bytes, without the storage, to serve as the expected result.
    const auto parsed = fitparser::parseFit(version.bytes);
    ASSERT_TRUE(parsed.has_value());
    const TrainingSession& decoded = *parsed;
    const auto loaded = getTrainingSessionById(*database, services(), results[0].session->id)();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->startTime, decoded.startTime);
    EXPECT_EQ(loaded->duration, decoded.duration);
    EXPECT_DOUBLE_EQ(loaded->totalDistance, decoded.totalDistance);
    ASSERT_EQ(loaded->getLaps().size(), decoded.getLaps().size());
    for (std::size_t l = 0; l < decoded.getLaps().size(); ++l) {
      EXPECT_EQ(loaded->getLaps()[l].startTime, decoded.getLaps()[l].startTime) << l;
      EXPECT_EQ(loaded->getLaps()[l].duration, decoded.getLaps()[l].duration) << l;
    }
    const auto stored = sampleValues(*loaded);
    const auto expected = sampleValues(decoded);
    // Guards against comparing two nearly empty maps. Even the nine-hour version writes about
    // 248,000 values: five series in each record, power in 6 of 7, and two position values in 10
    // of 11.
    ASSERT_GT(expected.size(), 200'000u);
    // The loop below looks up just the expected keys. Samples left over from the tenth hour after
    // the shorter import would show here and nowhere else.
    EXPECT_EQ(stored.size(), expected.size());
    int differing = 0;
    for (const auto& [key, value] : expected) {
      const auto it = stored.find(key);
      // The mismatch is tested before the counter goes up, so the counter holds all differences
      // while at most five are printed.
      if ((it == stored.end() || it->second != value) && ++differing <= 5)
        ADD_FAILURE() << kSeriesNames[key.first] << " at " << key.second << " us: file " << value << ", stored "
                      << (it == stored.end() ? QStringLiteral("none") : QString::number(it->second, 'g', 17)).toStdString();
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(ManualImportStorageTest, ImportedTcxLoadsBack) {
  const QString points = tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>130</Value></HeartRateBpm>") +
                         tcxTrackpoint("2024-03-10T10:01:00Z", "<HeartRateBpm><Value>135</Value></HeartRateBpm>");
  // The extension is in capitals here: the reader has to be chosen without regard to letter case.
  const auto results = import({write("run.TCX", tcxDocument(tcxLap("2024-03-10T10:00:00Z",
                                                                   "<DistanceMeters>200</DistanceMeters>", points))
                                                    .toUtf8())});
  ASSERT_EQ(results.size(), 1u);
  ASSERT_EQ(results[0].outcome, ImportedFileResult::Outcome::imported) << results[0].error.toStdString();
  const auto loaded = getTrainingSessionById(*database, services(), results[0].session->id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->sessions.size(), 1u);
  EXPECT_EQ(loaded->getLaps().size(), 1u);
  EXPECT_EQ(loaded->getLaps()[0].hrSamples.size(), 2u);
  // The name comes from the fixture's default Creator element, so the device has survived the way
  // through the database.
  EXPECT_EQ(loaded->device->product, "Forerunner 945");
}

TEST_F(ManualImportStorageTest, TwoFilesOfOneRideKeepTheirOwnLaps) {
  // A TCX file and another maker's FIT file of the same ride: the sessions get different ids,
  // while their laps start at the same instants.
  const QString points = tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>130</Value></HeartRateBpm>");
  const QString tcx = tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>150</DistanceMeters>", points) +
                                  tcxLap("2024-03-10T10:01:00Z", "<DistanceMeters>150</DistanceMeters>", points));
  // The TCX file is imported first, so the FIT laps with the same start times arrive while its own
  // are already stored. Manufacturer 32 keeps the FIT file apart from those of the other tests.
  const auto results = import({write("ride.tcx", tcx.toUtf8()), writeFit("ride.fit", twoSportFit(32))});
  ASSERT_EQ(results.size(), 2u);
  for (const auto& r : results) ASSERT_EQ(r.outcome, ImportedFileResult::Outcome::imported) << r.error.toStdString();
  const auto tcxSession = getTrainingSessionById(*database, services(), results[0].session->id)();
  const auto fitSession = getTrainingSessionById(*database, services(), results[1].session->id)();
  ASSERT_TRUE(tcxSession && fitSession);
  // Equal ids would mean that one file had replaced the other, and the lap counts below would
  // prove nothing.
  ASSERT_NE(tcxSession->id, fitSession->id);
  // Two and three laps show that neither import took over or overwrote a lap of the other.
  EXPECT_EQ(tcxSession->getLaps().size(), 2u);
  EXPECT_EQ(fitSession->getLaps().size(), 3u);
  // The session's id in front of the lap's keeps laps with the same start apart.
  for (const auto& lap : fitSession->getLaps()) EXPECT_TRUE(lap.id.startsWith(fitSession->id + "_"));
}

TEST_F(ManualImportStorageTest, EveryFileChosenInTheDialogIsImported) {
  const QString points = tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>130</Value></HeartRateBpm>");
  write("run.tcx", tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>150</DistanceMeters>", points)).toUtf8());
  writeFit("ride.fit", twoSportFit(32));
  // The user picks both files in the app's own dialog.
  bool picked = false;
  // The dialog blocks the caller, so this is queued beforehand and runs inside the dialog's own
  // event loop.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialog->setDirectory(dir.path());
    // Qt's own dialog has a child of this name and a system dialog does not. Rejecting in that
    // case closes the dialog, so the test fails on picked instead of waiting.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) return dialog->reject();
    // Several names in one field have to be quoted; they are resolved against the directory set
    // above.
    name->setText(QStringLiteral("\"run.tcx\" \"ride.fit\""));
    picked = true;
    // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own version still runs and checks the names.
    static_cast<QDialog*>(dialog)->accept();  // the dialog's own Open, as the button does
  });
  auto notices = std::make_shared<RecordedNotices>();
  // The application's real picker takes the place of a fixed list of paths here.
  const auto results = importThrough(pickTrainingFiles, services(), notices);
  ASSERT_TRUE(picked) << "no file dialog";
  ASSERT_EQ(results.size(), 2u);
  for (const auto& r : results) EXPECT_EQ(r.outcome, ImportedFileResult::Outcome::imported) << r.error.toStdString();
  EXPECT_EQ(sessionRows(), 2);
  EXPECT_EQ(notices->shown, (QStringList{"info: Importing: Importing 2 sessions", "success: Imported: Imported 2 sessions"}));
}

// Four files, two good and two refused: one notice at the end says both counts and why each
// refused file was refused (a snackbar for each would leave only the last one standing).
TEST_F(ManualImportStorageTest, ASeveralFileImportEndsWithOneSummaryOfEveryOutcome) {
  const QString points = tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>130</Value></HeartRateBpm>");
  // Good and refused files alternate, so a refusal has to leave the files after it untouched. The
  // last one is refused for its document type.
  const QStringList paths{
      write("run.tcx", tcxDocument(tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>150</DistanceMeters>", points)).toUtf8()),
      write("broken.fit", QByteArray("not a FIT file at all")), writeFit("ride.fit", twoSportFit(32)),
      write("entity_bomb.tcx", QByteArray("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\">]>"
                                          "<TrainingCenterDatabase>&lol;</TrainingCenterDatabase>"))};
  auto notices = std::make_shared<RecordedNotices>();
  const auto results = import(paths, notices);
  ASSERT_EQ(results.size(), 4u);
  // The expected notice is built from the results' own errors, which ties the two together without
  // fixing the wording of each reason.
  QStringList reasons;
  for (const auto& r : results)
    if (r.outcome == ImportedFileResult::Outcome::failed) reasons << QFileInfo(r.path).fileName() + ": " + r.error;
  ASSERT_EQ(reasons.size(), 2) << reasons.join("; ").toStdString();
  EXPECT_EQ(sessionRows(), 2);
  // The whole list is compared, so a separate notice for a single file would fail the test. The
  // reasons stand in the order of the files.
  EXPECT_EQ(notices->shown, (QStringList{"info: Importing: Importing 4 sessions",
                                         "error: Some files not imported: Imported 2 sessions, refused 2 files:\n" +
                                             reasons.join("\n")}));
}

TEST_F(ManualImportStorageTest, WithoutTheAnalyticalStoreAFileWithSamplesFailsWithItsReason) {
  TrainingServices withoutStore = services();
  // The change is made to a local copy of the services, so the fixture's own store stays open.
  withoutStore.analytical.reset();
  withoutStore.analyticalUnavailableReason = QStringLiteral("another Vadavuv holds the analytical database");
  auto notices = std::make_shared<RecordedNotices>();
  // The file is written when the use case asks for its paths, which happens inside importThrough.
  const auto results = importThrough([this] { return QStringList{writeFit("ride.fit", twoSportFit())}; }, withoutStore,
                                     notices);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, ImportedFileResult::Outcome::failed);
  // The reason given above must appear word for word at the end of the notice, after the file's
  // name and what could not be done.
  EXPECT_EQ(notices->shown.back(),
            "error: Error: ride.fit: could not be saved: its samples cannot be stored: another Vadavuv holds the "
            "analytical database");
  // The database itself was available, yet the session is not saved without its samples.
  EXPECT_EQ(sessionRows(), 0);
}

}  // namespace
}  // namespace vadavuv::training
