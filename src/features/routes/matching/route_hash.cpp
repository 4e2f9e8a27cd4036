/*
 * Derives a short text key from a track's positions, so that tracks with the same rounded shape
 * and length get the same key. Tracks with few points get a readable text; longer ones are thinned
 * to key points, written as text and digested with SHA-256. Decimals, separators and order all
 * feed the key, so changing any of them makes new keys differ from those computed before. The
 * length is measured on all points, before thinning, and so does not depend on which ones are
 * kept.
 */
#include "features/routes/matching/route_hash.h"

#include "features/routes/matching/geodesy.h"

#include <QCryptographicHash>

#include <cmath>
#include <utility>

namespace vadavuv::routes {

namespace route_hash_detail {
namespace {

// In degrees, since lineDistance works on raw latitude and longitude; along a meridian it is about
// 11 m.
constexpr double kTolerance = 0.0001;
constexpr std::size_t kMaxUnreducedPoints = 50;
constexpr std::size_t kMinDigestedPoints = 10;

// Distance from p to the endless line through f and l, treating degrees as flat x and y without
// scaling longitude by latitude.
double lineDistance(const Coordinate& p, const Coordinate& f, const Coordinate& l) {
  const double numerator = std::abs(p.longitude * (l.latitude - f.latitude) + p.latitude * (f.longitude - l.longitude) +
                                    (l.longitude * f.latitude - f.longitude * l.latitude));
  const double denominator = std::sqrt(std::pow(l.latitude - f.latitude, 2) + std::pow(f.longitude - l.longitude, 2));
  return numerator / denominator;
}

QString pointText(const Coordinate& c, int decimals) {
  return fixed(c.latitude, decimals) + QLatin1Char(',') + fixed(c.longitude, decimals);
}

}  // namespace

QString fixed(double value, int decimals) {
  // Spelled out so that the text does not depend on how Qt writes non-finite numbers.
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  return QString::number(value, 'f', decimals);
}

std::vector<Coordinate> douglasPeucker(const std::vector<Coordinate>& points) {
  const std::size_t n = points.size();
  // Also keeps n - 1 below from wrapping around for an empty list.
  if (n <= 2) return points;
  std::vector<bool> keep(n, false);
  keep.front() = keep.back() = true;
  // An explicit stack of index ranges replaces recursion, so a long track cannot exhaust the call
  // stack. The order of processing does not matter, as each range is judged by itself.
  std::vector<std::pair<std::size_t, std::size_t>> ranges{{0, n - 1}};
  while (!ranges.empty()) {
    const auto [first, last] = ranges.back();
    ranges.pop_back();
    if (last - first < 2) continue;
    double best = 0.0;
    std::size_t split = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double d = lineDistance(points[i], points[first], points[last]);
      if (d > best) {  // NaN never wins; the earliest of equal maxima stays
        best = d;
        split = i;
      }
    }
    if (best > kTolerance) {
      keep[split] = true;
      // The split lies strictly between first and last, so both parts are shorter and the loop
      // ends. It belongs to both, as the end of one and the start of the other.
      ranges.emplace_back(split, last);
      ranges.emplace_back(first, split);
    }
  }
  std::vector<Coordinate> out;
  // Collecting by index restores track order, whatever order the points were marked in.
  for (std::size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(points[i]);
  return out;
}

std::vector<Coordinate> reduceRouteToKeyPoints(const std::vector<Coordinate>& points) {
  // Exactly 50 points are still used as they are; 51 are thinned.
  return points.size() > kMaxUnreducedPoints ? douglasPeucker(points) : points;
}

QString keyPointsText(const std::vector<Coordinate>& keyPoints, double lengthMeters) {
  if (keyPoints.empty()) return {};
  // Rounds to the nearest 50 m so that small differences in length vanish: 1234 m gives 24.68,
  // then 25, then 1250, and 1260 m also gives 1250. Two lengths on either side of a step, such as
  // 1224 and 1226, still differ (1200 and 1250).
  const auto rounded = static_cast<qint64>(std::round(lengthMeters / 50.0)) * 50;
  QString text = QString::number(rounded) + QLatin1Char('|');
  // The ends keep four decimals, the points between them three, so the ends weigh more finely. A
  // single key point is written as both start and end.
  text += pointText(keyPoints.front(), 4) + QLatin1Char('|');
  text += pointText(keyPoints.back(), 4) + QLatin1Char('|');
  // i + 1 is compared, not size() - 1; with one or two key points the loop does not run and the
  // text ends in the separator.
  for (std::size_t i = 1; i + 1 < keyPoints.size(); ++i) {
    if (i > 1) text += QLatin1Char('|');
    text += pointText(keyPoints[i], 3);
  }
  return text;
}

QString hashKeyPoints(const std::vector<Coordinate>& keyPoints, double lengthMeters) {
  if (keyPoints.empty()) return {};
  const QByteArray digest =
      QCryptographicHash::hash(keyPointsText(keyPoints, lengthMeters).toUtf8(), QCryptographicHash::Sha256);
  // 16 hex digits are the first 8 bytes of the digest.
  return QString::fromLatin1(digest.toHex().left(16));
}

QString generateSimpleHash(const std::vector<Coordinate>& points) {
  // front() and back() need at least one point, which generateRouteHash ensures.
  return pointText(points.front(), 4) + QLatin1Char('|') + pointText(points.back(), 4) + QLatin1Char('|') +
         fixed(calculateRouteLength(points), 1);
}

}  // namespace route_hash_detail

QString generateRouteHash(const SessionTrack& track) {
  using namespace route_hash_detail;
  if (!track.hasPositionSamples()) return {};
  const std::vector<Coordinate> points = track.positions();
  if (points.empty()) return {};
  // Nine points or fewer give the readable text, ten or more the 16-digit digest, so the two kinds
  // of key differ in form.
  if (points.size() < kMinDigestedPoints) return generateSimpleHash(points);
  return hashKeyPoints(reduceRouteToKeyPoints(points), calculateRouteLength(points));
}

}  // namespace vadavuv::routes
