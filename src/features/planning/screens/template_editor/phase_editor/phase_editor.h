#pragma once

#include "features/planning/model/workout_step.h"

#include <QPointer>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace vadavuv::athlete {
class AthleteSettings;
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvDropdownButton;
class VadavuvIconButton;
class VadavuvTimeField;
}

namespace vadavuv::planning {

// A one-shot delay that a flush can end early: the report runs at once instead of being lost.
class DebouncedAction : public QObject {
  Q_OBJECT

 public:
  DebouncedAction(int milliseconds, QObject* parent);
  void start(std::function<void()> action);
  void stop();
  // Runs a waiting action now; false when none waits.
  bool flush();
  bool isWaiting() const;
  QTimer* timer() const { return timer_; }

 private:
  QTimer* timer_;
  std::function<void()> action_;
};

// The editing card of one phase: header (name, delete, "Sub Phase"), the phase type, duration,
// target and repeat sections, and the sub-phases as nested cards. It never changes the step it
// was given: each change rebuilds a step from the card's fields and its sub-phases as they are
// now and hands it on, at once (selects) or held (typing: after 500 ms, or when focus leaves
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
  bool detailsExpanded() const { return detailsExpanded_; }
  bool subPhasesExpanded() const { return subPhasesExpanded_; }
  bool isEditing() const { return editing_; }

  ui::VadavuvDenseTextField* nameField() const { return name_; }
  ui::VadavuvDenseTextField* durationField() const { return duration_; }
  ui::VadavuvDenseTextField* repeatValueField() const { return repeatValue_; }
  ui::VadavuvDenseTextField* targetMinField() const { return targetMin_; }
  ui::VadavuvDenseTextField* targetMaxField() const { return targetMax_; }
  ui::VadavuvTimeField* durationTimeField() const { return durationTime_; }
  ui::VadavuvTimeField* paceMinField() const { return paceMin_; }
  ui::VadavuvTimeField* paceMaxField() const { return paceMax_; }
  // Made on first need (shown or asked for): a long template has most of them folded away.
  const std::vector<PhaseEditor*>& subPhaseEditors() const;
  QTimer* updateTimer() const;

  // Reactions of the sections (what a user's choice or typing leads to).
  void chooseIntensityClass(IntensityClass v);
  void chooseDurationType(DurationType v);
  void chooseDistanceUnit(LengthUnit v);
  void chooseTargetType(IntensityUnit v);
  void chooseHeartRateZone(std::optional<int> index);
  void choosePaceZone(std::optional<int> index);
  void chooseRepeatType(RepeatConditionType v);
  void toggleDetails();
  void toggleSubPhases();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildHeader(QVBoxLayout* column);
  void buildDetails();
  void buildDurationInput();
  void buildTargetInput();
  void buildSubPhases();
  const athlete::AthleteSettings& settings() const;
  bool miles() const;
  void updatePhase(bool immediate);
  void scheduleParentUpdate();
  void sendUpdateToParent();
  void updateEditingState();
  void collectSubPhases();
  void updateSubPhase(int index, const WorkoutStep& step);
  void deleteSubPhase(int index);
  void watchFocus(ui::VadavuvDenseTextField* field);
  ui::VadavuvDenseTextField* numberField(const QString& label, const QString& text, int width, QWidget* parent);
  void checkNegative(ui::VadavuvDenseTextField* field);

  WorkoutStep phase_;
  int depth_;
  bool isLast_;
  athlete::AthleteSettingsNotifier* athlete_;
  Callbacks callbacks_;

  // The card's own values, read from the phase once.
  QString nameText_;
  QString durationText_;
  QString repeatValueText_;
  QString minText_;
  QString maxText_;
  IntensityClass intensityClass_;
  LengthUnit lengthUnit_;
  RepeatConditionType repeatType_;
  IntensityUnit targetType_;
  std::optional<IntensityTarget> keptTarget_;
  std::optional<int> heartRateZone_;
  std::optional<int> paceZone_;
  DurationType durationType_;
  QTime durationTimeValue_;
  QTime paceMinTime_;
  QTime paceMaxTime_;
  std::vector<WorkoutStep> subSteps_;
  bool hasSubSteps_ = false;

  bool detailsExpanded_ = true;
  bool subPhasesExpanded_ = false;
  bool editing_ = false;
  bool pending_ = false;

  DebouncedAction* nameDelay_;
  DebouncedAction* updateDelay_;
  std::vector<DebouncedAction*> fieldDelays_;

  QWidget* card_ = nullptr;
  QWidget* strip_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* details_ = nullptr;
  QWidget* durationInput_ = nullptr;
  QWidget* targetInput_ = nullptr;
  QWidget* subPhaseBox_ = nullptr;
  ui::VadavuvIconButton* expand_ = nullptr;
  ui::VadavuvDenseTextField* name_ = nullptr;
  ui::VadavuvDenseTextField* duration_ = nullptr;
  ui::VadavuvDenseTextField* repeatValue_ = nullptr;
  ui::VadavuvDenseTextField* targetMin_ = nullptr;
  ui::VadavuvDenseTextField* targetMax_ = nullptr;
  ui::VadavuvTimeField* durationTime_ = nullptr;
  ui::VadavuvTimeField* paceMin_ = nullptr;
  ui::VadavuvTimeField* paceMax_ = nullptr;
  QLabel* repeatCaption_ = nullptr;
  QLabel* repeatUnit_ = nullptr;
  std::vector<PhaseEditor*> subEditors_;
  bool subEditorsBuilt_ = false;

  void buildSubEditors();
};

}  // namespace vadavuv::planning
