#pragma once

#include "features/athlete_settings/model/athlete_settings.h"
#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/screens/components/graph/session_chart_rows.h"

#include <QObject>
#include <QStringList>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QSpacerItem;
class QVBoxLayout;

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

struct SessionChartData;

// The variables a snapshot window offers and shows, and the axis of each.
class TrainingSessionSamplesGraphController : public QObject {
  Q_OBJECT

 public:
  explicit TrainingSessionSamplesGraphController(QObject* parent = nullptr) : QObject(parent) {}

  const QStringList& availableVariables() const { return availableVariables_; }
  const QStringList& hiddenVariables() const { return hiddenVariables_; }
  const std::map<QString, YAxisSide>& axisSides() const { return axisSides_; }
  const std::optional<athlete::AthleteSettings>& athleteSettings() const { return athleteSettings_; }

  // Offers exactly these keys, all shown; a key without a side goes on the left.
  void initializeVariables(const QStringList& keys);
  void setVariableAxisSide(const QString& key, YAxisSide side);
  void toggleVariable(const QString& key);
  void setAthleteSettings(std::optional<athlete::AthleteSettings> settings);

 Q_SIGNALS:
  void changed();

 private:
  QStringList availableVariables_;
  QStringList hiddenVariables_;
  std::map<QString, YAxisSide> axisSides_;
  std::optional<athlete::AthleteSettings> athleteSettings_;
};

// The snapshot of a selection: its title, one chip per variable (shown or not, left or right
// axis), the chart and the statistics of the rows.
class TrainingSessionSamplesGraph : public QWidget {
  Q_OBJECT

 public:
  TrainingSessionSamplesGraph(std::vector<ChartRow> rows, std::optional<athlete::AthleteSettings> athleteSettings,
                              const QString& title, const DateTime& startTime, const DateTime& endTime,
                              const std::map<QString, YAxisSide>& axisSides, qint64 sessionUtcOffset,
                              QWidget* parent = nullptr);
  ~TrainingSessionSamplesGraph() override;

  TrainingSessionSamplesGraphController* controller() const { return controller_; }
  ui::ChartView* chart() const { return chart_; }
  // The chart takes the height its title and chips leave, without its usual least 300 (a tile's
  // fixed height holds the whole graph), with tighter room around, no statistics and the chips
  // in one row that scrolls sideways; narrower than 600 px its time labels are the elapsed
  // minutes only, upright.
  void fitChartToHeightLeft();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildChart();
  void rebuildStatistics();
  void applyTimeLabels();
  void putChipsInOneRow();

  std::unique_ptr<SessionChartData> data_;
  TrainingSessionSamplesGraphController* controller_;
  Duration selectionLength_{0};
  QVBoxLayout* column_ = nullptr;
  QWidget* chips_ = nullptr;
  QSpacerItem* headingGap_ = nullptr;
  QSpacerItem* statsGap_ = nullptr;
  bool fitted_ = false;
  bool shortTimeLabels_ = false;
  QWidget* chartHolder_ = nullptr;
  ui::ChartView* chart_ = nullptr;
  QWidget* statsCard_ = nullptr;
  QWidget* stats_ = nullptr;
};

// The window content "View in detail" opens: the snapshot graph of the selected rows, starting
// with the main graph's axis sides.
class SamplesGraphWrapper : public QWidget {
  Q_OBJECT

 public:
  SamplesGraphWrapper(std::vector<ChartRow> rows, std::optional<athlete::AthleteSettings> athleteSettings,
                      const QString& title, const DateTime& startTime, const DateTime& endTime,
                      const std::map<QString, YAxisSide>& axisSides, qint64 sessionUtcOffset,
                      QWidget* parent = nullptr);

  TrainingSessionSamplesGraph* graph() const { return graph_; }

 private:
  TrainingSessionSamplesGraph* graph_;
};

}  // namespace vadavuv::training
