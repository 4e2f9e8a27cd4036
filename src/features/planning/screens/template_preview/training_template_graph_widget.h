#pragma once

#include "features/planning/model/workout_step.h"
#include "features/planning/screens/template_preview/template_preview_data.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QHBoxLayout;

namespace vadavuv::athlete {
class AthleteSettings;
class AthleteSettingsNotifier;
}
namespace vadavuv::ui {
class ChartView;
class VadavuvCheckbox;
class VadavuvDropdownButton;
}

namespace vadavuv::planning {

// A template's steps as planned intensity over time: the target as a step line with dashed
// minimum and maximum, the athlete's zones as bands, the phases as coloured stretches with
// intensity labels, a unit choice, a legend of the phases and a tooltip.
class TrainingTemplateGraphWidget : public QWidget {
  Q_OBJECT

 public:
  TrainingTemplateGraphWidget(std::vector<WorkoutStep> steps, int height, athlete::AthleteSettingsNotifier* athlete,
                              QWidget* parent = nullptr);
  ~TrainingTemplateGraphWidget() override;

  // A new step list: the preferred unit is chosen again.
  void setSteps(std::vector<WorkoutStep> steps);
  void selectUnit(const QString& key);
  void setShowHeartRateZones(bool show);
  void setShowPaceZones(bool show);
  ui::ChartView* chart() const { return chart_; }
  QWidget* legend() const { return legend_; }
  // Times the chart data has been computed (once per change of steps, unit or settings).
  int dataBuilds() const { return builds_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  void draw();
  void buildLegend();
  const athlete::AthleteSettings* settings() const;

  std::vector<WorkoutStep> steps_;
  int height_;
  athlete::AthleteSettingsNotifier* athlete_;
  std::unique_ptr<athlete::AthleteSettings> lastSettings_;
  QString unit_ = QStringLiteral("heartRate");
  QStringList available_;
  bool showHeartRateZones_ = true;
  bool showPaceZones_ = true;
  PreviewChartData data_;
  int builds_ = 0;
  QWidget* empty_ = nullptr;
  QWidget* content_ = nullptr;
  QHBoxLayout* controls_ = nullptr;
  ui::VadavuvDropdownButton* unitSelect_ = nullptr;
  ui::VadavuvCheckbox* zonesBox_ = nullptr;
  ui::ChartView* chart_ = nullptr;
  QLabel* hint_ = nullptr;
  QWidget* legend_ = nullptr;
};

}  // namespace vadavuv::planning
