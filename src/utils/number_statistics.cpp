/*
 * Computes averages and extremes over number lists, or an average over one field of JSON rows,
 * leaving out values that are not finite. These results fall back to 0.0 when nothing usable
 * remains, so a caller cannot tell an empty input from a genuine zero. The list extremes share one
 * scan and differ only in the comparison and in whether zeros are skipped.
 */
#include "utils/number_statistics.h"

#include <cmath>
#include <optional>

namespace vadavuv::ui {
namespace {

template <class Keep>
double extreme(const std::vector<double>& values, Keep better, bool skipZero = false) {
  std::optional<double> best;
  for (double v : values) {
    if (!std::isfinite(v) || (skipZero && v == 0.0)) continue;
    // The first usable value is taken without a comparison, so lists of negatives work: {-5, -2}
    // has the maximum -2.
    if (!best || better(v, *best)) best = v;
  }
  return best.value_or(0.0);
}

std::optional<double> finiteNumber(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return d;
}

}  // namespace

double getAverageForNumberList(const std::vector<double>& values) {
  double sum = 0;
  std::size_t count = 0;
  for (double v : values) {
    if (!std::isfinite(v)) continue;
    sum += v;
    ++count;
  }
  return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double getMinForNumberList(const std::vector<double>& values) {
  return extreme(values, [](double a, double b) { return a < b; });
}

double getMaxForNumberList(const std::vector<double>& values) {
  return extreme(values, [](double a, double b) { return a > b; });
}

// Negative values still count: {-2, 0, 3} gives -2.
double getMinNonZeroForNumberList(const std::vector<double>& values) {
  return extreme(values, [](double a, double b) { return a < b; }, true);
}

double getAverageForVariable(const QString& field, const std::vector<Json>& rows) {
  const std::string key = field.toStdString();
  double sum = 0;
  std::size_t count = 0;
  auto add = [&](const Json& v) {
    if (auto d = finiteNumber(v)) {
      sum += *d;
      ++count;
    }
  };
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    const auto it = row.find(key);
    if (it == row.end()) continue;
    if (it->is_object()) {
      // Inner values join one pool instead of being averaged per row first: 1 and 3 in one row and
      // 5 in another give 9 / 3 = 3, not 3.5.
      for (const auto& [k, inner] : it->items()) add(inner);
    } else {
      add(*it);
    }
  }
  return count == 0 ? 0.0 : sum / static_cast<double>(count);
}

double metersPerSecondToKilometersPerHour(double metersPerSecond) { return metersPerSecond * 3.6; }

}  // namespace vadavuv::ui
