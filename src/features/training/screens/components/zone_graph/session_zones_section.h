#pragma once

#include "features/training/model/sample_series.h"
#include "utils/date_time.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::training {

struct TrainingSession;

// "HEART RATE ZONES", "PACE ZONES" and "POWER ZONES" of the details page: the session's time in each of the
// athlete's zones. Each graph shows the loading artwork while the athlete settings load and
// "Error: ..." when they failed.
class SessionZonesSection : public QWidget {
  Q_OBJECT

 public:
  explicit SessionZonesSection(const TrainingSession& session, QWidget* parent = nullptr);

  // The session has something to put in heart-rate or pace zones: samples (pace only in
  // sub-sessions that are not rides), else stored zone times.
  static bool hasHeartRateZoneData(const TrainingSession& session);
  static bool hasPaceZoneData(const TrainingSession& session);
  // Power samples to put in the athlete's power zones (per cent of FTP).
  static bool hasPowerZoneData(const TrainingSession& session);

  // The time in each zone, from the samples the session holds (its stored zone times only
  // without samples), and the time each graph's shares are of. Pace counts the sub-sessions
  // that are not rides.
  struct Figures {
    ZoneDurations heartRate;
    Duration heartRateTotal{0};
    ZoneDurations pace;
    Duration paceTotal{0};
    ZoneDurations power;
    Duration powerTotal{0};
  };
  static Figures zoneFigures(const TrainingSession& session, const athlete::AthleteSettings& settings);

  // Rebuilds the graphs for the athlete settings' state; without settings the defaults' zones.
  void setAthleteState(bool loading, const QString& error, const std::optional<athlete::AthleteSettings>& settings);

 private:
  void rebuild();

  QWidget* hrHost_ = nullptr;
  QWidget* paceHost_ = nullptr;
  QWidget* powerHost_ = nullptr;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vadavuv::training
