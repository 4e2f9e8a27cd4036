// The details page's figures in the athlete's units, from files the FIT writer made and the
// importer stored: a pool swim paced per 100 m (100 yd), a ride with altitude in feet and miles.
// References come from the files' own distances and times: pace per 100 m = seconds / (metres
// / 100), feet = m / 0.3048, miles = m / 1609.344.
#include <gtest/gtest.h>

#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/load/session_effort.h"
#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/screens/components/graph/session_charts.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/components/session_key_figures.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/utils/display_unit_system.h"

#include <cmath>

namespace vadavuv::training::details_units {
namespace {

using testing::FitFixture;

const std::int64_t kStart = testing::utcMs("2024-03-10T10:00:00Z");
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerMile = 1609.344;
constexpr double kMetresPerYard = 0.9144;

// Seconds as the pace texts write them, m:ss.
QString minutesAndSeconds(double seconds) {
  // Rounding comes before the split, so 59.6 seconds reads 1:00 and not 0:60. 125 seconds gives
  // 2:05, the seconds padded to two digits.
  const long long total = std::llround(seconds);
  return QString::number(total / 60) + QLatin1Char(':') + QString::number(total % 60).rightJustified(2, QLatin1Char('0'));
}

// 1000 m in a 25 m pool, 40 lengths of 31.25 s at 0.8 m/s: FIT sport 5 (swimming), sub-sport
// 17 (lap swimming), a record every second.
constexpr double kSwimMetres = 1000;
// Has to agree with the other figures of the swim: 40 lengths of 31.25 s make 1250 s, and 1250 s
// at 0.8 m/s make 1000 m.
constexpr int kSwimSeconds = 1250;
// Builds the file in memory with the same totals in the session and the lap, so a pace taken from
// either, from the lengths or from the records comes to the same value.
FitFixture poolSwim() {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kStart)}});
  f.session({{ses::startTime, i(kStart)}, {ses::totalElapsedTime, r(kSwimSeconds)}, {ses::sport, i(5)}, {6, i(17)},
             {ses::sportProfileName, s("Swim")}, {ses::totalDistance, r(kSwimMetres)}, {ses::avgHeartRate, i(132)}});
  f.lap({{lapf::startTime, i(kStart)}, {lapf::totalElapsedTime, r(kSwimSeconds)}, {lapf::totalDistance, r(kSwimMetres)}});
  // Each length starts where the one before ended. The last starts at 39 * 31,250 = 1,218,750 ms
  // and ends at 1,250,000 ms, exactly the session's elapsed time.
  for (int n = 0; n < 40; ++n) {
    const std::int64_t from = kStart + static_cast<std::int64_t>(n * 31250);
    f.message(101, {{253, i(from + 31250)}, {2, i(from)}, {3, r(31.25)}, {4, r(31.25)}, {5, i(16)}, {6, r(0.8)},
                    {7, i(0)}, {12, i(1)}});
  }
  // Counting from 1 puts the last record at 1250 s and 0.8 * 1250 = 1000 m, the session's total.
  // The heart rate cycles through 125 to 139, so there is data for the zones.
  for (int k = 1; k <= kSwimSeconds; ++k) {
    f.record({{rec::timestamp, i(kStart + k * 1000)}, {rec::speed, r(0.8)}, {rec::distance, r(0.8 * k)},
              {rec::heartRate, i(125 + k % 15)}});
  }
  return f;
}

// A 20-minute ride over a hill: 100 m up to 250 m and down to 180 m (150 m up, 70 m down), the
// speed between 7 and 9 m/s.
constexpr double kClimb = 150, kDrop = 70, kLowest = 100, kHighest = 250;
// The ascent and descent are written into both the session and the lap, because the key figures
// and the lap table are each checked against them.
FitFixture hillyRide() {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kStart)}});
  f.session({{ses::startTime, i(kStart)}, {ses::totalElapsedTime, r(1200)}, {ses::sport, i(2)},
             {ses::sportProfileName, s("Road")}, {ses::totalAscent, i(kClimb)}, {23, i(kDrop)}});
  f.lap({{lapf::startTime, i(kStart)}, {lapf::totalElapsedTime, r(1200)}, {21, i(kClimb)}, {22, i(kDrop)}});
  double metres = 0;
  for (int k = 1; k <= 1200; ++k) {
    // Cycles through 7, 7.5, 8, 8.5 and 9 m/s. The distance is summed from these speeds, so the
    // two agree at every record and end at 9600 m.
    const double speed = 7.0 + (k % 5) * 0.5;
    metres += speed;
    // The climb divides by 899 so that record 1 lies at exactly 100 m and record 900 at exactly
    // 250 m. The descent then takes 300 records and ends at 180 m, which keeps the lowest point at
    // the start.
    const double altitude = k <= 900 ? kLowest + kClimb * (k - 1) / 899.0 : kHighest - kDrop * (k - 900) / 300.0;
    f.record({{rec::timestamp, i(kStart + k * 1000)}, {rec::speed, r(speed)}, {rec::distance, r(metres)},
              {rec::altitude, r(altitude)}, {rec::heartRate, i(140)}});
  }
  return f;
}

