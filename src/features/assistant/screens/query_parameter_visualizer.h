#pragma once

#include "utils/json.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

namespace vadavuv::assistant {

// The texts of a metric query's readable summary.
namespace query_summary {
// "avg_heart_rate" -> "Avg Heart Rate", "sleepScore" -> "Sleep Score".
QString formatMetricName(const QString& name);
QString formatOperator(const QString& comparison);
// "Total Sleep Duration ≥ 7" for {"metric": "sleep.total_sleep_duration", "comparison": ">=", "values": [7]}.
QString formatFilter(const Json& filter);
bool hasRollup(const Json& arguments);
// "Weekly Average".
QString formatRollup(const Json& arguments);
// A preset's label with its dates and length against `now`, or two dates and the days between;
// an unreadable range as its plain text form. Dates in the user's pattern.
QString formatDateRange(const Json& dateRange, const QDateTime& now, const QWidget* context = nullptr);
}  // namespace query_summary

// A metric query call's arguments as short sections: metrics, date range, filters, aggregation,
// limit and date combining, each only when given.
class VadavuvQueryParameterVisualizerWidget : public QWidget {
  Q_OBJECT

 public:
  explicit VadavuvQueryParameterVisualizerWidget(const Json& arguments, QWidget* parent = nullptr,
                                                 const QDateTime& now = QDateTime::currentDateTime());
};

// The query tools the summary stands for (the exact names).
bool isVadavuvQueryTool(const QString& toolName);

}  // namespace vadavuv::assistant
