#pragma once

#include "data/duckdb/duckdb_value.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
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

// One night's series, read from a provider's form and ready for the store. The readers below
// never raise: a night whose series cannot be read is logged and marked unreadable, and is then
// reported as not stored.
struct SleepSampleRows;
class SleepNightSamples {
 public:
  SleepNightSamples(QString provider, QString sourceName, QString key);
  const QString& provider() const { return provider_; }
  const QString& sourceName() const { return sourceName_; }
  const QString& key() const { return key_; }
  bool readable() const { return rows_ != nullptr; }
  std::size_t rowCount() const;

 private:
  friend struct SleepNightSamplesAccess;
  QString provider_;
  QString sourceName_;
  QString key_;
  std::shared_ptr<const SleepSampleRows> rows_;
};

SleepNightSamples appleHealthSleepNight(const QString& sleepId, const std::vector<PhaseSample>& phases,
                                        const std::vector<RealSample>& breathing, const std::vector<IntSample>& heartRate,
                                        const std::vector<IntSample>& hrv);
// JSON objects keyed by epoch milliseconds; values integers or integer texts.
SleepNightSamples garminSleepNight(const QString& summaryId, const std::optional<QString>& hrvJson,
                                   const std::optional<QString>& stressJson, const std::optional<QString>& heartRateJson,
                                   const std::optional<QString>& sleepLevelsJson);
// Series as "ms;value,ms;value" or as a JSON object keyed by epoch milliseconds; hypnogram JSON.
SleepNightSamples polarSleepNight(const QString& nightDate, const std::optional<QString>& heartRate,
                                  const std::optional<QString>& hrv, const std::optional<QString>& breathing,
                                  const std::optional<QString>& hypnogramJson);
// A Polar night's series already in hand (epoch milliseconds; hypnogram as Polar's phase codes),
// without a text to write and read back. Non-finite breathing values are left out.
struct PolarSleepSeries {
  std::vector<std::pair<int64_t, int64_t>> heartRate, hrv, hypnogram;
  std::vector<std::pair<int64_t, double>> breathing;
};
SleepNightSamples polarSleepNight(const QString& nightDate, const PolarSleepSeries& series);
// With the night's "sleep_phase_5_min" text and bedtime start, its phases are stored too.
SleepNightSamples ouraSleepNight(const QString& sleepId, const std::optional<QString>& heartRate,
                                 const std::optional<QString>& hrv, const std::optional<QString>& movement,
                                 const std::optional<QDateTime>& heartRateStart, const std::optional<QDateTime>& hrvStart,
                                 const std::optional<double>& heartRateInterval, const std::optional<double>& hrvInterval,
                                 const std::optional<QString>& sleepPhase5Min = std::nullopt,
                                 const std::optional<QDateTime>& bedtimeStart = std::nullopt);

// Oura's "sleep_phase_5_min": one digit per five minutes from the bedtime start (1 deep, 2 light,
// 3 REM, 4 awake); other characters are left out. The one reading the store and the row share.
std::vector<PhaseSample> ouraPhasesFromFiveMinuteText(const QString& text, const QDateTime& bedtimeStart);

// Replaces the rows of every night (delete then insert) in one analytical transaction, so a
// batch costs one commit. A night whose write fails is left out and the batch is written again
// without it: it keeps its previous samples, the others are stored. A failed commit stores none.
// Logs every failure and never raises. Tells, per night, whether it is stored: false when it
// was unreadable or its write failed; true when written and when there is no analytical store
// (nothing to keep in step with).
std::vector<bool> saveSleepNights(DuckDBService* service, const std::vector<SleepNightSamples>& nights);

// The series the nights held before a write, for restoreSleepNights.
struct SleepNightsBefore {
  std::vector<std::pair<QString, QString>> nights;  // source name, key
  std::vector<DuckRow> rows;                       // sleep_samples rows as stored
};
// Reads what `nights` hold now (nothing without an analytical store); raises on failure.
SleepNightsBefore readSleepNightsBefore(DuckDBService* service, const std::vector<SleepNightSamples>& nights);
// Puts the nights back as `before` held them, in one transaction: the relational commit that
// was to go with their write failed. Raises on failure.
void restoreSleepNights(DuckDBService* service, const SleepNightsBefore& before);

// One night through saveSleepNights.
bool saveAppleHealthSleepSamples(DuckDBService* service, const QString& sleepId, const std::vector<PhaseSample>& phases,
                                 const std::vector<RealSample>& breathing, const std::vector<IntSample>& heartRate,
                                 const std::vector<IntSample>& hrv);
bool saveGarminSleepSamples(DuckDBService* service, const QString& summaryId, const std::optional<QString>& hrvJson,
                            const std::optional<QString>& stressJson, const std::optional<QString>& heartRateJson,
                            const std::optional<QString>& sleepLevelsJson);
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
