// Zone times of files written by the codec's own encoder, stored and read back as the details
// page gets them, against times worked out here from the definition: a sample stands for the
// time up to the next sample, and that time belongs to the one zone of the ladder whose
// [lower bound, next zone's lower bound) holds the value; a band (Sweet Spot) counts on its own.
#include <gtest/gtest.h>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/analytics/analytics_save_hooks.h"
#include "features/training/data/queries/range_map_query.h"
#include "features/training/data/queries/session_queries.h"
#include "features/training/data/save_session.h"
#include "features/training/fit/fit_parser/fit_parser.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/zone_graph/session_zones_section.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "support/training_storage_fixture.h"

#include <QLabel>

#include <functional>
#include <map>

namespace vadavuv::training {
namespace {

using testing::FitFields;
using testing::FitFixture;

const std::int64_t kZoneFileStart = testing::utcMs("2024-06-02T06:00:00Z");

// One sport of a file: its FIT sport, profile name, length and what each second's record holds.
struct Part {
  std::int64_t sport;
  const char* profile;
  int seconds;
  std::function<void(FitFields&, int second)> record;
};

// A record every second from the start to the end, both included (as watches write them); each
// part a session and a lap; a record on a boundary holds the next part's values.
TrainingSession parsed(const std::vector<Part>& parts) {
  using namespace testing;
  FitFixture f;
  f.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(kZoneFileStart)}});
  int from = 0;
  for (const Part& p : parts) {
    f.session({{ses::startTime, i(kZoneFileStart + from * 1000)}, {ses::totalElapsedTime, r(p.seconds)}, {ses::sport, i(p.sport)},
               {ses::sportProfileName, s(p.profile)}});
    from += p.seconds;
  }
  from = 0;
  for (const Part& p : parts) {
    f.lap({{lapf::startTime, i(kZoneFileStart + from * 1000)}, {lapf::totalElapsedTime, r(p.seconds)}});
    from += p.seconds;
  }
  from = 0;
  for (std::size_t n = 0; n < parts.size(); ++n) {
    const Part& p = parts[n];
    const int last = n + 1 == parts.size() ? p.seconds : p.seconds - 1;
    for (int k = 0; k <= last; ++k) {
      FitFields record{{rec::timestamp, i(kZoneFileStart + (from + k) * 1000)}};
      p.record(record, k);
      f.record(record);
    }
    from += p.seconds;
  }
  auto session = fitparser::parseFit(f.bytes());
  EXPECT_TRUE(session.has_value());
  return session.value_or(TrainingSession{});
}

// Values taken in turn, one a second: a pattern that sits on and between the zone bounds.
template <class T>
T cycled(const std::vector<T>& values, int second) {
  return values[std::size_t(second) % values.size()];
}

// The reference: each second of a part (the last record stands for nothing) in the ladder zone
// whose lower bound is the last one at or below the value, and in each band holding it.
struct Ladder {
  std::vector<std::pair<QString, double>> rungs;  // name, lower bound; ascending
  std::vector<std::tuple<QString, double, double>> bands;
};

std::map<QString, qint64> referenceSeconds(const Ladder& ladder, int seconds, const std::function<double(int)>& valueAt) {
  std::map<QString, qint64> out;
  for (const auto& [name, lower] : ladder.rungs) out[name] = 0;
  for (const auto& [name, lo, hi] : ladder.bands) out[name] = 0;
  for (int k = 0; k < seconds; ++k) {
    const double v = valueAt(k);
    QString rung = ladder.rungs.front().first;
    for (const auto& [name, lower] : ladder.rungs)
      if (lower <= v) rung = name;
    ++out[rung];
    for (const auto& [name, lo, hi] : ladder.bands)
      if (lo <= v && v <= hi) ++out[name];
  }
  return out;
}

std::map<QString, qint64> wholeSecondsOf(const ZoneDurations& durations) {
  std::map<QString, qint64> out;
  for (const auto& [name, d] : durations) out[name] += wholeSeconds(d);
  return out;
}

