#pragma once

#include "utils/date_time.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace vadavuv::training {

enum class SplitType { negative, positive, even };
// "negative", "positive", "even": the value the range query writes.
QString splitTypeName(SplitType type);
// "SplitType." followed by the name.
QString toString(SplitType type);

// The first and second halves of a session's samples (by count) compared by their time span.
struct SplitAnalysis {
  QString sessionId;
  Duration firstHalfDuration{0};   // whole milliseconds
  Duration secondHalfDuration{0};  // whole milliseconds
  std::optional<double> firstHalfAvgSpeed;
  std::optional<double> secondHalfAvgSpeed;
  SplitType splitType = SplitType::even;
  double differencePercent = 0.0;  // (second - first) / first * 100, from the unrounded spans

  // "+4.2%", "-3.0%": the sign, one decimal, "%".
  QString formattedDifference() const;
  QString toString() const;
  bool operator==(const SplitAnalysis& o) const;
  std::size_t hash() const;
};

// The analysis of two half spans in seconds; none unless both are positive.
std::optional<SplitAnalysis> splitAnalysisFromSpans(const QString& sessionId, double firstSeconds,
                                                    double secondSeconds, std::optional<double> firstSpeed,
                                                    std::optional<double> secondSpeed);

}  // namespace vadavuv::training
