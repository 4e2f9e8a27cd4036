/*
 * Rates a day's readiness from sleep, heart-rate variability, resting heart rate and TSB. Each
 * input is scored on its own against fixed steps or the athlete's baselines, and an input that is
 * absent gives no score instead of a low one. combine() averages the scores present, the average
 * picks a level, and the level picks the label, colour and recommendation. Insights are worked out
 * separately from the raw inputs, with their own limits, so they do not change the score.
 */
#include "features/wellness/readiness/readiness_calculator.h"

#include <cmath>
#include <utility>

namespace vadavuv::wellness {

// Lower limits are inclusive: 80 is optimal, 79 is good. The tests must run from the highest limit
// down.
ReadinessLevel readinessLevelForScore(int score) {
  if (score >= 80) return ReadinessLevel::optimal;
  if (score >= 60) return ReadinessLevel::good;
  if (score >= 40) return ReadinessLevel::reduced;
  return ReadinessLevel::poor;
}

QString readinessLevelLabel(ReadinessLevel level) {
  switch (level) {
    case ReadinessLevel::optimal: return QStringLiteral("Optimal");
    case ReadinessLevel::good: return QStringLiteral("Good");
    case ReadinessLevel::reduced: return QStringLiteral("Reduced");
    case ReadinessLevel::poor: return QStringLiteral("Poor");
  }
  // Reached only by a value outside the enumerators; the other switches here end in the same kind
  // of empty result.
  return {};
}

unsigned readinessLevelColor(ReadinessLevel level) {
  switch (level) {
    case ReadinessLevel::optimal: return 0xFF4CAF50u;
    case ReadinessLevel::good: return 0xFFFFEB3Bu;
    case ReadinessLevel::reduced: return 0xFFFF9800u;
    case ReadinessLevel::poor: return 0xFFF44336u;
  }
  return 0;
}

QString readinessRecommendation(ReadinessLevel level) {
  switch (level) {
    case ReadinessLevel::optimal: return QStringLiteral("Go full training load \u2014 good day for high-intensity work.");
    case ReadinessLevel::good: return QStringLiteral("Moderate training recommended. Consider 70\u201380% intensity.");
    case ReadinessLevel::reduced: return QStringLiteral("Easy or recovery session only. Avoid high intensity.");
    case ReadinessLevel::poor: return QStringLiteral("Rest day recommended. Let your body recover fully.");
  }
  return {};
}

// The qualified enumerator name, distinct from the label shown in the answer text.
QString readinessLevelText(ReadinessLevel level) {
  switch (level) {
    case ReadinessLevel::optimal: return QStringLiteral("ReadinessLevel.optimal");
    case ReadinessLevel::good: return QStringLiteral("ReadinessLevel.good");
    case ReadinessLevel::reduced: return QStringLiteral("ReadinessLevel.reduced");
    case ReadinessLevel::poor: return QStringLiteral("ReadinessLevel.poor");
  }
  return {};
}

namespace ReadinessCalculator {

// Needs both inputs: a sleep score without a positive duration counts as no sleep data.
std::optional<int> scoreSleep(std::optional<int> sleepScore, std::optional<int> sleepDurationSeconds) {
  if (!sleepScore || !sleepDurationSeconds || *sleepDurationSeconds <= 0) return std::nullopt;
  int score = *sleepScore;
  // Below 7 hours (25,200 s) the score loses a tenth, rounded down: 85 after 6 hours gives 76.5,
  // so 76. Exactly 7 hours loses nothing.
  if (*sleepDurationSeconds < 25'200) score = static_cast<int>(std::trunc(score * 0.9));
  return std::clamp(score, 0, 100);
}

// Steps by distance from the mean in standard deviations. With a mean of 60 and a deviation of 10,
// an HRV of 55 gives -0.5 and scores 80, while 45 gives -1.5 and scores 60. Values above the mean
// earn no more than 100.
std::optional<int> scoreHrv(std::optional<int> hrv, const ReadinessBaselines& b) {
  if (!hrv) return std::nullopt;
  const double z = (*hrv - b.hrvMean) / b.hrvStdDev;
  if (z >= 0) return 100;
  if (z >= -1) return 80;
  if (z >= -2) return 60;
  return 40;
}

// Only a rise over the baseline lowers the score: with a mean of 50, a rate of 54 is 4 above and
// scores 70.
std::optional<int> scoreRestingHr(std::optional<int> restingHr, const ReadinessBaselines& b) {
  if (!restingHr) return std::nullopt;
  const double d = *restingHr - b.restingHrMean;
  if (d <= 0) return 100;
  if (d <= 3) return 85;
  if (d <= 5) return 70;
  return 50;
}

std::optional<int> scoreTsb(std::optional<double> tsb) {
  if (!tsb) return std::nullopt;
  const double t = *tsb;
  // This band has to be tested first, since the later `t >= 0` would give its values 80. Being
  // above it also costs points: 12 scores 100, but 25 and 3 both score 80.
  if (t >= 5 && t <= 20) return 100;
  if (t > 20) return 80;
  if (t >= 0) return 80;
  if (t >= -10) return 65;
  if (t >= -20) return 50;
  return 35;
}

// Weighted mean of the factors present, divided by their own weights so that a missing one does
// not pull the score down. Sleep 80 and HRV 100 alone give (24 + 30) / 0.6 = 90, with confidence 2
// / 4 = 0.5.
ReadinessCombineResult combine(const ReadinessFactors& f) {
  const std::pair<double, std::optional<int>> pairs[] = {{0.3, f.sleep}, {0.3, f.hrv}, {0.2, f.restingHr}, {0.2, f.tsb}};
  double weighted = 0, weights = 0;
  int kept = 0;
  for (const auto& [w, s] : pairs) {
    // Tests presence, not value: a factor scored 0 still counts.
    if (!s) continue;
    weighted += w * *s;
    weights += w;
    ++kept;
  }
  // Avoids dividing by zero weights; the middle score comes with confidence 0, which tells it from
  // a measured 50.
  if (kept == 0) return {50, 0.0};
  // std::lround rounds halves away from zero.
  return {static_cast<int>(std::lround(weighted / weights)), kept / 4.0};
}

QStringList generateInsights(std::optional<int> hrv, std::optional<int> restingHr, std::optional<int> sleepDurationSeconds,
                             std::optional<double> tsb, double hrvMean, double hrvStdDev, double restingHrMean) {
  QStringList out;
  // The deviation is checked before it divides. Passing the whole test also means the mean is
  // above a positive HRV, so the percentage never divides by zero. HRV 40 against a mean of 60 and
  // a deviation of 10 reports 33%.
  if (hrv && *hrv > 0 && hrvStdDev > 0 && (*hrv - hrvMean) / hrvStdDev < -1)
    out << QStringLiteral("HRV is %1% below your baseline \u2014 may indicate fatigue")
               .arg(std::lround((hrvMean - *hrv) / hrvMean * 100));
  // The same 7-hour limit as in scoreSleep, but no sleep score is needed here.
  if (sleepDurationSeconds && *sleepDurationSeconds > 0 && *sleepDurationSeconds < 25'200)
    out << QStringLiteral("Short sleep detected (%1h) \u2014 consider extra recovery")
               .arg(QString::number(*sleepDurationSeconds / 3600.0, 'f', 1));
  if (tsb && *tsb < -15)
    out << QStringLiteral("Training fatigue is high (TSB %1) \u2014 accumulated training stress").arg(QString::number(*tsb, 'f', 0));
  // The same limit beyond which scoreRestingHr gives its lowest score.
  if (restingHr && *restingHr > 0 && *restingHr - restingHrMean > 5)
    out << QStringLiteral("Resting HR is %1 bpm above baseline \u2014 monitor closely").arg(std::lround(*restingHr - restingHrMean));
  return out;
}

}  // namespace ReadinessCalculator

// Figures only, leaving recommendation and insights unset. The order matters: combine() reads all
// four factors, and the level comes from the combined score.
ReadinessScore readinessFiguresFromBundle(const ReadinessInputBundle& bundle) {
  const ReadinessDayInputs& t = bundle.today;
  const ReadinessBaselines& b = bundle.baselines;
  ReadinessScore r;
  r.factors.sleep = ReadinessCalculator::scoreSleep(t.sleepScore, t.sleepDurationSeconds);
  r.factors.hrv = ReadinessCalculator::scoreHrv(t.hrv, b);
  r.factors.restingHr = ReadinessCalculator::scoreRestingHr(t.restingHr, b);
  r.factors.tsb = ReadinessCalculator::scoreTsb(t.tsb);
  const ReadinessCombineResult combined = ReadinessCalculator::combine(r.factors);
  r.score = combined.score;
  r.confidence = combined.confidence;
  r.level = readinessLevelForScore(r.score);
  return r;
}

// Adds the texts to the same figures, so both functions agree on score and level.
ReadinessScore readinessFromBundle(const ReadinessInputBundle& bundle) {
  const ReadinessDayInputs& t = bundle.today;
  const ReadinessBaselines& b = bundle.baselines;
  ReadinessScore r = readinessFiguresFromBundle(bundle);
  r.recommendation = readinessRecommendation(r.level);
  r.insights = ReadinessCalculator::generateInsights(t.hrv, t.restingHr, t.sleepDurationSeconds, t.tsb, b.hrvMean,
                                                     b.hrvStdDev, b.restingHrMean);
  return r;
}

// Plain-text answer. Missing factors are named as unavailable, while an empty recommendation or
// insight list drops its whole section.
QString readinessAnswerText(const ReadinessScore& s) {
  const auto factor = [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("unavailable"); };
  QStringList lines;
  lines << QStringLiteral("Readiness: %1/100 (%2)").arg(s.score).arg(readinessLevelLabel(s.level));
  if (!s.recommendation.isEmpty()) lines << QStringLiteral("Recommendation: ") + s.recommendation;
  lines << QString() << QStringLiteral("Factors:");
  lines << QStringLiteral("  Sleep: ") + factor(s.factors.sleep) << QStringLiteral("  HRV: ") + factor(s.factors.hrv)
        << QStringLiteral("  RHR: ") + factor(s.factors.restingHr) << QStringLiteral("  TSB: ") + factor(s.factors.tsb);
  if (!s.insights.isEmpty()) {
    lines << QString() << QStringLiteral("Insights:");
    for (const QString& i : s.insights) lines << QStringLiteral("  - ") + i;
  }
  QString text = lines.join(QLatin1Char('\n'));
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

QString readinessErrorAnswerText(const QString& error) { return QStringLiteral("Error retrieving readiness score: ") + error; }

}  // namespace vadavuv::wellness
