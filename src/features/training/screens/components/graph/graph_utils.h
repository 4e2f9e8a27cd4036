#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace vadavuv::training {

// The sample variables, always in this order.
inline constexpr std::size_t kSampleVariableCount = 7;
const std::array<QString, kSampleVariableCount>& sampleVariableKeys();
// Position of a key in sampleVariableKeys(), or none.
std::optional<std::size_t> sampleVariableIndex(const QString& key);

// The side of the chart on which a variable's axis stands.
enum class YAxisSide { left, right };

// The side of a variable or zone key; a key without an entry stands on the left.
inline YAxisSide axisSideOf(const std::map<QString, YAxisSide>& sides, const QString& key) {
  const auto it = sides.find(key);
  return it == sides.end() ? YAxisSide::left : it->second;
}

struct GraphUtils {
  // "Heart Rate" for "hr" and the like; another key with its first letter upper-cased.
  static QString formatVariableName(const QString& key);
  // The error text of a threshold value typed for a variable, or none when it is fine.
  static std::optional<QString> validateThresholdValue(const QString& text, const QString& key);
  // Allowed range of a variable's threshold values, inclusive.
  static std::optional<std::pair<double, double>> getValueRange(const QString& key);
  // "bpm", "km/h", "min/km", "W", "rpm", "m"; empty for any other key.
  static QString unitForVariable(const QString& key);
};

// A real in its shortest form with at least one decimal place: 150 -> "150.0", 2.25 -> "2.25".
QString formatRealWithDecimal(double value);

}  // namespace vadavuv::training
