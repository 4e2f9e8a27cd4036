#pragma once

#include "features/training/screens/components/graph/graph_menu_model.h"
#include "features/training/screens/components/graph/graph_utils.h"
#include "features/training/model/session_model.h"
#include "utils/date_time.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace vadavuv::ui {
class ChartView;
}

namespace vadavuv::training {

class GraphSettingsNotifier;
class GraphToolbar;
class GraphTrackballSync;
class SessionSelectionNotifier;
class TrainingSessionDetailsController;
struct SessionChartData;

struct TrainingMultiValueGraphOptions {
  // Colour per flattened lap; empty takes the details controller's.
  std::vector<QColor> lapColors;
  std::function<void(const DateTime&)> onHoverTimeChanged;
  std::function<void(const TrainingSession&, const DateTime&, const DateTime&)> onTrim;
  std::optional<DateTime> trimStart;
  std::optional<DateTime> trimEnd;
  bool showFullScreenOption = false;
  std::function<void()> onFullScreen;
  QString graphId;
  // Where the snapshot of a selection opens (a detail window); without it nothing opens.
  std::function<void(QWidget*, const QString&)> openInDetail;
  // The graph fills the height it is given (a dialog) instead of sizing its charts itself.
  bool fillHeight = false;
  // Told the first and last row time under the graph id after the first frame.
  std::function<void(const QString& chartId, const DateTime& first, const DateTime& last)> onDataTimeSpan;
};

// The interactive chart of one session's samples over the time of day: one chart or one
// stacked chart per variable, with zone bands, threshold lines, lap lines, trim shading, a
// range selection with its statistics and mini chart, zoom and synced trackballs. The settings
// and the selection belong to the page and are shared with its other views.
class TrainingMultiValueGraph : public QWidget {
  Q_OBJECT

 public:
  TrainingMultiValueGraph(const TrainingSession& session, TrainingSessionDetailsController* detailsController,
                          GraphSettingsNotifier* settings, SessionSelectionNotifier* selection,
                          TrainingMultiValueGraphOptions options, QWidget* parent = nullptr);
  ~TrainingMultiValueGraph() override;

  // The start-up work after the first frame: tells the rows' time span.
  void initialize();

  const std::map<QString, YAxisSide>& axisSides() const { return axisSides_; }
  void setAxisSide(const QString& key, YAxisSide side);
  // Moves the trim shading (the quick trim view's slider).
  void setTrimRange(std::optional<DateTime> start, std::optional<DateTime> end);
  const std::optional<DateTime>& trimStart() const { return options_.trimStart; }
  const std::optional<DateTime>& trimEnd() const { return options_.trimEnd; }
  void zoomIn();
  void zoomOut();
  void resetZoom();
  void clearControllers();

  // For tests and the benchmark: the charts shown, by chart id, and how many charts have been
  // built since construction (the selection's mini chart apart).
  std::map<QString, ui::ChartView*> charts() const;
  int chartsBuilt() const { return chartsBuilt_; }
  // The toolbar's menus, built from the state of the moment (the menubar and the "More" popup).
  std::vector<GraphMenu> menus();
  GraphToolbar* toolbar() const { return toolbar_; }
  // Phone widths: the settings button opens the "Metrics" sheet instead of the toolbar.
  void openMetricsSheet();
  void confirmClearAllThresholds();
  // Rebuilds the chart area now instead of on the next event-loop turn.
  void rebuildNow();
  void openSelectedAreaInDetailView(const DateTime& start, const DateTime& end);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void adoptDefaultSelection();
  void applyZoom(double level);
  void scheduleRebuild();
  void rebuildCharts();
  void rebuildMenus();
  void updateHeaderForm();
  void onSelectionChanged();
  void rebuildStatsCard();
  void registerChart(const QString& chartId, ui::ChartView* chart, bool selectable);
  void placeSelectionActions();
  std::vector<QColor> lapColors() const;
  bool isMobile() const;
  void onWindowWidthChanged();

  TrainingSession session_;
  QPointer<TrainingSessionDetailsController> details_;
  QPointer<GraphSettingsNotifier> settings_;
  QPointer<SessionSelectionNotifier> selection_;
  TrainingMultiValueGraphOptions options_;
  std::unique_ptr<SessionChartData> data_;
  std::unique_ptr<SessionChartData> selectionData_;
  std::map<QString, YAxisSide> axisSides_;
  std::map<QString, QPointer<ui::ChartView>> charts_;
  double zoomLevel_ = 1.0;
  bool isSelecting_ = false;
  // The form the charts were last built for.
  bool builtMobile_ = false;
  bool rebuildQueued_ = false;
  int chartsBuilt_ = 0;

  GraphTrackballSync* sync_;
  QVBoxLayout* column_ = nullptr;
  GraphToolbar* toolbar_ = nullptr;
  QWidget* mobileButton_ = nullptr;
  QWidget* statsCard_ = nullptr;
  QWidget* chartArea_ = nullptr;
  QWidget* chartContent_ = nullptr;
  QWidget* selectionActions_ = nullptr;
};

}  // namespace vadavuv::training
