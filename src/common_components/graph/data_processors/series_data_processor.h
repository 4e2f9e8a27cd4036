#pragma once

#include "utils/date_time_range.h"
#include "utils/json.h"
#include "widget_spec/vadavuv_variable_with_data.h"
#include "widget_spec/widget_enums.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace vadavuv::ui {
struct GraphConfiguration;
}

namespace vadavuv::ui::components {

// A series asked to fill more empty buckets than SeriesDataProcessor::kMaxFilledBuckets; the
// message is for the user.
class GapFillLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `now` decides the current year of period-over-period charts and resolves presets; the clock
// when not given.
struct SeriesClock {
  std::optional<QDateTime> now = std::nullopt;
  QDateTime current() const;
};

// While one lives on a thread, the processor there keeps the local date-times it works out
// (a row's wall clock, a day's start) for reuse: a chart of many series over the same rows then
// converts each date once rather than once per series. Made for one chart's processing, so a
// change of the machine's zone is seen by the next.
class SeriesDateCacheScope {
 public:
  SeriesDateCacheScope();
  ~SeriesDateCacheScope();
  SeriesDateCacheScope(const SeriesDateCacheScope&) = delete;
  SeriesDateCacheScope& operator=(const SeriesDateCacheScope&) = delete;

 private:
  bool outermost_ = false;
};

// Turns the raw query rows of one chart variable into series rows: one row per bucket of the
// x axis holding the bucket (under "date", "week", "month", "time" or "category"), the value
// under the series value key and again under the metric name, and the metric under "variable".
// Date buckets are local date-times stored as milliseconds since the epoch (a training row's
// wall-clock fields give its bucket). Stateless.
class SeriesDataProcessor {
 public:
  using Clock = SeriesClock;

  // The most day, week or month buckets one series fills with empty points (about 270 years of
  // days); a longer range throws GapFillLimitError instead of filling.
  static constexpr qint64 kMaxFilledBuckets = 100'000;

  // Cumulative variables get their running totals (metric + ".cumulative") written into the
  // caller's rows, which is why `rawData` is not const. A value that is neither text nor a
  // number met there throws, and so does a range too long to fill (GapFillLimitError); every
  // other failure leaves an empty series (logged to the console).
  static ui::VadavuvVariableWithData processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                         bool fillMissingPoints, const ui::GraphConfiguration& config,
                                                         std::vector<Json>& rawData,
                                                         const ui::VadavuvVariable& variable, const Clock& clock = {});
  // The same for rows the caller gives up: they become the result's `data` without a copy (with
  // their running totals).
  static ui::VadavuvVariableWithData processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                         bool fillMissingPoints, const ui::GraphConfiguration& config,
                                                         std::vector<Json>&& rawData,
                                                         const ui::VadavuvVariable& variable, const Clock& clock = {});
  // The same for rows other series hold too: the result's `data` shares them. A cumulative
  // variable, which writes its running totals into its rows, gets a copy of its own.
  static ui::VadavuvVariableWithData processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                         bool fillMissingPoints, const ui::GraphConfiguration& config,
                                                         const ui::SharedRows& rawData,
                                                         const ui::VadavuvVariable& variable, const Clock& clock = {});

  // The bucketing step alone; throws on unreadable input.
  static std::vector<Json> processRawDataToSeriesData(const std::vector<Json>& rows, bool fillMissingPoints,
                                                      bool normalizeYears, const std::optional<QDateTime>& rangeStart,
                                                      const std::optional<QDateTime>& rangeEnd,
                                                      const ui::VadavuvVariable& variable,
                                                      const std::optional<QString>& xAxis, ui::XAxisType xAxisType,
                                                      const Clock& clock = {});

  // The value of one bucket by the variable's calculation type (children use their key).
  static Json calculatedValueForVariable(const ui::VadavuvVariable& variable, const std::vector<Json>& rows,
                                         bool preferKey = false);
  // The same over rows held elsewhere, by address.
  static Json calculatedValueForVariable(const ui::VadavuvVariable& variable, std::span<const Json* const> rows,
                                         bool preferKey = false);

  // Null-valued rows for every day, week or month bucket of the range; none on other axes.
  static std::vector<Json> fillEmptyDateRangeWithNullValues(const ui::VadavuvVariable& variable,
                                                            ui::XAxisType xAxisType, const QDateTime& rangeStart,
                                                            const QDateTime& rangeEnd);
};

// The key under which an axis stores its bucket.
QString seriesBucketKey(ui::XAxisType type);

}  // namespace vadavuv::ui::components
