/*
 * Assembles the explorer page, with the workbench above and the sidebar and sessions table below,
 * in one scrolling column. A change of the state refreshes all the parts, while a change of the
 * selection refreshes just the table. The widget also passes the workbench's sessions to the graph
 * provider and divides the height according to whether there are any.
 */
#include "features/explorer/training/explorer_workbench_widget.h"

#include "features/explorer/training/explorer_controller.h"
#include "features/explorer/training/explorer_sessions_column.h"
#include "features/explorer/training/explorer_sidebar.h"
#include "features/explorer/training/workbench_section.h"
#include "features/explorer/training/workbench_selection.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vadavuv::explorer {

SessionExplorerWorkbenchWidget::SessionExplorerWorkbenchWidget(SessionExplorerState* state,
                                                               SessionContextMenuServices menuServices,
                                                               training::SessionMapServices map, QWidget* parent)
    : QWidget(parent), state_(state) {
  setObjectName(QStringLiteral("sessionExplorerWorkbench"));
  selection_ = new WorkbenchSelection(state_, this);
  graphProvider_ = new training::TrainingMultiSessionGraphProvider(state_->sessionScripts(), this);
  // The selection and the graph provider are handed to the sections as pointers, so both are made
  // first. The connections follow, because their handlers use the sections built here, and the
  // closing refresh() gives the first fill.
  buildUi(std::move(menuServices), std::move(map));
  connect(selection_, &WorkbenchSelection::changed, this, [this] { sessions_->refreshTable(); });
  connect(state_, &SessionExplorerState::changed, this, [this] { refresh(); });
  refresh();
}

void SessionExplorerWorkbenchWidget::buildUi(SessionContextMenuServices menuServices, training::SessionMapServices map) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll_);
  auto* column = new QWidget(scroll_);
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(16, 16, 16, 16);
  columnLayout->setSpacing(16);
  scroll_->setWidget(column);

  // Workbench: the chosen sessions on one map and one graph.
  workbench_ = new WorkbenchSection(state_, graphProvider_, std::move(map), [this] { selection_->clear(); }, column,
                                    menuServices.openSession);
  workbench_->setMinimumHeight(400);
  workbench_->setMaximumHeight(600);
  columnLayout->addWidget(workbench_);

  // Explorer: sidebar and table.
  explorerSection_ = new QWidget(column);
  explorerSection_->setObjectName(QStringLiteral("explorerSection"));
  auto* ex = new QHBoxLayout(explorerSection_);
  ex->setContentsMargins(0, 0, 0, 0);
  ex->setSpacing(16);
  // The sidebar is not a widget: only its slot joins the layout, and its card lies over the row.
  // This widget is the host whose width decides the phone form.
  sidebar_ = new ExplorerSidebar(state_, explorerSection_, this);
  ex->addWidget(sidebar_->slot());
  sessions_ = new ExplorerSessionsColumn(state_, std::move(menuServices), selection_, explorerSection_);
  ex->addWidget(sessions_, 1);
  columnLayout->addWidget(explorerSection_, 1);
}

void SessionExplorerWorkbenchWidget::refresh() {
  sidebar_->refresh();
  sessions_->refresh();
  refreshWorkbench();
}

// The height limits follow the workbench's visibility. Alone, the explorer needs at least 720 px,
// or 752 with the column's margins. With the workbench it is 400 + 16 + 300 and the margins, 748,
// so the page's least height hardly moves when the first session is added.
void SessionExplorerWorkbenchWidget::refreshWorkbench() {
  const auto& sessions = state_->workbench().sessions();
  workbench_->setVisible(!sessions.empty());
  if (sessions.empty()) {
    explorerSection_->setMinimumHeight(720);
    explorerSection_->setMaximumHeight(1000);
  } else {
    explorerSection_->setMinimumHeight(300);
    explorerSection_->setMaximumHeight(600);
  }
  std::vector<Json> maps;
  maps.reserve(sessions.size());
  for (const auto& s : sessions) maps.push_back(s.toMapDomainPrefixed());
  // Runs for an empty list too, so the provider lets go of the last session, and before the
  // section's refresh, so that it works with the new data.
  graphProvider_->initialize(std::move(maps), state_->workbench().colors());
  if (!sessions.empty()) workbench_->refresh();
}

void SessionExplorerWorkbenchWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The base call is kept first; the sidebar then decides from the new width whether to shut, open
  // or float.
  sidebar_->followHostWidth();
}

}  // namespace vadavuv::explorer

#include "moc_explorer_workbench_widget.cpp"
