#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::training {

struct Lap;

// The thresholds the load scores need.
struct LoadSettings {
  static constexpr std::int64_t kFallbackFtp = 200;           // watts
  static constexpr std::int64_t kFallbackMaxHeartRate = 190;  // bpm

  std::int64_t ftp = kFallbackFtp;
  std::int64_t maxHeartRate = kFallbackMaxHeartRate;
  std::optional<std::int64_t> thresholdPace;  // seconds per kilometre (the athlete's ftpa)

  // When the athlete has stored no settings, or they cannot be read.
  static LoadSettings fallback() { return {}; }
  // The athlete's own values; one not above 0 keeps its fallback.
  static LoadSettings from(const athlete::AthleteSettings& settings);
};

// Which score a lap's load comes from.
enum class LoadScore { none, tss, rss, trimp };

// Cumulative effort series of one lap: every sample time but the last maps to the load
// accumulated from the first sample up to the sample that follows it.
class TrainingLoadCalculator {
 public:
  static constexpr double kRestingHeartRate = 60.0;
  static constexpr double kRollingWindowSeconds = 30.0;

  // TSS for cycling laps with power, RSS for running laps with pace (and a threshold pace),
  // TRIMP for any lap with heart rate; the first rule that applies decides, even when its
  // series comes out empty.
  static RealSeries calculateEffortForLap(const Lap& lap, const LoadSettings& settings);
  // The same rules for a lap whose sport is given: the sub-session's or the session's, since a
  // parsed lap's own type may be a device's sport number or empty.
  static RealSeries calculateEffortForLap(const Lap& lap, const QString& sport, const LoadSettings& settings);
  // The rule calculateEffortForLap follows.
  static LoadScore scoreFor(const Lap& lap, const QString& sport, const LoadSettings& settings);

  // Banister's TRIMP: minutes x r x 0.64 x e^(1.92 r), r the heart-rate reserve fraction.
  static RealSeries calculateTRIMP(const IntSeries& hr, std::int64_t maxHeartRate);
  // One lap's TSS, as a ride of that lap alone; none for a lap without duration.
  static RealSeries calculateTSS(const RealSeries& power, std::int64_t ftp, Duration lapDuration);
  // A ride's TSS over its laps' power together (in time order), read as held seconds
  // (model/held_seconds.h): NP the fourth root of the mean fourth power of the 30 s rolling
  // means, IF = NP / FTP, TSS = seconds x NP x IF / (FTP x 3600) x 100 over the seconds the
  // samples span while the timer runs. One series per lap, each from 0; none when NP is 0. The
  // ride's end, where known, is where its last record stops holding.
  static std::vector<RealSeries> calculateTSS(const std::vector<const RealSeries*>& laps, std::int64_t ftp,
                                              std::optional<qint64> rideEndUs = std::nullopt);
  // Paces in min/km; the threshold in seconds per kilometre.
  static RealSeries calculateRSS(const RealSeries& pace, std::int64_t thresholdPaceSeconds, Duration lapDuration);

  static bool isRunningSport(const QString& sport);
  static bool isCyclingSport(const QString& sport);
};

}  // namespace vadavuv::training
