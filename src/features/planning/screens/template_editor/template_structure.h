#pragma once

#include "features/planning/model/workout_step.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QVBoxLayout;

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}

namespace vadavuv::planning {

class PhaseEditor;
class TrainingTemplateGraphWidget;

// The template's session structure: the preview of its planned intensity, the phase cards in
// their order (moved by their grips) and, without phases, the empty state. It holds the phases;
// a card reports its changes here and is made anew only when its place or sub-phases change.
class TemplateStructure : public QWidget {
  Q_OBJECT

 public:
  TemplateStructure(std::vector<WorkoutStep> phases, athlete::AthleteSettingsNotifier* athlete, QWidget* parent);
  ~TemplateStructure() override;

  // The phases as held (waiting card changes not yet applied).
  std::vector<WorkoutStep> phases() const;
  // Every phase new: its card too.
  void setPhases(const std::vector<WorkoutStep>& phases);
  void addPhase();
  void reorderPhases(int oldIndex, int newIndex);
  void deletePhase(int index);
  void addSubPhase(int index);
  // Applies every change still waiting in a card.
  void flushCards();
  std::vector<PhaseEditor*> phaseEditors() const;
  TrainingTemplateGraphWidget* preview() const { return preview_; }

 private:
  struct PhaseNode {
    int id = 0;
    int revision = 0;
    WorkoutStep step;
  };
  struct Card {
    int id = 0;
    int revision = -1;
    QPointer<PhaseEditor> editor;
    QPointer<QWidget> row;
  };

  void refreshCards();
  void refreshPreview();
  void applyPhaseUpdate(int id, const WorkoutStep& step);
  int indexOf(int id) const;

  athlete::AthleteSettingsNotifier* athlete_;
  std::vector<PhaseNode> nodes_;
  int nextId_ = 1;
  bool flushing_ = false;
  std::vector<Card> cards_;
  // The phases (id, revision) the preview was last drawn from.
  std::optional<std::vector<std::pair<int, int>>> previewed_;

  QWidget* previewSection_ = nullptr;
  TrainingTemplateGraphWidget* preview_ = nullptr;
  QWidget* phaseList_ = nullptr;
  QVBoxLayout* phaseColumn_ = nullptr;
  QWidget* emptyState_ = nullptr;
};

}  // namespace vadavuv::planning
