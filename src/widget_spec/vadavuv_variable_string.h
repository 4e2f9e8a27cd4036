#pragma once

#include "utils/enum_text.h"

#include <QString>

#include <optional>

namespace vadavuv::ui {

// Aggregation of a roll-up; its text is its name.
enum class RollupType { avg, min, max, count, sum };
// Bucket size of a roll-up; fiveSecond and fiveMin are written "5second" and "5min".
enum class RollupTimeframe { record, second, fiveSecond, min, fiveMin, hour, day, week, month, year };

const EnumTexts<RollupType>& enumTexts(RollupType);
const EnumTexts<RollupTimeframe>& enumTexts(RollupTimeframe);
// "avg", "day", "5second": the forms variable strings use.
QString rollupTypeText(RollupType type);
QString rollupTimeframeText(RollupTimeframe timeframe);
std::optional<RollupType> parseRollupType(const QString& text);
std::optional<RollupTimeframe> parseRollupTimeframe(const QString& text);

// One-line form of a metric request with an optional roll-up and look-back, e.g.
// "sleep.score.rollup(avg, day).lookback(7)".
struct VadavuvVariableString {
  QString domain{};
  QString metric{};
  std::optional<RollupType> rollupType{};
  std::optional<RollupTimeframe> rollupTimeframe{};
  std::optional<qint64> lookbackDays{};

  // Throws FormatError with a message that says what is wrong.
  static VadavuvVariableString fromString(const QString& text);
  // Canonical text; the roll-up clause only when both of its parts are set.
  QString toString() const;

  bool operator==(const VadavuvVariableString&) const = default;
  std::size_t hash() const;
};

}  // namespace vadavuv::ui
