#pragma once

#include "features/planning/model/workout_step.h"

#include <QTime>
#include <QWidget>

#include <optional>

namespace vadavuv::athlete {
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvTimeField;
}

namespace vadavuv::planning {

class PhaseCardFields;

// The phase card's target: its kind, and a zone, a typed range or a pace range for it. A kept
// target of a kind without an input stays as it was until another kind is chosen.
class PhaseTargetSection : public QWidget {
  Q_OBJECT

 public:
  PhaseTargetSection(const std::optional<IntensityTarget>& target, PhaseCardFields* fields,
                     athlete::AthleteSettingsNotifier* athlete, QWidget* parent);
  ~PhaseTargetSection() override;

  // The target the inputs describe (throws for one that cannot be made).
  std::optional<IntensityTarget> target() const;
  void chooseTargetType(IntensityUnit v);
  void chooseHeartRateZone(std::optional<int> index);
  void choosePaceZone(std::optional<int> index);

  ui::VadavuvTimeField* paceMinField() const { return paceMin_; }
  ui::VadavuvTimeField* paceMaxField() const { return paceMax_; }

 Q_SIGNALS:
  // A choice is reported at once, typing once its delay has passed.
  void changed(bool immediate);

 private:
  void buildInput();
  void addZoneSelect(bool heartRate);
  void addRange(const QString& title, const QString& unit, bool heartRate);
  void addPaceRange();

  PhaseCardFields* fields_;
  athlete::AthleteSettingsNotifier* athlete_;
  IntensityUnit type_ = IntensityUnit::none;
  std::optional<IntensityTarget> kept_;
  std::optional<int> heartRateZone_;
  std::optional<int> paceZone_;
  QString minText_;
  QString maxText_;
  QTime paceMinTime_{0, 0, 0};
  QTime paceMaxTime_{0, 1, 0};
  QWidget* input_ = nullptr;
  ui::VadavuvDenseTextField* min_ = nullptr;
  ui::VadavuvDenseTextField* max_ = nullptr;
  ui::VadavuvTimeField* paceMin_ = nullptr;
  ui::VadavuvTimeField* paceMax_ = nullptr;
};

}  // namespace vadavuv::planning