qint64 sumWithout(const std::map<QString, qint64>& times, const QString& band = QString()) {
  qint64 sum = 0;
  for (const auto& [name, s] : times)
    if (name != band) sum += s;
  return sum;
}

const QString kSweetSpot = QStringLiteral("SS Sweet Spot");

// The default power ladder in per cent of FTP, Sweet Spot beside it.
Ladder defaultPowerLadder() {
  return {{{"Z1 Active Recovery", 0}, {"Z2 Endurance", 56}, {"Z3 Tempo", 76}, {"Z4 Threshold", 91}, {"Z5 VO2 Max", 106},
           {"Z6 Anaerobic", 121}, {"Z7 Neuromuscular", 151}},
          {{kSweetSpot, 84, 97}}};
}

class ZoneTimesFromFilesTest : public fixtures::TrainingStorageTest {
 protected:
  void useSettings(const athlete::AthleteSettings& settings) { settings_->own = settings; }
  athlete::AthleteSettings settings() { return settings_->loadAthleteSettings(); }
  TrainingSession stored(const TrainingSession& parsedSession) {
    auto saving = services();
    saving.saveHooks = std::make_shared<AnalyticsSaveHooks>(nullptr);
    saveTrainingSession(*db_, saving)(parsedSession, SaveTrainingSessionOptions{true, true});
    return loaded(parsedSession.id);
  }
  // Read back with the athlete's settings of now.
  TrainingSession loaded(const QString& id) {
    auto session = getTrainingSessionById(*db_, services(), id)();
    EXPECT_TRUE(session.has_value());
    return session.value_or(TrainingSession{});
  }
};

// At FTP 270, 55 % is 148.5 W and 56 % 151.2 W: 149 to 151 W lie between "Z1 max 55" and "Z2
// min 56"; 203 to 205 W between 75 % (202.5) and 76 % (205.2). Zeros are dropouts.
const std::vector<std::int64_t> kWatts{0,   120, 148, 149, 150, 151, 152, 180, 202, 203, 204, 205, 206, 226, 227,
                                       240, 245, 246, 261, 262, 270, 283, 284, 300, 326, 327, 400, 407, 408, 650};

TEST_F(ZoneTimesFromFilesTest, EveryPowerSecondOfARideIsInOneZoneAndSweetSpotIsCountedOnItsOwn) {
  athlete::AthleteSettings athlete = athlete::AthleteSettings::defaultSettings();
  athlete.ftp = 270;
  useSettings(athlete);
  constexpr int kRide = 9000;  // 2:30:00
  const TrainingSession ride = stored(parsed({{2, "Road", kRide, [](FitFields& r, int k) {
                                                 r.push_back({testing::rec::power, testing::i(cycled(kWatts, k))});
                                                 r.push_back({testing::rec::heartRate, testing::i(140)});
                                               }}}));
  ASSERT_EQ(wholeSeconds(ride.duration), kRide);

  const auto figures = SessionZonesSection::zoneFigures(ride, settings());
  const auto shown = wholeSecondsOf(figures.power);
  const auto expected =
      referenceSeconds(defaultPowerLadder(), kRide, [](int k) { return double(cycled(kWatts, k)) / 270.0 * 100.0; });
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(sumWithout(shown, kSweetSpot), kRide) << "the ladder's times add up to the ride";
  EXPECT_GT(shown.at(kSweetSpot), 0);
  EXPECT_EQ(wholeSeconds(figures.powerTotal), kRide);

  // The page's power graph lists the same times beside their zones.
  TrainingSessionDetailsServices pageServices;
  pageServices.athleteSettings = settings_;
  TrainingSessionDetails page(ride, pageServices);
  auto* graph = page.findChild<PowerZoneGraph*>();
  ASSERT_NE(graph, nullptr);
  const auto zones = athlete.powerZones;
  ASSERT_EQ(graph->bars().size(), zones.size());
  for (std::size_t i = 0; i < zones.size(); ++i)
    EXPECT_EQ(wholeSeconds(graph->bars()[i].duration), expected.at(zones[i].name)) << zones[i].name.toStdString();
}

