#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace vadavuv::athlete {
class AthleteSettings;
}

namespace vadavuv::training {

struct TrainingSession;

// "HEART RATE ZONES" and "PACE ZONES" of the details page: the session's time in each of the
// athlete's zones. Each graph shows the loading artwork while the athlete settings load and
// "Error: ..." when they failed.
class SessionZonesSection : public QWidget {
  Q_OBJECT

 public:
  explicit SessionZonesSection(const TrainingSession& session, QWidget* parent = nullptr);

  // Some time of the session is in a heart-rate or a pace zone.
  static bool hasHeartRateZoneData(const TrainingSession& session);
  static bool hasPaceZoneData(const TrainingSession& session);

  // Rebuilds the graphs for the athlete settings' state; without settings the defaults' zones.
  void setAthleteState(bool loading, const QString& error, const std::optional<athlete::AthleteSettings>& settings);

 private:
  void rebuild();

  QWidget* hrHost_ = nullptr;
  QWidget* paceHost_ = nullptr;
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace vadavuv::training
