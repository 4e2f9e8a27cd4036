#pragma once

#include "features/planning/model/workout_step.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace vadavuv::ui {
class VadavuvDenseTextField;
}

namespace vadavuv::planning {

class PhaseCardFields;

// The repeat condition of a phase with sub-phases: its kind and value.
class PhaseRepeatSection : public QWidget {
  Q_OBJECT

 public:
  PhaseRepeatSection(const std::optional<RepeatCondition>& condition, PhaseCardFields* fields, QWidget* parent);
  ~PhaseRepeatSection() override;

  RepeatCondition condition() const;
  void chooseRepeatType(RepeatConditionType v);
  ui::VadavuvDenseTextField* valueField() const { return value_; }

 Q_SIGNALS:
  // A choice is reported at once, typing once its delay has passed.
  void changed(bool immediate);

 private:
  RepeatConditionType type_;
  QString text_;
  QLabel* caption_ = nullptr;
  QLabel* unit_ = nullptr;
  ui::VadavuvDenseTextField* value_ = nullptr;
};

}  // namespace vadavuv::planning
