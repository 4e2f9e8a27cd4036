// A smart-recorded ride (a record every 1-8 s) with a café stop (the timer stopped for ten
// minutes) and two laps meeting at a record, imported as a user imports it and opened from its
// notice: the details page's power curve figures, heart-rate zone times and lap maxima are the
// ones worked out here from the published definitions (one value a second, each record held
// until the next while the timer runs; a record in the lap whose [start, start + elapsed) holds
// it). The same ride as an earlier release stored its best efforts (a single point) is put right
// at the next start, and importing the file again finds it stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "data/duckdb/duckdb_connection.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/sql_value.h"
#include "data/vadavuv_database.h"
#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/fit_parser/fit_fixture.h"
#include "features/training/screens/components/session_laps_table.h"
#include "features/training/screens/components/zone_graph/zone_graphs.h"
#include "features/training/screens/details_view/training_session_details.h"
#include "features/training/screens/power_curve/session_power_curve_section.h"
#include "journeys/dropdown_steps.h"
#include "journeys/training_file_steps.h"
#include "l10n/texts/session_texts.h"
#include "support/journey_driver.h"
#include "vadavuv_ui_library/dropdown/vadavuv_dropdown_button.h"

namespace vadavuv::test {
namespace {

constexpr int kLapBoundary = 1200, kStop = 1800, kRestart = 2400, kEnd = 4200;

struct Record {
  int second, watts, bpm;
};

// Records 1-8 s apart in each running stretch, with one at the lap boundary, at the stop and at
// the end; a sprint starts at the lap boundary.
std::vector<Record> rideRecords() {
  std::vector<Record> out;
  std::uint32_t state = 77;
  const auto gap = [&] {
    state = state * 1103515245u + 12345u;
    return 1 + int((state >> 16) % 8);
  };
  const auto at = [](int t) {
    const int watts = t >= kLapBoundary && t < kLapBoundary + 12 ? 900
                      : t < 600                                  ? 170 + t / 30
                      : t < kStop                                ? ((t - 600) % 240 < 150 ? 310 + t % 9 : 150)
                                                                 : 210 + t % 13;
    const int bpm = t <= kStop ? 105 + t * 80 / kStop : 128 + t % 19;
    return Record{t, watts, bpm};
  };
  for (const auto& [from, to] : {std::pair{0, kStop}, std::pair{kRestart, kEnd}}) {
    for (int t = from; t < to; t += gap()) {
      if (t > kLapBoundary && out.back().second < kLapBoundary) out.push_back(at(kLapBoundary));
      out.push_back(at(t));
    }
    out.push_back(at(to));
  }
  return out;
}

QString writeRide(const QString& folder, const std::vector<Record>& records) {
  using namespace training::testing;
  const std::int64_t start = utcMs("2024-06-15T06:00:00Z");
  FitFixture fit;
  fit.fileId({{fid::type, i(4)}, {fid::manufacturer, i(1)}, {fid::product, i(3113)}, {fid::timeCreated, i(start)}});
  const auto timer = [&](int second, bool starts) {
    fit.message(21, {{253, i(start + second * 1000LL)}, {0, i(0)}, {1, i(starts ? 0 : 4)}});
  };
  timer(0, true);
  for (const Record& r : records) {
    if (r.second == kRestart) timer(kRestart, true);
    fit.record({{rec::timestamp, i(start + r.second * 1000LL)}, {rec::power, i(r.watts)}, {rec::heartRate, i(r.bpm)},
                {rec::speed, training::testing::r(8.0)}});
    if (r.second == kStop || r.second == kEnd) timer(r.second, false);
  }
  fit.lap({{lapf::startTime, i(start)}, {lapf::totalElapsedTime, r(kLapBoundary)}});
  fit.lap({{lapf::startTime, i(start + kLapBoundary * 1000LL)}, {lapf::totalElapsedTime, r(kEnd - kLapBoundary)}});
  fit.session({{ses::startTime, i(start)}, {ses::totalElapsedTime, r(kEnd)}, {8, r(kEnd - (kRestart - kStop))},
               {ses::sport, i(2)}, {ses::sportProfileName, s("Road")}});
  return writeFitFile(fit, folder, QStringLiteral("smart_ride.fit"));
}

// One value a second of each timer period: the last record at or before it within the period.
std::vector<std::vector<Record>> heldSeconds(const std::vector<Record>& records) {
  std::vector<std::vector<Record>> out;
  for (const auto& [from, to] : {std::pair{0, kStop}, std::pair{kRestart, kEnd}}) {
    std::vector<Record> held;
    std::size_t next = 0;
    std::optional<Record> current;
    for (int s = from; s < to; ++s) {
      for (; next < records.size() && records[next].second <= s; ++next)
        if (records[next].second >= from) current = records[next];
      if (current) held.push_back(*current);
    }
    out.push_back(std::move(held));
  }
  return out;
}

double bestWatts(const std::vector<std::vector<Record>>& periods, int d) {
  double best = 0;
  for (const auto& p : periods)
    for (std::size_t j = 0; j + d <= p.size(); ++j) {
      double sum = 0;
      for (std::size_t k = j; k < j + d; ++k) sum += p[k].watts;
      best = std::max(best, sum / d);
    }
  return best;
}

qint64 secondsOf(const QString& clock) {
  const auto parts = clock.split(QLatin1Char(':'));
  if (parts.size() != 3) return -1;
  return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
}

// The times the heart-rate graph lists ("00:12:34  25%"), last zone first.
std::map<QString, qint64> shownZoneTimes(training::ZoneGraph* graph, const std::vector<athlete::HeartRateZone>& zones) {
  std::map<QString, qint64> out;
  const auto lines = graph->findChildren<QLabel*>(QStringLiteral("zoneLine"));
  EXPECT_EQ(std::size_t(lines.size()), zones.size());
  for (qsizetype i = 0; i < lines.size() && std::size_t(i) < zones.size(); ++i)
    out[zones[zones.size() - 1 - std::size_t(i)].name] = secondsOf(lines[i]->text().section(QLatin1Char(' '), 0, 0));
  return out;
}

std::map<int, double> storedBests(JourneyDriver& app, const QString& id) {
  std::map<int, double> out;
  for (const auto& row : app.database()->select(
           QStringLiteral("SELECT duration_seconds, avg_power_w FROM power_best_efforts WHERE session_id = ?"), {id}))
    out[int(std::get<qint64>(row.values()[0]))] = std::get<double>(row.values()[1]);
  return out;
}

class RecordingShapesJourney : public ::testing::TestWithParam<QSize> {};

TEST_P(RecordingShapesJourney, ASmartRecordedRideWithAStopShowsItsFiguresAndAnEarlierStoreHealsAtTheNextStart) {
  JourneyDriver app(GetParam());
  ASSERT_TRUE(app.start());
  const std::vector<Record> records = rideRecords();
  const QString path = writeRide(app.home(), records);
  ASSERT_FALSE(path.isEmpty());
  ASSERT_TRUE(importTrainingFile(app, path));
  const QString id = storedSessionId(app);
  ASSERT_FALSE(id.isEmpty()) << "the import stored nothing";

  const auto held = heldSeconds(records);
  const int durations[] = {5, 15, 30, 60, 120, 300, 600, 1200, 1800};
  std::map<int, double> expected;
  for (const int d : durations) expected[d] = bestWatts(held, d);
  const auto matchesReference = [&](const std::map<int, double>& stored) {
    if (stored.size() != expected.size()) return false;
    for (const auto& [d, watts] : expected)
      if (!stored.count(d) || std::abs(stored.at(d) - watts) > 1e-6) return false;
    return true;
  };
  EXPECT_TRUE(matchesReference(storedBests(app, id))) << storedBests(app, id).size() << " bests stored";

  training::TrainingSessionDetails* details = viewImportedSession(app);
  ASSERT_TRUE(details) << "the ride's page did not open";
  ASSERT_TRUE(importNoticeGone(app));

  // The power curve's figures: eFTP 95 % of the 20-minute best, CP from the 5, 10 and 20-minute
  // bests (a line of power against 1 / t).
  training::SessionPowerCurveSection* curve = nullptr;
  ASSERT_TRUE(app.waitFor([&] {
    curve = app.first<training::SessionPowerCurveSection>(details);
    return curve && !curve->metricTexts().isEmpty();
  })) << "the page shows no power curve";
  ASSERT_TRUE(app.moveMouseTo(curve, curve->rect().center()));
  double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
  for (const int d : {300, 600, 1200}) {
    const double x = 1.0 / d, y = expected[d];
    n += 1, sx += x, sy += y, sxy += x * y, sxx += x * x;
  }
  const double wPrime = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double cp = (sy - sx * wPrime) / n;
  const QStringList figures = curve->metricTexts();
  EXPECT_TRUE(figures.contains(QStringLiteral("eFTP: %1 W").arg(std::llround(0.95 * expected[1200]))))
      << figures.join(QLatin1String(", ")).toStdString();
  EXPECT_TRUE(figures.contains(QStringLiteral("CP: %1 W").arg(std::llround(cp))))
      << figures.join(QLatin1String(", ")).toStdString();

  // The heart-rate zones: each held second in its zone, the stop in none.
  auto* heart = app.first<training::HeartRateZoneGraph>(details);
  ASSERT_TRUE(heart) << "the page shows no heart-rate zones";
  ASSERT_TRUE(app.moveMouseTo(heart, heart->rect().center()));
  app.settle();
  const auto zones = athlete::AthleteSettings::defaultSettings().heartRateZones;
  std::map<QString, qint64> zoneTimes;
  for (const auto& z : zones) zoneTimes[z.name] = 0;
  for (const auto& period : held)
    for (const Record& r : period) {
      QString zone = zones.front().name;
      for (const auto& z : zones)
        if (double(z.lowerBound) <= r.bpm) zone = z.name;
      ++zoneTimes[zone];
    }
  const auto shown = shownZoneTimes(heart, zones);
  EXPECT_EQ(shown, zoneTimes);
  qint64 total = 0;
  for (const auto& [name, s] : shown) total += s;
  EXPECT_EQ(total, kEnd - (kRestart - kStop)) << "the zone times add up to the time the timer ran";

  // The laps' maxima: the sprint's first record starts the second lap.
  auto* laps = app.first<training::SessionLapsTable>(details);
  ASSERT_TRUE(laps) << "the page shows no laps";
  ASSERT_TRUE(app.moveMouseTo(laps, laps->rect().center()));
  const QString maxHeader = l10n::uiText(l10n::SessionText::lapsMaxPower);
  if (lapsColumnOf(laps->table(), maxHeader) < 0) {
    ASSERT_TRUE(addLapsColumn(app, laps, maxHeader));
    ASSERT_TRUE(app.waitFor([&] { return lapsColumnOf(laps->table(), maxHeader) >= 0; }));
  }
  int firstLapMax = 0;
  for (const Record& r : records)
    if (r.second < kLapBoundary) firstLapMax = std::max(firstLapMax, r.watts);
  const int column = lapsColumnOf(laps->table(), maxHeader);
  ASSERT_EQ(laps->table()->rowCount(), 2);
  EXPECT_EQ(laps->table()->item(0, column)->text(), QString::number(firstLapMax));
  EXPECT_EQ(laps->table()->item(1, column)->text(), QStringLiteral("900"));

  // The ride as an earlier release stored it: a single best, and a store not yet put right.
  app.database()->execute(QStringLiteral("DELETE FROM power_best_efforts WHERE session_id = ? AND duration_seconds > 5"),
                          {id});
  app.analytical()->getConnection()->execute(
      QStringLiteral("DELETE FROM training_store_checks WHERE name = 'session analyses over held seconds'"));
  ASSERT_EQ(storedBests(app, id).size(), 1u);
  ASSERT_TRUE(app.restart());
  EXPECT_TRUE(app.waitFor([&] { return matchesReference(storedBests(app, id)); }))
      << storedBests(app, id).size() << " bests after the start";

  // The file imported again is the stored ride, and its bests stay.
  ASSERT_TRUE(importNoticeGone(app));
  ASSERT_TRUE(importTrainingFile(app, path));
  EXPECT_EQ(storedSessionId(app), id);
  EXPECT_EQ(app.database()->select(QStringLiteral("SELECT id FROM training_sessions")).size(), 1u);
  EXPECT_TRUE(matchesReference(storedBests(app, id)));
}

INSTANTIATE_TEST_SUITE_P(DesktopAndPhone, RecordingShapesJourney,
                         ::testing::Values(JourneyDriver::desktop(), JourneyDriver::phone()),
                         JourneyDriver::formName);

}  // namespace
}  // namespace vadavuv::test
