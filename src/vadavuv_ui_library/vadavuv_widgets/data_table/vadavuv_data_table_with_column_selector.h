#pragma once

#include "utils/json.h"
#include "widget_spec/vadavuv_queryable_metric.h"
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::ui {

struct VadavuvDataTableWithColumnSelectorConfig {
  // Training rows offer the route preview among the columns found in the data.
  bool trainingDomain = false;
  QStringList selectedColumns;
  // The columns that may be chosen; empty: the keys of the first row.
  std::vector<VadavuvQueryableMetric> availableMetrics;
  bool showTags = true;
  std::function<void(const QStringList& columns)> onColumnsChanged;
  // Passed on to the table (its columns and removable columns are this widget's).
  VadavuvDataTableConfig table;
};

// The data table for screens where the user chooses the columns: keeps its own column list
// (the caller's, or the first five available metrics), removes a column from its header and
// reports the new list, and drops chosen columns that new rows no longer offer.
class VadavuvDataTableWithColumnSelector : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvDataTableWithColumnSelector(VadavuvDataTableWithColumnSelectorConfig config,
                                              QWidget* parent = nullptr);

  // New rows; non-empty ones refresh the available columns and drop chosen ones they lack
  // (without a report).
  void setRows(std::vector<Json> rows);
  // The caller's list; taken over when it differs from the one it passed before.
  void setSelectedColumns(const QStringList& columns);
  void setAvailableMetrics(std::vector<VadavuvQueryableMetric> metrics);
  void setShowTags(bool showTags);

  const QStringList& selectedColumns() const { return selected_; }
  bool showTags() const { return showTags_; }
  VadavuvDataTable* table() const { return table_; }

  // A header's remove button.
  void removeColumn(const QString& key);

 private:
  void updateAvailableColumns();
  void pushColumns();

  VadavuvDataTableWithColumnSelectorConfig config_;
  QStringList selected_;
  std::vector<VadavuvQueryableMetric> available_;
  bool showTags_ = true;
  Json firstRow_;
  VadavuvDataTable* table_ = nullptr;
};

}  // namespace vadavuv::ui