// Takes a file's bytes through the parser, the save and a load, so the tests read figures from a
// session that has been through the storage. The two lookups pick one labelled entry from what the
// page's components build.
class DetailsUnitsFromFilesTest : public fixtures::TrainingStorageTest {
 protected:
  TrainingSession stored(const FitFixture& file) {
    auto parsed = fitparser::parseFit(file.bytes());
    EXPECT_TRUE(parsed.has_value());
    // Without a parsed session there is nothing to save, and reading the empty result would be
    // undefined, so the test goes on with an empty session.
    if (!parsed) return {};
    auto saving = services();
    // The hooks are set on a local copy of the services, so they take part in this save and not in
    // the load after it.
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(nullptr);
    saveTrainingSession(*db_, saving)(*parsed, SaveTrainingSessionOptions{true, true});
    auto loaded = getTrainingSessionById(*db_, services(), parsed->id)();
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(TrainingSession{});
  }
  // Returns the first row with the label, or nothing, so a test can tell a missing row from a
  // wrong value.
  static std::optional<StatisticRow> row(const TrainingSession& s, const DisplayUnits& units, const QString& label) {
    for (const auto& r : buildStatisticRows(s, units))
      if (r.label == label) return r;
    return std::nullopt;
  }
  static std::optional<KeyFigure> figure(const TrainingSession& s, const DisplayUnits& units, const QString& label) {
    for (const auto& f : keyFigures(s, units, QString()))
      if (f.label == label) return f;
    return std::nullopt;
  }
};

// Puts the display setting back to metric when the scope ends, also when a failed assertion leaves
// the test early. The setting is shared by the whole process and would otherwise carry over into
// later tests.
struct ImperialOff {
  ~ImperialOff() { ui::setDisplayImperialUnits(false); }
};

TEST_F(DetailsUnitsFromFilesTest, APoolSwimIsPacedPer100MetresOr100Yards) {
  const TrainingSession swim = stored(poolSwim());
  // The pace per 100 m or 100 yd applies to swims, so the type the importer gave the session is
  // checked before the figures.
  ASSERT_TRUE(isSwimType(swim.type)) << swim.type.toStdString();
  struct Case {
    bool miles;
    double secondsPerLength;
    const char* unit;
  } cases[] = {{false, kSwimSeconds / (kSwimMetres / 100.0), "/100m"},
               {true, kSwimSeconds / (kSwimMetres / (100 * kMetresPerYard)), "/100yd"}};
  // In metres the expected pace is 1250 / 10 = 125 s, or 2:05. In yards, 1000 m hold about 10.94
  // stretches of 91.44 m, which gives about 114.3 s, or 1:54.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const auto pace = row(swim, DisplayUnits::forSession(swim, c.miles), QStringLiteral("Pace"));
    ASSERT_TRUE(pace.has_value()) << "the swim has no pace row";
    EXPECT_EQ(pace->unit, c.unit);
    EXPECT_EQ(pace->avg, minutesAndSeconds(c.secondsPerLength));
    EXPECT_EQ(pace->min, minutesAndSeconds(c.secondsPerLength));  // steady: fastest and slowest alike
  }
  // A written-out value checks the helper itself, since the loop above uses it for its expected
  // texts.
  EXPECT_EQ(minutesAndSeconds(kSwimSeconds / (kSwimMetres / 100.0)), "2:05");
}

TEST_F(DetailsUnitsFromFilesTest, ASwimHasNoRunningPaceZonesAndSaysHowItsLoadIsScored) {
  const TrainingSession swim = stored(poolSwim());
  EXPECT_FALSE(SessionZonesSection::hasPaceZoneData(swim));
  const auto figures = SessionZonesSection::zoneFigures(swim, settings_->loadAthleteSettings());
  // Zones may be listed, but no time may be counted in them.
  for (const auto& [name, d] : figures.pace) EXPECT_EQ(d.count(), 0) << name.toStdString();
  EXPECT_TRUE(SessionZonesSection::hasHeartRateZoneData(swim));
  TrainingSessionDetailsServices pageServices;
  pageServices.athleteSettings = settings_;
  // The built page has to agree with the checks above: no section for pace zones, but one for
  // heart rate.
  TrainingSessionDetails page(swim, pageServices);
  EXPECT_EQ(page.findChild<QWidget*>(QStringLiteral("paceZones")), nullptr);
  EXPECT_NE(page.findChild<QWidget*>(QStringLiteral("heartRateZones")), nullptr);
  // Scored from its heart rate: its pace samples are no running pace.
  EXPECT_EQ(determineEffortType(swim).label, "HR-based (TRIMP)");
}

