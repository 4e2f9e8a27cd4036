#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/session_effort.h"
#include "features/training/load/training_load_service.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "support/training_storage_fixture.h"
#include "features/training/screens/load/session_effort_section.h"
#include "l10n/app_localizations.h"
#include "l10n/number_format.h"
#include "support/event_driving.h"
#include "utils/work_pool.h"
#include <QLabel>
#include <tuple>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <vector>

namespace vadavuv::training {
namespace {

using testing::FitFields;
using testing::FitFixture;

const std::int64_t kLoadFileStart = testing::utcMs("2024-03-10T10:00:00Z");
constexpr int kLoadFileSeconds = 600;

// One lap of ten minutes recorded every second; `sport` is the FIT sport number, `profile` the
// sport profile's name (none: the parser names the sport itself).
TrainingSession parsedLoadFit(std::int64_t sport, const char* profile, bool power, bool heartRate) {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kLoadFileStart)}});
  FitFields session{{ses::startTime, i(kLoadFileStart)}, {ses::totalElapsedTime, r(kLoadFileSeconds)}, {ses::sport, i(sport)}};
  if (profile) session.push_back({ses::sportProfileName, s(profile)});
  f.session(session);
  f.lap({{lapf::startTime, i(kLoadFileStart)}, {lapf::totalElapsedTime, r(kLoadFileSeconds)}, {lapf::sport, i(sport)}});
  for (int k = 1; k <= kLoadFileSeconds; ++k) {
    FitFields record{{rec::timestamp, i(kLoadFileStart + k * 1000)}, {rec::speed, r(10.0 / 3.0)},
                     {rec::distance, r(k * 10.0 / 3.0)}};
    if (power) record.push_back({rec::power, i(200)});
    if (heartRate) record.push_back({rec::heartRate, i(125)});
    f.record(record);
  }
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

// The same ten minutes as a TCX activity of the given sport.
TrainingSession parsedLoadTcx(const QString& sport) {
  QString points;
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(kLoadFileStart, QTimeZone::utc());
  for (int k = 1; k <= kLoadFileSeconds; ++k) {
    points += testing::tcxTrackpoint(
        start.addSecs(k).toString(Qt::ISODate),
        QStringLiteral("<HeartRateBpm><Value>125</Value></HeartRateBpm><Extensions><ns3:TPX><ns3:Speed>3.3333333"
                       "</ns3:Speed><ns3:Watts>200</ns3:Watts></ns3:TPX></Extensions>"));
  }
  const QString lap = testing::tcxLap(start.toString(Qt::ISODate),
                                      QStringLiteral("<TotalTimeSeconds>600</TotalTimeSeconds>"), points);
  auto parsed = tcxparser::parseTcx(testing::tcxDocument(lap, sport));
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

// A ride of laps recorded every second, one power value per record (0 for a dropout or
// coasting), heart rate throughout; `sport` the FIT sport number.
TrainingSession parsedRideFit(const std::vector<int>& lapSeconds, const std::vector<double>& watts,
                              std::int64_t sport = 2, const char* profile = nullptr) {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kLoadFileStart)}});
  FitFields session{{ses::startTime, i(kLoadFileStart)}, {ses::totalElapsedTime, r(double(watts.size()))},
                    {ses::sport, i(sport)}};
  if (profile) session.push_back({ses::sportProfileName, s(profile)});
  f.session(session);
  std::int64_t lapStart = kLoadFileStart;
  for (const int seconds : lapSeconds) {
    f.lap({{lapf::startTime, i(lapStart)}, {lapf::totalElapsedTime, r(seconds)}, {lapf::sport, i(sport)}});
    lapStart += seconds * 1000LL;
  }
  for (std::size_t k = 0; k < watts.size(); ++k) {
    const auto t = static_cast<std::int64_t>(k + 1);
    f.record({{rec::timestamp, i(kLoadFileStart + t * 1000)}, {rec::speed, r(8.0)}, {rec::distance, r(t * 8.0)},
              {rec::power, i(std::llround(watts[k]))}, {rec::heartRate, i(140)}});
  }
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

// Coggan's definitions on 1 s samples: NP the fourth root of the mean fourth power of the 30 s
// rolling means (from the 30th second on), IF = NP / FTP, TSS = seconds x NP x IF / (FTP x
// 3600) x 100 over the seconds the samples span.
double publishedTss(const std::vector<double>& watts, double ftp) {
  double fourth = 0.0;
  int windows = 0;
  for (std::size_t k = 29; k < watts.size(); ++k) {
    double sum = 0.0;
    for (std::size_t j = k - 29; j <= k; ++j) sum += watts[j];
    fourth += std::pow(sum / 30.0, 4);
    ++windows;
  }
  const double np = std::pow(fourth / windows, 0.25);
  const double intensity = np / ftp;
  return double(watts.size() - 1) * np * intensity / (ftp * 3600.0) * 100.0;
}

