#pragma once

#include "features/training/load/session_effort.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace vadavuv::training {

struct TrainingSession;

// One indicator before and after a session: the old value struck through, the new one in
// bold, and the change with its direction in the tile's colour.
class ImpactTile : public QWidget {
  Q_OBJECT

 public:
  ImpactTile(const QString& label, double before, double after, const QColor& color, QWidget* parent = nullptr);
  // "+2.6", "-5.0".
  static QString changeText(double before, double after);
};

// "TRAINING LOAD" of the details page: the session's effort score and what it is based on, a
// ring towards 300, the impact on fatigue, fitness and form when the load history is there, and
// a recovery recommendation. The history loads once, off the UI thread.
class SessionEffortSection : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kEffortTarget = 300.0;

  // Without a source only the effort and the recommendation show; `settings` are the thresholds
  // the session's load was scored with, for what the score says it is based on.
  SessionEffortSection(const TrainingSession& session, TrainingLoadSource source, QWidget* parent = nullptr,
                       const LoadSettings& settings = LoadSettings::fallback());
  ~SessionEffortSection() override;

  bool isLoading() const { return loading_; }
  // Shows the given figures (what the load delivers).
  void showData(const SessionEffortData& data);

 Q_SIGNALS:
  void loaded();

 private:
  void build();

  std::unique_ptr<TrainingSession> session_;
  LoadSettings settings_;
  SessionEffortData data_;
  bool loading_ = true;
};

}  // namespace vadavuv::training
