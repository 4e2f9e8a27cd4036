#pragma once

#include "features/explorer/training/workbench_hover_index.h"
#include "features/training/screens/components/map/session_map_services.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace vadavuv::ui {
class SessionMapWidget;
}
namespace vadavuv::training {
class MultiSessionMap;
class TrainingMultiSessionGraphProvider;
class TrainingMultiSessionGraph;
class GraphHoverPositionNotifier;
}  // namespace vadavuv::training

namespace vadavuv::explorer {

class SessionExplorerState;

// The workbench: the sessions' routes on one map (similar routes grouped) and their samples on one comparison graph,
// side by side when wider than 900 px (stacked otherwise), each pane collapsible and able to fill
// the section. Hovering a time in the graph marks the session's position on the map; hovering a
// route marks the time the session was nearest to that point in the graph.
class WorkbenchSection : public QWidget {
  Q_OBJECT

 public:
  WorkbenchSection(SessionExplorerState* state, training::TrainingMultiSessionGraphProvider* provider,
                   training::SessionMapServices map, std::function<void()> onClear, QWidget* parent = nullptr,
                   std::function<void(const QString& sessionId)> openSession = {});
  ~WorkbenchSection() override;

  // Follows the workbench and the collapsed flags.
  void refresh();

  bool isWide() const;
  ui::SessionMapWidget* map() const;
  training::TrainingMultiSessionGraph* graph() const { return graph_; }

  // Hover links (the panes call these; tests too).
  void handleGraphHover(const QString& sessionId, const DateTime& time);
  void handleGraphHoverEnd();
  void handleMapHover(const std::optional<QString>& sessionId, const std::optional<ui::GeoPoint>& point);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildBody();
  QWidget* buildPane(bool isMap, bool fullscreen, bool collapsed, bool wide);
  QWidget* buildToggle(bool isMap, bool collapsed, bool fullscreen);
  void updateMapRoutes();

  SessionExplorerState* state_;
  training::TrainingMultiSessionGraphProvider* provider_;
  training::SessionMapServices mapServices_;
  std::function<void()> onClear_;
  // The map's "show session".
  std::function<void(const QString& sessionId)> openSession_;
  WorkbenchHoverIndex hoverIndex_;
  training::GraphHoverPositionNotifier* graphHover_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  training::MultiSessionMap* map_ = nullptr;
  training::TrainingMultiSessionGraph* graph_ = nullptr;
  bool mapFullscreen_ = false;
  bool graphFullscreen_ = false;
  bool mapHoverActive_ = false;
  QStringList shownIds_;
  bool builtWide_ = false;
  bool builtMapCollapsed_ = false;
  bool builtGraphCollapsed_ = false;
  bool built_ = false;
};

}  // namespace vadavuv::explorer
