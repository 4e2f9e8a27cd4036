#pragma once

#include "features/explorer/training/session_context_menu.h"
#include "features/training/screens/components/map/session_map_services.h"

#include <QWidget>

class QScrollArea;

namespace vadavuv::training {
class TrainingMultiSessionGraphProvider;
}  // namespace vadavuv::training

namespace vadavuv::explorer {

class ExplorerSessionsColumn;
class ExplorerSidebar;
class SessionExplorerState;
class WorkbenchSection;
class WorkbenchSelection;

// The sessions explorer: the workbench of the selected sessions above a utility sidebar (filters,
// time range, columns, display) and the sessions table. Selecting rows brings the workbench in
// line with the selection 120 ms after the last change.
class SessionExplorerWorkbenchWidget : public QWidget {
  Q_OBJECT

 public:
  SessionExplorerWorkbenchWidget(SessionExplorerState* state, SessionContextMenuServices menuServices,
                                 training::SessionMapServices map = {}, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildUi(SessionContextMenuServices menuServices, training::SessionMapServices map);
  void refresh();
  void refreshWorkbench();

  SessionExplorerState* state_;
  WorkbenchSelection* selection_ = nullptr;
  training::TrainingMultiSessionGraphProvider* graphProvider_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  WorkbenchSection* workbench_ = nullptr;
  QWidget* explorerSection_ = nullptr;
  ExplorerSidebar* sidebar_ = nullptr;
  ExplorerSessionsColumn* sessions_ = nullptr;
};

}  // namespace vadavuv::explorer
