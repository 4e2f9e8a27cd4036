/*
 * Checks the figures on the training details page from end to end: a FIT or TCX file is built in
 * memory, parsed by the importer, saved to and loaded from the database, and shown on a page whose
 * tables, zones and tiles are then read. parsedFit turns a list of FitPart segments into a
 * session, and the fixture's stored and page helpers cover the later steps. Several tests compare
 * the session as imported with the one read back, because both have to show the same figures.
 * Inputs are mostly steady speeds and rates, so the expected texts can be worked out by hand. The
 * last test also drives the trim dialog and looks at the page after the save.
 */
#include <gtest/gtest.h>

#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/screens/components/graph/selection_statistics.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/components/session_key_figures.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/screens/details_view/session_biomechanics.h"
#include "features/training/screens/details_view/session_biomechanics_section.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/efficiency/efficiency_calculator.h"
#include "features/training/screens/efficiency/training_session_efficiency_section.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/fit_parser/pool_swim_file.h"
#include "features/training/fit_parser/cadence_files.h"
#include "features/training/tcx/tcx_fixture.h"
#include "features/training/screens/components/quick_trim_view/quick_trim_view.h"
#include "features/training/screens/components/session_trim_dialog/session_trim_dialog.h"
#include "features/training/tcx/tcx_parser/tcx_parser.h"
#include "features/training/use_cases/save_trimmed_session/trimmed_session_storage.h"
#include "support/event_driving.h"
#include "support/training_storage_fixture.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QTableWidget>
#include <QTimeZone>

#include <functional>

