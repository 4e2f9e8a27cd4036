#include "vadavuv_ui_library/vadavuv_widgets/data_table/vadavuv_data_table_with_column_selector.h"

#include <gtest/gtest.h>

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
  config.selectedColumns = {"training.distance"};
  VadavuvDataTableWithColumnSelector selector(config);
  selector.setRows({row({"training.distance", "training.duration"})});
  QStringList offered;
  for (const auto& m : selector.availableColumns()) offered << m.variable;
  EXPECT_EQ(offered, (QStringList{"training.distance", "training.duration", "position_samples"}));
  EXPECT_EQ(selector.availableColumns().back().description, "Route Preview");
  EXPECT_EQ(selector.availableColumns().back().kind, MetricKind::sample);
}

TEST(DataTableWithColumnSelectorTest, RemovingReportsOnceAndNewRowsDropUnavailableSilently) {
  std::vector<QStringList> reports;
  VadavuvDataTableWithColumnSelectorConfig config;
  config.selectedColumns = {"x", "y", "z"};
  config.onColumnsChanged = [&](const QStringList& c) { reports.push_back(c); };
  VadavuvDataTableWithColumnSelector selector(config);
  selector.table()->clickHeaderAction(4, true);  // check-box-free table: menu, date, x, y, z -> z
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (QStringList{"x", "y"}));

  selector.setRows({row({"x"})});
  EXPECT_EQ(selector.selectedColumns(), QStringList{"x"});
  EXPECT_EQ(reports.size(), 1u);

  selector.setRows({});
  EXPECT_EQ(selector.selectedColumns(), QStringList{"x"});
  EXPECT_EQ(selector.availableColumns().size(), 1u);
}

}  // namespace
}  // namespace vadavuv::ui
