#pragma once

#include "features/explorer/training/session_context_menu.h"
#include "features/training/screens/components/map/session_map_services.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;
namespace vadavuv::ui::components {
class FilterInput;
class QuerableMetricsDropdown2;
}  // namespace vadavuv::ui::components

namespace vadavuv::ui {
class VadavuvDataTableWithColumnSelector;
class VadavuvTimeRangePicker;
class VadavuvCheckbox;
class VadavuvIconButton;
}  // namespace vadavuv::ui

namespace vadavuv::training {
class TrainingMultiSessionGraphProvider;
class TrainingMultiSessionGraph;
}  // namespace vadavuv::training

namespace vadavuv::explorer {

class SessionExplorerState;
class WorkbenchSection;

// The sessions explorer: the workbench of the selected sessions above a utility sidebar (filters,
// time range, columns, display) and the sessions table. Selecting rows brings the workbench in
// line with the selection 120 ms after the last change.
class SessionExplorerWorkbenchWidget : public QWidget {
  Q_OBJECT

 public:
  SessionExplorerWorkbenchWidget(SessionExplorerState* state, SessionContextMenuServices menuServices,
                                 training::SessionMapServices map = {}, QWidget* parent = nullptr);
  ~SessionExplorerWorkbenchWidget() override;

  bool isExplorerSidebarCollapsed() const { return sidebarCollapsed_; }
  // On a phone-sized window the open sidebar lies over the table, which keeps its width; the
  // row holds only the collapsed strip's 48 px.
  bool isExplorerSidebarFloating() const;
  ui::VadavuvDataTableWithColumnSelector* table() const { return table_; }
  QString resultsText() const;
  WorkbenchSection* workbenchSection() const { return workbench_; }
  training::TrainingMultiSessionGraphProvider* graphProvider() const { return graphProvider_; }
  ui::components::FilterInput* filterEditor() const { return filterEditor_; }

  void toggleSessionSelection(const QString& id);
  void setExplorerSidebarCollapsed(bool collapsed);
  // A column header's graph button.
  void showColumnGraph(const QString& column);
  // The workbench section's "Clear Workbench".
  void clearWorkbenchAndSelection();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildUi();
  // The sidebar's inside: its button row over the scrolled sections.
  QWidget* buildSidebar();
  void buildSidebarSections(QVBoxLayout* content);
  QWidget* buildColumnsSection();
  // The sessions' title, count, older-sessions hint and table.
  QWidget* buildSessionsColumn(QWidget* parent);
  void placeSidebar();
  void positionSidebar();
  void refresh();
  void refreshSidebarColumns();
  void refreshTable();
  void refreshWorkbench();
  void scheduleWorkbenchSync();
  void syncWorkbenchToSelection();

  SessionExplorerState* state_;
  SessionContextMenuServices menuServices_;
  QStringList selectedSessionIds_;
  bool sidebarCollapsed_ = false;
  // The user pressed collapse or expand: the width no longer decides.
  bool sidebarChosen_ = false;
  bool sidebarShutForPhone_ = false;
  QTimer* syncTimer_ = nullptr;
  quint64 shownRowsVersion_ = ~quint64{0};
  QStringList shownColumns_;

  QScrollArea* scroll_ = nullptr;
  WorkbenchSection* workbench_ = nullptr;
  training::SessionMapServices mapServices_;
  training::TrainingMultiSessionGraphProvider* graphProvider_ = nullptr;
  QWidget* explorerSection_ = nullptr;
  QWidget* sidebar_ = nullptr;
  // The sidebar's room in the explorer row; the sidebar itself is placed over it.
  QWidget* sidebarSlot_ = nullptr;
  QWidget* sidebarContent_ = nullptr;
  ui::VadavuvIconButton* expandButton_ = nullptr;
  ui::VadavuvIconButton* refreshButton_ = nullptr;
  ui::components::FilterInput* filterEditor_ = nullptr;
  ui::VadavuvTimeRangePicker* timeRange_ = nullptr;
  ui::components::QuerableMetricsDropdown2* addColumn_ = nullptr;
  QWidget* columnChips_ = nullptr;
  ui::VadavuvCheckbox* showTags_ = nullptr;
  QLabel* results_ = nullptr;
  QWidget* olderHint_ = nullptr;
  ui::VadavuvDataTableWithColumnSelector* table_ = nullptr;
};

}  // namespace vadavuv::explorer
