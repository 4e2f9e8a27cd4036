/*
 * Checks how sessions with similar routes are grouped and how a map of several sessions shows that
 * grouping. Laps are laid along generated lines and wrapped into sessions, which pass through
 * SessionRouteAdapter and SessionDBScanner; the resulting keys, cluster_N or noise_ plus the
 * session id, are then compared. The fixture hands such sessions to a real MultiSessionMap and
 * calls its hover, tap and menu handlers directly. The outcome is read back from line widths,
 * which tell plain, hovered and selected routes apart. One test groups in the background and has
 * to pump events before the groups exist.
 */
#include "features/training/screens/components/map/multi_session_map.h"
#include "features/training/screens/components/map/session_dbscanner.h"
#include "features/routes/route_test_tracks.h"
#include "support/event_driving.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_overlays.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/map_view.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace vadavuv::training {
namespace {

using routes::Coordinate;
using routes::testing::kHelsinki;
using routes::testing::line;
using routes::testing::moved;

const DateTime kMapStart = DateTime::fromMicroseconds(routes::testing::kStartUs, true);

// Positions are one second apart from startTime, and endTime falls one second after the last of
// them: 30 points give samples at 0 to 29 s and an end at 30 s.
Lap lapOf(const std::vector<Coordinate>& points, qint64 offsetSeconds = 0) {
  Lap lap;
  lap.id = QStringLiteral("lap");
  lap.startTime = kMapStart.plusSeconds(offsetSeconds);
  lap.endTime = lap.startTime.plusSeconds(static_cast<qint64>(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i)
    lap.positionSamples.insert(lap.startTime.plusSeconds(static_cast<qint64>(i)), Position{points[i].latitude, points[i].longitude});
  return lap;
}

// The id has to differ between the sessions of one test, because a route outside any cluster is
// keyed by it, as in noise_c.
TrainingSessionWithTags session(const QString& id, std::vector<std::vector<Lap>> subSessions) {
  TrainingSessionWithTags s;
  s.trainingSession.id = id;
  s.trainingSession.type = QStringLiteral("running");
  s.trainingSession.startTime = kMapStart;
  for (auto& laps : subSessions) {
    TrainingSubSession sub;
    sub.id = id + QStringLiteral("-sub");
    sub.laps = std::move(laps);
    s.trainingSession.sessions.push_back(std::move(sub));
  }
  return s;
}

// The defaults give 30 points 50 m apart, a run of 1450 m. Two runs with the same azimuth whose
// starts are moved sideways stay parallel, so the distance between the starts is also the distance
// between the runs.
TrainingSessionWithTags along(const QString& id, const Coordinate& start, double azimuth = 0.0, int count = 30,
                              double spacing = 50.0) {
  return session(id, {{lapOf(line(start, spacing, count, azimuth))}});
}

QStringList keysOf(const OrderedRouteGroups& groups) {
  QStringList keys;
  for (const auto& [key, routes] : groups) keys << key;
  return keys;
}

// The scanner and the adapter get the same list, since the scan result is turned into groups of
// the adapter's routes.
OrderedRouteGroups groupsOf(const std::vector<TrainingSessionWithTags>& sessions, qint64 minPoints = 2) {
  const SessionDBScanner scanner(sessions, minPoints);
  return routeGroupsFromScan(SessionRouteAdapter::toSessionRoutes(sessions), scanner.scanUsingRouteSimilarity());
}

TEST(SessionDBScanner, SamplesTenPointsSpreadOverTheRoute) {
  std::vector<ui::GeoPoint> points;
  for (int i = 0; i < 25; ++i) points.push_back({double(i), 0.0});
  std::vector<double> lats;
  for (const auto& p : SessionDBScanner::sampleRoutePoints(points)) lats.push_back(p.lat);
  // Latitude equals index here, so the list shows which points were picked. The step is 25 / 10 =
  // 2.5 and the index is rounded down: the fourth sample is 3 * 2.5 = 7.5, hence 7. The last
  // point, 24, is not among them.
  EXPECT_EQ(lats, (std::vector<double>{0, 2, 5, 7, 10, 12, 15, 17, 20, 22}));
  points.resize(10);
  EXPECT_EQ(SessionDBScanner::sampleRoutePoints(points).size(), 10u);
  EXPECT_TRUE(SessionDBScanner::sampleRoutePoints({}).empty());
}

TEST(SessionDBScanner, GroupsByRouteSimilarityInOneGreedyPass) {
  const Coordinate far = moved(kHelsinki, 90, 20000);
  struct Case {
    const char* name;
    std::vector<TrainingSessionWithTags> sessions;
    // Counts the seed itself: with 1 a lone route is already a cluster, with 2 it needs one
    // similar route, and with 3 a pair stays noise.
    qint64 minPoints;
    QStringList keys;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      // Two runs of one course 100 m apart, one far away.
      {"same course", {along("a", kHelsinki), along("b", moved(kHelsinki, 90, 100)), along("c", far)}, 2,
       {"cluster_0", "noise_c"}, {2, 1}},
      // b is 300 m from a and c 300 m further: c resembles b but not the seed a.
      {"chain", {along("a", kHelsinki), along("b", moved(kHelsinki, 90, 300)), along("c", moved(kHelsinki, 90, 600))},
       2, {"cluster_0", "noise_c"}, {2, 1}},
      {"every seed a cluster", {along("a", kHelsinki), along("b", far)}, 1, {"cluster_0", "cluster_1"}, {1, 1}},
      {"a pair is too small", {along("a", kHelsinki), along("b", moved(kHelsinki, 90, 100))}, 3,
       {"noise_a", "noise_b"}, {1, 1}},
      // No positions: no group at all.
      {"without positions", {along("a", kHelsinki), session("empty", {{Lap{}}})}, 2, {"noise_a"}, {1}},
  };
  for (const auto& c : cases) {
    const auto groups = groupsOf(c.sessions, c.minPoints);
    EXPECT_EQ(keysOf(groups), c.keys) << c.name;
    std::vector<int> sizes;
    for (const auto& [key, routes] : groups) sizes.push_back(int(routes.size()));
    EXPECT_EQ(sizes, c.sizes) << c.name;
  }
}

TEST(SessionDBScanner, SimilarityIsTakenFromTheSeedsSide) {
  // A short run on the first 1.5 km of a 9 km one.
  const auto shortRun = along("short", kHelsinki, 0, 30, 50);
  const auto longRun = along("long", kHelsinki, 0, 30, 300);
  // The first session in the list is the seed. Each point of the short run has the long one close
  // by. Ten samples of the long run fall 900 m apart, and those from 2.7 km on lie over 1 km
  // beyond the short run's end at 1.45 km, so in the other order the two don't match.
  EXPECT_EQ(keysOf(groupsOf({shortRun, longRun})), (QStringList{"cluster_0"}));
  EXPECT_EQ(keysOf(groupsOf({longRun, shortRun})), (QStringList{"noise_long", "noise_short"}));
}

TEST(SessionRouteAdapter, StartAndEndSkipSubSessionsWhoseEdgeLapHasNoPositions) {
  const auto first = line(kHelsinki, 10, 3), second = line(moved(kHelsinki, 90, 500), 10, 3);
  const auto s = session("s", {{Lap{}, lapOf(first)}, {lapOf(second), Lap{}}});
  const ui::SessionRoute route = SessionRouteAdapter::toSessionRoute(s);
  ASSERT_TRUE(route.startPosition && route.endPosition);
  // The first sub-session starts with an empty lap: the start is the second's first point.
  EXPECT_DOUBLE_EQ(route.startPosition->lat, second.front().latitude);
  // The last sub-session ends with an empty lap: the end is the first's last point.
  EXPECT_DOUBLE_EQ(route.endPosition->lat, first.back().latitude);
  // The two empty laps add neither points nor lap entries: 3 + 3 points and two laps remain.
  EXPECT_EQ(route.points.size(), 6u);
  EXPECT_EQ(route.laps.size(), 2u);
}

TEST(MultiSessionRouteColor, HostThemeAndFallbackHues) {
  const QColor dim = QColor::fromHslF(0.5f, 0.5f, 0.2f);
  float h, s, l;
  multiSessionRouteColor(dim, true, std::nullopt, 0).getHslF(&h, &s, &l);
  // With the flag set the lightness is raised, the more so the darker the colour: 0.2 becomes 0.68
  // while 1.0 stays, which fits 0.6 + 0.4 * lightness. Without the flag the colour comes back
  // unchanged.
  EXPECT_NEAR(l, 0.68, 0.01);
  multiSessionRouteColor(QColor::fromHslF(0.5f, 0.5f, 1.0f), true, std::nullopt, 0).getHslF(&h, &s, &l);
  EXPECT_NEAR(l, 1.0, 0.01);
  EXPECT_EQ(multiSessionRouteColor(dim, false, std::nullopt, 0), dim);
  EXPECT_EQ(multiSessionRouteColor(std::nullopt, false, QColor(Qt::cyan), 3), QColor(Qt::cyan));
  // With neither colour given, the hue follows the index: neighbours 0 and 1 differ, while index
  // 10 has the hue of index 0 again.
  EXPECT_EQ(multiSessionRouteColor(std::nullopt, false, std::nullopt, 0).hslHue(),
            multiSessionRouteColor(std::nullopt, false, std::nullopt, 10).hslHue());
  EXPECT_NE(multiSessionRouteColor(std::nullopt, false, std::nullopt, 0).hslHue(),
            multiSessionRouteColor(std::nullopt, false, std::nullopt, 1).hslHue());
}

// Holds two parallel runs 100 m apart, "a" and "b", which form a cluster, and "c" 20 km away,
// which is noise. The map's callback writes to `shown` through `this`, so a map must not outlive
// the fixture; each test keeps it in a local pointer, which goes first.
class MultiSessionMapTest : public ::testing::Test {
 protected:
  std::unique_ptr<MultiSessionMap> map(bool background = false) {
    auto list = std::make_shared<std::vector<TrainingSessionWithTags>>(
        std::vector{along("a", kHelsinki), along("b", moved(kHelsinki, 90, 100)),
                    along("c", moved(kHelsinki, 90, 20000))});
    (*list)[0].trainingSession.totalDistance = 10000;
    sessions = list;
    MultiSessionMap::Options options;
    options.groupInBackground = background;
    options.onShowTrainingSession = [this](const TrainingSessionWithTags& s) { shown << s.trainingSession.id; };
    auto m = std::make_unique<MultiSessionMap>(list, options);
    m->resize(800, 600);
    return m;
  }
  // The sessions whose route line the map draws `width` px wide (4 plain, 5 in the hovered group,
  // 6 selected), in the map's order.
  static QStringList drawnAt(const MultiSessionMap& m, double width) {
    // A later line with the same hitValue overwrites the earlier width, so the route's own line
    // wins over its halo. The ordered map then yields the ids by route index, whatever order the
    // lines were drawn in.
    std::map<int, double> widths;  // by route index; a halo comes before its line
    if (const auto* lines = m.sessionMap()->mapView()->lineLayer(ui::SessionMapWidget::linesLayer))
      for (const ui::MapLine& line : *lines) widths[line.hitValue] = line.width;
    QStringList ids;
    for (const auto& [index, drawn] : widths)
      if (drawn == width) ids << m.sessionMap()->routes().at(std::size_t(index)).sessionId;
    return ids;
  }
  static QWidget* sessionCard(const MultiSessionMap& m) { return m.findChild<QWidget*>(QStringLiteral("sessionInfoOverlay")); }
  SessionList sessions;
  QStringList shown;
};

TEST_F(MultiSessionMapTest, HoverHighlightsTheGroupAndKeepsItWhenThePointerLeaves) {
  auto m = map();
  const auto routes = SessionRouteAdapter::toSessionRoutes(*sessions);
  m->handleRouteHover(routes[1]);
  EXPECT_EQ(drawnAt(*m, 5), (QStringList{"a", "b"}));
  // No route under the pointer leaves the last group lit; only hovering another route moves the
  // highlight.
  m->handleRouteHover(std::nullopt);
  EXPECT_EQ(drawnAt(*m, 5), (QStringList{"a", "b"}));
  m->handleRouteHover(routes[2]);  // a noise route: itself alone
  EXPECT_EQ(drawnAt(*m, 5), QStringList{"c"});
  EXPECT_EQ(drawnAt(*m, 4), (QStringList{"a", "b"}));
}

TEST_F(MultiSessionMapTest, TapSelectsAndTheMenuHandsTheSessionOn) {
  auto m = map();
  const auto routes = SessionRouteAdapter::toSessionRoutes(*sessions);
  EXPECT_EQ(sessionCard(*m), nullptr);
  // No hover comes before this tap, so the width of 6 and the card come from the selection alone.
  m->handleRouteTap(routes[2]);
  EXPECT_EQ(drawnAt(*m, 6), QStringList{"c"});
  EXPECT_NE(sessionCard(*m), nullptr);
  auto entries = m->contextMenuEntries(routes[0]);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, "Show training session");
  entries[0].action();
  EXPECT_EQ(shown, QStringList{"a"});
  entries[1].action();  // "Show full screen" selects as a tap does
  EXPECT_EQ(drawnAt(*m, 6), QStringList{"a"});
  // A new list keeps the selection.
  m->setSessions(std::make_shared<std::vector<TrainingSessionWithTags>>(*sessions));
  EXPECT_EQ(drawnAt(*m, 6), QStringList{"a"});
  EXPECT_NE(sessionCard(*m), nullptr);
}

TEST_F(MultiSessionMapTest, CardsShowTheSessionsLines) {
  auto m = map();
  const auto routes = SessionRouteAdapter::toSessionRoutes(*sessions);
  ui::OverlayExtras extras;
  extras.similarCount = 2;
  // The last argument picks the card for hovering, which has four lines here; the one for a
  // selected route has three. Both cards are declared after the map and so are destroyed before
  // it.
  std::unique_ptr<QWidget> hover(m->buildCard(routes[0], extras, true));
  QStringList lines;
  for (auto* l : hover->findChildren<QLabel*>(QStringLiteral("routeCardLine"))) lines << l->text();
  // 07:30 UTC on 1 May 2024.
  EXPECT_EQ(lines, (QStringList{"Running", "Date: 2024-05-01", "Distance: 10.00 km", "Similar sessions: 2"}));
  std::unique_ptr<QWidget> selected(m->buildCard(routes[0], extras, false));
  EXPECT_EQ(selected->findChildren<QLabel*>(QStringLiteral("routeCardLine")).size(), 3);
}

TEST_F(MultiSessionMapTest, GroupingOffTheUiThreadHighlightsTheGroupOnceItArrives) {
  auto m = map(true);
  const auto routes = SessionRouteAdapter::toSessionRoutes(*sessions);
  // Before the worker answers, a hovered route has no group to light up.
  m->handleRouteHover(routes[0]);
  // This holds as long as no events are processed between building the map and hovering; pumpUntil
  // below lets the worker's answer in.
  EXPECT_TRUE(drawnAt(*m, 5).isEmpty());
  ASSERT_TRUE(test::pumpUntil([&] { return !m->routeGroups().empty(); }));
  // The hover is repeated because the first one came before there were groups. The test makes no
  // claim that the earlier hover lights up by itself.
  m->handleRouteHover(routes[0]);
  EXPECT_EQ(drawnAt(*m, 5), (QStringList{"a", "b"}));
  EXPECT_EQ(keysOf(m->routeGroups()), (QStringList{"cluster_0", "noise_c"}));
}

}  // namespace
}  // namespace vadavuv::training
