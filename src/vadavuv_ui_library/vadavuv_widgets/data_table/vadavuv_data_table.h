#pragma once

#include "utils/json.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_config.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_values.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QTableView;

namespace vadavuv::ui {

class DataTableModel;
class DataTableHeader;

// Sortable table of query rows: a date column, one column per key, an optional tags column and,
// on larger windows, a menu column; optional check-box selection. Rows live in an item model
// whose cells are formatted only when the view asks for them, so thousands of rows stay cheap.
// Sorting orders the table's own copy of the rows, never the caller's list. It only displays
// and reports: what a tap, a selection or a menu entry means is the caller's.
class VadavuvDataTable : public QWidget {
  Q_OBJECT

 public:
  using ColumnKind = VadavuvDataTableColumnKind;
  using Column = VadavuvDataTableColumn;

  explicit VadavuvDataTable(VadavuvDataTableConfig config, QWidget* parent = nullptr);
  ~VadavuvDataTable() override;

  // Takes a copy; a new row count drops the user's sort, an equal one keeps it applied.
  void setRows(std::vector<Json> rows);
  void setColumns(const QStringList& columns);
  void setRemovableColumns(const QSet<QString>& keys);
  void setTags(std::vector<VadavuvDataTableTag> tags);
  void setSelectedRowIds(const QSet<QString>& ids);
  void setSelectionColors(const QHash<QString, QColor>& colors);
  void setDatePattern(const QString& pattern);

  const VadavuvDataTableConfig& config() const { return config_; }
  const std::vector<Column>& columns() const;
  int rowCount() const;
  // The row shown at `row` (after sorting).
  const Json& rowAt(int row) const;
  QString cellText(int row, int column) const;
  QColor rowColor(int row) const;
  bool sortAscending() const { return sortAscending_; }
  bool isPhoneSize() const;
  QTableView* view() const { return view_; }
  QAbstractItemModel* model() const;

  // User actions (the view's events end here; tests call them directly).
  void sortByColumn(int column, bool ascending);
  void clickHeader(int column);
  void tapRow(int row);
  // Highlights the row while its menu is open at `windowPosition` (relative to the window).
  void openRowMenu(int row, std::optional<QPoint> windowPosition);
  void clickHeaderAction(int column, bool removeButton);

 Q_SIGNALS:
  void rowMenuOpened(const QString& rowId);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuildColumns();
  void applyWidths();

  VadavuvDataTableConfig config_;
  QTableView* view_ = nullptr;
  DataTableModel* model_ = nullptr;
  DataTableHeader* header_ = nullptr;
  int sortColumn_ = 0;
  bool sortAscending_ = true;
  bool userSorted_ = false;
  bool builtForPhone_ = false;
  std::optional<QString> highlightedRowId_;
  QPoint lastPointer_;
};

}  // namespace vadavuv::ui
