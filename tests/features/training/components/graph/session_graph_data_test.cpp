/*
 * Checks the figures behind the session graph: how laps become time-sorted rows, which variables
 * those rows offer, the texts and sizes of the chart area, and the statistics of a selection.
 * Times are built as offsets from one fixed UTC instant, so the expected texts can be worked out
 * by hand. Some tests go from laps through prepareChartData or getAvailableVariables, while others
 * fill ChartRow objects directly, slot by slot, with NaN for a missing value. The statistics tests
 * rely on those slot positions, so a change to the slot order has to be carried over here.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/screens/components/graph/selection_statistics.h"
#include "features/training/screens/components/graph/session_chart_rows.h"
#include "features/training/model/session_model.h"

#include <cmath>

namespace vadavuv::training {
namespace {

// 10:00:00 UTC on a summer day; session times are stored wall clock in UTC fields.
const DateTime kTen = DateTime::utcFromSeconds(1717236000);

// Repeats the literal of kTen, so both have to change together for the offsets in these tests to
// hold.
DateTime afterTen(qint64 secondsAfterTen) { return DateTime::utcFromSeconds(1717236000 + secondsAfterTen); }

// Puts all laps into a single sub-session, so a lap's position in the argument is the lapIndex its
// rows are expected to carry.
TrainingSession sessionOf(std::vector<Lap> laps) {
  TrainingSession s;
  s.id = QStringLiteral("s");
  TrainingSubSession sub;
  sub.laps = std::move(laps);
  s.sessions.push_back(sub);
  return s;
}

// Samples are merged by instant within a lap but not across laps. Both laps have a sample at
// 10:00:01, which gives two rows with the earlier lap first, so three distinct instants make four
// rows.
TEST(SessionChartRows, OneRowPerLapAndTimeSortedWithGapsWhereALapHasNoSample) {
  Lap first, second;
  first.hrSamples.insert(afterTen(0), 120);
  first.hrSamples.insert(afterTen(1), 121);
  second.hrSamples.insert(afterTen(1), 130);
  second.speedSamples.insert(afterTen(2), 11.5);
  const auto rows = prepareChartData(sessionOf({first, second}));
  // Fatal on a mismatch, as the indexing below would run past the end of a shorter result.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].timestamp, afterTen(0));
  EXPECT_EQ(rows[1].timestamp, afterTen(1));
  EXPECT_EQ(rows[1].lapIndex, 0);
  EXPECT_EQ(rows[2].timestamp, afterTen(1));
  EXPECT_EQ(rows[2].lapIndex, 1);
  EXPECT_EQ(rows[2].value(QStringLiteral("hr")), 130.0);
  // The last row comes from a speed sample with no heart rate at that instant, so hr reads as
  // nullopt and not as zero or the earlier 130.
  EXPECT_EQ(rows[3].value(QStringLiteral("hr")), std::nullopt);
  EXPECT_EQ(rows[3].value(QStringLiteral("speed")), 11.5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i)].value(QStringLiteral("speed")), std::nullopt);
}

TEST(SessionChartRows, AvailableVariablesAndTheFirstSelection) {
  struct Case {
    const char* name;
    std::vector<QString> series;
    QStringList available, visible, hidden;
    bool speedOnRight;
  };
  // The order within series has no effect, since each key fills its own sample container in the
  // lap; the results follow a fixed order of hr, speed, power, cadence. The first selection shows
  // heart rate and speed and hides the rest, so a lap with just power and cadence starts with
  // nothing visible.
  const Case cases[] = {
      {"heart rate, speed and power", {"power", "speed", "hr"}, {"hr", "speed", "power"}, {"hr", "speed"}, {"power"}, true},
      {"power and cadence only", {"cadence", "power"}, {"power", "cadence"}, {}, {"power", "cadence"}, false},
      {"nothing", {}, {}, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lap lap;
    for (const auto& key : c.series) {
      if (key == QLatin1String("hr")) lap.hrSamples.insert(kTen, 100);
      if (key == QLatin1String("speed")) lap.speedSamples.insert(kTen, 10);
      if (key == QLatin1String("power")) lap.powerSamples.insert(kTen, 200);
      if (key == QLatin1String("cadence")) lap.cadenceSamples.insert(kTen, 80);
    }
    const QStringList available = getAvailableVariables(sessionOf({lap}));
    EXPECT_EQ(available, c.available);
    const auto selection = setupDefaultSelection(available);
    EXPECT_EQ(selection.visible, c.visible);
    EXPECT_EQ(selection.hidden, c.hidden);
    // Compares whether axisSides has an entry for speed at all: present when speed is available,
    // absent in the other cases.
    EXPECT_EQ(selection.axisSides.count(QStringLiteral("speed")) == 1, c.speedOnRight);
  }
}

TEST(SessionChartRows, TimeAxisIntervalBySpan) {
  // Span in minutes against the expected tick interval. The upper bounds belong to the finer step:
  // 120 still gives 5 while 121 gives 10, and 240 gives 10 while 241 gives 15.
  const std::pair<qint64, int> cases[] = {{25, 1}, {30, 1}, {45, 5}, {120, 5}, {121, 10}, {240, 10}, {241, 15}};
  for (const auto& [minutes, interval] : cases) {
    std::vector<ChartRow> rows(2);
    rows[0].timestamp = kTen;
    rows[1].timestamp = afterTen(minutes * 60);
    EXPECT_EQ(calculateXAxisInterval(rows), interval) << minutes;
  }
  // Without rows there is no span to measure, and the interval falls back to 1 instead of 0.
  EXPECT_EQ(calculateXAxisInterval({}), 1);
}

TEST(SessionChartRows, TimeTexts) {
  // Axis positions are milliseconds since the epoch, hence the division. The elapsed part of a
  // label is its position minus the origin, here 4503 s or 1:15:03.
  const qint64 origin = kTen.microseconds() / 1000;
  const qint64 label = afterTen(75 * 60 + 3).microseconds() / 1000;
  // 75 min 3 s after 10:00, past the first hour: the hours lead. A session with a stored offset
  // holds its own wall clock and reads the same whatever the machine's zone; one without (a
  // file's) reads the machine's clock, 13:00 in Helsinki for 10:00 UTC.
  EXPECT_EQ(timeAxisLabel(label, origin, 7200, false), QStringLiteral("1:15:03 (11:15:03)"));
  // The clock part is 11:15:03 UTC moved by three hours, so this expectation needs the process to
  // run in a zone that is at UTC+3 in June.
  EXPECT_EQ(timeAxisLabel(label, origin, 0, false), QStringLiteral("1:15:03 (14:15:03)"));
  // The last argument drops the clock in brackets and leaves the elapsed part unchanged.
  EXPECT_EQ(timeAxisLabel(label, origin, 7200, true), QStringLiteral("1:15:03"));
  EXPECT_EQ(timeAxisLabel(origin + 59'000, origin, 0, true), QStringLiteral("0:59"));
  // Within the first hour minutes and seconds; from it on hours, minutes and seconds.
  for (const auto& [seconds, text] : std::vector<std::pair<qint64, const char*>>{
           {59 * 60 + 59, "59:59"}, {3600, "1:00:00"}, {10000, "2:46:40"}, {10 * 3600 + 5, "10:00:05"}})
    EXPECT_EQ(timeAxisLabel(origin + seconds * 1000, origin, 0, true), QString::fromLatin1(text)) << seconds;
  // Unlike the axis labels, formatElapsed pads hours to two digits and shows them even below one
  // hour, as in 00:45:00. Hours do not wrap at a day either, so 27 hours stay 27:00:00.
  EXPECT_EQ(formatElapsed((3600 + 5 * 60 + 9) * 1000LL), QStringLiteral("01:05:09"));
  EXPECT_EQ(formatElapsed(27 * 3600 * 1000LL), QStringLiteral("27:00:00"));
  EXPECT_EQ(formatElapsed(45 * 60 * 1000LL), QStringLiteral("00:45:00"));
}

TEST(SessionChartRows, ChartAreaHeight) {
  // Unstacked, three visible variables still give 400. Stacked, each variable adds 200 within
  // limits: none visible still gives 200, and five give 800 instead of 1000.
  const std::tuple<bool, int, double> cases[] = {{false, 3, 400}, {true, 5, 800}, {true, 1, 200}, {true, 0, 200}, {true, 2, 400}};
  for (const auto& [stacked, visible, height] : cases) EXPECT_EQ(mainGraphHeight(stacked, visible), height);
}

TEST(SessionChartRows, SnapshotOffersTheVariablesTheRowsHold) {
  std::vector<ChartRow> rows(2);
  // NaN in a slot means no value, so the two slots set below are the ones that count. A value in a
  // single row is enough for its variable to be offered.
  for (auto& r : rows) r.values.fill(std::nan(""));
  rows[0].values[0] = 140;  // hr
  rows[1].values[6] = 12;   // altitude
  EXPECT_EQ(snapshotVariables(rows), QStringList({"hr", "altitude"}));
  EXPECT_TRUE(snapshotVariables({}).isEmpty());
}

// Both bounds are excluded: of the rows at 0, 10 and 20 s the range 0 to 20 keeps the one at 10.
// Equal bounds enclose nothing, even when a row sits exactly on them.
TEST(SessionChartRows, RowsStrictlyInsideARange) {
  std::vector<ChartRow> rows(3);
  rows[0].timestamp = afterTen(0);
  rows[1].timestamp = afterTen(10);
  rows[2].timestamp = afterTen(20);
  EXPECT_EQ(rowsStrictlyInside(rows, afterTen(0), afterTen(20)).size(), 1u);
  EXPECT_TRUE(rowsStrictlyInside(rows, afterTen(10), afterTen(10)).empty());
}

TEST(GraphUtilsTest, VariableNames) {
  // "hr" has a name of its own, while a key such as "vo2" just gets a capital first letter. An
  // empty key has no first letter to raise and must come back empty.
  const std::pair<const char*, const char*> cases[] = {
      {"hr", "Heart Rate"}, {"power", "Power"}, {"distance", "Distance"}, {"vo2", "Vo2"}, {"", ""}};
  for (const auto& [key, name] : cases) EXPECT_EQ(GraphUtils::formatVariableName(key), QString(name)) << key;
}

TEST(GraphUtilsTest, ThresholdValueChecks) {
  struct Case {
    const char* text;
    const char* key;
    std::optional<QString> error;
  };
  // Blank text, unparsable text and values out of range each have their own message. The limits
  // depend on the key: altitude goes below zero down to -500, and 20.5 is too much for pace though
  // small for hr. A key without a range of its own, here "vo2", is checked for negative values
  // alone.
  const Case cases[] = {
      {"", "hr", QStringLiteral("Please enter a value")},
      {"abc", "hr", QStringLiteral("Please enter a valid number")},
      {"301", "hr", QStringLiteral("Value must be between 0.0 and 300.0")},
      {"150", "hr", std::nullopt},
      {"20.5", "pace", QStringLiteral("Value must be between 0.0 and 20.0")},
      {"-600", "altitude", QStringLiteral("Value must be between -500.0 and 10000.0")},
      {"-1", "vo2", QStringLiteral("Value cannot be negative")},
      {"55", "vo2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(GraphUtils::validateThresholdValue(c.text, c.key), c.error) << c.text << c.key;
}

TEST(SelectionStatisticsTest, FiguresOfTheRowsWithValues) {
  std::vector<ChartRow> rows(3);
  for (int i = 0; i < 3; ++i) {
    auto& r = rows[static_cast<std::size_t>(i)];
    r.values.fill(std::nan(""));
    r.timestamp = afterTen(i * 60);
    r.values[0] = 140 + i * 10;       // hr 140, 150, 160
    r.values[2] = 5.0 - i * 0.5;      // pace 5.0, 4.5, 4.0
    r.values[5] = 1000.0 + i * 250;   // distance
  }
  const auto stats = selectionStatistics(rows);
  // Gives an empty QString when no figure has the label, which is how a missing figure is told
  // from a present one below.
  auto find = [&](const char* label) {
    for (const auto& s : stats)
      if (s.label == QLatin1String(label)) return s.text();
    return QString();
  };
  // No duration is passed here, so it comes from the first and last timestamps, two minutes apart.
  // Distance is likewise last minus first in metres: 1500 - 1000 reads 0.50 km.
  EXPECT_EQ(find("Duration"), QStringLiteral("00:02:00"));
  EXPECT_EQ(find("Distance"), QStringLiteral("0.50 km"));
  EXPECT_EQ(find("Avg HR"), QStringLiteral("150 bpm"));
  EXPECT_EQ(find("Max HR"), QStringLiteral("160 bpm"));
  EXPECT_EQ(find("Min HR"), QStringLiteral("140 bpm"));
  // The best pace is the smallest value, since pace counts minutes per kilometre.
  EXPECT_EQ(find("Best Pace"), QStringLiteral("4:00 min/km"));
  EXPECT_EQ(find("Avg Power"), QString());  // no power values
  EXPECT_TRUE(selectionStatistics({}).empty());
}

// Every variable's figures in the fixed order, "Duration" last and from the selection's bounds;
// hidden variables and variables without values add nothing.
TEST(SelectionStatisticsTest, EveryVariablesFiguresInOrderHonouringHiddenOnes) {
  std::vector<ChartRow> rows(2);
  for (int i = 0; i < 2; ++i) {
    auto& r = rows[static_cast<std::size_t>(i)];
    r.values.fill(std::nan(""));
    r.timestamp = afterTen(10 + i * 10);
    r.values[1] = 10.0 + i * 2.6;   // speed 10.0, 12.6
    // 4.999 min is 4 min 59.94 s. Seconds have to round with a carry into the minutes, giving 5:00
    // and not 4:60.
    r.values[2] = i == 0 ? 5.25 : 4.999;  // pace
    r.values[3] = 200.0 + i * 51;   // power 200, 251
    r.values[4] = 85.0 + i;         // cadence 85, 86
    r.values[5] = 1200.0 + i * 4200;  // distance 1200, 5400
    r.values[6] = 100.4 + i * 10;   // altitude 100.4, 110.4
  }
  rows[0].values[0] = 142.5;  // heart rate in one row only: its mean 142.5 reads 143
  // The rows are 10 s apart, so a duration of 00:05:00 shows that the passed five minutes win over
  // the timestamps. A nullopt list of variables means no filter.
  const auto all = selectionStatistics(rows, false, std::nullopt, std::chrono::minutes(5));
  QStringList labels, texts;
  for (const auto& s : all) {
    labels << s.label;
    texts << s.text();
  }
  EXPECT_EQ(labels, (QStringList{"Avg HR", "Max HR", "Min HR", "Avg Speed", "Max Speed", "Avg Pace", "Best Pace",
                                 "Avg Power", "Max Power", "Avg Cadence", "Max Cadence", "Distance", "Avg Altitude",
                                 "Max Altitude", "Min Altitude", "Duration"}));
  // Rounding happens on the finished mean: power (200 + 251) / 2 = 225.5 reads 226, and pace (5.25
  // + 4.999) / 2 = 5.1245 min reads 5:07.
  EXPECT_EQ(texts, (QStringList{"143 bpm", "143 bpm", "143 bpm", "11.3 km/h", "12.6 km/h", "5:07 min/km", "5:00 min/km",
                                "226 W", "251 W", "86 rpm", "86 rpm", "4.20 km", "105 m", "110 m", "100 m",
                                "00:05:00"}));
  EXPECT_EQ(all.back().unit, QString());

  // The list filters but does not sort: power is named first, yet the heart rate figures still
  // lead.
  const auto some = selectionStatistics(rows, false, QStringList{"power", "hr"}, std::chrono::seconds(10));
  labels.clear();
  for (const auto& s : some) labels << s.label;
  EXPECT_EQ(labels, (QStringList{"Avg HR", "Max HR", "Min HR", "Avg Power", "Max Power", "Duration"}));
  // An empty list differs from nullopt: it lets no variable through, and the duration alone
  // remains.
  const auto none = selectionStatistics(rows, false, QStringList{}, std::chrono::seconds(10));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].label, "Duration");
}

}  // namespace
}  // namespace vadavuv::training