namespace vadavuv::training {
namespace {

using testing::FitFields;
using testing::FitFixture;

// Milliseconds, so offsets given in seconds are multiplied by 1000 before they are added.
const std::int64_t kFileStart = testing::utcMs("2024-03-10T10:00:00Z");

// The defaults are a maker and model pair that the device test expects to be shown by its full
// name; other tests do not depend on them.
FitFields figuresFileId(std::int64_t manufacturer = 1, std::int64_t product = 3113) {
  using namespace testing;
  return {{fid::type, i(4)}, {fid::manufacturer, i(manufacturer)}, {fid::product, i(product)},
          {fid::timeCreated, i(kFileStart)}};
}

// One sport segment of a FIT file: a session and one lap of `seconds`, a record every second
// from `fromSecond` on with what `record` adds; the distance counter starts at 0 in each.
struct FitPart {
  // The tests expect 1 to come out as running and 2 as cycling.
  std::int64_t sport;
  const char* profile;
  int fromSecond;
  int seconds;
  // Called once for each record with the second counted from the start of this part, beginning at
  // 1, not from the start of the file.
  std::function<void(FitFields&, int second)> record;
};

// Writes the sessions of all parts first, then their laps, then their records. A failed parse is
// reported but still returns an empty session, so the calling test goes on and may fail again
// further down.
TrainingSession parsedFit(const std::vector<FitPart>& parts, FitFields fileId = figuresFileId()) {
  using namespace testing;
  FitFixture f;
  f.fileId(std::move(fileId));
  for (const FitPart& p : parts) {
    f.session({{ses::startTime, i(kFileStart + p.fromSecond * 1000)}, {ses::totalElapsedTime, r(p.seconds)},
               {ses::sport, i(p.sport)}, {ses::sportProfileName, s(p.profile)}});
  }
  for (const FitPart& p : parts)
    f.lap({{lapf::startTime, i(kFileStart + p.fromSecond * 1000)}, {lapf::totalElapsedTime, r(p.seconds)}});
  for (const FitPart& p : parts)
    for (int k = 1; k <= p.seconds; ++k) {
      // Records start one second after the part does and end exactly on its last second. With
      // parts at 0 and 600, the run's last record is at 600 and the ride's first at 601, so no two
      // share a time.
      FitFields record{{rec::timestamp, i(kFileStart + (p.fromSecond + k) * 1000)}};
      p.record(record, k);
      f.record(record);
    }
  auto parsed = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(parsed.has_value());
  return parsed.value_or(TrainingSession{});
}

// Constant speed (m/s) and heart rate, the distance following the speed.
std::function<void(FitFields&, int)> steady(double speed, std::int64_t bpm, std::optional<std::int64_t> watts = {}) {
  // Captures by copy, because the returned function outlives the arguments of this call.
  return [=](FitFields& r, int k) {
    using namespace testing;
    // The parameter r hides the fixture function of the same name, hence the full testing::r.
    r.push_back({rec::speed, testing::r(speed)});
    // At 3 m/s this is 3 m in the first record and 1800 m in the last of 600. It starts over in
    // the next part, which the selection distance test relies on.
    r.push_back({rec::distance, testing::r(speed * k)});
    r.push_back({rec::heartRate, i(bpm)});
    // Without a wattage the field is left out altogether, so the session has no power, as opposed
    // to a power of zero.
    if (watts) r.push_back({rec::power, i(*watts)});
  };
}

const FitPart kRunPart{1, "Run", 0, 600, steady(3.0, 150)};
// Starts at the second where the run ends, so that the two together form one session of 1200
// seconds without a gap.
const FitPart kRidePart{2, "Bike", 600, 600, steady(8.0, 140, 220)};

// Files parsed by the importers, stored and read back the way the details page gets them.
// The laps table's column under the header `header`, as the user finds it; -1 when none shows.
int columnHeaded(const SessionLapsTable& table, const QString& header) {
  // Compares the whole header text, unit included, so a column in the wrong unit counts as not
  // found. Columns without a header item are skipped.
  for (int c = 0; c < table.table()->columnCount(); ++c)
    if (table.table()->horizontalHeaderItem(c) && table.table()->horizontalHeaderItem(c)->text() == header) return c;
  return -1;
}

// Adds the steps between a parsed file and a visible figure to the storage fixture, which supplies
// the database and the athlete settings.
class DetailsFiguresFromFilesTest : public fixtures::TrainingStorageTest {
 protected:
  // Saves the session and loads it again by its id, so the result holds only what the store keeps.
  // The analytics hooks are added to the services for the save, since some figures are computed at
  // that point.
  TrainingSession stored(const TrainingSession& parsed) {
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(nullptr);
    saveTrainingSession(*db_, saving)(parsed, SaveTrainingSessionOptions{true, true});
    auto loaded = getTrainingSessionById(*db_, services(), parsed.id)();
    EXPECT_TRUE(loaded.has_value());
    // As in parsedFit, a failed load is recorded and an empty session is handed on.
    return loaded.value_or(TrainingSession{});
  }
  // The caller owns the page and has to keep it alive while using widgets found in it, because
  // they are its children. No trim storage is set here, so the trim test builds its own page.
  std::unique_ptr<TrainingSessionDetails> page(const TrainingSession& session) {
    TrainingSessionDetailsServices pageServices;
    pageServices.athleteSettings = settings_;
    auto shown = std::make_unique<TrainingSessionDetails>(session, pageServices);
    shown->resize(1000, 800);
    return shown;
  }
  // Gives nothing both when the page has no statistics table and when the table has no such row. A
  // test that expects a row to be absent therefore does not prove that the table is there.
  static std::optional<StatisticRow> statisticRow(TrainingSessionDetails& page, const QString& label) {
    auto* table = page.findChild<MetricStatisticsTable*>();
    if (!table) return std::nullopt;
    for (const auto& row : table->rows())
      if (row.label == label) return row;
    return std::nullopt;
  }
};

TEST_F(DetailsFiguresFromFilesTest, PaceMinimumIsTheFastestAndMaximumTheSlowestMovingPace) {
  // 4 m/s (4:10 per km) and 2.5 m/s (6:40 per km) in turns, with standing seconds between.
  const TrainingSession run = stored(parsedFit({{1, "Run", 0, 600, [](FitFields& r, int k) {
                                                   using namespace testing;
                                                   // Every third record stands still. Its speed of 0
                                                   // has no finite pace, so counting it would spoil the
                                                   // slowest value. The two moving speeds give 1000 / 4
                                                   // = 250 s and 1000 / 2.5 = 400 s per km.
                                                   const double speed = k % 3 == 0 ? 0.0 : k % 3 == 1 ? 4.0 : 2.5;
                                                   r.push_back({rec::speed, testing::r(speed)});
                                                   r.push_back({rec::heartRate, i(140)});
                                                 }}}));
  auto shown = page(run);
  const auto pace = statisticRow(*shown, QStringLiteral("Pace"));
  ASSERT_TRUE(pace.has_value());
  EXPECT_EQ(pace->min, "4:10");
  EXPECT_EQ(pace->max, "6:40");
}

TEST_F(DetailsFiguresFromFilesTest, TheDeviceIsNamedByItsMakerAndModelInWords) {
  // The fallback text differs from "Unknown device", so a missing figure cannot pass for a device
  // that was not recognised.
  const auto deviceText = [](const TrainingSession& s) {
    for (const auto& figure : keyFigures(s, DisplayUnits{}, QString()))
      if (figure.label == "Device") return figure.value;
    return QStringLiteral("no device figure");
  };
  // Builds a running file with one lap and one trackpoint and varies only the creator and author
  // elements, the parts the device name is taken from.
  const auto tcxOf = [](const QString& creator, const QString& author) {
    const QString points = testing::tcxTrackpoint("2024-03-10T10:00:01Z", "<HeartRateBpm><Value>130</Value></HeartRateBpm>");
    auto parsed = tcxparser::parseTcx(testing::tcxDocument(
        testing::tcxLap("2024-03-10T10:00:00Z", "<DistanceMeters>200</DistanceMeters>", points), "Running", creator, author));
    EXPECT_TRUE(parsed.has_value());
    return parsed.value_or(TrainingSession{});
  };
  const FitPart shortRun{1, "Run", 0, 10, steady(3.0, 150)};
  struct Case {
    const char* what;
    TrainingSession session;
    const char* expected;
  };
  // The cases step down from a known model, to a known maker alone, to neither. One pairs an
  // unknown maker with the default model number: it must stay unknown, since a model number means
  // something only together with its maker. In the TCX cases a creator that lacks the maker's name
  // gets it put in front, and one that already has it is not given a second.
  const Case cases[] = {
      {"Garmin FIT", parsedFit({shortRun}), "Garmin Forerunner 945"},
      {"Garmin FIT of a model not listed", parsedFit({shortRun}, figuresFileId(1, 9999)), "Garmin"},
      {"FIT of a maker not known", parsedFit({shortRun}, figuresFileId(294, 12)), "Unknown device"},
      {"FIT of neither", parsedFit({shortRun}, figuresFileId(5000, 3113)), "Unknown device"},
      {"TCX from Garmin Connect",
       tcxOf("<Creator><Name>Forerunner 945</Name><UnitId>1</UnitId></Creator>",
             "<Author><Name>Connect Api</Name></Author>"),
       "Garmin Forerunner 945"},
      {"TCX of a Polar", tcxOf("<Creator><Name>Polar Vantage V</Name></Creator>", QString()), "Polar Vantage V"},
      {"TCX without a creator", tcxOf(QString(), QString()), "Unknown device"},
  };
  for (const Case& c : cases) {
    // Both forms are checked, since the name has to survive the store and also be right directly
    // after the import.
    EXPECT_EQ(deviceText(stored(c.session)), c.expected) << c.what;
    EXPECT_EQ(deviceText(c.session), c.expected) << c.what << " (as parsed)";
  }
}

// Pace zones belong to running here. The ride records speed as well, so having speed samples is
// not enough to get them.
TEST_F(DetailsFiguresFromFilesTest, ZoneBlocksFollowTheSubSessionsSport) {
  const TrainingSession ride = stored(parsedFit({{2, "Bike", 0, 600, steady(8.0, 140, 220)}}));
  EXPECT_TRUE(SessionZonesSection::hasHeartRateZoneData(ride));
  EXPECT_FALSE(SessionZonesSection::hasPaceZoneData(ride));
  auto ridePage = page(ride);
  EXPECT_NE(ridePage->findChild<QWidget*>(QStringLiteral("heartRateZones")), nullptr);
  // The widget itself must be missing, not merely empty.
  EXPECT_EQ(ridePage->findChild<QWidget*>(QStringLiteral("paceZones")), nullptr);

  // A brick: the pace zones hold the run's ten minutes, shares of the run's time.
  const TrainingSession brick = stored(parsedFit({kRunPart, kRidePart}));
  ASSERT_EQ(brick.sessions.size(), 2u);
  EXPECT_TRUE(SessionZonesSection::hasPaceZoneData(brick));
  const auto figures = SessionZonesSection::zoneFigures(brick, settings_->loadAthleteSettings());
  qint64 paceSeconds = 0;
  // The total is taken over all zones, so the check does not depend on which zone 3 m/s falls into
  // for these settings.
  for (const auto& [name, d] : figures.pace) paceSeconds += wholeSeconds(d);
  EXPECT_EQ(paceSeconds, 600);
  // The total that the shares are measured against is the run's 600 s. With the whole 1200 s the
  // shares could add up to only half.
  EXPECT_EQ(wholeSeconds(figures.paceTotal), 600);
  qint64 hrSeconds = 0;
  for (const auto& [name, d] : figures.heartRate) hrSeconds += wholeSeconds(d);
  // Each lap's samples fill its window: the zones add up to the session.
  EXPECT_EQ(hrSeconds, 600 + 600);
}

TEST_F(DetailsFiguresFromFilesTest, TcxLapsWithoutAMaximumSpeedTakeItFromTheirSamples) {
  QString points;
  // The highest speed is in the middle, so taking the first or the last sample would give a wrong
  // figure.
  const double speeds[] = {3.0, 4.5, 3.5};
  for (int k = 0; k < 3; ++k) {
    points += testing::tcxTrackpoint(QStringLiteral("2024-03-10T10:00:0%1Z").arg(k + 1),
                                     QStringLiteral("<Extensions><ns3:TPX><ns3:Speed>%1</ns3:Speed></ns3:TPX></Extensions>")
                                         .arg(speeds[k]));
  }
  const auto parsed = tcxparser::parseTcx(
      testing::tcxDocument(testing::tcxLap("2024-03-10T10:00:00Z", "<TotalTimeSeconds>3</TotalTimeSeconds>", points)));
  ASSERT_TRUE(parsed.has_value());
  const auto withMaximum = tcxparser::parseTcx(testing::tcxDocument(testing::tcxLap(
      "2024-03-10T10:00:00Z", "<TotalTimeSeconds>3</TotalTimeSeconds><MaximumSpeed>5.0</MaximumSpeed>", points)));
  ASSERT_TRUE(withMaximum.has_value());
  // Builds the table's column definitions and reads the cell of the first lap directly, without a
  // page. The fallback text makes a missing column show up as a failed comparison.
  const auto maxSpeedCell = [](const TrainingSession& s) {
    const auto laps = flattenedLaps(s);
    for (const auto& column : defineLapColumns(laps, DisplayUnits{}))
      if (column.id == "maxSpeed") return column.cell(laps.front(), 0);
    return QStringLiteral("no column");
  };
  // Shown right after the import and once stored: 4.5 m/s, the file's own maximum where it has one.
  EXPECT_EQ(maxSpeedCell(*parsed), "16.2");
  // The value is in km/h: 4.5 m/s times 3.6 is 16.2.
  EXPECT_NEAR(parsed->sessions.front().speedMax, 16.2, 1e-9);
  EXPECT_EQ(maxSpeedCell(stored(*parsed)), "16.2");
  // The file states 5.0 m/s, more than any of its samples, and that is kept: 5.0 * 3.6 = 18.0.
  EXPECT_EQ(maxSpeedCell(*withMaximum), "18.0");
}

// A run followed by a ride has no meaningful joint efficiency, decoupling or pace. The overall
// values must stay empty while each sport gets its own.
TEST_F(DetailsFiguresFromFilesTest, ASessionOfSeveralSportsHasItsFiguresPerSport) {
  const TrainingSession brick = stored(parsedFit({kRunPart, kRidePart}));
  ASSERT_EQ(brick.sessions.size(), 2u);
  // Nothing across sports is computed at the save or shown on the page.
  EXPECT_FALSE(computeEfficiencyMetricsForSession(brick).has_value());
  EXPECT_FALSE(brick.decoupling.has_value());
  auto shown = page(brick);
  auto* efficiency = shown->findChild<TrainingSessionEfficiencySection*>();
  ASSERT_NE(efficiency, nullptr);
  const EfficiencyViewData& data = efficiency->data();
  // The session-wide values stay unset here; the figures are in data.parts, in the order of the
  // sub-sessions.
  EXPECT_FALSE(data.decoupling.has_value());
  EXPECT_FALSE(data.hrPaceFactor.has_value());
  EXPECT_FALSE(data.splitAnalysis.has_value());
  ASSERT_EQ(data.parts.size(), 2u);
  EXPECT_EQ(data.parts[0].sport, "running");
  // 3 m/s (10.8 km/h) at 150 bpm; steady output: no decoupling.
  ASSERT_TRUE(data.parts[0].metrics.hrPaceFactor.has_value());
  // Speed in km/h over heart rate: 10.8 / 150 = 0.072.
  EXPECT_NEAR(*data.parts[0].metrics.hrPaceFactor, 10.8 / 150.0, 1e-3);
  // The fallback of 99 makes a missing value fail the comparison, where 0 would hide it.
  EXPECT_NEAR(data.parts[0].metrics.decoupling.value_or(99), 0.0, 1e-6);
  EXPECT_EQ(data.parts[1].sport, "cycling");
  ASSERT_TRUE(data.parts[1].metrics.hrPowerFactor.has_value());
  // Watts over heart rate, 220 / 140 or about 1.571: the ride is judged by its power, the run by
  // its speed.
  EXPECT_NEAR(*data.parts[1].metrics.hrPowerFactor, 220.0 / 140.0, 1e-6);
  EXPECT_NEAR(data.parts[1].metrics.decoupling.value_or(99), 0.0, 1e-6);

  // Pace: the run's alone (3 m/s, 5:33 per km); the ride has none.
  EXPECT_FALSE(statisticRow(*shown, QStringLiteral("Pace")).has_value());
  const auto runPace = statisticRow(*shown, QStringLiteral("Pace (Running)"));
  ASSERT_TRUE(runPace.has_value());
  EXPECT_EQ(runPace->min, "5:33");
  EXPECT_EQ(runPace->max, "5:33");
  EXPECT_EQ(runPace->avg, "5:33");
  EXPECT_FALSE(statisticRow(*shown, QStringLiteral("Pace (Cycling)")).has_value());
}

TEST_F(DetailsFiguresFromFilesTest, SelectionDistanceSumsTheCoveredDistanceInTheAthletesUnit) {
  // 1797 m of running from its first sample, then the ride's counter starts again: 4792 m more.
  const TrainingSession brick = stored(parsedFit({kRunPart, kRidePart}));
  // The rows cover both sports in one sequence, as if the user had selected the whole chart.
  const auto rows = prepareChartData(brick);
  const auto figure = [](const std::vector<SelectionStatistic>& stats, const QString& label) {
    for (const auto& s : stats)
      if (s.label == label) return s.text();
    return QStringLiteral("none");
  };
  const auto km = selectionStatistics(rows, false);
  // Distance is counted from the first sample of each part, so the run gives 1800 - 3 = 1797 m and
  // the ride 4800 - 8 = 4792 m. Together that is 6589 m. Last minus first over the whole selection
  // would be 4797 m, because the counter drops from 1800 to 8 between the parts.
  EXPECT_EQ(figure(km, "Distance"), "6.59 km");
  // The best pace is the ride's: 8 m/s takes 125 s for a kilometre.
  EXPECT_EQ(figure(km, "Best Pace"), "2:05 min/km");
  const auto miles = selectionStatistics(rows, true);
  EXPECT_EQ(figure(miles, "Distance"), "4.09 mi");
  // The same 8 m/s over 1609.344 m takes about 201 s, and 6589 m is 4.09 miles.
  EXPECT_EQ(figure(miles, "Best Pace"), "3:21 min/mi");
}

// m:ss of a pace in seconds, whole seconds taken before the minutes.
QString minutesAndSeconds(double seconds) {
  // Rounding first lets the minutes carry over: 119.6 s becomes 120 and reads 2:00. Splitting
  // before rounding could give 1:60.
  const qint64 total = std::llround(seconds);
  return QStringLiteral("%1:%2").arg(total / 60).arg(total % 60, 2, 10, QLatin1Char('0'));
}

// Works out the expected pace from the list of laps the file was made from, not from the parsed
// session, so a mistake in the parser cannot slip into the reference.
TEST_F(DetailsFiguresFromFilesTest, ASwimsPaceIsItsTimeOverItsDistancePerHundredMetres) {
  const auto parsed = fitparser::parseFit(testing::poolSwimFitBytes());
  ASSERT_TRUE(parsed.has_value());
  const auto laps = testing::poolSwimLaps();
  double metres = 0;
  int seconds = 0;
  for (const auto& lap : laps) {
    metres += lap.metres;
    seconds += lap.seconds;
  }
  // Pins the totals of the shared swim file. If that file changes, the test stops here instead of
  // failing later on a pace that no longer fits.
  ASSERT_EQ(metres, 1599.0);
  ASSERT_EQ(seconds, 1698);
  // The rests are part of the swim's time: 1,698 s over 1,599 m, 1:46 per 100 m.
  const QString sessionPace = minutesAndSeconds(seconds / (metres / 100.0));
  // 1698 s over 15.99 hundreds of metres is about 106.2 s, which rounds to 106.
  ASSERT_EQ(sessionPace, "1:46");

  const TrainingSession loaded = stored(*parsed);
  for (const auto* session : {&*parsed, &loaded}) {
    SCOPED_TRACE(session == &loaded ? "stored and read back" : "as imported");
    auto shown = page(*session);
    const auto pace = statisticRow(*shown, QStringLiteral("Pace"));
    ASSERT_TRUE(pace.has_value());
    EXPECT_EQ(pace->avg, sessionPace);
    EXPECT_EQ(pace->unit, "/100m");
    // The session stores its pace in minutes per kilometre: 28.3 min over 1.599 km, about 17.7.
    // Only the display turns this into a time per 100 m.
    EXPECT_NEAR(session->paceAverage, seconds / 60.0 / (metres / 1000.0), 1e-9);

    // The laps table reads each swim's pace per 100 m from its own time and distance; a rest has none.
    auto* table = shown->findChild<SessionLapsTable*>();
    ASSERT_NE(table, nullptr);
    const int column = columnHeaded(*table, "Avg Pace (/100m)");
    // Stops here when the column is missing, since the item lookup below cannot work with -1.
    ASSERT_GE(column, 0) << "no pace column";
    ASSERT_EQ(table->table()->rowCount(), static_cast<int>(laps.size()));
    for (std::size_t k = 0; k < laps.size(); ++k) {
      // A rest has no metres, so dividing by its distance is avoided and a dash is expected. Table
      // rows follow the order of the laps.
      const QString expected = laps[k].metres > 0 ? minutesAndSeconds(laps[k].seconds / (laps[k].metres / 100.0)) : "-";
      EXPECT_EQ(table->table()->item(static_cast<int>(k), column)->text(), expected) << "lap " << k + 1;
    }
  }
}

// A run's cadence reads in steps a minute (twice the per-foot value FIT stores), a ride's in
// revolutions, in the statistics and the laps table, as imported and as stored.
TEST_F(DetailsFiguresFromFilesTest, ARunsCadenceReadsInStepsAMinuteAndARidesInRevolutions) {
  struct Case {
    const char* what;
    testing::CadenceFile file;
    int stepsOrRevolutions;  // what a runner's or rider's device shows for the steady part
    int sprint;
    const char* unit;
  };
  // The file figures are what is stored, the figures after them what is shown. The run's 86 and 92
  // double to 172 and 184, while the ride's 88 and 104 stay as they are.
  const Case cases[] = {{"run", {1, 86, 92}, 172, 184, "spm"}, {"ride", {2, 88, 104}, 88, 104, "rpm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = fitparser::parseFit(testing::cadenceFitBytes(c.file));
    ASSERT_TRUE(parsed.has_value());
    const TrainingSession loaded = stored(*parsed);
    for (const auto* session : {&*parsed, &loaded}) {
      SCOPED_TRACE(session == &loaded ? "stored and read back" : "as imported");
      auto shown = page(*session);
      const auto cadence = statisticRow(*shown, QStringLiteral("Cadence"));
      ASSERT_TRUE(cadence.has_value());
      EXPECT_EQ(cadence->unit, c.unit);
      EXPECT_EQ(cadence->max, QString::number(c.sprint));
      EXPECT_EQ(cadence->min, QString::number(c.stepsOrRevolutions));
      const int average = cadence->avg.toInt();
      // The sprint lifts the average a little above the steady value. A margin of 2 allows for
      // that, yet is far too narrow for a value that was not doubled, or doubled by mistake.
      EXPECT_GE(average, c.stepsOrRevolutions);
      EXPECT_LE(average, c.stepsOrRevolutions + 2);

      auto* table = shown->findChild<SessionLapsTable*>();
      ASSERT_NE(table, nullptr);
      // The column is added before its header is looked up, so the check does not depend on which
      // columns the table shows at first.
      table->addColumn("maxCadence");
      const int column = columnHeaded(*table, QStringLiteral("Max Cadence (%1)").arg(c.unit));
      ASSERT_GE(column, 0) << "no cadence column in " << c.unit;
      EXPECT_EQ(table->table()->item(0, column)->text(), QString::number(c.sprint));
    }
  }
}

// A ride's torque effectiveness and pedal smoothness read in per cent (85 %, not "1%"), on its
// page as imported and as opened again from the store, as the explorer opens it.
TEST_F(DetailsFiguresFromFilesTest, PedallingDynamicsReadInPerCentAlsoWhenOpenedFromTheStore) {
  constexpr int kLeftTorque = 43, kRightTorque = 44, kLeftSmoothness = 45, kRightSmoothness = 46;
  // Filled by the record function below through references. This works because parsedFit calls
  // that function for each record before it returns, so the sums are complete when the means are
  // taken.
  double torqueSum = 0, smoothSum = 0;
  int n = 0;
  const TrainingSession parsed = parsedFit({{2, "Road", 0, 900, [&](FitFields& r, int k) {
                                               using namespace testing;
                                               // Over 900 records the left side averages 84.75 and
                                               // the right 85.5, together 85.125. The sides change
                                               // in different rhythms, so reading one side for both
                                               // would still give a nearby figure.
                                               const double left = k % 2 ? 84.0 : 85.5, right = k % 3 ? 86.0 : 84.5;
                                               const double leftSmooth = k % 2 ? 22.0 : 23.5, rightSmooth = 24.0;
                                               r.push_back({rec::power, i(210)});
                                               r.push_back({kLeftTorque, testing::r(left)});
                                               r.push_back({kRightTorque, testing::r(right)});
                                               r.push_back({kLeftSmoothness, testing::r(leftSmooth)});
                                               r.push_back({kRightSmoothness, testing::r(rightSmooth)});
                                               torqueSum += (left + right) / 2;
                                               smoothSum += (leftSmooth + rightSmooth) / 2;
                                               ++n;
                                             }}});
  // The reference: the session's mean of each side, the two sides' mean, in per cent.
  const QString torque = QString::number(std::llround(torqueSum / n)) + "%";
  const QString smoothness = QString::number(std::llround(smoothSum / n)) + "%";
  // Fixes the reference itself, so that a slip in the sums cannot agree with an equal slip on the
  // page.
  ASSERT_EQ(torque, "85%");
  const TrainingSession loaded = stored(parsed);
  for (const auto* session : {&parsed, &loaded}) {
    SCOPED_TRACE(session == &loaded ? "stored and read back" : "as imported");
    EXPECT_TRUE(hasSessionBiomechanicsContent(*session));
    const auto bio = sessionBiomechanics(*session);
    ASSERT_TRUE(bio.cycling);
    QStringList texts;
    for (const auto& tile : bio.cycling->tiles) texts << tile.label + " " + tile.text;
    // Comparing the whole list also checks the order of the tiles and that there are no others.
    EXPECT_EQ(texts, (QStringList{"Torque Effect. " + torque, "Pedal Smooth. " + smoothness}));
    auto shown = page(*session);
    EXPECT_NE(shown->findChild<SessionBiomechanicsSection*>(), nullptr) << "the page has no biomechanics";
  }
}

// Returns -1 when the page has no heart rate graph, which keeps that apart from a graph whose bars
// add up to zero.
qint64 shownHeartRateZoneSeconds(TrainingSessionDetails& page) {
  auto* graph = page.findChild<HeartRateZoneGraph*>();
  if (!graph) return -1;
  qint64 total = 0;
  for (const auto& bar : graph->bars()) total += wholeSeconds(bar.duration);
  return total;
}

TEST_F(DetailsFiguresFromFilesTest, AfterSavingATrimOverTheSessionTheZonesCountTheKeptSamples) {
  const TrainingSession run = stored(parsedFit({kRunPart}));
  TrainingSessionDetailsServices pageServices;
  pageServices.athleteSettings = settings_;
  // The page needs a way to store a trim, which the fixture's page helper does not set.
  pageServices.saveTrim = trimmedSessionStorage(*db_, services());
  TrainingSessionDetails shown(run, pageServices);
  shown.resize(1000, 800);
  // The figure before the trim, so that the later one is known to come from the save.
  EXPECT_EQ(shownHeartRateZoneSeconds(shown), 600);

  auto* trimButton = shown.findChild<ui::VadavuvIconButton*>(QStringLiteral("trimSessionButton"));
  ASSERT_NE(trimButton, nullptr);
  trimButton->click();
  // The trim view is not looked up under the page but in the application's top-level windows,
  // because it opens in a window of its own.
  SessionTrimDetailView* view = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* v = w->findChild<SessionTrimDetailView*>()) view = v;
  ASSERT_NE(view, nullptr);
  // Keep 60 s to 360 s, saved over the session.
  QuickTrimView* trim = view->findChild<QuickTrimView*>(QStringLiteral("quickTrimView"));
  // Read before the save, since the start serves below as the reference for the new start time.
  const DateTime first = trim->startTime();
  const double total = trim->totalDurationMs();
  // The range is given as fractions of the total duration, not as times. With a total of 600,000
  // ms, for example, 60 s would be 0.1 and 360 s would be 0.6.
  trim->onRangeChanged(60'000.0 / total, 360'000.0 / total);
  // Has to be installed before the apply button is clicked, because the click opens the dialog and
  // the hook then acts in the user's place.
  ui::VadavuvDialog::setOpenHookForTesting([](QDialog* dialog) {
    auto* options = dialog->findChild<SaveTrimOptionsView*>();
    // A dialog without the save options is turned away, so an unexpected one cannot leave the test
    // waiting.
    if (!options) return dialog->reject();
    // This is a toggle, not a set: it relies on the box starting out ticked, so that one click of
    // it means saving over the session.
    options->findChild<ui::VadavuvCheckbox*>(QStringLiteral("trimSaveAsNew"))->toggle();
    options->saveButton()->click();
    // The save may finish after the click returns, so events are processed until the dialog has
    // closed.
    EXPECT_TRUE(test::pumpUntil([dialog] { return !dialog->isVisible(); }));
  });
  trim->findChild<ui::VadavuvButton*>(QStringLiteral("applyTrimButton"))->click();
  // The hook is shared state and would otherwise answer dialogs opened by later tests.
  ui::VadavuvDialog::setOpenHookForTesting(nullptr);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->findChild<SessionTrimDetailView*>()) w->close();
  // Objects released with deleteLater go away only when this event is handled, and no event loop
  // is running here. The pointers to the trim widgets must not be used from here on.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // The page has to show the saved session, not the one it was opened with: its start has moved 60
  // s forward.
  ASSERT_EQ(shown.controller()->session().startTime, first.plusSeconds(60));
  const qint64 kept = shownHeartRateZoneSeconds(shown);
  // The kept range spans 300 s. Up to two seconds may be missing at its edges, where a sample can
  // fall just outside, but the 600 s from before must be gone.
  EXPECT_GE(kept, 298);
  EXPECT_LE(kept, 300);
}

}  // namespace
}  // namespace vadavuv::training
