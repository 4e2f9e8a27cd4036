#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "core/tag_source.h"
#include "data/domain_type/domain_type.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/order_type.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::ui {
struct AnalyticsQueryData;
}

namespace vadavuv::ui::components {

// The table editor's working copy of a table presentation.
struct DataTableConfiguration {
  QStringList columns;
  std::optional<qint64> maxItems;
  std::optional<QString> orderBy;
  std::optional<ui::OrderType> orderType;
  bool showTags = true;

  Json toMap() const;
  QString toString() const;
  bool operator==(const DataTableConfiguration&) const = default;
};

// sleep when the query's dataset or the entity selection's source is "sleep" (any case), else
// training.
db::DomainType listWidgetDomainTypeFromSpec(const ui::VadavuvWidgetSpecV2& spec);

// A column key as the engine names it: "tags" stays, a query metric's key stands for its metric,
// keys of a known domain stay, anything else gets the dataset (or the table's domain) in front.
QString resolveAnalyticsTableColumnKey(const QString& key, const ui::AnalyticsQueryData* data, db::DomainType domain);
QStringList resolveAnalyticsTableColumns(const QStringList& columns, const ui::AnalyticsQueryData* data,
                                         db::DomainType domain);
std::optional<QString> resolveAnalyticsTableOrderBy(const std::optional<QString>& orderBy,
                                                    const ui::AnalyticsQueryData* data, db::DomainType domain);
// The tags rows carry in "_tagObjects"; unreadable entries are skipped.
std::vector<core::QueryTag> extractTableTags(const std::vector<Json>& rows, const DateTime& now);

// The table widget's controller: one row per record of its domain over the widget's range, with
// the chosen columns (and tags), ordered and limited.
class DataTableWithDataQueryController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  // Without an engine nothing is ever queried. The domain comes from the document.
  explicit DataTableWithDataQueryController(ui::VadavuvWidgetSpecV2 spec, QObject* parent = nullptr);
  DataTableWithDataQueryController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                   WidgetQueryOptions options = {}, QObject* parent = nullptr);

  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;

  // The query's names: the columns, plus "tags" for shown tags or a tag filter.
  QStringList queryKeys() const;

  const db::DomainType domain;
  Observable<std::optional<ui::OrderType>> orderType;
  Observable<std::vector<ui::VadavuvFilter>> filters;
  Observable<QStringList> columns;
  Observable<DateTimeRange> dateRange;  // the last 7 days up to now at first
  Observable<std::optional<qint64>> maxItems;
  Observable<std::optional<QString>> orderBy;
  Observable<bool> showTags{true};
  Observable<std::vector<Json>> rows;
  Observable<std::vector<core::QueryTag>> tags;
  Observable<bool> isLoading{false};

 Q_SIGNALS:
  void fetchFinished();

 private:
  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  WidgetQueryOptions options_;
};

}  // namespace vadavuv::ui::components
