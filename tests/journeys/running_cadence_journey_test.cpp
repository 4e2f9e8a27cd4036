// A run and a ride with cadence imported as a user imports them and opened from the import's
// notice: the run's statistics read its cadence in steps a minute (twice the per-foot value the
// file holds), the ride's in revolutions a minute.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>

#include "features/training/fit_parser/cadence_files.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

// The texts of the statistics row whose first cell reads `label`, left to right.
QStringList statisticsRowTexts(QWidget* table, const QString& label) {
  auto* grid = qobject_cast<QGridLayout*>(table->layout());
  if (!grid) return {};
  const auto textAt = [grid](int r, int c) {
    auto* item = grid->itemAtPosition(r, c);
    auto* cell = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return cell ? cell->text() : QString();
  };
  for (int r = 0; r < grid->rowCount(); ++r) {
    if (textAt(r, 0) != label) continue;
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) cells << textAt(r, c);
    return cells;
  }
  return {};
}

struct CadenceCase {
  const char* name;
  training::testing::CadenceFile file;
  const char* maxText;  // what the athlete's device shows for the last minute
  const char* unit;
};

class RunningCadenceJourney : public ::testing::TestWithParam<std::tuple<QSize, CadenceCase>> {};

TEST_P(RunningCadenceJourney, TheCadenceReadsAsTheAthletesDeviceShowsIt) {
  const auto& [size, c] = GetParam();
  JourneyDriver app(size);
  ASSERT_TRUE(app.start());
  const auto bytes = training::testing::cadenceFitBytes(c.file);
  const QString path = QDir(app.home()).filePath(QStringLiteral("%1.fit").arg(QLatin1String(c.name)));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  ASSERT_TRUE(importTrainingFile(app, path));
  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_NE(details, nullptr) << "the import's notice opened no details page";
  auto* statistics = app.waitForFirst<training::MetricStatisticsTable>(details);
  ASSERT_NE(statistics, nullptr);
  const QStringList cadence = statisticsRowTexts(statistics, QStringLiteral("Cadence"));
  ASSERT_EQ(cadence.size(), 5) << "no cadence row";
  EXPECT_EQ(cadence[2], QString::fromLatin1(c.maxText)) << cadence.join(" | ").toStdString();
  EXPECT_EQ(cadence[4], QString::fromLatin1(c.unit));
}

const CadenceCase kCases[] = {{"run", {1, 86, 92}, "184", "spm"}, {"ride", {2, 88, 104}, "104", "rpm"}};

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RunningCadenceJourney,
                         ::testing::Combine(::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                                            ::testing::ValuesIn(kCases)),
                         [](const ::testing::TestParamInfo<std::tuple<QSize, CadenceCase>>& info) {
                           return std::string(std::get<0>(info.param).width() < 850 ? "Phone" : "Desktop") + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace vadavuv::test
