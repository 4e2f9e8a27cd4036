/*
 * Judges how the second half of a session compares with the first and renders the result as text.
 * splitAnalysisFromSpans is the entry: it rejects unusable spans, then picks the split type and
 * the percentage from the seconds as given, and rounds only the durations it stores. The remaining
 * functions format, compare and hash the finished value.
 */
#include "features/training/split_analysis/split_analysis.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <functional>

namespace vadavuv::training {

namespace {

// Shortest round-trip text, an integral value ending in ".0".
QString shortestReal(double v) {
  if (std::isnan(v)) return QStringLiteral("NaN");
  if (std::isinf(v)) return v > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // 5 comes out as "5" and becomes "5.0", while 4.2 stays as it is. Text with an exponent, such as
  // "1e+20", must not get the suffix.
  QString text = QString::number(v, 'g', QLocale::FloatingPointShortest);
  if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QStringLiteral(".0");
  return text;
}

// hours:minutes:seconds.microseconds, "0:31:05.000000".
QString durationText(Duration d) {
  qint64 us = d.count();
  // The sign is taken off first, because the remainders below would otherwise be negative too:
  // -1.5 seconds reads "-0:00:01.500000". Hours do not wrap into days, so 100000 seconds reads
  // "27:46:40.000000".
  const bool negative = us < 0;
  if (negative) us = -us;
  const qint64 hours = us / 3'600'000'000LL;
  const qint64 minutes = us / 60'000'000LL % 60;
  const qint64 seconds = us / 1'000'000 % 60;
  const qint64 micros = us % 1'000'000;
  return (negative ? QStringLiteral("-") : QString()) + QString::number(hours) + QLatin1Char(':') +
         QStringLiteral("%1:%2.%3")
             .arg(minutes, 2, 10, QLatin1Char('0'))
             .arg(seconds, 2, 10, QLatin1Char('0'))
             .arg(micros, 6, 10, QLatin1Char('0'));
}

// Rounds to the nearest millisecond: 1.2346 seconds becomes 1235 ms.
Duration wholeMilliseconds(double seconds) {
  return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

}  // namespace

QString splitTypeName(SplitType type) {
  switch (type) {
    case SplitType::negative: return QStringLiteral("negative");
    case SplitType::positive: return QStringLiteral("positive");
    case SplitType::even: return QStringLiteral("even");
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new type is left out.
  return {};
}

QString toString(SplitType type) { return QStringLiteral("SplitType.") + splitTypeName(type); }

QString SplitAnalysis::formattedDifference() const {
  // The sign is chosen here and the number printed without its own, so a minus does not appear
  // twice. Zero reads "+0.0%".
  const QString sign = differencePercent >= 0 ? QStringLiteral("+") : QStringLiteral("-");
  return sign + QString::number(std::abs(differencePercent), 'f', 1) + QStringLiteral("%");
}

QString SplitAnalysis::toString() const {
  return QStringLiteral("SplitAnalysis(sessionId: ") + sessionId + QStringLiteral(", splitType: ") +
         training::toString(splitType) + QStringLiteral(", differencePercent: ") + shortestReal(differencePercent) +
         QStringLiteral(", firstHalfDuration: ") + durationText(firstHalfDuration) +
         QStringLiteral(", secondHalfDuration: ") + durationText(secondHalfDuration) + QStringLiteral(")");
}

// Doubles are compared exactly, with no tolerance. The identity check also makes an object equal
// to itself when one of its figures is NaN.
bool SplitAnalysis::operator==(const SplitAnalysis& o) const {
  if (this == &o) return true;
  return sessionId == o.sessionId && firstHalfDuration == o.firstHalfDuration &&
         secondHalfDuration == o.secondHalfDuration && firstHalfAvgSpeed == o.firstHalfAvgSpeed &&
         secondHalfAvgSpeed == o.secondHalfAvgSpeed && splitType == o.splitType &&
         differencePercent == o.differencePercent;
}

// Covers the same fields as operator==, so equal values hash alike; a field added to one belongs
// in the other. A missing speed contributes 0.
std::size_t SplitAnalysis::hash() const {
  auto optionalHash = [](const std::optional<double>& v) { return v ? std::hash<double>{}(*v) : 0; };
  return qHash(sessionId) ^ std::hash<qint64>{}(firstHalfDuration.count()) ^
         std::hash<qint64>{}(secondHalfDuration.count()) ^ optionalHash(firstHalfAvgSpeed) ^
         optionalHash(secondHalfAvgSpeed) ^ std::hash<int>{}(static_cast<int>(splitType)) ^
         std::hash<double>{}(differencePercent);
}

std::optional<SplitAnalysis> splitAnalysisFromSpans(const QString& sessionId, double firstSeconds,
                                                    double secondSeconds, std::optional<double> firstSpeed,
                                                    std::optional<double> secondSpeed) {
  // Written as negated comparisons so that NaN is turned away along with zero and negative spans.
  // It also keeps the division by firstSeconds below valid.
  if (!(firstSeconds > 0.0) || !(secondSeconds > 0.0) || !std::isfinite(firstSeconds) ||
      !std::isfinite(secondSeconds))
    return std::nullopt;
  SplitAnalysis a;
  a.sessionId = sessionId;
  // Within about 1% the halves count as even. With a first half of 1000 seconds, 985 is negative
  // (-1.5%), 1005 is even (+0.5%) and 1015 is positive (+1.5%).
  if (secondSeconds < 0.99 * firstSeconds) {
    a.splitType = SplitType::negative;
  } else if (secondSeconds > 1.01 * firstSeconds) {
    a.splitType = SplitType::positive;
  } else {
    a.splitType = SplitType::even;
  }
  a.firstHalfDuration = wholeMilliseconds(firstSeconds);
  a.secondHalfDuration = wholeMilliseconds(secondSeconds);
  a.differencePercent = (secondSeconds - firstSeconds) / firstSeconds * 100.0;
  a.firstHalfAvgSpeed = firstSpeed;
  a.secondHalfAvgSpeed = secondSpeed;
  return a;
}

}  // namespace vadavuv::training