// The scores of ten minutes (599 one-second steps of a 600 s lap) at the fallback thresholds.
constexpr double kStepShare = 599.0 / 600.0;
const double kTenMinutesAtThreshold = kStepShare * 100.0 * 600.0 / 3600.0;  // TSS at FTP, RSS at threshold pace
const double kTenMinutesTrimp = 599.0 / 60.0 * 0.5 * 0.64 * std::exp(0.96);   // 125 bpm of 60..190

// The stored samples carry speeds and loads in the analytical store's precision.
constexpr double kLoadTolerance = 0.02;

// Parsed files saved with the analyses of every import, then read back as the details page does.
class TrainingLoadFromFilesTest : public fixtures::TrainingStorageTest {
 protected:
  double storedLoad(const TrainingSession& parsed,
                    std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athlete = nullptr) {
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(std::move(athlete));
    saveTrainingSession(*db_, saving)(parsed, SaveTrainingSessionOptions{true, true});
    const auto loaded = getTrainingSessionById(*db_, services(), parsed.id)();
    EXPECT_TRUE(loaded.has_value());
    return loaded ? TrainingLoadService::getTotalEffortForSession(*loaded) : -1.0;
  }

  // The athlete's settings file in a folder of its own, read from disk.
  std::shared_ptr<athlete::FileAthleteSettingsRepository> athleteFolder(const QString& name) {
    return std::make_shared<athlete::FileAthleteSettingsRepository>(dir_.filePath(name));
  }
};

TEST_F(TrainingLoadFromFilesTest, ParsedFilesAreScoredByTheSportTheirSessionNames) {
  struct Case {
    const char* what;
    TrainingSession session;
    double expected;
  };
  const Case cases[] = {
      {"FIT ride with power and heart rate: TSS", parsedLoadFit(2, nullptr, true, true), kTenMinutesAtThreshold},
      {"FIT ride with a \"Bike\" profile", parsedLoadFit(2, "Bike", true, true), kTenMinutesAtThreshold},
      {"FIT ride with power and no heart rate: still TSS", parsedLoadFit(2, nullptr, true, false),
       kTenMinutesAtThreshold},
      {"FIT run without a threshold pace: TRIMP", parsedLoadFit(1, "Run", false, true), kTenMinutesTrimp},
      {"FIT swim: TRIMP", parsedLoadFit(5, nullptr, true, true), kTenMinutesTrimp},
      {"TCX ride: TSS", parsedLoadTcx(QStringLiteral("Biking")), kTenMinutesAtThreshold},
      {"TCX run without a threshold pace: TRIMP", parsedLoadTcx(QStringLiteral("Running")), kTenMinutesTrimp},
  };
  for (const Case& c : cases) EXPECT_NEAR(storedLoad(c.session), c.expected, kLoadTolerance) << c.what;
}

TEST_F(TrainingLoadFromFilesTest, ARideIsScoredByTheNormalisedPowerOfTheWholeRideDropoutsAndCoastingIncluded) {
  // 15 min steady with a dropout every 97 s, 20 min of 3 min at 320 W and 1 min coasting, 10 min
  // at 200 W with 90 s coasting downhill.
  std::vector<double> watts;
  for (int k = 0; k < 900; ++k) watts.push_back(k % 97 == 50 ? 0.0 : 180.0 + 40.0 * std::sin(k / 50.0));
  for (int k = 0; k < 1200; ++k) watts.push_back(k % 240 < 180 ? 320.0 : 0.0);
  for (int k = 0; k < 600; ++k) watts.push_back(k >= 200 && k < 290 ? 0.0 : 200.0);
  for (double& w : watts) w = std::round(w);  // FIT power is whole watts
  auto rider = athleteFolder(QStringLiteral("rider"));
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.ftp = 250;
  rider->saveAthleteSettings(settings);

  for (const char* profile : {static_cast<const char*>(nullptr), "Cycling"}) {
    const TrainingSession ride = parsedRideFit({900, 1200, 600}, watts, 2, profile);
    ASSERT_EQ(ride.sessions.size(), 1u);
    ASSERT_EQ(ride.sessions.front().laps.size(), 3u);
    EXPECT_NEAR(storedLoad(ride, rider), publishedTss(watts, 250), kLoadTolerance) << (profile ? profile : "none");
    const auto loaded = getTrainingSessionById(*db_, services(), ride.id)();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(determineEffortType(*loaded, LoadSettings::from(settings)).label, QStringLiteral("Power-based (TSS)"));
  }
}

