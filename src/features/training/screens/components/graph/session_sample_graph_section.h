#pragma once

#include "features/training/screens/components/detail_screens.h"
#include "utils/date_time.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

class GraphSettingsNotifier;
class SessionSelectionNotifier;
class TrainingMultiValueGraph;
class TrainingSessionDetailsController;

// The graph's chart id with the first and last sample time it draws.
using GraphTimeSpanCallback = std::function<void(const QString& chartId, const DateTime& first, const DateTime& last)>;

// The details page's "TRAINING DATA" block: the sample graph with the page's graph settings
// and range selection, and its full-screen dialog sharing both.
class SessionSampleGraphSection : public QWidget {
  Q_OBJECT

 public:
  // `selection` is the page's one, shared with its map, and `settings` the page's graph settings,
  // which outlive a rebuilt section; without them the section makes its own. The graph's
  // snapshots open through `screens`.
  SessionSampleGraphSection(TrainingSessionDetailsController* controller,
                            std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings,
                            QWidget* parent = nullptr, SessionSelectionNotifier* selection = nullptr,
                            GraphSettingsNotifier* settings = nullptr, GraphTimeSpanCallback onDataTimeSpan = {},
                            DetailScreens screens = {});

  TrainingMultiValueGraph* graph() const { return graph_; }
  GraphSettingsNotifier* settings() const { return settings_; }
  SessionSelectionNotifier* selection() const { return selection_; }
  void showGraphFullScreen();

 private:
  TrainingSessionDetailsController* controller_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> athleteSettings_;
  DetailScreens screens_;
  GraphSettingsNotifier* settings_;
  SessionSelectionNotifier* selection_;
  TrainingMultiValueGraph* graph_;
};

}  // namespace vadavuv::training
