// A pool swim with rest laps imported as a user imports it and opened from its notice: the
// statistics read the swim's pace per 100 m as its time over its distance (rests included), and
// the laps table shows each swim's own pace per 100 m, a rest none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QTableWidget>

#include <cmath>

#include "features/training/fit_parser/pool_swim_file.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

QString minutesAndSeconds(double seconds) {
  const qint64 total = std::llround(seconds);
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// The texts of the statistics row whose first cell reads `label`, left to right.
QStringList statisticsRow(QWidget* table, const QString& label) {
  auto* grid = qobject_cast<QGridLayout*>(table->layout());
  if (!grid) return {};
  for (int r = 0; r < grid->rowCount(); ++r) {
    auto* first = grid->itemAtPosition(r, 0) ? qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget()) : nullptr;
    if (!first || first->text() != label) continue;
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* cell = grid->itemAtPosition(r, c) ? qobject_cast<QLabel*>(grid->itemAtPosition(r, c)->widget()) : nullptr;
      cells << (cell ? cell->text() : QString());
    }
    return cells;
  }
  return {};
}

class SwimPaceJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SwimPaceJourney, TheSwimReadsItsPacePerHundredMetresFromItsTimeAndDistance) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  training::TrainingSessionDetails* details = importPoolSwim(app);
  ASSERT_NE(details, nullptr) << "the import's notice opened no details page";

  const auto laps = training::testing::poolSwimLaps();
  double metres = 0, seconds = 0;
  for (const auto& lap : laps) {
    metres += lap.metres;
    seconds += lap.seconds;
  }
  auto* statistics = app.waitForFirst<training::MetricStatisticsTable>(details);
  ASSERT_NE(statistics, nullptr);
  const QStringList pace = statisticsRow(statistics, QStringLiteral("Pace"));
  ASSERT_EQ(pace.size(), 5) << pace.join(" | ").toStdString();
  // 1,698 s over 1,599 m: 1:46 per 100 m.
  EXPECT_EQ(pace[3], minutesAndSeconds(seconds / (metres / 100.0)));
  EXPECT_EQ(pace[4], "/100m");

  auto* lapsTable = app.waitForFirst<training::SessionLapsTable>(details);
  ASSERT_NE(lapsTable, nullptr);
  QTableWidget* table = lapsTable->table();
  int column = -1;
  for (int c = 0; c < table->columnCount(); ++c)
    if (table->horizontalHeaderItem(c)->text() == QStringLiteral("Avg Pace (/100m)")) column = c;
  ASSERT_GE(column, 0) << "the swim's laps table shows no pace per 100 m";
  ASSERT_EQ(table->rowCount(), static_cast<int>(laps.size()));
  for (std::size_t k = 0; k < laps.size(); ++k) {
    const QString expected = laps[k].metres > 0 ? minutesAndSeconds(laps[k].seconds / (laps[k].metres / 100.0)) : "-";
    EXPECT_EQ(table->item(static_cast<int>(k), column)->text(), expected) << "lap " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SwimPaceJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
