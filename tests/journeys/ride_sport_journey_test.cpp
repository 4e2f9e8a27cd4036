// A ride recorded under the device profile "Road" imported as a user imports it: it is stored as
// cycling, its best efforts are cycling's and its details page shows its power curve with an
// eFTP. The same ride as the earlier release stored it (its laps' sport the bare FIT number, its
// best efforts under "other") is put right at the next start, and importing the file again finds
// it stored.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/power_curve/data/power_curve_repository.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/power_curve/session_power_curve_section.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// Twenty minutes on 2 June 2024, five of them hard, a record every second with power.
QString writeRoadRideFit(const QString& folder) {
  using namespace training::testing;
  const std::int64_t start = utcMs("2024-06-02T06:00:00Z");
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3121)},
              {fid::timeCreated, i(start + 1200 * 1000)}});
  for (int k = 1; k <= 1200; ++k)
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::power, i(k <= 300 ? 250 : 175)},
                {rec::heartRate, i(130)}, {rec::speed, r(8.5)}, {rec::distance, r(k * 8.5)}});
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(1200)}, {lapf::sport, i(2)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(1200)}, {ses::sport, i(2)},
               {ses::sportProfileName, s("Road")}, {ses::totalDistance, r(10200)}});
  const auto bytes = fit.bytes();
  const QString path = QDir(folder).filePath(QStringLiteral("road_ride.fit"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

QStringList storedTexts(JourneyDriver& app, const char* sql, const QString& id) {
  QStringList out;
  for (const auto& row : app.database()->select(QString::fromLatin1(sql), {id}))
    out << db::sqlValueToString(row.values().front());
  return out;
}

QStringList sessionTypes(JourneyDriver& app, const QString& id) {
  return storedTexts(app, "SELECT type FROM training_sessions WHERE id = ?", id) +
         storedTexts(app, "SELECT type FROM training_session_sessions WHERE session_id = ?", id) +
         storedTexts(app, "SELECT type FROM training_session_laps WHERE session_id = ?", id);
}

QStringList bestEffortSports(JourneyDriver& app, const QString& id) {
  return storedTexts(app, "SELECT DISTINCT sport_type FROM power_best_efforts WHERE session_id = ?", id);
}

int curvePointsOf(JourneyDriver& app, const QString& id) {
  int n = 0;
  for (const auto& p : training::PowerCurveRepository(*app.database()).getCurve(QStringLiteral("cycling")).points)
    n += p.sessionId == id;
  return n;
}

class RideSportJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RideSportJourney, ARoadRideIsACyclingRideWithItsPowerCurveAndAnEarlierStoreHealsAtTheNextStart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeRoadRideFit(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  const QString id = storedSessionId(app);
  ASSERT_FALSE(id.isEmpty()) << "the import stored nothing";
  EXPECT_EQ(sessionTypes(app, id), (QStringList{"cycling", "cycling", "cycling"}));
  EXPECT_EQ(bestEffortSports(app, id), QStringList{QStringLiteral("cycling")});
  EXPECT_GE(curvePointsOf(app, id), 7);  // 5 s to 20 min

  // The notice's "View Session": the details page draws the ride's power curve, with an eFTP.
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::SessionPowerCurveSection* curve = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* details = app.first<training::TrainingSessionDetails>();
    curve = details ? details->findChild<training::SessionPowerCurveSection*>() : nullptr;
    return curve != nullptr;
  })) << "the details page shows no power curve for the ride";
  ASSERT_FALSE(curve->metricTexts().isEmpty());
  EXPECT_TRUE(curve->metricTexts().front().endsWith(QStringLiteral("W"))) << curve->metricTexts().front().toStdString();

  // The ride as the earlier release stored it, and a store not yet put right.
  app.database()->execute(QStringLiteral("UPDATE training_session_laps SET type = '2' WHERE session_id = ?"), {id});
  app.database()->execute(QStringLiteral("UPDATE power_best_efforts SET sport_type = 'other' WHERE session_id = ?"), {id});
  app.analytical()->getConnection()->execute(
      QStringLiteral("DELETE FROM training_store_checks WHERE name = 'session sports from the sport field'"));
  ASSERT_EQ(curvePointsOf(app, id), 0);
  ASSERT_TRUE(app.restart());
  EXPECT_EQ(sessionTypes(app, id), (QStringList{"cycling", "cycling", "cycling"}));
  EXPECT_EQ(bestEffortSports(app, id), QStringList{QStringLiteral("cycling")});
  EXPECT_GE(curvePointsOf(app, id), 7);

  // The file imported again is the stored ride.
  ASSERT_TRUE(importNoticeGone(app));
  ASSERT_TRUE(importTrainingFile(app, path));
  EXPECT_EQ(storedSessionId(app), id);
  EXPECT_EQ(sessionTypes(app, id), (QStringList{"cycling", "cycling", "cycling"}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RideSportJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
