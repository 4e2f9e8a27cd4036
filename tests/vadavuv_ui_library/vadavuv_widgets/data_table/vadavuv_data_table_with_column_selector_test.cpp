/*
 * Drives the data table with its column selector and reads back the selected columns, the table's
 * config and the header captions shown. A selector gets its columns from the configured selection
 * or, without one, from the available metrics, and setRows then narrows them to the keys of the
 * first row. Removing a column through the table's header action calls onColumnsChanged, while
 * narrowing by new rows does not.
 */
#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

namespace vadavuv::ui {
namespace {

std::vector<VadavuvQueryableMetric> metrics(const QStringList& names) {
  std::vector<VadavuvQueryableMetric> out;
  for (const auto& n : names) {
    VadavuvQueryableMetric m;
    m.variable = n;
    m.description = n;
    out.push_back(m);
  }
  return out;
}

// The header row's captions, column by column.
QStringList headers(const VadavuvDataTable& table) {
  // The view is found by its object name and used without a null check, so renaming it in the
  // widget crashes these tests instead of failing them.
  const QHeaderView* header = table.findChild<QTableView*>("dataTableView")->horizontalHeader();
  QStringList out;
  for (int c = 0; c < header->count(); ++c) out << header->model()->headerData(c, Qt::Horizontal).toString();
  return out;
}

// Only the keys matter to the selector tests, so every value is the same 1.
Json row(const QStringList& keys) {
  Json r = Json::object();
  for (const auto& k : keys) r[k.toStdString()] = 1;
  return r;
}

TEST(DataTableWithColumnSelectorTest, StartsFromTheFirstFiveAvailableMetrics) {
  VadavuvDataTableWithColumnSelectorConfig config;
  config.availableMetrics = metrics({"a", "b", "c", "d", "e", "f", "g"});
  VadavuvDataTableWithColumnSelector selector(config);
  EXPECT_EQ(selector.selectedColumns(), (QStringList{"a", "b", "c", "d", "e"}));
  // The tags column follows and cannot be removed.
  EXPECT_EQ(selector.table()->config().columns.last(), "tags");
  EXPECT_FALSE(selector.table()->config().removableColumns.contains("tags"));
}

TEST(DataTableWithColumnSelectorTest, WithoutMetricsTheFirstRowOffersItsKeysAndTheRoutePreview) {
  VadavuvDataTableWithColumnSelectorConfig config;
  config.trainingDomain = true;
  // Of these four, the row below lacks training.pace and position_samples. Pace is dropped, but
  // position_samples stays and shows as Route Preview, and the configured order wins over the
  // row's.
  config.selectedColumns = {"training.duration", "position_samples", "training.pace", "training.distance"};
  VadavuvDataTableWithColumnSelector selector(config);
  selector.setRows({row({"training.distance", "training.duration"})});
  EXPECT_EQ(selector.selectedColumns(), (QStringList{"training.duration", "position_samples", "training.distance"}))
      << "only what the first row offers stays";
  EXPECT_TRUE(headers(*selector.table()).contains("Route Preview")) << headers(*selector.table()).join('|').toStdString();
}

TEST(DataTableWithColumnSelectorTest, RemovingReportsOnceAndNewRowsDropUnavailableSilently) {
  std::vector<QStringList> reports;
  VadavuvDataTableWithColumnSelectorConfig config;
  config.selectedColumns = {"x", "y", "z"};
  config.onColumnsChanged = [&](const QStringList& c) { reports.push_back(c); };
  VadavuvDataTableWithColumnSelector selector(config);
  selector.table()->clickHeaderAction(4, true);  // check-box-free table: menu, date, x, y, z -> z
  // Stops here on a wrong count, because the next line indexes the first report.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (QStringList{"x", "y"}));

  selector.setRows({row({"x"})});
  EXPECT_EQ(selector.selectedColumns(), QStringList{"x"});
  // The row with only x took y away, yet the count is still the one report from the header action.
  EXPECT_EQ(reports.size(), 1u);

  // Captured before the rows are emptied, so the comparison covers every caption, the fixed
  // columns included.
  const QStringList shown = headers(*selector.table());
  selector.setRows({});
  EXPECT_EQ(selector.selectedColumns(), QStringList{"x"});
  EXPECT_EQ(headers(*selector.table()), shown) << "no rows took the columns away";
}

}  // namespace
}  // namespace vadavuv::ui
