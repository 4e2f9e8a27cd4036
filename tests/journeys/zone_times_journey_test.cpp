// A 2:30 ride imported as a user imports it and opened from its notice: the power and heart-rate
// zone times the details page lists beside their bars add up to the duration it shows, and each
// is the time worked out here from the zones' definition (each second in the one zone of the
// ladder whose [lower bound, next zone's lower bound) holds it; Sweet Spot on its own).
#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <map>

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "journeys/training_file_steps.h"
#include "support/journey_driver.h"

namespace vadavuv::test {
namespace {

constexpr int kRideSeconds = 9000;
// At the default FTP of 250 W, 55 % is 137.5 W and 56 % 140 W: 138 and 139 W lie between
// "Z1 max 55" and "Z2 min 56", 188 and 189 W between 75 % and 76 %; zeros are dropouts.
const std::vector<int> kWatts{0, 110, 137, 138, 139, 140, 160, 187, 188, 189, 190, 205, 210, 226, 227, 228, 242, 243, 262, 263, 300, 302, 377, 378, 500};
const std::vector<int> kBeats{100, 117, 118, 135, 136, 153, 154, 171, 172, 180, 181};

int at(const std::vector<int>& values, int second) { return values[std::size_t(second) % values.size()]; }

// A record every second from the start to the end, both included.
QString writeRide(const QString& folder) {
  using namespace training::testing;
  const std::int64_t start = utcMs("2024-06-08T05:30:00Z");
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)},
              {fid::timeCreated, i(start + kRideSeconds * 1000)}});
  for (int k = 0; k <= kRideSeconds; ++k) {
    fit.record({{rec::timestamp, i(start + k * 1000)}, {rec::power, i(at(kWatts, k))},
                {rec::heartRate, i(at(kBeats, k))}, {rec::speed, r(8.0)}, {rec::distance, r(k * 8.0)}});
  }
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kRideSeconds)}, {lapf::totalDistance, r(72000)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kRideSeconds)}, {ses::sport, i(2)},
               {ses::sportProfileName, s("Road")}, {ses::totalDistance, r(72000)}});
  return writeFitFile(fit, folder, QStringLiteral("long_ride.fit"));
}

// A brick on a day of its own: a 10-minute run, a minute's transition and a 10-minute ride
// with power, one session and lap each, a record every second.
QString writeBrick(const QString& folder) {
  using namespace training::testing;
  const std::int64_t start = utcMs("2024-06-09T06:00:00Z");
  const int run = 600, transition = 60, ride = 600, total = run + transition + ride;
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
  const struct {
    int sport, from, seconds;
    const char* profile;
  } parts[] = {{1, 0, run, "Run"}, {3, run, transition, "Transition"}, {2, run + transition, ride, "Bike"}};
  for (const auto& p : parts)
    fit.session({{ses::startTime, i(start + p.from * 1000)}, {ses::totalElapsedTime, r(p.seconds)},
                 {ses::sport, i(p.sport)}, {ses::sportProfileName, s(p.profile)}});
  for (const auto& p : parts)
    fit.lap({{lapf::startTime, i(start + p.from * 1000)}, {lapf::totalElapsedTime, r(p.seconds)}});
  for (int k = 0; k <= total; ++k) {
    FitFields record{{rec::timestamp, i(start + k * 1000)}, {rec::heartRate, i(at(kBeats, k))}};
    if (k < run) record.push_back({rec::speed, r(2.4 + (k % 25) * 0.1)});
    if (k >= run + transition) {
      record.push_back({rec::speed, r(8.0)});
      record.push_back({rec::power, i(at(kWatts, k))});
    }
    fit.record(record);
  }
  return writeFitFile(fit, folder, QStringLiteral("brick.fit"));
}

