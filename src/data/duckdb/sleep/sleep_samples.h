#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace vadavuv::duck {

class DuckDBService;

// The canonical sleep phase, in the sleep model's order (positions 0 to 3).
enum class SleepPhase { rem, deep, light, awake };

// One night's samples keyed by local time.
struct SleepSamplesData {
  std::map<QDateTime, int> hrSamples;
  std::map<QDateTime, int> hrvSamples;
  std::map<QDateTime, double> breathingSamples;
  std::map<QDateTime, SleepPhase> sleepPhaseSamples;
  std::map<QDateTime, int> spo2Samples;
  std::map<QDateTime, int> stressSamples;
  std::map<QDateTime, double> movementSamples;

  bool isEmpty() const;
  bool isNotEmpty() const { return !isEmpty(); }
};

struct PhaseSample {
  int phase;  // SleepPhase position
  QDateTime timestamp;
};
struct IntSample {
  int value;
  QDateTime timestamp;
};
struct RealSample {
  double value;
  QDateTime timestamp;
};

// Stored sleep_phase code of an Apple Health (or other non-Garmin, non-Polar) phase, and back.
// rem 1, light 2, deep 4, awake 0: the codes the reader decodes to the same phase.
int appleHealthPhaseCode(SleepPhase phase);
SleepPhase phaseFromCode(int code, const QString& sourceName);

// The writers replace a night's rows (delete then insert, in one transaction so a failure keeps
// the previous samples). They log every failure and never raise. Each tells whether the night
// is stored: false when its write failed; true when it was written and when there is no
// analytical store (nothing to keep in step with).
bool saveAppleHealthSleepSamples(DuckDBService* service, const QString& sleepId, const std::vector<PhaseSample>& phases,
                                 const std::vector<RealSample>& breathing, const std::vector<IntSample>& heartRate,
                                 const std::vector<IntSample>& hrv);
// JSON objects keyed by epoch milliseconds; values integers or integer texts.
bool saveGarminSleepSamples(DuckDBService* service, const QString& summaryId, const std::optional<QString>& hrvJson,
                            const std::optional<QString>& stressJson, const std::optional<QString>& heartRateJson,
                            const std::optional<QString>& sleepLevelsJson);
// Series as "ms;value,ms;value" or as a JSON object keyed by epoch milliseconds; hypnogram JSON.
bool savePolarSleepSamples(DuckDBService* service, const QString& nightDate, const std::optional<QString>& heartRate,
                           const std::optional<QString>& hrv, const std::optional<QString>& breathing,
                           const std::optional<QString>& hypnogramJson);
bool saveOuraSleepSamples(DuckDBService* service, const QString& sleepId, const std::optional<QString>& heartRate,
                          const std::optional<QString>& hrv, const std::optional<QString>& movement,
                          const std::optional<QDateTime>& heartRateStart, const std::optional<QDateTime>& hrvStart,
                          const std::optional<double>& heartRateInterval, const std::optional<double>& hrvInterval);

// Samples of many nights in one query, per sqlite sleep id; raises on failure.
QHash<QString, SleepSamplesData> getMultipleSleepSamplesFromDuckDB(DuckDBService& service,
                                                                   const QStringList& sleepIds);

}  // namespace vadavuv::duck
