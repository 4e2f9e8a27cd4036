#pragma once

// What the data table is given and the columns it shows, apart from the widget so that its model
// and delegate need not include it.

#include "utils/json.h"
#include "vadavuv_ui_library/context_menu/vadavuv_menu_item.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/data_table_values.h"

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vadavuv::ui {

struct VadavuvDataTableConfig {
  // Column keys in display order; "tags" switches the tags column on (it is drawn last).
  QStringList columns;
  QString datePattern = QStringLiteral("yyyy-MM-dd");
  std::vector<VadavuvDataTableTag> tags;
  // The row's context menu, built when it opens.
  std::function<std::vector<VadavuvMenuItem>(const Json& row)> menuItemsBuilder;
  std::function<void(const Json& row)> onRowTap;
  // Given: every ordinary column header carries a chart button.
  std::function<void(const QString& column)> onShowChart;
  // Given: the headers of `removableColumns` carry a remove button.
  std::function<void(const QString& column)> onRemoveColumn;
  QSet<QString> removableColumns;
  bool selectable = false;
  QSet<QString> selectedRowIds;
  std::function<void(const QString& rowId)> onToggleRowSelection;
  // Tint of a selected or highlighted row; the theme's primary colour otherwise.
  QHash<QString, QColor> selectionColors;
  DataTableValueReader values;
};

enum class VadavuvDataTableColumnKind { check, date, metric, tags, menu };
struct VadavuvDataTableColumn {
  VadavuvDataTableColumnKind kind;
  QString key;  // metric columns
};

}  // namespace vadavuv::ui
