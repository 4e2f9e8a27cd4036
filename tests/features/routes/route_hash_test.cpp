/*
 * Pins how a track becomes a fingerprint: the rounding of its text, the digest, the reduction to
 * key points and the distances beneath them. The first test checks the text against literal
 * strings. Later ones build their expectations from the same helpers and so depend on it. The form
 * follows the point count: plain text below 10 points, a digest of all points from 10 to 50, and
 * above that a digest of the reduced points.
 */
#include "features/routes/matching/geodesy.h"
#include "features/routes/matching/route_hash.h"
#include "route_test_tracks.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>

namespace vadavuv::routes {
namespace {

using namespace testing;
using namespace route_hash_detail;

// The digits make the two precisions differ: 10.12399 is 10.1240 to four places but 10.124 to
// three.
const std::vector<Coordinate> kExampleKeyPoints = {
    {10.12341, 20.54322}, {10.12399, 20.54388}, {10.12456, 20.54499}, {10.12507, 20.54562}};

bool isDigest(const QString& s) {
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
  return hex.match(s).hasMatch();
}

TEST(RouteHashTest, KeyPointTextRoundsLengthAndPointsAsWritten) {
  struct Case {
    std::vector<Coordinate> points;
    double length;
    QString text;
  };
  // The text is length, start, end, then the inner points. The ends keep four decimals and inner
  // points three, so 20.54388 becomes 20.544. The length goes to the nearest 50 with halves up:
  // 1224.9 gives 1200 and 1225.0 gives 1250. With no inner points the last bar remains, and with
  // no points at all the text is empty.
  const std::vector<Case> cases = {
      {kExampleKeyPoints, 1234.5, "1250|10.1234,20.5432|10.1251,20.5456|10.124,20.544|10.125,20.545"},
      {{kExampleKeyPoints.front(), kExampleKeyPoints.back()}, 1224.9, "1200|10.1234,20.5432|10.1251,20.5456|"},
      {{kExampleKeyPoints.front(), kExampleKeyPoints.back()}, 1225.0, "1250|10.1234,20.5432|10.1251,20.5456|"},
      {{{-0.12, 4.5}, {-0.12, 4.5}}, 0.0, "0|-0.1200,4.5000|-0.1200,4.5000|"},
      {{}, 100.0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(keyPointsText(c.points, c.length), c.text) << c.length;
  }
  EXPECT_EQ(fixed(std::nan(""), 4), "NaN");
  // The digest: SHA-256 of the text, first 16 lower-case hex characters.
  const QString digest = hashKeyPoints(kExampleKeyPoints, 1234.5);
  EXPECT_EQ(digest, QString::fromLatin1(QCryptographicHash::hash(cases[0].text.toUtf8(), QCryptographicHash::Sha256)
                                            .toHex()
                                            .left(16)));
  EXPECT_TRUE(hashKeyPoints({}, 10).isEmpty());
}

TEST(RouteHashTest, PlainDigestedAndReducedFingerprintsByPointCount) {
  // Points 10 m apart due north: on a straight line, so a reduction keeps only the ends.
  for (int count : {1, 9, 10, 50, 51, 400}) {
    const auto points = line(kHelsinki, 10.0, count);
    const QString hash = generateRouteHash(makeTrack("s", "running", points));
    const double length = calculateRouteLength(points);
    if (count < 10) {
      // The plain form keeps the length to one decimal instead of rounding it to 50.
      EXPECT_EQ(hash, QStringLiteral("%1,%2|%3,%4|%5")
                          .arg(fixed(points.front().latitude, 4), fixed(points.front().longitude, 4),
                               fixed(points.back().latitude, 4), fixed(points.back().longitude, 4), fixed(length, 1)))
          << count;
    } else if (count <= 50) {
      EXPECT_EQ(hash, hashKeyPoints(points, length)) << count;  // unreduced
      // Shows that the inner points count: a digest of the ends alone must differ although the
      // line is straight.
      EXPECT_NE(hash, hashKeyPoints({points.front(), points.back()}, length)) << count;
    } else {
      // The length is still that of the full track, not of the two points that remain.
      EXPECT_EQ(hash, hashKeyPoints({points.front(), points.back()}, length)) << count;
    }
    if (count >= 10) {
      EXPECT_TRUE(isDigest(hash)) << hash.toStdString();
    }
  }
  // A single point serves as both start and end, with length 0.0.
  EXPECT_EQ(generateRouteHash(makeTrack("s", "running", {kExampleKeyPoints.front()})),
            "10.1234,20.5432|10.1234,20.5432|0.0");
}

TEST(RouteHashTest, NoPositionsGiveNoFingerprint) {
  EXPECT_TRUE(generateRouteHash(SessionTrack{}).isEmpty());
  // Laps without points must give the same empty result as a track without laps.
  SessionTrack emptyLaps = makeTrack("s", "running", {TrackLap{}, TrackLap{}});
  EXPECT_TRUE(generateRouteHash(emptyLaps).isEmpty());
}

TEST(RouteHashTest, TrackOrderFollowsLapsNotTime) {
  // The second lap carries earlier times; the fingerprint still reads lap by lap.
  const auto points = line(kHelsinki, 10.0, 6);
  // The first lap holds points 3 to 5, and the second holds points 0 to 2 but starts 60 seconds
  // earlier. Sorting by time would restore the order 0 to 5 and fail the test.
  SessionTrack track = makeTrack("s", "running", {makeLap({{points.begin() + 3, points.end()}, kStartUs}),
                                                  makeLap({{points.begin(), points.begin() + 3}, kStartUs - 60 * kSecond})});
  const std::vector<Coordinate> expected = {points[3], points[4], points[5], points[0], points[1], points[2]};
  EXPECT_EQ(track.positions(), expected);
  // Six points fall under the limit of 10, so the plain form applies.
  EXPECT_EQ(generateRouteHash(track), generateSimpleHash(expected));
}

TEST(RouteHashTest, DouglasPeuckerKeepsSplitPointsOnce) {
  struct Case {
    const char* name;
    std::vector<Coordinate> points;  // lat, lng
    std::vector<Coordinate> kept;
  };
  // In "one bump" the points at 0.5 lie exactly on the lines to the peak and are dropped. In "two
  // bumps" each split point ends one half and starts the next, yet may appear once only. "closed
  // loop" has equal ends and so no chord to measure from, and everything between them goes. The
  // offset 0.00009 stays just under the tolerance of 0.0001.
  const std::vector<Case> cases = {
      {"straight", {{0, 0}, {0, 1}, {0, 2}, {0, 3}}, {{0, 0}, {0, 3}}},
      {"one bump", {{0, 0}, {0.5, 1}, {1, 2}, {0.5, 3}, {0, 4}}, {{0, 0}, {1, 2}, {0, 4}}},
      {"two bumps", {{0, 0}, {1, 1}, {0, 2}, {-1, 3}, {0, 4}}, {{0, 0}, {1, 1}, {-1, 3}, {0, 4}}},
      {"within tolerance", {{0, 0}, {0.00009, 1}, {0, 2}}, {{0, 0}, {0, 2}}},
      {"closed loop", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{0, 0}, {0, 0}}},
      {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
  };
  for (const auto& c : cases) EXPECT_EQ(douglasPeucker(c.points), c.kept) << c.name;

  // A closed loop of many points keeps its ends only: its fingerprint is length and end point.
  const auto circle = loop(kHelsinki, 500, 600);
  EXPECT_EQ(reduceRouteToKeyPoints(circle).size(), 2u);
}

TEST(RouteHashTest, LongTracksSimplifyWithinTolerance) {
  // A winding 50 000-point track: the kept points are a subsequence with both ends, and every
  // dropped point lies within 0.0001 degrees of the chord that replaces it.
  std::vector<Coordinate> points;
  const int n = 50000;
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / n;
    points.push_back({std::sin(x * 40.0) * 0.01, x * 0.1});
  }
  const auto kept = douglasPeucker(points);
  ASSERT_GE(kept.size(), 2u);
  EXPECT_LT(kept.size(), points.size() / 10);
  // Index of the next kept point to be met. Until then, points[i] lies between kept[k - 1] and
  // kept[k].
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Compares exactly, so kept points have to be unchanged copies of input points, in the same
    // order.
    if (k < kept.size() && points[i] == kept[k]) {
      ++k;
      continue;
    }
    // Together with the next check this demands that both ends are kept: a dropped point needs a
    // kept one before and after it.
    ASSERT_GT(k, 0u);
    ASSERT_LT(k, kept.size());
    const Coordinate f = kept[k - 1], l = kept[k], p = points[i];
    // Distance from p to the line through f and l, with degrees treated as plane coordinates:
    // twice the area of the triangle, divided by the chord's length.
    const double d = std::abs(p.longitude * (l.latitude - f.latitude) + p.latitude * (f.longitude - l.longitude) +
                              (l.longitude * f.latitude - f.longitude * l.latitude)) /
                     std::hypot(l.latitude - f.latitude, f.longitude - l.longitude);
    ASSERT_LE(d, 0.0001) << i;
  }
  // Fails if a kept point was never met, for instance one out of order or repeated.
  EXPECT_EQ(k, kept.size());
}

TEST(RouteHashTest, LengthSumsUnroundedSegments) {
  // 0.4 m steps would each round to 0: 1000 of them still make 400 m.
  const auto points = line(kHelsinki, 0.4, 1001);
  EXPECT_NEAR(calculateRouteLength(points), 400.0, 1e-6);
  EXPECT_EQ(calculateRouteLength({kHelsinki}), 0.0);
  EXPECT_NEAR(geodesicDistance({0, 0}, {1, 0}), 110574.389, 1e-3);  // one degree of latitude at the equator
  // A NaN coordinate gives 0 rather than a NaN that would spread through a summed length.
  EXPECT_EQ(geodesicDistance({std::nan(""), 0}, {0, 0}), 0.0);
  EXPECT_EQ(roundedDistance(kHelsinki, moved(kHelsinki, 90, 49.6)), 50.0);
}

}  // namespace
}  // namespace vadavuv::routes
