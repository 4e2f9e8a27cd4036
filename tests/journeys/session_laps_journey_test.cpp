// A run of three laps imported as a user imports it and opened from its notice: the details
// page's laps table lists each stored lap in the athlete's units, every header whole; a column
// is added from "Add column" and taken away again by its chip.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/dropdown_steps.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

struct LapSpec {
  int seconds;
  double metres;
  int avgHr;
  int maxHr;
};

// Three laps of unequal length and effort, so that a column shown from the wrong lap or in the
// wrong unit reads differently.
constexpr LapSpec kLaps[] = {{600, 1680, 131, 142}, {540, 1750, 146, 158}, {660, 1610, 139, 151}};

QString writeThreeLapRun(const QString& folder) {
  using namespace training::testing;
  const std::int64_t start = utcMs("2024-03-12T07:00:00Z");
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + 1800 * 1000)}});
  std::int64_t lapStart = start;
  double covered = 0;
  for (const LapSpec& lap : kLaps) {
    for (int k = 0; k < lap.seconds; k += 10) {
      fit.record({{rec::timestamp, i(lapStart + k * 1000)}, {rec::heartRate, i(lap.avgHr)},
                  {rec::distance, r(covered + lap.metres * k / lap.seconds)}, {rec::speed, r(lap.metres / lap.seconds)}});
    }
    fit.lap({{lapf::startTime, i(lapStart)}, {lapf::totalElapsedTime, r(lap.seconds)}, {lapf::totalDistance, r(lap.metres)},
             {lapf::avgHeartRate, i(lap.avgHr)}, {lapf::maxHeartRate, i(lap.maxHr)},
             {lapf::avgSpeed, r(lap.metres / lap.seconds)}, {lapf::maxSpeed, r(lap.metres / lap.seconds + 0.4)}});
    lapStart += lap.seconds * 1000;
    covered += lap.metres;
  }
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(1800)}, {ses::sport, i(1)},
               {ses::sportProfileName, s("Run")}, {ses::totalDistance, r(covered)}, {ses::avgHeartRate, i(139)}});
  const auto bytes = fit.bytes();
  const QString path = QDir(folder).filePath(QStringLiteral("three_laps.fit"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  return path;
}

struct StoredLap {
  double metres = 0;
  int avgHr = 0;
};

std::vector<StoredLap> storedLaps(JourneyDriver& app) {
  std::vector<StoredLap> out;
  auto database = app.database();
  if (!database) return out;
  for (const auto& row : database->select(
           QStringLiteral("SELECT total_distance, hr_average FROM training_session_laps ORDER BY start_time"))) {
    out.push_back({db::sqlValueToString(row.value(u"total_distance")).toDouble(),
                   int(db::sqlValueToString(row.value(u"hr_average")).toLongLong())});
  }
  return out;
}

QStringList headersOf(QTableWidget* table) {
  QStringList out;
  for (int c = 0; c < table->columnCount(); ++c) out << table->horizontalHeaderItem(c)->text();
  return out;
}

class SessionLapsJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(SessionLapsJourney, TheLapsTableShowsTheStoredLapsAndTakesAColumnAndGivesItBack) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeThreeLapRun(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  ASSERT_TRUE(app.waitFor([&] { return storedLaps(app).size() == 3; }))
      << "the import stored " << storedLaps(app).size() << " laps";
  const std::vector<StoredLap> stored = storedLaps(app);

  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view) << "no notice offers to view the imported session";
  ASSERT_TRUE(app.click(view));
  training::TrainingSessionDetails* details = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details != nullptr && app.first<training::SessionLapsTable>(details) != nullptr;
  })) << "the details page shows no laps";
  app.settle();
  auto* laps = app.first<training::SessionLapsTable>(details);
  QTableWidget* table = laps->table();

  // A row a stored lap, its distance in kilometres (the athlete's default unit).
  ASSERT_EQ(table->rowCount(), 3);
  const int distance = lapsColumnOf(table, "Distance (km)");
  ASSERT_GE(distance, 0) << headersOf(table).join(" | ").toStdString();
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(table->item(r, distance)->text(), QString::number(stored[std::size_t(r)].metres / 1000.0, 'f', 2))
        << "lap " << r + 1;
  }

  // On a phone the table starts with the fixed columns; on a desktop heart rate is there already
  // and is first taken away by its chip.
  const QString avgHr = QStringLiteral("Avg HR (bpm)");
  if (lapsColumnOf(table, avgHr) >= 0) {
    ASSERT_TRUE(app.click("Remove Avg HR (bpm)", laps)) << "the shown column has no chip to remove it";
    app.settle();
    ASSERT_TRUE(app.waitFor([&] { return lapsColumnOf(table, avgHr) < 0; })) << "the chip's press kept the column";
    app.settle();
  }
  ASSERT_TRUE(addLapsColumn(app, laps, avgHr));
  ASSERT_TRUE(app.waitFor([&] { return lapsColumnOf(table, avgHr) >= 0; }))
      << "the table shows " << headersOf(table).join(" | ").toStdString();
  app.settle();
  const int hr = lapsColumnOf(table, avgHr);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(table->item(r, hr)->text(), QString::number(stored[std::size_t(r)].avgHr)) << "lap " << r + 1;
  }

  // Every header is read whole: no column is narrower than its header's text.
  QHeaderView* header = table->horizontalHeader();
  for (int c = 0; c < table->columnCount(); ++c) {
    const QString text = table->horizontalHeaderItem(c)->text();
    EXPECT_GE(table->columnWidth(c), header->fontMetrics().horizontalAdvance(text))
        << "\"" << text.toStdString() << "\" is cut at " << table->columnWidth(c) << " px";
  }
}

// "Add column" takes the table's whole width on a phone, where a short select beside nothing
// reads as cut off; on a desktop it stays a short select ahead of the chips.
TEST_P(SessionLapsJourney, TheAddColumnSelectSpansThePhoneTable) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const QString path = writeThreeLapRun(app.home());
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  QWidget* view = app.waitForWidget("View Session");
  ASSERT_TRUE(view);
  ASSERT_TRUE(app.click(view));
  training::SessionLapsTable* laps = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    auto* details = app.first<training::TrainingSessionDetails>();
    return details && (laps = app.first<training::SessionLapsTable>(details)) != nullptr;
  }));
  app.settle();
  auto* dropdown = app.find<ui::VadavuvDropdownButton>("addColumnDropdown", laps);
  ASSERT_TRUE(dropdown);
  auto* table = app.find("lapsTable", laps);
  ASSERT_TRUE(table);
  if (app.isPhone()) {
    EXPECT_GE(dropdown->width(), table->width() - 1) << "the select is " << dropdown->width() << " px of the table's "
                                                     << table->width();
  } else {
    EXPECT_EQ(dropdown->width(), 140);
  }
  // Still the select it was: a column chosen from it shows in the table.
  ASSERT_TRUE(addLapsColumn(app, laps, "Calories (kcal)"));
  auto* shownTable = qobject_cast<QTableWidget*>(app.find("lapsTable", laps));
  ASSERT_TRUE(shownTable);
  EXPECT_TRUE(app.waitFor([&] { return lapsColumnOf(shownTable, "Calories (kcal)") >= 0; }))
      << headersOf(shownTable).join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, SessionLapsJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