TEST_F(TrainingLoadFromFilesTest, TheLabelNamesTheScoreTheLoadCameFrom) {
  // A run with a power meter and no threshold pace is scored by heart rate, and says so.
  const std::vector<double> watts(600, 280.0);
  const TrainingSession run = parsedRideFit({600}, watts, 1, "Run");
  const double trimp = 599.0 / 60.0 * 80.0 / 130.0 * 0.64 * std::exp(1.92 * 80.0 / 130.0);  // 140 bpm of 60..190
  EXPECT_NEAR(storedLoad(run), trimp, kLoadTolerance);
  const auto loaded = getTrainingSessionById(*db_, services(), run.id)();
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(determineEffortType(*loaded).label, QStringLiteral("HR-based (TRIMP)"));
}

// A brick as a multisport watch records it: 15 minutes of riding at 250 W (FTP 250), then ten
// minutes of running by heart rate alone, two sessions in one file, a record every second.
TrainingSession parsedBrickFit() {
  using namespace testing;
  constexpr int kRide = 900, kRun = 600;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kLoadFileStart)}});
  const std::int64_t runStart = kLoadFileStart + kRide * 1000LL;
  f.session({{ses::startTime, i(kLoadFileStart)}, {ses::totalElapsedTime, r(kRide)}, {ses::sport, i(2)}, {ses::sportProfileName, s("Bike")}});
  f.session({{ses::startTime, i(runStart)}, {ses::totalElapsedTime, r(kRun)}, {ses::sport, i(1)}, {ses::sportProfileName, s("Run")}});
  f.lap({{lapf::startTime, i(kLoadFileStart)}, {lapf::totalElapsedTime, r(kRide)}, {lapf::sport, i(2)}});
  f.lap({{lapf::startTime, i(runStart)}, {lapf::totalElapsedTime, r(kRun)}, {lapf::sport, i(1)}});
  for (int k = 0; k < kRide; ++k)
    f.record({{rec::timestamp, i(kLoadFileStart + k * 1000LL)}, {rec::speed, r(8.0)}, {rec::distance, r(k * 8.0)},
              {rec::power, i(250)}, {rec::heartRate, i(140)}});
  for (int k = 0; k < kRun; ++k)
    f.record({{rec::timestamp, i(runStart + k * 1000LL)}, {rec::speed, r(3.2)}, {rec::distance, r(k * 3.2)},
              {rec::heartRate, i(140)}});
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

