/*
 * Checks and reshapes imported health data points through stateless functions that take a list and
 * return a new one, leaving the input untouched. Validation drops unusable points, deduplication
 * keeps one point per id, and grouping splits a list by type; none calls another, so the caller
 * picks the order. Two text helpers, independent of the lists, bound the size of encoded JSON and
 * rewrite source ids.
 */
#include "data/health/health_data_point.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <stdexcept>

#include "vadavuv_logger/log_manager.h"

namespace vadavuv::health {

namespace {
constexpr qsizetype kHealthJsonCap = 102'400;
}

double HealthDataPoint::numericValue() const {
  if (const double* number = std::get_if<double>(&value)) return *number;
  throw std::invalid_argument("Health data point " + uuid.toStdString() + " of type " + type.toStdString() +
                              " has no numeric value");
}

std::vector<HealthDataPoint> AppleHealthDataProcessor::validateDataPoints(const std::vector<HealthDataPoint>& points,
                                                                          const QDateTime& now) {
  const qint64 nowMs = now.toMSecsSinceEpoch();
  const qint64 latestEndMs = nowMs + 86'400'000LL;
  std::vector<HealthDataPoint> kept;
  kept.reserve(points.size());
  for (const HealthDataPoint& p : points) {
    if (p.uuid.isEmpty() || !p.dateFrom.isValid() || !p.dateTo.isValid()) continue;
    const qint64 from = p.dateFrom.toMSecsSinceEpoch();
    const qint64 to = p.dateTo.toMSecsSinceEpoch();
    // With now at noon, a point starting at 12:00:00.001 is dropped, while one that began at 11:00
    // may end as late as noon the next day. Equal start and end pass.
    if (to < from || from > nowMs || to > latestEndMs) continue;
    // NaN compares false with < 0, so the finite check is what catches it. Zero passes, and so do
    // workouts and empty values, for which get_if returns null.
    if (const double* number = std::get_if<double>(&p.value); number && (!std::isfinite(*number) || *number < 0)) {
      continue;
    }
    kept.push_back(p);
  }
  if (kept.size() != points.size()) {
    getLogger().warning(
        QStringLiteral("AppleHealthDataProcessor: Filtered out %1 invalid data points").arg(points.size() - kept.size()));
  }
  return kept;
}

std::vector<HealthDataPoint> AppleHealthDataProcessor::removeDuplicates(const std::vector<HealthDataPoint>& points) {
  QSet<QString> seen;
  seen.reserve(static_cast<qsizetype>(points.size()));
  std::vector<HealthDataPoint> kept;
  kept.reserve(points.size());
  for (const HealthDataPoint& p : points) {
    // Empty ids count as equal here, so only the first such point would be kept.
    if (seen.contains(p.uuid)) continue;
    seen.insert(p.uuid);
    kept.push_back(p);
  }
  if (kept.size() != points.size()) {
    getLogger().debug(
        QStringLiteral("AppleHealthDataProcessor: Removed %1 duplicate data points").arg(points.size() - kept.size()));
  }
  return kept;
}

HealthDataGroups AppleHealthDataProcessor::groupDataPointsByType(const std::vector<HealthDataPoint>& points) {
  HealthDataGroups groups;
  QHash<QString, std::size_t> index;
  for (const HealthDataPoint& p : points) {
    auto it = index.constFind(p.type);
    if (it == index.constEnd()) {
      // Stores a position, not a pointer, because growing groups can move its elements. Types A,
      // B, A give positions 0, 1, 0, so the third point joins the first group.
      it = index.insert(p.type, groups.size());
      groups.emplace_back(p.type, std::vector<HealthDataPoint>{});
    }
    groups[*it].second.push_back(p);
  }
  return groups;
}

QString AppleHealthDataProcessor::encodeJsonSafely(const Json& value, const QDateTime& now) {
  const std::string stamp = now.toString(Qt::ISODateWithMs).toStdString();
  try {
    const QString text = QString::fromStdString(value.dump());
    // A text of exactly 102,400 units passes; a longer one is replaced whole, not cut, so the
    // result still parses as JSON.
    if (text.size() <= kHealthJsonCap) return text;
    getLogger().warning(
        QStringLiteral("AppleHealthDataProcessor: JSON payload too large (%1 chars), truncating").arg(text.size()));
    Json error = Json::object();
    error["error"] = "data_too_large";
    error["original_size"] = static_cast<qint64>(text.size());
    error["max_allowed_size"] = kHealthJsonCap;
    error["truncated_at"] = stamp;
    return QString::fromStdString(error.dump());
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("AppleHealthDataProcessor: Failed to encode JSON: ") + QString::fromUtf8(e.what()));
    Json error = Json::object();
    error["error"] = "encoding_failed";
    error["message"] = e.what();
    error["timestamp"] = stamp;
    return QString::fromStdString(error.dump());
  }
}

QString AppleHealthDataProcessor::sanitizeSourceId(const QString& id) {
  QString out = id;
  return out.replace(QLatin1Char('.'), QLatin1Char('_'));
}

}  // namespace vadavuv::health
