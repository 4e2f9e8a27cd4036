#pragma once

#include "features/planning/model/workout_step.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
}

namespace vadavuv::planning {

class DebouncedAction;
class PhaseCardFields;
class PhaseCardHeader;
class PhaseDurationSection;
class PhaseRepeatSection;
class PhaseTargetSection;
class SubPhaseList;

// The editing card of one phase: header (name, delete, "Sub Phase"), the phase type, duration,
// target and repeat sections, and the sub-phases as nested cards. It never changes the step it
// was given: each change rebuilds a step from the card's sections and its sub-phases as they
// are now and hands it on, at once (selects) or held (typing: after 500 ms, or when focus leaves
// the card's fields; a flush sends it at once).
class PhaseEditor : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void(const WorkoutStep&)> onUpdate;
    std::function<void()> onDelete;
    std::function<void()> onAddSubPhase;
  };
  PhaseEditor(WorkoutStep phase, int depth, bool isLast, athlete::AthleteSettingsNotifier* athlete, Callbacks callbacks,
              QWidget* parent = nullptr);
  ~PhaseEditor() override;

  // Hands a waiting change on now (delays of the fields, held updates, the sub-phases' own);
  // true when one was sent.
  bool flushPending();
  bool hasPendingUpdate() const;
  // The step this card sent, taken as its phase without making anything anew; false when the
  // step's sub-phases are not the ones the card lists (the card must then be made anew).
  bool adoptPhase(const WorkoutStep& step);
  // The step the card's fields and sub-phases describe now.
  WorkoutStep rebuiltStep() const;
  const WorkoutStep& phase() const { return phase_; }
  int depth() const { return depth_; }
  bool isLast() const { return isLast_; }
  bool isEditing() const { return editing_; }

  ui::VadavuvDenseTextField* nameField() const;
  PhaseDurationSection* duration() const { return duration_; }
  PhaseTargetSection* target() const { return target_; }
  // None for a phase without sub-phases, as the sub-phase list.
  PhaseRepeatSection* repeat() const { return repeat_; }

  // The user's choice of the phase type.
  void chooseIntensityClass(IntensityClass v);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildDetails();
  void updatePhase(bool immediate);
  void scheduleParentUpdate();
  void sendUpdateToParent();
  void sendWithoutRemovedSubPhase();
  void updateEditingState();

  WorkoutStep phase_;
  int depth_;
  bool isLast_;
  athlete::AthleteSettingsNotifier* athlete_;
  Callbacks callbacks_;
  IntensityClass intensityClass_;

  bool detailsExpanded_ = true;
  bool editing_ = false;
  bool pending_ = false;

  PhaseCardFields* fields_;
  DebouncedAction* updateDelay_;

  QWidget* strip_ = nullptr;
  PhaseCardHeader* header_ = nullptr;
  QWidget* details_ = nullptr;
  PhaseDurationSection* duration_ = nullptr;
  PhaseTargetSection* target_ = nullptr;
  PhaseRepeatSection* repeat_ = nullptr;
  SubPhaseList* subPhases_ = nullptr;
};

// A phase's sub-phases as nested cards under a fold ("Sub-phases"). The cards are made when
// first shown or asked for: a long template has most of them folded away.
class SubPhaseList : public QWidget {
  Q_OBJECT

 public:
  SubPhaseList(std::vector<WorkoutStep> steps, int depth, athlete::AthleteSettingsNotifier* athlete, QWidget* parent);
  ~SubPhaseList() override;

  // The sub-phases as their cards last reported them.
  const std::vector<WorkoutStep>& steps() const { return steps_; }
  void toggle();
  // Hands the cards' waiting changes on (each reports through `changed`).
  void flushPending();
  bool hasPendingUpdate() const;

 Q_SIGNALS:
  // A sub-phase's card reported a change; held by the parent card like its own typing.
  void changed();
  // A sub-phase was deleted: the parent reports at once.
  void removed();

 private:
  void buildEditors();
  void replace(int index, const WorkoutStep& step);
  void remove(int index);

  std::vector<WorkoutStep> steps_;
  int depth_;
  athlete::AthleteSettingsNotifier* athlete_;
  bool expanded_ = false;
  bool built_ = false;
  ui::VadavuvIconButton* toggle_ = nullptr;
  QWidget* box_ = nullptr;
  std::vector<PhaseEditor*> editors_;
};

}  // namespace vadavuv::planning