// A total of a ride's TSS and a run's TRIMP says it is mixed, and each leg shows its own load and
// what it is based on; the references are the published TSS and TRIMP of each leg.
TEST_F(TrainingLoadFromFilesTest, AMultisportLoadSaysItIsMixedAndEachLegShowsItsOwn) {
  auto athlete = athleteFolder(QStringLiteral("triathlete"));
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.ftp = 250;
  settings.maxHeartRate = 190;
  athlete->saveAthleteSettings(settings);
  const TrainingSession brick = parsedBrickFit();
  ASSERT_EQ(brick.sessions.size(), 2u);
  const double total = storedLoad(brick, athlete);
  const auto loaded = getTrainingSessionById(*db_, services(), brick.id)();
  ASSERT_TRUE(loaded.has_value());
  const LoadSettings scored = LoadSettings::from(settings);

  // Each leg's score over the seconds its own records span as imported (where a leg's first
  // record goes is the lap assignment's matter, not this one's).
  const auto spanOf = [](const auto& series) {
    return series.isEmpty() ? 0.0 : double(wholeSeconds(series.lastTime().difference(series.firstTime())));
  };
  const double ridePowerSpan = spanOf(brick.sessions[0].laps.front().powerSamples);
  const double rideTss = publishedTss(std::vector<double>(std::size_t(ridePowerSpan) + 1, 250.0), 250);
  const double runTrimp = spanOf(brick.sessions[1].laps.front().hrSamples) / 60.0 * 80.0 / 130.0 * 0.64 * std::exp(1.92 * 80.0 / 130.0);  // 140 bpm of 60..190
  EXPECT_GE(spanOf(brick.sessions[1].laps.front().hrSamples), 597.0);
  EXPECT_NEAR(total, rideTss + runTrimp, 2 * kLoadTolerance);
  EXPECT_EQ(determineEffortType(*loaded, scored).label, QStringLiteral("Mixed (TSS + TRIMP)"));

  const auto legs = legLoads(*loaded, scored);
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0].sport, "cycling");
  EXPECT_NEAR(legs[0].load, rideTss, kLoadTolerance);
  EXPECT_EQ(legs[0].type.label, QStringLiteral("Power-based (TSS)"));
  EXPECT_EQ(legs[1].sport, "running");
  EXPECT_NEAR(legs[1].load, runTrimp, kLoadTolerance);
  EXPECT_EQ(legs[1].type.label, QStringLiteral("HR-based (TRIMP)"));

  // On the page, in both languages.
  for (const auto& [locale, mixed, power] : std::vector<std::tuple<QString, QString, QString>>{
           {"en", "Mixed (TSS + TRIMP)", "Power-based (TSS)"}, {"fi", "Yhdistelmä (TSS + TRIMP)", "Tehoon perustuva (TSS)"}}) {
    SCOPED_TRACE(locale.toStdString());
    l10n::AppLocalizations::setCurrentLocale(locale);
    SessionEffortSection section(*loaded, {}, nullptr, scored);
    waitForWorkPool();
    test::processPendingEvents();
    ASSERT_NE(section.findChild<QLabel*>(QStringLiteral("effortType")), nullptr);
    EXPECT_EQ(section.findChild<QLabel*>(QStringLiteral("effortType"))->text(), mixed);
    const auto rows = section.findChildren<QWidget*>(QStringLiteral("legLoad"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("legLoadValue"))->text(), l10n::formatFixed(legs[0].load, 1));
    EXPECT_EQ(rows[0]->findChild<QLabel*>(QStringLiteral("legLoadKind"))->text(), power);
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("legLoadValue"))->text(), l10n::formatFixed(legs[1].load, 1));
  }
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
}

TEST_F(TrainingLoadFromFilesTest, RunsAreScoredByPaceAgainstTheAthletesThresholdPace) {
  auto runner = athleteFolder(QStringLiteral("runner"));
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.ftpa = 300;  // 5:00 per km, the pace of the files
  runner->saveAthleteSettings(settings);
  EXPECT_NEAR(storedLoad(parsedLoadFit(1, "Run", false, true), runner), kTenMinutesAtThreshold, kLoadTolerance);
  EXPECT_NEAR(storedLoad(parsedLoadTcx(QStringLiteral("Running")), runner), kTenMinutesAtThreshold, kLoadTolerance);
}

TEST_F(TrainingLoadFromFilesTest, OneRuleForThresholdsTheAthletesWhenStoredElseTheFallbacks) {
  const auto thresholdsOf = [](std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository) {
    const LoadSettings s = TrainingLoadService(std::move(repository)).getAthleteSettings();
    return std::pair(s.ftp, s.maxHeartRate);
  };
  const std::pair<std::int64_t, std::int64_t> fallback{200, 190};
  EXPECT_EQ(thresholdsOf(nullptr), fallback);
  // A settings store the athlete has written nothing to yet scores as no store does.
  auto empty = athleteFolder(QStringLiteral("empty"));
  EXPECT_EQ(thresholdsOf(empty), fallback);
  const TrainingSession ride = parsedLoadFit(2, nullptr, true, true);
  EXPECT_NEAR(storedLoad(ride, empty), storedLoad(ride, nullptr), kLoadTolerance);
  EXPECT_NEAR(storedLoad(ride, empty), kTenMinutesAtThreshold, kLoadTolerance);

  auto stored = athleteFolder(QStringLiteral("stored"));
  auto settings = athlete::AthleteSettings::defaultSettings();
  settings.ftp = 250;
  settings.maxHeartRate = 175;
  stored->saveAthleteSettings(settings);
  EXPECT_EQ(thresholdsOf(stored), (std::pair<std::int64_t, std::int64_t>{250, 175}));
  EXPECT_NEAR(storedLoad(ride, stored), kTenMinutesAtThreshold * 0.8 * 0.8, kLoadTolerance);

  // A stored value that is no threshold keeps its fallback.
  settings.ftp = 0;
  stored->saveAthleteSettings(settings);
  EXPECT_EQ(thresholdsOf(stored), (std::pair<std::int64_t, std::int64_t>{200, 175}));
}

}  // namespace
}  // namespace vadavuv::training
