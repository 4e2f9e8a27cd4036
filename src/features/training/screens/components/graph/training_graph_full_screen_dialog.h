#pragma once

#include "features/training/screens/components/graph/training_multi_value_graph.h"
#include "features/training/screens/details_view/training_session_details_controller.h"

#include <QDialog>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

// The session's graph over the whole window, with its type and duration above it. It works
// with the page's settings and selection, so what changes here changes on the page too; its
// own controller loads the athlete settings and the optimal zone (`optimalZone`) for its bands.
class TrainingGraphFullScreenDialog : public QDialog {
  Q_OBJECT

 public:
  TrainingGraphFullScreenDialog(const TrainingSession& session,
                                std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                                OptimalZoneSource optimalZone, GraphSettingsNotifier* settings, SessionSelectionNotifier* selection,
                                TrainingMultiValueGraphOptions graphOptions, QWidget* window);

  TrainingMultiValueGraph* graph() const { return graph_; }
  TrainingSessionDetailsController* controller() const { return controller_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TrainingSessionDetailsController* controller_;
  TrainingMultiValueGraph* graph_;
};

// Hours, minutes and seconds, each at least two digits (27:00:00 for 27 hours).
QString formatFullScreenDuration(qint64 seconds);

}  // namespace vadavuv::training
