#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::training {

struct TrainingSession;

// Sport tests on the session's type, lower-cased: running contains "run", "trail" or "track";
// cycling "cycl" or "bike". A type may pass both.
bool isRunningActivity(const QString& type);
bool isCyclingActivity(const QString& type);

enum class BiomechanicsMetric { strideLength, groundContact, verticalOscillation, stanceBalance, cyclingBalance,
                                torqueEffectiveness, pedalSmoothness };

// One tile: the mean of its series over the whole session, its text and its judgement.
struct BiomechanicsTile {
  BiomechanicsMetric metric;
  QString label;
  double value = 0.0;
  QString text;
  bool isGood = false;
  bool isWarning = false;
};

// A panel: "Running Dynamics" or "Cycling Dynamics"; present when any of its series has a value,
// even when no tile can be computed.
struct BiomechanicsPanel {
  QString title;
  std::vector<BiomechanicsTile> tiles;
};

struct SessionBiomechanics {
  std::optional<BiomechanicsPanel> running;
  std::optional<BiomechanicsPanel> cycling;
  bool isEmpty() const { return !running && !cycling; }
};

SessionBiomechanics sessionBiomechanics(const TrainingSession& session);
// Whether the details page places the section at all.
bool hasSessionBiomechanicsContent(const TrainingSession& session);

// The mean of the values (NaN kept), none for no values.
std::optional<double> averageOf(const std::vector<double>& values);

}  // namespace vadavuv::training
