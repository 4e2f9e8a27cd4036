#pragma once

#include "features/planning/model/workout_step.h"

#include <QTime>
#include <QWidget>

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvTimeField;
}

namespace vadavuv::planning {

class PhaseCardFields;

// The phase card's duration: its kind, and a time picker or a distance with its unit.
class PhaseDurationSection : public QWidget {
  Q_OBJECT

 public:
  PhaseDurationSection(const Length& length, PhaseCardFields* fields, athlete::AthleteSettingsNotifier* athlete,
                       QWidget* parent);
  ~PhaseDurationSection() override;

  // The length the inputs describe (0 for a value that does not parse).
  Length length() const;
  void chooseDurationType(DurationType v);
  void chooseDistanceUnit(LengthUnit v);

  ui::VadavuvDenseTextField* valueField() const { return value_; }
  ui::VadavuvTimeField* timeField() const { return time_; }

 Q_SIGNALS:
  // A choice is reported at once, typing once its delay has passed.
  void changed(bool immediate);

 private:
  void buildInput();

  PhaseCardFields* fields_;
  athlete::AthleteSettingsNotifier* athlete_;
  DurationType type_;
  LengthUnit unit_;
  QString text_;
  QTime timeValue_;
  QWidget* input_ = nullptr;
  ui::VadavuvDenseTextField* value_ = nullptr;
  ui::VadavuvTimeField* time_ = nullptr;
};

}  // namespace vadavuv::planning