// Heart rates on every bound of the default zones, and zones that share their bounds (each
// zone's upper the next one's lower, as the Intervals.icu synchronisation writes them).
const std::vector<std::int64_t> kBeats{95, 117, 118, 119, 135, 136, 153, 154, 171, 172, 180, 181, 195};

TEST_F(ZoneTimesFromFilesTest, HeartRatesOnTheBoundsCountInTheZoneTheyOpen) {
  const std::vector<athlete::HeartRateZone> shared{
      {"Zone 1", 0, 118}, {"Zone 2", 118, 136}, {"Zone 3", 136, 154}, {"Zone 4", 154, 172}, {"Zone 5", 172, 190}};
  struct Case {
    const char* what;
    std::vector<athlete::HeartRateZone> zones;
  };
  const Case cases[] = {{"default zones", athlete::AthleteSettings::defaultHeartRateZones()},
                        {"zones sharing their bounds", shared}};
  constexpr int kRun = 1300;
  const TrainingSession file = parsed({{1, "Run", kRun, [](FitFields& r, int k) {
                                         r.push_back({testing::rec::speed, testing::r(3.0)});
                                         r.push_back({testing::rec::heartRate, testing::i(cycled(kBeats, k))});
                                       }}});
  stored(file);
  for (const Case& c : cases) {
    athlete::AthleteSettings athlete = athlete::AthleteSettings::defaultSettings();
    athlete.heartRateZones = c.zones;
    useSettings(athlete);
    const TrainingSession run = loaded(file.id);
    Ladder ladder;
    for (const auto& z : c.zones) ladder.rungs.emplace_back(z.name, double(z.lowerBound));
    const auto expected = referenceSeconds(ladder, kRun, [](int k) { return double(cycled(kBeats, k)); });
    // The session's own zone map (as stored sessions are read) and the page's figures.
    EXPECT_EQ(wholeSecondsOf(run.hrDurationInZones), expected) << c.what;
    const auto shown = wholeSecondsOf(SessionZonesSection::zoneFigures(run, settings()).heartRate);
    EXPECT_EQ(shown, expected) << c.what;
    EXPECT_EQ(sumWithout(shown), kRun) << c.what;
    // The explorer's and dashboards' figures of the session, one key per zone.
    const QDateTime day = QDateTime::fromMSecsSinceEpoch(kZoneFileStart, Qt::UTC);
    const auto rows = getTrainingSessionsForRangeMap(*db_, services())(
        day.addDays(-1), day.addDays(1), RangeMapOptions{.variables = QStringList{QStringLiteral("training.hr_zone_1")}});
    ASSERT_EQ(rows.size(), 1u) << c.what;
    for (std::size_t i = 0; i < c.zones.size(); ++i) {
      const std::string key = "training.hr_zone_" + std::to_string(i + 1);
      EXPECT_EQ(rows[0].value(key, qint64(-1)), expected.at(c.zones[i].name)) << c.what << " " << key;
    }
  }
}

// Speeds (m/s, to the file's millimetres) on either side of the default pace bounds per km
// (2.741 m/s is 6:04.8 per km, just slower than zone 2's 6.08), standing still among them.
const std::vector<double> kSpeeds{0.0, 2.0, 2.741, 3.0, 3.313, 3.4, 3.987, 4.3, 4.831, 5.5};

