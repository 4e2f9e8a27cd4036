#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "features/sleep/model/sleep.h"
#include "integrations/history_archives/export_archive.h"
#include "integrations/polar/history_file_parsing/polar_history_nightly_recovery_parser.h"
#include "utils/json.h"

namespace vadavuv::integrations::polar {

// The run's 24/7 heart rate by the samples' local calendar day: (ms since the epoch, bpm).
using PolarHeartRateByDay = std::map<QDate, std::vector<std::pair<qint64, int>>>;
// Sleep-score entries by their "night" text.
using PolarSleepScores = std::map<QString, Json>;

// What the run gathered before the sleep files; shared read-only by the parses.
struct PolarSleepContext {
  std::optional<QDateTime> startDate;
  std::optional<QDateTime> endDate;
  const PolarHeartRateByDay* heartRate = nullptr;
  const std::map<QDate, PolarNightlyRecoveryDataPoint>* recoveryData = nullptr;
  const std::map<QDate, PolarNightlyRecoverySampleDataPoint>* recoverySamples = nullptr;
  const PolarSleepScores* scores = nullptr;  // null: nights get no score entry
  // Nights ("yyyy-MM-dd") stored before the run and not to be replaced: left out before they are
  // completed, so a re-import costs only the reading. Null: every night is built.
  const QSet<QString>* storedNights = nullptr;
};

struct PolarSleepParseResult {
  std::vector<sleep::Sleep> nights;
  std::vector<history::Refusal> refused;  // by night, with the reason
  int alreadyStored = 0;                  // nights left out as in `storedNights`
};

// Sleep-result files: one canonical Polar night per entry within the range.
class PolarHistorySleepDataParser {
 public:
  static constexpr const char* dateFormatForId = "yyyy-MM-dd";

  // Throws std::invalid_argument when the document is not a list; a night that cannot be read is
  // refused by itself and the file's other nights are kept.
  static PolarSleepParseResult parseSleepEntries(const Json& document, const PolarSleepContext& context);
  // Nothing when the night lies outside the range; throws std::invalid_argument for a fault.
  static std::optional<sleep::Sleep> parseSleepEntryWithScoreAndHr(const Json& night, const Json* score,
                                                                   const PolarSleepContext& context);
};

}  // namespace vadavuv::integrations::polar
