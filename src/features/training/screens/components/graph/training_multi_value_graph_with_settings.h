#pragma once

#include "features/training/screens/components/graph/training_multi_value_graph.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace vadavuv::athlete {
class AbstractAthleteSettingsRepository;
}

namespace vadavuv::training {

// The session graph once the athlete's settings are loaded (the quick trim view's graph): the
// bike while loading, the error when the load fails, else the graph with the fixed lap palette,
// no full-screen entry and the id "training_graph". The settings are loaded once, on first show,
// and handed to the details controller.
class TrainingMultiValueGraphWithSettings : public QWidget {
  Q_OBJECT

 public:
  TrainingMultiValueGraphWithSettings(const TrainingSession& session, TrainingSessionDetailsController* controller,
                                      GraphSettingsNotifier* settings, SessionSelectionNotifier* selection,
                                      std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository,
                                      TrainingMultiValueGraphOptions options, QWidget* parent = nullptr);

  static std::vector<QColor> lapPalette();
  // Null until the settings have loaded.
  TrainingMultiValueGraph* graph() const { return graph_; }
  void setTrimRange(std::optional<DateTime> start, std::optional<DateTime> end);
  // Runs the pending load now (tests; the view runs it after its first show).
  void loadNow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void replaceContent(QWidget* content);

  TrainingSession session_;
  QPointer<TrainingSessionDetailsController> controller_;
  QPointer<GraphSettingsNotifier> settings_;
  QPointer<SessionSelectionNotifier> selection_;
  std::shared_ptr<athlete::AbstractAthleteSettingsRepository> repository_;
  TrainingMultiValueGraphOptions options_;
  bool loadStarted_ = false;
  bool loaded_ = false;
  QWidget* content_ = nullptr;
  TrainingMultiValueGraph* graph_ = nullptr;
};

}  // namespace vadavuv::training
