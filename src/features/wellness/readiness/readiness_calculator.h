#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vadavuv::wellness {

// Band of a readiness score: 80 and above, 60 to 79, 40 to 59, below 40.
enum class ReadinessLevel { optimal, good, reduced, poor };

ReadinessLevel readinessLevelForScore(int score);
// "Optimal", "Good", "Reduced", "Poor".
QString readinessLevelLabel(ReadinessLevel level);
// ARGB: green, yellow, orange, red.
unsigned readinessLevelColor(ReadinessLevel level);
QString readinessRecommendation(ReadinessLevel level);
// "ReadinessLevel.optimal" ...
QString readinessLevelText(ReadinessLevel level);

// The scored day's raw inputs; all absent for a day without sleep.
struct ReadinessDayInputs {
  std::optional<int> sleepScore;
  std::optional<int> hrv;                   // ms, absent when the night holds 0
  std::optional<int> restingHr;             // bpm, absent when the night holds 0
  std::optional<int> sleepDurationSeconds;  // absent when 0
  std::optional<double> tsb;
  bool operator==(const ReadinessDayInputs&) const = default;
};

struct ReadinessBaselines {
  double hrvMean = 45.0;
  double hrvStdDev = 10.0;  // population deviation, never below 1.0
  double restingHrMean = 62.0;
  int sampleCount = 0;
  bool operator==(const ReadinessBaselines&) const = default;
};

struct ReadinessInputBundle {
  ReadinessDayInputs today;
  ReadinessBaselines baselines;
};

// Sub-scores 0..100, absent when their input is.
struct ReadinessFactors {
  std::optional<int> sleep;
  std::optional<int> hrv;
  std::optional<int> restingHr;
  std::optional<int> tsb;
  bool operator==(const ReadinessFactors&) const = default;
};

struct ReadinessCombineResult {
  int score = 50;
  double confidence = 0.0;
};

struct ReadinessScore {
  int score = 50;
  ReadinessLevel level = ReadinessLevel::reduced;
  double confidence = 0.0;  // share of the four sub-scores present
  ReadinessFactors factors;
  QString recommendation;
  QStringList insights;
};

// Pure scoring, no state.
namespace ReadinessCalculator {
// Absent without a score or a positive duration; under 7 h the score is cut by a tenth (truncated).
std::optional<int> scoreSleep(std::optional<int> sleepScore, std::optional<int> sleepDurationSeconds);
std::optional<int> scoreHrv(std::optional<int> hrv, const ReadinessBaselines& baselines);
std::optional<int> scoreRestingHr(std::optional<int> restingHr, const ReadinessBaselines& baselines);
std::optional<int> scoreTsb(std::optional<double> tsb);
// Weights 0.3 sleep, 0.3 HRV, 0.2 resting heart rate, 0.2 TSB over the present sub-scores; 50
// with confidence 0 when none is.
ReadinessCombineResult combine(const ReadinessFactors& factors);
QStringList generateInsights(std::optional<int> hrv, std::optional<int> restingHr, std::optional<int> sleepDurationSeconds,
                             std::optional<double> tsb, double hrvMean, double hrvStdDev, double restingHrMean);
}  // namespace ReadinessCalculator

ReadinessScore readinessFromBundle(const ReadinessInputBundle& bundle);
// The same without the recommendation and insights texts: factors, score, confidence and level,
// for a chart of years of days that shows only those.
ReadinessScore readinessFiguresFromBundle(const ReadinessInputBundle& bundle);

// The assistant's "get_readiness" answer: score and level, recommendation, factors, insights.
QString readinessAnswerText(const ReadinessScore& score);
QString readinessErrorAnswerText(const QString& error);

}  // namespace vadavuv::wellness
