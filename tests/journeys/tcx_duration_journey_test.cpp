// A TCX file of two 20-minute laps, each sampled every ten seconds up to a second before its
// end (as watches write them), imported by File › Import Training File…: its details page says
// the session lasted 40:00, what its laps total, and the store holds 2,400 seconds.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/tcx/tcx_fixture.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test::tcx_duration {
namespace {

constexpr int kLapSeconds = 1200;

// A lap from `start`: a trackpoint every ten seconds and one a second before its end.
QString lapFrom(const QDateTime& start) {
  using training::testing::tcxTrackpoint;
  const auto point = [&](int second) {
    return tcxTrackpoint(start.addSecs(second).toString(Qt::ISODate),
                         QStringLiteral("<HeartRateBpm><Value>%1</Value></HeartRateBpm>").arg(130 + second % 20));
  };
  QString points;
  for (int t = 0; t < kLapSeconds; t += 10) points += point(t);
  points += point(kLapSeconds - 1);
  return training::testing::tcxLap(
      start.toString(Qt::ISODate),
      QStringLiteral("<TotalTimeSeconds>%1</TotalTimeSeconds><DistanceMeters>3000</DistanceMeters>").arg(kLapSeconds), points);
}

class TcxDurationJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(TcxDurationJourney, ASessionLastsWhatItsLapsTotal) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QDateTime start = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() / 60 * 60 - 7200, Qt::UTC);
  const QString path = QDir(app.home()).filePath(QStringLiteral("two_laps.tcx"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(training::testing::tcxDocument(lapFrom(start) + lapFrom(start.addSecs(kLapSeconds))).toUtf8());
  }
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_FALSE(storedSessionId(app).isEmpty()) << "the import stored nothing";
  const auto rows = app.database()->select(QStringLiteral("SELECT duration_seconds FROM training_sessions"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(db::sqlValueToString(rows[0].value(u"duration_seconds")).toLongLong(), 2 * kLapSeconds);

  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the import's notice opened no details page";
  QWidget* duration = app.find("figure_Duration", details);
  ASSERT_TRUE(duration) << "the page shows no duration";
  QStringList texts;
  for (const QLabel* label : duration->findChildren<QLabel*>()) texts << label->text();
  EXPECT_EQ(texts, (QStringList{"Duration", "00:40:00"}));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, TcxDurationJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test::tcx_duration