TEST_F(DetailsUnitsFromFilesTest, ARideReadsItsAltitudeAscentAndDescentInFeet) {
  const TrainingSession ride = stored(hillyRide());
  struct Case {
    bool miles;
    double perMetre;
    const char* unit;
  } cases[] = {{false, 1.0, "m"}, {true, 1.0 / kMetresPerFoot, "ft"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const DisplayUnits units = DisplayUnits::forSession(ride, c.miles);
    // Converts before rounding, as the expected texts need: 150 m is 492.1 ft and reads 492, and
    // 70 m is 229.7 ft and reads 230.
    const auto whole = [&](double metres) { return QString::number(std::llround(metres * c.perMetre)); };
    const auto ascent = figure(ride, units, QStringLiteral("Ascent"));
    ASSERT_TRUE(ascent.has_value());
    EXPECT_EQ(ascent->value, whole(kClimb));
    EXPECT_EQ(ascent->unit, c.unit);
    const auto descent = figure(ride, units, QStringLiteral("Descent"));
    ASSERT_TRUE(descent.has_value());
    EXPECT_EQ(descent->value, whole(kDrop));
    EXPECT_EQ(descent->unit, c.unit);
    const auto altitude = row(ride, units, QStringLiteral("Altitude"));
    ASSERT_TRUE(altitude.has_value());
    EXPECT_EQ(altitude->unit, c.unit);
    EXPECT_EQ(altitude->max, whole(kHighest));
    EXPECT_EQ(altitude->min, whole(kLowest));
    const auto laps = flattenedLaps(ride);
    // In the lap table the unit stands in the column's header and the cell holds the bare number.
    for (const auto& column : defineLapColumns(laps, units)) {
      if (column.id != QLatin1String("ascent")) continue;
      EXPECT_EQ(column.header, QStringLiteral("Ascent (%1)").arg(c.unit));
      EXPECT_EQ(column.cell(laps.front(), 0), whole(kClimb));
    }
  }
  // The same ascent once more as a fixed text, independent of the conversion used for the expected
  // values above.
  EXPECT_EQ(figure(ride, DisplayUnits::forSession(ride, true), QStringLiteral("Ascent"))->value, "492");
}

// The charts plot what the figures say: mph, miles and feet for a user who reads miles, so the
// speed axis beside the mph statistics is in mph too; the tooltips name those units.
TEST_F(DetailsUnitsFromFilesTest, TheRidesChartsPlotInTheUsersUnits) {
  const TrainingSession ride = stored(hillyRide());
  // Declared before the setting is changed, so every way out of the test restores it.
  ImperialOff off;
  const auto speed = *sampleVariableIndex(QStringLiteral("speed"));
  const auto altitude = *sampleVariableIndex(QStringLiteral("altitude"));
  const auto distance = *sampleVariableIndex(QStringLiteral("distance"));
  // The chart data takes its units from the display setting at the moment it is built. The metric
  // set therefore has to be made before the switch and the imperial one after it, both from the
  // same ride.
  const SessionChartData metric = SessionChartData::fromRows(prepareChartData(ride), ride.startTimeUtcOffset);
  ui::setDisplayImperialUnits(true);
  const SessionChartData imperial = SessionChartData::fromRows(prepareChartData(ride), ride.startTimeUtcOffset);
  ASSERT_FALSE(imperial.rows.empty());
  const auto kmh = metric.column(speed), mph = imperial.column(speed);
  const auto m = metric.column(altitude), ft = imperial.column(altitude);
  const auto metres = metric.column(distance), miles = imperial.column(distance);
  ASSERT_EQ(kmh.size(), mph.size());
  for (std::size_t k = 0; k < kmh.size(); ++k) {
    // Gaps in a column are not finite numbers and cannot be compared, so they are passed over. For
    // the rest, 36 km/h must become 36,000 / 1609.344, about 22.37 mph.
    if (std::isfinite(kmh[k])) {
      EXPECT_NEAR(mph[k], kmh[k] * 1000.0 / kMetresPerMile, 1e-9);
    }
    if (std::isfinite(m[k])) {
      EXPECT_NEAR(ft[k], m[k] / kMetresPerFoot, 1e-9);
    }
    if (std::isfinite(metres[k])) {
      // The metric distance column is in metres, not kilometres, so one division gives the miles.
      EXPECT_NEAR(miles[k], metres[k] / kMetresPerMile, 1e-12);
    }
  }
  // A point from the middle of the ride, taken from the data's own axis so that a row exists
  // there.
  const double x = imperial.x->at(imperial.rows.size() / 2);
  const QString tip = singleChartTooltip(imperial, x, {"speed", "altitude", "distance"}, {});
  EXPECT_TRUE(tip.contains("mph") && tip.contains("ft") && tip.contains(" mi")) << tip.toStdString();
  EXPECT_FALSE(tip.contains("km/h")) << tip.toStdString();
  const ChartRow* r = imperial.rowAt(x);
  ASSERT_TRUE(r);
  // The rows keep altitude in metres even in imperial data and only the columns are converted, so
  // the expected tooltip text converts the row's value itself.
  EXPECT_TRUE(tip.contains(QString::number(*r->value("altitude") / kMetresPerFoot, 'f', 0) + " ft")) << tip.toStdString();
}

}  // namespace
}  // namespace vadavuv::training::details_units