TEST_F(ZoneTimesFromFilesTest, PaceSecondsIncludingStandingAreEachInOneZone) {
  constexpr int kRun = 1200;
  const TrainingSession run = stored(parsed({{1, "Run", kRun, [](FitFields& r, int k) {
                                                r.push_back({testing::rec::speed, testing::r(cycled(kSpeeds, k))});
                                                r.push_back({testing::rec::heartRate, testing::i(140)});
                                              }}}));
  // Zones on speed: each from its slow end (60 / the larger bound) to the next one's; standing
  // is slower than every zone and so in the slowest.
  Ladder ladder;
  for (const auto& z : athlete::AthleteSettings::getDefaultPaceZones(athlete::SpeedUnit::meters))
    ladder.rungs.emplace_back(z.name, 60.0 / std::max(z.lowerBound, z.upperBound));
  // The speed as the store holds it: km/h from the file's m/s.
  const auto kmh = [](int k) { return cycled(kSpeeds, k) * 3.6; };
  const auto expected = referenceSeconds(ladder, kRun, kmh);
  EXPECT_EQ(wholeSecondsOf(run.paceDurationInZones), expected);
  const auto shown = wholeSecondsOf(SessionZonesSection::zoneFigures(run, settings()).pace);
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(sumWithout(shown), kRun);
}

// A brick: a run, the transition and a ride with power. Each zone list shows every row whole,
// the pace zones read in minutes and seconds, and each kind's times add up to its span.
TEST_F(ZoneTimesFromFilesTest, AMultisportPageShowsEveryRowOfEveryZoneList) {
  const auto run = [](FitFields& r, int k) {
    r.push_back({testing::rec::speed, testing::r(cycled(kSpeeds, k))});
    r.push_back({testing::rec::heartRate, testing::i(cycled(kBeats, k))});
  };
  const auto ride = [](FitFields& r, int k) {
    r.push_back({testing::rec::speed, testing::r(8.0)});
    r.push_back({testing::rec::heartRate, testing::i(cycled(kBeats, k))});
    r.push_back({testing::rec::power, testing::i(cycled(kWatts, k))});
  };
  const auto still = [](FitFields& r, int) { r.push_back({testing::rec::heartRate, testing::i(120)}); };
  const TrainingSession brick = stored(parsed({{1, "Run", 600, run}, {3, "Transition", 60, still}, {2, "Bike", 600, ride}}));
  ASSERT_EQ(brick.sessions.size(), 3u);
  ASSERT_EQ(wholeSeconds(brick.duration), 1260);

  TrainingSessionDetailsServices pageServices;
  pageServices.athleteSettings = settings_;
  TrainingSessionDetails page(brick, pageServices);
  page.resize(1000, 900);
  page.show();
  QCoreApplication::processEvents();
  const auto graphs = page.findChildren<ZoneGraph*>();
  ASSERT_EQ(graphs.size(), 3) << "heart rate, pace and power";
  for (ZoneGraph* graph : graphs) {
    const auto lines = graph->findChildren<QLabel*>(QStringLiteral("zoneLine"));
    ASSERT_EQ(std::size_t(lines.size()), graph->bars().size());
    for (QLabel* line : lines) {
      const QRect shown(line->mapTo(graph, QPoint(0, 0)), line->size());
      EXPECT_GE(line->height(), line->sizeHint().height()) << line->text().toStdString() << " is squeezed";
      EXPECT_TRUE(graph->rect().contains(shown)) << line->text().toStdString() << " is cut off at the graph's edge";
    }
  }

  auto* pace = page.findChild<PaceZoneGraph*>();
  ASSERT_NE(pace, nullptr);
  EXPECT_EQ(pace->bars()[2].label, QStringLiteral("Zone 3 (5:02\u20134:10 /km)"));
  EXPECT_EQ(PaceZoneGraph::label(athlete::PaceZone(QStringLiteral("Zone 1"), 11.25, 12.83), QStringLiteral("mi")),
            QStringLiteral("Zone 1 (11:15\u201312:50 /mi)"));

  const auto figures = SessionZonesSection::zoneFigures(brick, settings());
  EXPECT_EQ(sumWithout(wholeSecondsOf(figures.heartRate)), 1260);
  EXPECT_EQ(sumWithout(wholeSecondsOf(figures.pace)), wholeSeconds(figures.paceTotal));
  EXPECT_EQ(sumWithout(wholeSecondsOf(figures.power), kSweetSpot), 600) << "the ride's power";
}

}  // namespace
}  // namespace vadavuv::training
