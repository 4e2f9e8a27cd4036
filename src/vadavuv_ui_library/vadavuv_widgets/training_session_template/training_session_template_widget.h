#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"
#include "vadavuv_ui_library/vadavuv_widgets/training_session_template/training_session_template_data.h"

#include <QColor>
#include <QWidget>

#include <vector>

class QVariantAnimation;
class QVBoxLayout;

namespace vadavuv::ui {

class VadavuvCard;

// Colour of a step's intensity class ("warmUp", "active", "rest", "coolDown" and their aliases).
QColor intensityClassColor(const QString& intensityClass);

struct TemplateMetricChip {
  LucideIcon icon;
  QString text;
};
// One chip per planned total present: time, TSS, distance, IF, calories, elevation.
std::vector<TemplateMetricChip> templateMetricChips(const TrainingSessionTemplateData& data);

// "3x Intervals" or the name alone.
QString phaseCardTitle(const WorkoutStepData& step);
// "600 second @ 250 power" or "600 second".
QString phaseCardDetail(const WorkoutStepData& step);

// Cards per row of the phase flow at `width` for `steps` top-level steps (at least 1).
int snakeCardsPerRow(double width, int steps);
struct SnakeRow {
  std::vector<int> steps;  // step indices in drawing order, left to right
  bool reversed = false;   // drawn right to left, "◄─" between the cards
};
std::vector<SnakeRow> snakeRows(int steps, int perRow);

// One training-session template: title, description, planned totals and tags; a tap on the
// header expands its step structure as a snake of phase cards.
class TrainingSessionTemplateWidget : public QWidget {
  Q_OBJECT

 public:
  TrainingSessionTemplateWidget(QString widgetId, TrainingSessionTemplateData data, QWidget* parent = nullptr);

  const QString& widgetId() const { return widgetId_; }
  const TrainingSessionTemplateData& data() const { return data_; }
  bool isExpanded() const { return expanded_; }
  QWidget* header() const { return header_; }

 public Q_SLOTS:
  void toggleExpanded();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildHeader();
  QWidget* buildExpandedContent();
  void rebuildFlow();
  void applyAnimation(qreal t);

  QString widgetId_;
  TrainingSessionTemplateData data_;
  bool expanded_ = false;
  VadavuvCard* card_ = nullptr;
  QWidget* header_ = nullptr;
  QWidget* section_ = nullptr;
  QWidget* flowHost_ = nullptr;
  QVBoxLayout* flowLayout_ = nullptr;
  int flowPerRow_ = -1;
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace vadavuv::ui
