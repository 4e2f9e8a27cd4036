#include "features/athlete_settings/data/repositories/file_athlete_settings_repository.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/training_load_service.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "support/training_storage_fixture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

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
    return std::make_shared<athlete::FileAthleteSettingsRepository>(dir_.filePath(name), false);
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