// The reference of one zone list: seconds by zone name, each second of the ride (the last
// record stands for nothing) in the ladder zone whose lower bound is the last at or below it.
template <class Zone>
std::map<QString, qint64> reference(const std::vector<Zone>& ladder, const std::vector<Zone>& bands,
                                    const std::function<double(int)>& valueAt) {
  std::map<QString, qint64> out;
  for (const auto& z : ladder) out[z.name] = 0;
  for (const auto& z : bands) out[z.name] = 0;
  for (int k = 0; k < kRideSeconds; ++k) {
    const double v = valueAt(k);
    QString zone = ladder.front().name;
    for (const auto& z : ladder)
      if (double(z.lowerBound) <= v) zone = z.name;
    ++out[zone];
    for (const auto& z : bands)
      if (z.lowerBound <= v && v <= z.upperBound) ++out[z.name];
  }
  return out;
}

qint64 secondsOf(const QString& clock) {
  const auto parts = clock.split(QLatin1Char(':'));
  if (parts.size() != 3) return -1;
  return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
}

// The times a zone graph lists, read from its lines ("00:12:34  25%") and paired with the zones:
// the lines run from the last zone down to the first.
template <class Zone>
std::map<QString, qint64> shownTimes(training::ZoneGraph* graph, const std::vector<Zone>& zones) {
  std::map<QString, qint64> out;
  const auto lines = graph->findChildren<QLabel*>(QStringLiteral("zoneLine"));
  EXPECT_EQ(std::size_t(lines.size()), zones.size());
  for (qsizetype i = 0; i < lines.size() && std::size_t(i) < zones.size(); ++i) {
    EXPECT_TRUE(JourneyDriver::isShown(lines[i]));
    EXPECT_TRUE(graph->rect().contains(QRect(lines[i]->mapTo(graph, QPoint(0, 0)), lines[i]->size())))
        << lines[i]->text().toStdString() << " is cut off";
    const QString clock = lines[i]->text().section(QLatin1Char(' '), 0, 0);
    out[zones[zones.size() - 1 - std::size_t(i)].name] = secondsOf(clock);
  }
  return out;
}

qint64 sumWithout(const std::map<QString, qint64>& times, const QString& band) {
  qint64 sum = 0;
  for (const auto& [name, s] : times)
    if (name != band) sum += s;
  return sum;
}

class ZoneTimesJourney : public ::testing::TestWithParam<QSize> {};

// Imports the file by the menu (a phone's Home button), opens its page from the import's notice
// and waits for the power zones and for the notice to go; null when a step fails.
training::TrainingSessionDetails* importAndOpen(JourneyDriver& app, const QString& path) {
  EXPECT_FALSE(path.isEmpty());
  EXPECT_TRUE(importTrainingFile(app, path));
  EXPECT_FALSE(storedSessionId(app).isEmpty()) << "the import stored nothing";
  QWidget* view = app.waitForWidget("View Session");
  if (!view || !app.click(view)) return nullptr;
  training::TrainingSessionDetails* details = nullptr;
  const bool shown = app.waitFor([&] {
    details = app.first<training::TrainingSessionDetails>();
    return details && app.first<training::PowerZoneGraph>(details);
  });
  app.settle();
  // Until the notice goes it stands over the page on a phone.
  return shown && importNoticeGone(app) ? details : nullptr;
}

