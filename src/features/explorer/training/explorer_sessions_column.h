#pragma once

#include "features/explorer/training/session_context_menu.h"

#include <QWidget>

class QLabel;

namespace vadavuv::ui {
class VadavuvDataTableWithColumnSelector;
}  // namespace vadavuv::ui

namespace vadavuv::explorer {

class SessionExplorerState;
class WorkbenchSelection;

// The sessions' title, count, older-sessions hint and table. A row's check picks the session for
// the workbench; a column header's graph button opens the column's metric graph.
class ExplorerSessionsColumn : public QWidget {
  Q_OBJECT

 public:
  ExplorerSessionsColumn(SessionExplorerState* state, SessionContextMenuServices menuServices,
                         WorkbenchSelection* selection, QWidget* parent = nullptr);

  void refresh();
  // The table's columns, rows and picked rows as the state and the selection hold them.
  void refreshTable();

 private:
  void buildTable();
  void showColumnGraph(const QString& column);

  SessionExplorerState* state_;
  SessionContextMenuServices menuServices_;
  WorkbenchSelection* selection_;
  quint64 shownRowsVersion_ = ~quint64{0};
  QLabel* results_ = nullptr;
  QWidget* olderHint_ = nullptr;
  ui::VadavuvDataTableWithColumnSelector* table_ = nullptr;
};

}  // namespace vadavuv::explorer
