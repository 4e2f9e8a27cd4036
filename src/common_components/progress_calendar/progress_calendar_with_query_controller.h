#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "common_components/query/metric_query_runner.h"
#include "core/tag_source.h"
#include "utils/date_time_range.h"
#include "widget_spec/graph_limit.h"
#include "widget_spec/widget_spec_v2/calendar_configurations.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}

namespace vadavuv::ui::components {

inline constexpr const char* kCalendarFailedText = "Failed to load calendar data. Please try again.";

// One day as the progress calendar's controller delivers it.
struct CalendarInput {
  QDateTime date;
  double value = 0.0;
  std::optional<double> target;
  std::optional<QString> label;
  std::optional<LimitType> limitType;
  std::vector<core::QueryTag> tags;
  QString toString() const;
};

// The year, or the month, of the range's start (local), from 00:00:00 to 23:59:59.
DateTimeRange normalizeDateRangeForCalendarType(const DateTimeRange& range, ui::CalendarType type);
// Rolling ranges (the past days up to now) open the calendars on the period holding today.
bool isRollingTimeRange(const ui::VadavuvTimeRange& range);
// "2025-3-7": a tag's day key, without leading zeros.
QString calendarDayKey(const QDate& day);

// The progress calendar's controller: one metric per day over the month or year of its range,
// with each day's tags.
class ProgressCalendarWithQueryController : public AbstractVadavuvWidgetController {
  Q_OBJECT

 public:
  ProgressCalendarWithQueryController(ui::VadavuvWidgetSpecV2 spec, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                      std::shared_ptr<core::TagSource> tags, WidgetQueryOptions options = {},
                                      QObject* parent = nullptr);

  // Loads after the next turn of the event loop (the first frame).
  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;
  // The editor's range: written into the working document, then fetched.
  void updateTimeRange(const ui::VadavuvTimeRange& range);
  // The view's navigation: the new period, fetched.
  void showRange(const DateTimeRange& range);

  // Rows of one fetch as days; rows without a date or with a value that is not a number are
  // skipped (and logged).
  std::vector<CalendarInput> convertToCalendarInputs(const core::QueryRows& rows,
                                                     const std::vector<core::QueryTag>& tags) const;

  Observable<ui::VadavuvWidgetSpecV2> workingSpec;
  Observable<ui::ProgressCalendarConfiguration> configuration;
  Observable<std::vector<CalendarInput>> calendarInputs;
  Observable<DateTimeRange> dateRange;
  Observable<bool> isLoading{false};
  Observable<bool> hasError{false};
  Observable<QString> errorMessage;

 Q_SIGNALS:
  void fetchFinished();

 private:
  std::shared_ptr<const core::VadavuvMetricQuery> engine_;
  std::shared_ptr<core::TagSource> tags_;
  WidgetQueryOptions options_;
  int pending_ = 0;
};

}  // namespace vadavuv::ui::components