TEST_P(ZoneTimesJourney, TheRidesZoneTimesAddUpToItsDurationAndMatchTheZones) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  training::TrainingSessionDetails* details = importAndOpen(app, writeRide(app.home()));
  ASSERT_TRUE(details) << "the ride's page did not open with its power zones";
  auto* power = app.first<training::PowerZoneGraph>(details);
  // Scrolled down to the zones, as a user reads them.
  ASSERT_TRUE(app.moveMouseTo(power, power->rect().center()));
  app.settle();

  auto* figure = app.find("figure_Duration", details);
  ASSERT_TRUE(figure) << "the page shows no duration";
  auto* durationText = figure->findChild<QLabel*>(QStringLiteral("value"));
  ASSERT_TRUE(durationText);
  const qint64 duration = secondsOf(durationText->text());
  EXPECT_EQ(duration, kRideSeconds) << durationText->text().toStdString();

  const auto defaults = athlete::AthleteSettings::defaultSettings();
  const auto powerZones = defaults.powerZones;
  const std::vector<athlete::PowerZone> ladder(powerZones.begin(), powerZones.end() - 1);
  const std::vector<athlete::PowerZone> sweetSpot{powerZones.back()};
  ASSERT_EQ(sweetSpot.front().name, QStringLiteral("SS Sweet Spot"));
  const auto powerShown = shownTimes(power, powerZones);
  const auto percentOfFtp = [&](int k) { return at(kWatts, k) * 100.0 / double(defaults.ftp); };
  EXPECT_EQ(powerShown, reference(ladder, sweetSpot, percentOfFtp));
  EXPECT_EQ(sumWithout(powerShown, sweetSpot.front().name), duration) << "the power zones leave time out";
  EXPECT_GT(powerShown.at(sweetSpot.front().name), 0);

  auto* heart = app.first<training::HeartRateZoneGraph>(details);
  ASSERT_TRUE(heart) << "the details page shows no heart-rate zones";
  ASSERT_TRUE(app.moveMouseTo(heart, heart->rect().center()));
  const auto hrShown = shownTimes(heart, defaults.heartRateZones);
  EXPECT_EQ(hrShown, reference(defaults.heartRateZones, std::vector<athlete::HeartRateZone>{},
                               [](int k) { return double(at(kBeats, k)); }));
  EXPECT_EQ(sumWithout(hrShown, QString()), duration) << "the heart-rate zones leave time out";
}

// The page of a session of several sports shows its heart-rate, pace and power zones, every row
// of each list whole, the pace zones' ranges in minutes and seconds per km.
TEST_P(ZoneTimesJourney, AMultisportPageShowsEveryRowOfItsZoneLists) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  training::TrainingSessionDetails* details = importAndOpen(app, writeBrick(app.home()));
  ASSERT_TRUE(details) << "the brick's page did not open with its power zones";

  auto* heart = app.first<training::HeartRateZoneGraph>(details);
  auto* pace = app.first<training::PaceZoneGraph>(details);
  auto* power = app.first<training::PowerZoneGraph>(details);
  ASSERT_TRUE(heart && pace && power) << "a zone list is missing";
  for (training::ZoneGraph* graph : {static_cast<training::ZoneGraph*>(heart), static_cast<training::ZoneGraph*>(pace),
                                     static_cast<training::ZoneGraph*>(power)}) {
    ASSERT_TRUE(app.moveMouseTo(graph, graph->rect().center()));
    app.settle();
    const auto lines = graph->findChildren<QLabel*>(QStringLiteral("zoneLine"));
    ASSERT_EQ(std::size_t(lines.size()), graph->bars().size());
    for (QLabel* line : lines) {
      EXPECT_TRUE(JourneyDriver::isShown(line));
      EXPECT_GE(line->height(), line->sizeHint().height()) << line->text().toStdString() << " is squeezed";
      EXPECT_TRUE(graph->rect().contains(QRect(line->mapTo(graph, QPoint(0, 0)), line->size())))
          << line->text().toStdString() << " is cut off";
    }
  }
  QStringList paceLabels;
  for (const auto& bar : pace->bars()) paceLabels << bar.label;
  EXPECT_EQ(paceLabels, (QStringList{"Zone 1 (7:28\u20136:04 /km)", "Zone 2 (6:05\u20135:01 /km)",
                                     "Zone 3 (5:02\u20134:10 /km)", "Zone 4 (4:11\u20133:26 /km)",
                                     "Zone 5 (3:27\u20130:06 /km)"}));
  // The run's pace times add up to the run.
  qint64 paceSeconds = 0;
  for (const auto& bar : pace->bars()) paceSeconds += wholeSeconds(bar.duration);
  EXPECT_EQ(paceSeconds, 600);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, ZoneTimesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
