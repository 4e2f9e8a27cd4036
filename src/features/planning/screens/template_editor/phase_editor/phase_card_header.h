#pragma once

#include "features/planning/model/workout_step.h"

#include <QColor>
#include <QWidget>

namespace vadavuv::ui {
class VadavuvDenseTextField;
class VadavuvIconButton;
}

namespace vadavuv::planning {

class PhaseCardFields;

// The phase card's band in the phase colour: the details toggle, the name, delete and "Sub Phase".
class PhaseCardHeader : public QWidget {
  Q_OBJECT

 public:
  PhaseCardHeader(const QString& name, IntensityClass intensityClass, int depth, PhaseCardFields* fields,
                  QWidget* parent);
  ~PhaseCardHeader() override;

  QString name() const { return nameText_; }
  void setIntensityClass(IntensityClass v);
  void showDetailsExpanded(bool expanded);
  ui::VadavuvDenseTextField* nameField() const { return name_; }

 Q_SIGNALS:
  // The typed name, once its delay has passed.
  void nameChanged();
  void detailsTogglePressed();
  void deletePressed();
  void addSubPhasePressed();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor tint_;
  QString nameText_;
  ui::VadavuvIconButton* expand_ = nullptr;
  ui::VadavuvDenseTextField* name_ = nullptr;
};

}  // namespace vadavuv::planning
