/*
 * Checks the figures shown for one training session: lap colours and athlete settings in the
 * controller, the statistics rows, the key figures and the laps table. Sessions are built in
 * memory, passed with a DisplayUnits to the row builders or widgets, and compared as finished
 * text, so rounding, units and dashes are tested together. The expected labels are English, and
 * the current locale is shared state, so a test that changes it has to put English back. The laps
 * table tests create real widgets and need a running QApplication.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "vadavuv_ui_library/utils/formatters.h"

#include "features/athlete_settings/data/repositories/abstract_athlete_settings_repository.h"
#include "features/training/screens/components/metric_statistics_table.h"
#include "features/training/screens/components/session_key_figures.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/details_view/session_laps.h"
#include "features/training/screens/details_view/training_session_details_controller.h"
#include "features/training/model/session_model.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>

#include <stdexcept>

namespace vadavuv::training {
namespace {

// In-memory repository that gives the controller either outcome of a load: the settings passed in,
// or an exception when fail is true. Saving only echoes its argument and leaves settings_ as it
// was, so a later load still returns the constructor's settings.
class DetailsSettings : public athlete::AbstractAthleteSettingsRepository {
 public:
  explicit DetailsSettings(athlete::AthleteSettings s, bool fail = false) : settings_(std::move(s)), fail_(fail) {}
  athlete::AthleteSettings loadAthleteSettings() override {
    if (fail_) throw std::runtime_error("settings file is damaged");
    return settings_;
  }
  athlete::AthleteSettings saveAthleteSettings(const athlete::AthleteSettings& s) override { return s; }

 private:
  athlete::AthleteSettings settings_;
  bool fail_;
};

// Sets distance and duration only. That is enough for an average speed in the laps table: 2000 m
// in 600 s reads 12.0 km/h.
Lap lap(double metres, qint64 secs) {
  Lap l;
  l.totalDistance = metres;
  l.duration = seconds(secs);
  return l;
}

// split is the index of the first lap that goes into a second sub-session; 0 keeps all laps in
// one. With 20 laps and split 7 the sub-sessions hold 7 and 13. Session totals and averages are
// not derived from the laps here, so each test sets the ones it needs.
TrainingSession sessionWithLaps(std::vector<Lap> laps, std::size_t split = 0) {
  TrainingSession s;
  s.id = QStringLiteral("s1");
  s.type = QStringLiteral("running");
  TrainingSubSession a, b;
  for (std::size_t i = 0; i < laps.size(); ++i) (split && i >= split ? b : a).laps.push_back(laps[i]);
  s.sessions.push_back(a);
  if (split) s.sessions.push_back(b);
  return s;
}

// The split at 7 matters: if colours restarted with each sub-session, flattened lap 17 would get
// the eleventh colour instead of blue grey, the eighteenth. Lap 18 wraps round to the first
// colour.
TEST(DetailsControllerTest, LapColoursFollowTheFlattenedLapsAndRepeatAfterEighteen) {
  std::vector<Lap> laps(20, lap(1000, 300));
  TrainingSessionDetailsController controller(sessionWithLaps(laps, 7), nullptr);
  controller.onInit();
  ASSERT_EQ(controller.lapColors().size(), 20u);
  EXPECT_EQ(controller.lapColors()[0], QColor(0xF4, 0x43, 0x36));   // red
  EXPECT_EQ(controller.lapColors()[17], QColor(0x60, 0x7D, 0x8B));  // blue grey
  EXPECT_EQ(controller.lapColors()[18], controller.lapColors()[0]);
  EXPECT_EQ(controller.lapColors()[19], controller.lapColors()[1]);

  // Replacing the session has to rebuild the colours to the new lap count, down to none for a
  // session without laps.
  controller.setSession(sessionWithLaps({lap(500, 60), lap(500, 60)}));
  EXPECT_EQ(controller.lapColors().size(), 2u);
  controller.setSession(TrainingSession{});
  EXPECT_TRUE(controller.lapColors().empty());
}

// Covers a successful load, a load that throws and no repository at all. isLoading is read
// straight after onInit, so in the first two cases the load must have ended by the time that call
// returns.
TEST(DetailsControllerTest, AthleteSettingsLoadEndsWithSettingsOrDefaultsAndTheFailureText) {
  auto miles = athlete::AthleteSettings::defaultSettings();
  miles.speedUnit = athlete::SpeedUnit::miles;
  {
    TrainingSessionDetailsController c(TrainingSession{}, std::make_shared<DetailsSettings>(miles));
    c.onInit();
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(c.errorMessage().isEmpty());
    EXPECT_TRUE(c.usesMiles());
  }
  {
    // The repository holds miles but throws. Meters in the result therefore shows that the
    // controller fell back to the defaults.
    TrainingSessionDetailsController c(TrainingSession{}, std::make_shared<DetailsSettings>(miles, true));
    c.onInit();
    EXPECT_FALSE(c.isLoading());
    EXPECT_EQ(c.errorMessage(), "Failed to load athlete settings: settings file is damaged");
    // Has to stop the test here when there are no settings, as the next line dereferences the
    // optional.
    ASSERT_TRUE(c.athleteSettings().has_value());
    EXPECT_EQ(c.athleteSettings()->speedUnit, athlete::SpeedUnit::meters);
  }
  {
    // A missing repository counts as a failed load: the message has the same prefix and settings
    // are still present.
    TrainingSessionDetailsController c(TrainingSession{}, nullptr);
    c.onInit();
    EXPECT_TRUE(c.errorMessage().startsWith("Failed to load athlete settings: "));
    EXPECT_TRUE(c.athleteSettings().has_value());
  }
}

// 59.6 s becomes 60 s first and then 1:00; splitting before rounding would give 0:60. Zero and
// negative paces read as a dash.
TEST(StatisticsTableTest, PaceTextsRoundToWholeSecondsBeforeSplittingMinutes) {
  const std::vector<std::pair<double, QString>> cases{
      {300, "5:00"}, {61, "1:01"}, {59.6, "1:00"}, {0, "-"}, {-3, "-"}, {3599, "59:59"}};
  for (const auto& [secs, text] : cases) EXPECT_EQ(formatPaceSeconds(secs), text) << secs;
}

// A pace just under a whole minute reads as that minute in every text the page builds from it
// (statistics, zone bounds, swims per 100 m), in both languages: "4:60" is no pace.
TEST(StatisticsTableTest, PacesJustUnderAMinuteReadAsTheWholeMinuteInBothLanguages) {
  struct Case {
    double secondsPerKm;
    QString text;
  };
  const std::vector<Case> cases{{299.7, "5:00"}, {839.6, "14:00"}, {305.4, "5:05"}, {59.6, "1:00"}, {268.4, "4:28"}};
  // Each pass changes the locale for the whole process, so the reset after the loop is part of the
  // test.
  for (const char* locale : {"en", "fi"}) {
    l10n::AppLocalizations::setCurrentLocale(QString::fromLatin1(locale));
    for (const auto& c : cases) {
      // Sessions and pace zones hold pace in minutes per km, while formatPaceSeconds takes
      // seconds: 299.7 s is stored as 4.995 min and must still read 5:00.
      const double minutesPerKm = c.secondsPerKm / 60.0;
      EXPECT_EQ(formatPaceSeconds(c.secondsPerKm), c.text) << locale << " " << c.secondsPerKm;

      TrainingSession run = sessionWithLaps({lap(1000, 300)});
      run.paceAverage = minutesPerKm;
      run.paceMax = minutesPerKm;
      const auto rows = buildStatisticRows(run, DisplayUnits{});
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0].avg, c.text) << locale << " " << c.secondsPerKm;

      athlete::PaceZone zone;
      zone.name = QStringLiteral("Zone 2");
      zone.lowerBound = minutesPerKm;
      zone.upperBound = minutesPerKm;
      // Both bounds are equal, so the same text is expected on each side of the en dash. Only the
      // range is checked, not the rest of the label.
      EXPECT_TRUE(PaceZoneGraph::label(zone, QStringLiteral("km")).contains(c.text + QStringLiteral("\u2013") + c.text))
          << PaceZoneGraph::label(zone, QStringLiteral("km")).toStdString();
    }
    // A swim's pace per 100 m: 1,000 m in 1,499.7 s is 149.97 s per 100 m, read 2:30.
    TrainingSession swim = sessionWithLaps({lap(1000, 1500)});
    // The type is set on the session and on its sub-session alike. paceAverage stays in minutes
    // per km, and the row turns it into a pace per 100 m.
    swim.type = QStringLiteral("swimming");
    swim.sessions[0].type = QStringLiteral("swimming");
    swim.paceAverage = 1499.7 / 60.0;
    const auto rows = buildStatisticRows(swim, DisplayUnits{});
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].avg, "2:30") << locale;
    EXPECT_EQ(rows[0].unit, "/100m");
  }
  // Later tests compare English labels such as "Distance", so they depend on this reset.
  l10n::AppLocalizations::setCurrentLocale(QStringLiteral("en"));
}

TEST(StatisticsTableTest, RowsUseSamplesForMinimaAndFallBackToSessionFigures) {
  Lap withHr = lap(1000, 300);
  TrainingSession s = sessionWithLaps({withHr});
  s.hrAverage = 140;
  s.hrMax = 170;
  s.altitudeMin = 12;
  // Session speeds are in km/h, as the expected row shows, unlike lap speeds, which are in m/s.
  s.speedAvg = 10;
  s.speedMax = 20;
  // The 0.0 sample is there to be skipped: if it counted, the speed minimum would read 0.0 instead
  // of 6.5.
  s.sessions[0].laps[0].speedSamples.insert(DateTime::utcFromSeconds(10), 0.0);
  s.sessions[0].laps[0].speedSamples.insert(DateTime::utcFromSeconds(11), 6.5);
  s.paceAverage = 5.5;  // minutes per km
  s.paceMax = 4.0;

  const auto rows = buildStatisticRows(s, DisplayUnits{});
  // The checks below index rows by position: pace, heart rate, speed, altitude. Each StatisticRow
  // lists label, minimum, maximum, average and unit, so the 4:00 from paceMax stands in the
  // minimum column.
  ASSERT_EQ(rows.size(), 4u);
  // No pace samples: the fastest pace stands in for the minimum; the slowest is not known.
  EXPECT_EQ(rows[0], (StatisticRow{"Pace", "4:00", "-", "5:30", "min/km"}));
  // No heart-rate samples: the average stands in for the minimum.
  EXPECT_EQ(rows[1], (StatisticRow{"Heart Rate", "140", "170", "140", "bpm"}));
  // Zero samples are left out of the minimum.
  EXPECT_EQ(rows[2], (StatisticRow{"Speed", "6.5", "20.0", "10.0", "km/h"}));
  EXPECT_EQ(rows[3], (StatisticRow{"Altitude", "12", "-", "-", "m"}));

  // 20 km/h times 0.621371 is 12.43, shown as 12.4 mph.
  const auto miles = buildStatisticRows(s, DisplayUnits::forSession(s, true));
  EXPECT_EQ(miles[0].unit, "min/mi");
  EXPECT_EQ(miles[2].unit, "mph");
  EXPECT_EQ(miles[2].max, "12.4");

  TrainingSession none = sessionWithLaps({lap(1, 1)});
  EXPECT_TRUE(buildStatisticRows(none, DisplayUnits{}).empty());
  MetricStatisticsTable table(none, DisplayUnits{});
  EXPECT_TRUE(table.isHidden());
}

TEST(StatisticsTableTest, ASessionReadInMilesIsNotConvertedTwice) {
  TrainingSession s = sessionWithLaps({lap(1000, 300)});
  s.distanceUnits = QStringLiteral("mi");
  s.speedMax = 12.4;  // already mph
  // The total is in thousandths of a mile here, as it is in metres for a metric session: 621.371
  // divided by 1000 reads 0.62.
  s.totalDistance = 1000 * 0.621371;
  const DisplayUnits units = DisplayUnits::forSession(s, false);
  EXPECT_EQ(buildStatisticRows(s, units)[0].max, "12.4");
  const auto figures = keyFigures(s, units, QStringLiteral("2024-05-04"));
  EXPECT_EQ(figures[3].label, "Distance");
  EXPECT_EQ(figures[3].value, "0.62");
  EXPECT_EQ(figures[3].unit, "mi");
}

// A pool swim read in imperial units is measured in yards, as its pool is, not in miles or feet:
// 1,600 m reads 1750 yd; a run stays in miles and a swim read in metric units in kilometres.
TEST(KeyFiguresTest, AnImperialSwimReadsInYards) {
  struct Case {
    const char* type;
    bool miles;
    const char* value;
    const char* unit;
  };
  // 1600 m is 1749.8 yd, rounded to 1750, and 0.994 mi, cut to two decimals as 0.99. The swim
  // types differ in spelling, with underscores or a space, and must all be recognised as swims.
  for (const Case& c : {Case{"lap_swimming", true, "1750", "yd"}, Case{"pool swimming", true, "1750", "yd"},
                        Case{"open_water_swimming", true, "1750", "yd"}, Case{"running", true, "0.99", "mi"},
                        Case{"lap_swimming", false, "1.60", "km"}}) {
    TrainingSession s;
    s.type = QString::fromLatin1(c.type);
    s.totalDistance = 1600;
    const auto figures = keyFigures(s, DisplayUnits::forSession(s, c.miles), QStringLiteral("d"));
    const auto it = std::find_if(figures.begin(), figures.end(), [](const auto& f) { return f.label == "Distance"; });
    ASSERT_NE(it, figures.end()) << c.type;
    EXPECT_EQ(it->value, QString::fromLatin1(c.value)) << c.type << (c.miles ? " in miles" : " in km");
    EXPECT_EQ(it->unit, QString::fromLatin1(c.unit)) << c.type;
  }
  // The shared formatter follows its own rules: swims read in yards as above, but a 1600 m run
  // reads in feet rather than 0.99 mi, and kilometres have one decimal rather than two.
  EXPECT_EQ(ui::formatSessionDistance(1600, QStringLiteral("lap_swimming"), true), QStringLiteral("1750 yd"));
  EXPECT_EQ(ui::formatSessionDistance(1600, QStringLiteral("running"), true), QStringLiteral("5249 ft"));
  EXPECT_EQ(ui::formatSessionDistance(1600, QStringLiteral("lap_swimming"), false), QStringLiteral("1.6 km"));
}

// The times lie 3723 s apart, which is 1 h 2 min 3 s, while the stored duration is 10 s. The two
// differ so that the result shows which one is used.
TEST(KeyFiguresTest, DurationComesFromTheTimesAndPolarLoadsOnlyForPolar) {
  TrainingSession s;
  s.integration = QStringLiteral("garmin");
  s.startTime = DateTime::utcFromSeconds(1000);
  s.endTime = DateTime::utcFromSeconds(1000 + 3723);
  s.duration = seconds(10);
  s.totalDistance = 12345;
  s.caloriesTotal = 500;
  // Set while the integration is still garmin, so its absence from the labels shows that the
  // integration decides, not whether a value exists.
  s.polarCardioLoad = 33.3;
  auto figures = keyFigures(s, DisplayUnits{}, QStringLiteral("d"));
  QStringList labels;
  for (const auto& f : figures) labels << f.label;
  EXPECT_EQ(labels, (QStringList{"Date", "Integration", "Duration", "Distance", "Calories"}));
  EXPECT_EQ(figures[1].value, "Garmin") << "the integration reads by its display name";
  EXPECT_EQ(figures[2].value, "01:02:03");
  EXPECT_EQ(figures[3].value, "12.35");
  s.integration = QStringLiteral("polar");
  s.polarCardioLoadInterpretation = QStringLiteral("high");
  figures = keyFigures(s, DisplayUnits{}, QStringLiteral("d"));
  // The interpretation takes the place of the unit in the figure, and the load comes last.
  EXPECT_EQ(figures.back(), (KeyFigure{"Cardio Load", "33.3", "high"}));
  s.integration = QStringLiteral("intervals");
  EXPECT_EQ(keyFigures(s, DisplayUnits{}, QStringLiteral("d"))[1].value, "Intervals.icu");
  s.integration = QStringLiteral("someday_watch");  // not one the app knows: as stored
  EXPECT_EQ(keyFigures(s, DisplayUnits{}, QStringLiteral("d"))[1].value, "someday_watch");
}

// The ids of the columns the table shows, read off its header through the column definitions.
QStringList shownColumnIds(const SessionLapsTable& table, const TrainingSession& s, const DisplayUnits& units) {
  // Columns are matched by header text, and headers carry the unit, as in "Distance (mi)". The
  // units passed in must therefore be those the table was built with. An unmatched header is
  // returned with a leading "?", so that a failed comparison names it.
  const auto columns = defineLapColumns(flattenedLaps(s), units);
  QStringList ids;
  for (int c = 0; c < table.table()->columnCount(); ++c) {
    const QString header = table.table()->horizontalHeaderItem(c)->text();
    QString id = QStringLiteral("?") + header;
    for (const auto& column : columns)
      if (column.header == header) id = column.id;
    ids << id;
  }
  return ids;
}

// Each lap sits in its own sub-session. Neither has power, and the power columns are neither shown
// nor offered.
TEST(LapsTableTest, WideDefaultsShowCommonColumnsAndOfferTheRest) {
  TrainingSession s = sessionWithLaps({lap(1000, 300), lap(2000, 600)}, 1);
  SessionLapsTable table(s, DisplayUnits{}, false);
  EXPECT_EQ(shownColumnIds(table, s, DisplayUnits{}),
            (QStringList{"index", "duration", "distance", "avgHr", "maxHr", "avgSpeed", "maxSpeed"}));
  EXPECT_EQ(table.addableColumnIds(), (QStringList{"avgPace", "avgCadence", "maxCadence", "calories"}));
  ASSERT_EQ(table.table()->rowCount(), 2);
  EXPECT_EQ(table.table()->item(1, 0)->text(), "2");  // positions run across sub-sessions
  EXPECT_EQ(table.table()->item(1, 1)->text(), "00:10:00");
  EXPECT_EQ(table.table()->item(1, 2)->text(), "2.00");
  EXPECT_EQ(table.table()->item(1, 5)->text(), "12.0");

  // Added columns go to the end in the order they are added, so avgHr does not return to its old
  // place. Six columns remain after the removal, hence mid(6).
  table.removeColumn("avgHr");
  table.addColumn("calories");
  table.addColumn("avgHr");
  EXPECT_EQ(shownColumnIds(table, s, DisplayUnits{}).mid(6), (QStringList{"calories", "avgHr"}));
  table.removeColumn("index");  // fixed
  EXPECT_TRUE(shownColumnIds(table, s, DisplayUnits{}).contains("index"));
  // With calories and avgHr back in the table, these three are the last columns still on offer.
  table.addColumn("avgCadence");
  table.addColumn("maxCadence");
  table.addColumn("avgPace");
  EXPECT_TRUE(table.addableColumnIds().isEmpty());

  SessionLapsTable narrow(s, DisplayUnits{}, true);
  EXPECT_EQ(shownColumnIds(narrow, s, DisplayUnits{}), (QStringList{"index", "duration", "distance"}));
}

TEST(LapsTableTest, HeadersAreNeverCutAndWideTablesFillTheirWidth) {
  TrainingSession s = sessionWithLaps({lap(1000, 300), lap(2000, 600)}, 1);
  for (const int width : {1600, 700, 460}) {
    SCOPED_TRACE(width);
    SessionLapsTable table(s, DisplayUnits{}, false);
    table.addColumn("avgCadence");
    table.addColumn("calories");
    table.resize(width, 300);
    // Section sizes are settled only once the widget is shown and its pending layout and resize
    // events are handled, so both calls must come before any measuring.
    table.show();
    QCoreApplication::processEvents();
    const auto* t = table.table();
    const QHeaderView* header = t->horizontalHeader();
    int total = 0;
    // The index column is left out of the header text check but counts towards the total width
    // below.
    for (int c = 1; c < t->columnCount(); ++c) {
      const QString text = t->horizontalHeaderItem(c)->text();
      EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(text)) << text.toStdString();
    }
    // The one-pixel margins in the comparisons with the viewport allow for rounding when the width
    // is shared among the columns.
    for (int c = 0; c < t->columnCount(); ++c) total += header->sectionSize(c);
    // Wide enough: the columns share the whole width; too narrow: the table scrolls sideways.
    if (total <= t->viewport()->width() + 1) {
      EXPECT_GE(total, t->viewport()->width() - 1);
    } else {
      EXPECT_GT(t->horizontalScrollBar()->maximum(), 0);
    }
  }
}

TEST(LapsTableTest, PowerShowsDashForZeroAndMilesConvertDistanceAndSpeed) {
  // One mile, so the distance reads 1.00. The maximum speed of 10 km/h, given in m/s, reads 6.2
  // mph.
  Lap powered = lap(1609.34, 600);
  powered.powerAverage = 210;
  powered.powerMax = 400;
  powered.speedMax = 10.0 / 3.6;  // lap rows hold m/s
  // Zero duration exercises the average speed case. The power fields are left alone, so this lap
  // shows dashes in the power columns that the other lap brings in.
  Lap unpowered = lap(1000, 0);
  TrainingSession s = sessionWithLaps({powered, unpowered});
  const DisplayUnits miles = DisplayUnits::forSession(s, true);
  SessionLapsTable table(s, miles, false);
  const auto ids = shownColumnIds(table, s, miles);
  ASSERT_TRUE(ids.contains("avgPower"));
  const auto* t = table.table();
  // indexOf gives -1 for an id that is not shown, and the table then returns a null item. Look up
  // only columns the table is known to show.
  const auto col = [&](const QString& id) { return static_cast<int>(ids.indexOf(id)); };
  EXPECT_EQ(t->horizontalHeaderItem(col("distance"))->text(), "Distance (mi)");
  EXPECT_EQ(t->horizontalHeaderItem(col("maxSpeed"))->text(), "Max Speed (mph)");
  EXPECT_EQ(t->item(0, col("distance"))->text(), "1.00");
  EXPECT_EQ(t->item(0, col("maxSpeed"))->text(), "6.2");
  EXPECT_EQ(t->item(0, col("avgPower"))->text(), "210");
  EXPECT_EQ(t->item(1, col("avgPower"))->text(), "-");
  EXPECT_EQ(t->item(1, col("maxPower"))->text(), "-");
  // A lap under a second long has no average speed rather than a division by zero.
  EXPECT_EQ(t->item(1, col("avgSpeed"))->text(), "-");
}

}  // namespace
}  // namespace vadavuv::training
