/*
 * Turns the raw rows of one variable into the series a chart draws: rows keyed by their bucket on
 * the x axis, with statistics computed over them. The processVariableData overloads all lead to
 * processSeriesRows, which settles the time range, writes running totals for a cumulative variable
 * and hands the rows to the processor of the axis type. The totals must be written before rows are
 * grouped, because calculatedValueOfRows reads them back. Date conversions go through a
 * thread-local cache while a SeriesDateCacheScope is alive.
 */
#include "common_components/graph/data_processors/series_data_processor.h"

#include "core/data/row_date.h"
#include "core/query_row.h"
#include "widget_spec/enum_json.h"
#include "vadavuv_ui_library/utils/data_utils.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include <QDebug>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace vadavuv::ui::components {

using ui::CalculationType;
using ui::VadavuvVariable;
using ui::XAxisType;

namespace {

std::string k(const QString& s) { return s.toStdString(); }

// The conversions SeriesDateCacheScope keeps, by the instant (and whether it is UTC) and by day.
struct SeriesDateCache {
  // Index 1 holds UTC instants, index 0 the others. They are kept apart because the same
  // microsecond count has different calendar fields in each.
  std::unordered_map<qint64, QDateTime> wallClocks[2];
  std::unordered_map<qint64, QDateTime> dayStarts;
};
// Null outside a scope, and the converters below then compute each value anew. One pointer per
// thread means the maps need no lock.
thread_local SeriesDateCache* seriesDateCache = nullptr;

QDateTime wallClockOf(const DateTime& date) {
  const auto convert = [&date] {
    const QDateTime q = date.toQDateTime();
    // Rebuilding from date and time alone drops the time zone without shifting the fields: 18:30
    // UTC becomes 18:30 local time.
    return QDateTime(q.date(), q.time());
  };
  if (!seriesDateCache) return convert();
  auto& known = seriesDateCache->wallClocks[date.isUtc() ? 1 : 0];
  const auto it = known.find(date.microseconds());
  if (it != known.end()) return it->second;
  return known.emplace(date.microseconds(), convert()).first->second;
}

// The row's date as a local date-time with the row's own calendar fields: training rows keep
// their wall clock in UTC fields, and a chart shows the wall clock.
std::optional<QDateTime> rowWallClock(const Json& row) {
  const auto date = core::getSuitableDateTimeFromDataPoint(row);
  if (!date) return std::nullopt;
  return wallClockOf(*date);
}

// Uses startOfDay because in some time zones a clock change skips 00:00, and the day then begins
// later.
QDateTime midnight(const QDate& d) {
  if (!seriesDateCache) return d.startOfDay();
  const auto it = seriesDateCache->dayStarts.find(d.toJulianDay());
  if (it != seriesDateCache->dayStarts.end()) return it->second;
  return seriesDateCache->dayStarts.emplace(d.toJulianDay(), d.startOfDay()).first->second;
}
Json msValue(const QDateTime& t) { return Json(t.toMSecsSinceEpoch()); }

// Both bounds are inclusive, and an absent bound leaves its side open.
bool within(const QDateTime& t, const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
  return (!start || t >= *start) && (!end || t <= *end);
}

bool isFiniteNumber(const Json& v) {
  return v.is_number() && (!v.is_number_float() || std::isfinite(v.get<double>()));
}

// Calendar buckets of the date, week and month axes, walked in calendar steps.
struct Period {
  XAxisType type;

  QDate bucketOf(const QDate& d) const {
    switch (type) {
      case XAxisType::week:
        // dayOfWeek is 1 for Monday, so a Thursday (4) moves back 3 days and a Monday stays where
        // it is.
        return d.addDays(1 - d.dayOfWeek());
      case XAxisType::month:
        return QDate(d.year(), d.month(), 1);
      default:
        return d;
    }
  }
  QDate next(const QDate& bucket) const {
    switch (type) {
      case XAxisType::week:
        return bucket.addDays(7);
      case XAxisType::month:
        // A month bucket is the first of its month, so addMonths has no month end to clamp.
        return bucket.addMonths(1);
      default:
        return bucket.addDays(1);
    }
  }
  // Decides whether a whole bucket stays in the range. The week bounds are strict and the month
  // bounds inclusive: a range ending on a Monday at 00:00 leaves that Monday's week out, while one
  // ending on the first of a month at 00:00 keeps that month.
  bool keeps(const QDate& bucket, const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) const {
    switch (type) {
      case XAxisType::week:
        return (!start || midnight(bucket.addDays(6)) > *start) && (!end || midnight(bucket) < *end);
      case XAxisType::month:
        return (!start || midnight(bucket.addMonths(1).addDays(-1)) >= *start) && (!end || midnight(bucket) <= *end);
      default:
        return within(midnight(bucket), start, end);
    }
  }
  QString key() const { return seriesBucketKey(type); }
  // Buckets from the one of `first` to the one of `last`, both included (0 when reversed).
  qint64 bucketsBetween(const QDate& first, const QDate& last) const {
    // Both dates move to their buckets before counting. A Wednesday and the following Tuesday lie
    // in weeks whose Mondays are 7 days apart, which gives 7 / 7 + 1 = 2.
    const QDate a = bucketOf(first);
    const QDate b = bucketOf(last);
    if (b < a) return 0;
    switch (type) {
      case XAxisType::week:
        return a.daysTo(b) / 7 + 1;
      case XAxisType::month:
        // November 2023 to February 2024 is 12 + (2 - 11) + 1 = 4 months.
        return (qint64(b.year()) - a.year()) * 12 + (b.month() - a.month()) + 1;
      default:
        return a.daysTo(b) + 1;
    }
  }
  const char* unitName() const {
    switch (type) {
      case XAxisType::week:
        return "weeks";
      case XAxisType::month:
        return "months";
      default:
        return "days";
    }
  }
};

// Checked before a single row is made: memory and time stay bounded whatever range is asked.
void requireFillableBuckets(const Period& period, const QDate& first, const QDate& last) {
  // A range of exactly kMaxFilledBuckets passes. A reversed range counts 0 and passes too, and the
  // filling loops then add no row.
  if (period.bucketsBetween(first, last) <= SeriesDataProcessor::kMaxFilledBuckets) return;
  // processSeriesRows lets this exception type through while it swallows other failures of the
  // axis processors, so the message reaches its caller.
  throw GapFillLimitError(QStringLiteral("The range is too long to fill its gaps: more than %1 %2. Choose a shorter range.")
                              .arg(QLocale(QLocale::English).toString(SeriesDataProcessor::kMaxFilledBuckets),
                                   QString::fromLatin1(period.unitName()))
                              .toStdString());
}

bool isCalendarAxis(XAxisType t) { return t == XAxisType::date || t == XAxisType::week || t == XAxisType::month; }

// Keeps the calendar date beside the row, so trimming, filling and sorting need not derive it from
// the row's milliseconds.
struct Bucketed {
  QDate bucket;
  Json row;
};

// The keys of a series' rows, converted once per series rather than once per row.
struct SeriesRowKeys {
  SeriesRowKeys(const QString& bucketKey, const VadavuvVariable& v)
      : bucket(k(bucketKey)), value(k(ui::vadavuvVariableSeriesValueKey(v))), metric(k(v.metric)) {}
  std::string bucket, value, metric;
};

// The value is stored under both the series key and the plain metric key, so a reader can use
// either. "variable" holds the metric, also in filled rows.
Json baseRow(const SeriesRowKeys& keys, Json bucket, const Json& value) {
  Json row = Json::object();
  row[keys.bucket] = std::move(bucket);
  row[keys.value] = value;
  row[keys.metric] = value;
  row["variable"] = keys.metric;
  return row;
}

// A composite's children are calculated from the same members as the composite itself and stored
// in the same row, so one row carries one bucket for all its lines. Rows may be a vector of Json
// or a span of pointers, matching the two calculatedValueForVariable overloads.
template <class Rows>
Json valueRow(const SeriesRowKeys& keys, Json bucket, const Rows& rows, const VadavuvVariable& v) {
  Json row = baseRow(keys, std::move(bucket), SeriesDataProcessor::calculatedValueForVariable(v, rows));
  if (v.isComposite()) {
    for (const auto& child : v.children) {
      row[k(ui::vadavuvVariableSeriesValueKey(child, true))] =
          SeriesDataProcessor::calculatedValueForVariable(child, rows, true);
    }
  }
  return row;
}

// The null value keeps the bucket on the axis as a gap, which a 0 would not. Keys of a composite's
// children are not written.
Json fillRow(const SeriesRowKeys& keys, const QDate& bucket) {
  return baseRow(keys, msValue(midnight(bucket)), Json(nullptr));
}

std::vector<Bucketed> fillMissing(std::vector<Bucketed> rows, const Period& period, const VadavuvVariable& v,
                                  const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
  // Without both ends there is no first or last bucket to walk between.
  if (rows.empty() || !start || !end) return rows;
  requireFillableBuckets(period, start->date(), end->date());
  const QDate last = period.bucketOf(end->date());
  std::set<QDate> present;
  for (const auto& r : rows) present.insert(r.bucket);
  const SeriesRowKeys keys(period.key(), v);
  // On a date axis from 1 to 4 March with rows on the 1st and 3rd, this adds null rows for the 2nd
  // and 4th.
  for (QDate b = period.bucketOf(start->date()); b <= last; b = period.next(b)) {
    if (!present.contains(b)) rows.push_back({b, fillRow(keys, b)});
  }
  // The filled rows were appended behind the existing ones, so the date order has to be restored.
  std::stable_sort(rows.begin(), rows.end(), [](const Bucketed& a, const Bucketed& b) { return a.bucket < b.bucket; });
  return rows;
}

// Moves a date into `year`, so that the same week, month or day of different years falls into one
// bucket.
QDate normalizedBucket(const Period& period, const QDate& d, int year) {
  switch (period.type) {
    case XAxisType::week:
      return ui::graph::mondayOfIsoWeek(ui::graph::getIsoWeekAndYear(d).week, year);
    case XAxisType::month:
      return QDate(year, d.month(), 1);
    default: {
      int day = d.day();
      // 29 February does not exist in a common year and would make an invalid QDate. It joins the
      // rows of the 28th instead.
      if (d.month() == 2 && day == 29 && !QDate::isLeapYear(year)) day = 28;
      return QDate(year, d.month(), day);
    }
  }
}

// Groups the rows by bucket, calculates one row per bucket and trims the result to the range.
// After that a cumulative variable is carried forward to the range end, or gaps are filled with
// nulls. The map keeps the buckets in date order, which the use of out.back() as the latest bucket
// relies on.
std::vector<Json> processCalendarAxis(const std::vector<Json>& rows, bool fillMissingPoints, bool normalizeYears,
                                      const std::optional<QDateTime>& start, const std::optional<QDateTime>& end,
                                      const VadavuvVariable& v, const Period& period, int currentYear) {
  // Members by address: the rows outlive the grouping, and a chart of many series groups the
  // same rows once per series.
  std::map<QDate, std::vector<const Json*>> groups;
  // Once years are folded together a bucket no longer tells the original date, so the range is
  // tested on each row's own date before grouping. Otherwise whole buckets are trimmed after it.
  const bool preFilter = normalizeYears && (start || end);
  for (const Json& row : rows) {
    const auto date = rowWallClock(row);
    // A row without a usable date belongs to no bucket and is left out.
    if (!date) continue;
    if (preFilter && !within(*date, start, end)) continue;
    const QDate bucket = normalizeYears ? normalizedBucket(period, date->date(), currentYear) : period.bucketOf(date->date());
    groups[bucket].push_back(&row);
  }

  std::vector<Bucketed> out;
  out.reserve(groups.size());
  const SeriesRowKeys keys(period.key(), v);
  for (const auto& [bucket, members] : groups) {
    out.push_back({bucket, valueRow(keys, msValue(midnight(bucket)), std::span<const Json* const>(members), v)});
  }
  // A bucket at the edge that stays is calculated from all its rows, also those outside the range:
  // a week cut by the range start still shows its full value.
  if (!normalizeYears && (start || end)) {
    std::erase_if(out, [&](const Bucketed& r) { return !period.keeps(r.bucket, start, end); });
  }

  const bool cumulative = v.calculationType == CalculationType::cumulative;
  // A running total holds its level when no new rows arrive, so the last one is repeated up to the
  // range end. This does not depend on fillMissingPoints, and buckets missing between existing
  // rows are not added.
  if (!normalizeYears && cumulative && !out.empty() && end) {
    // A copy, because the push_back below may reallocate `out` and invalidate a reference into it.
    const Bucketed last = out.back();
    requireFillableBuckets(period, last.bucket, end->date());
    const QDate lastBucket = period.bucketOf(end->date());
    const Json value = last.row[k(ui::vadavuvVariableSeriesValueKey(v))];
    for (QDate b = period.next(last.bucket); b <= lastBucket; b = period.next(b)) {
      Json row = baseRow(keys, msValue(midnight(b)), value);
      if (v.isComposite()) {
        for (const auto& child : v.children) {
          const std::string key = k(ui::vadavuvVariableSeriesValueKey(child, true));
          const auto it = last.row.find(key);
          // A child without a value in the last bucket gets no key in the carried rows.
          if (it != last.row.end() && !it->is_null()) row[key] = *it;
        }
      }
      out.push_back({b, std::move(row)});
    }
  } else if (fillMissingPoints && !normalizeYears && !cumulative && !v.isComposite() && !out.empty()) {
    // Running totals, composites and folded years do not come here. The rows return unchanged
    // unless both range ends are set.
    out = fillMissing(std::move(out), period, v, start, end);
  }

  std::vector<Json> series;
  series.reserve(out.size());
  for (auto& r : out) series.push_back(std::move(r.row));
  return series;
}

// Hour, minute and intraDay rows: sorted by time and kept within the range.
std::vector<Json> sortedTimeRows(std::vector<std::pair<QDateTime, Json>> rows, const std::optional<QDateTime>& start,
                                 const std::optional<QDateTime>& end) {
  // The stable sort keeps rows of the same time in their input order.
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Json> out;
  for (auto& [time, row] : rows) {
    if ((start || end) && !within(time, start, end)) continue;
    out.push_back(std::move(row));
  }
  return out;
}

// Cumulative is summed like sum here, as the values collected for an hour are those of the metric
// itself and not the running totals.
double hourValue(CalculationType type, const std::vector<double>& values) {
  switch (type) {
    case CalculationType::average:
      return ui::getAverageForNumberList(values);
    case CalculationType::min:
      return ui::getMinForNumberList(values);
    case CalculationType::max:
      return ui::getMaxForNumberList(values);
    case CalculationType::sum:
    case CalculationType::cumulative:
      return ui::getSumForNumberList(values);
  }
  return 0.0;
}

std::vector<Json> hourRows(const std::map<QDateTime, std::vector<double>>& hours, const VadavuvVariable& v,
                           const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
  std::vector<std::pair<QDateTime, Json>> rows;
  const SeriesRowKeys keys(QStringLiteral("time"), v);
  for (const auto& [hour, values] : hours) {
    rows.emplace_back(hour, baseRow(keys, msValue(hour), Json(hourValue(v.calculationType, values))));
  }
  // The range is tested against the start of the hour, so a range starting at 14:30 drops the
  // 14:00 row with all its values.
  return sortedTimeRows(std::move(rows), start, end);
}

std::vector<Json> processHourAxis(const std::vector<Json>& rows, const std::optional<QDateTime>& start,
                                  const std::optional<QDateTime>& end, const VadavuvVariable& v) {
  std::map<QDateTime, std::vector<double>> hours;
  for (const Json& row : rows) {
    const auto date = rowWallClock(row);
    if (!date) continue;
    const auto it = row.find(k(v.metric));
    // Null and text values are skipped, so an hour with no number at all gets no row.
    if (it == row.end() || !it->is_number()) continue;
    // Minutes are cut off: 14:05 and 14:50 both go to 14:00.
    hours[QDateTime(date->date(), QTime(date->time().hour(), 0))].push_back(it->get<double>());
  }
  return hourRows(hours, v, start, end);
}

std::vector<Json> processMinuteAxis(const std::vector<Json>& rows, const std::optional<QDateTime>& start,
                                    const std::optional<QDateTime>& end, const VadavuvVariable& v) {
  std::vector<std::pair<QDateTime, Json>> out;
  const SeriesRowKeys keys(QStringLiteral("time"), v);
  for (const Json& row : rows) {
    const auto date = rowWallClock(row);
    if (!date) continue;
    const auto it = row.find(keys.metric);
    // Nothing is grouped on this axis: each dated row gives one point. A row without the metric
    // stays as a null point, unlike on the hour axis.
    out.emplace_back(*date, baseRow(keys, msValue(*date), it == row.end() ? Json(nullptr) : *it));
  }
  return sortedTimeRows(std::move(out), start, end);
}

// Expects the metric's field to be an object from sample time to value. Samples are pooled by hour
// of day whatever their date, and the hours are then laid on the date of the first sample
// accepted.
std::vector<Json> processIntraDayAxis(const std::vector<Json>& rows, const std::optional<QDateTime>& start,
                                      const std::optional<QDateTime>& end, const VadavuvVariable& v) {
  std::map<int, std::vector<double>> byHour;
  std::optional<QDate> firstDate;
  for (const Json& row : rows) {
    const auto it = row.is_object() ? row.find(k(v.metric)) : row.end();
    if (!row.is_object() || it == row.end() || !it->is_object()) continue;
    for (auto point = it->begin(); point != it->end(); ++point) {
      const Json& value = point.value();
      // Zero samples are dropped before their time is parsed, so they neither pull an average down
      // nor settle the date.
      if (value.is_number() && value.get<double>() == 0.0) continue;
      const auto time = core::parseIsoDateTime(QString::fromStdString(point.key()));
      // One unreadable time ends the whole series: processSeriesRows catches this and leaves the
      // series empty.
      if (!time) throw std::invalid_argument("sample time \"" + point.key() + "\" is no date-time");
      const QDateTime q = time->toQDateTime();
      // Set before the value is checked, so a null sample can settle the date too.
      if (!firstDate) firstDate = q.date();
      if (value.is_number()) byHour[q.time().hour()].push_back(value.get<double>());
    }
  }
  if (!firstDate) return {};
  std::map<QDateTime, std::vector<double>> hours;
  // If the first sample is from the 3rd at 09:10 and another from the 4th at 09:40, both count in
  // the 09:00 row of the 3rd.
  for (const auto& [hour, values] : byHour) hours[QDateTime(*firstDate, QTime(hour, 0))] = values;
  return hourRows(hours, v, start, end);
}

std::vector<Json> processCategoryAxis(const std::vector<Json>& rows, const std::optional<QString>& xAxis,
                                      const VadavuvVariable& v) {
  std::map<QString, std::vector<Json>> groups;  // QString orders by code unit: plain character order
  for (const Json& row : rows) {
    // Rows for which the lookup finds no category gather under "none". No time range applies on
    // this axis.
    groups[ui::findValueFromMap(row, xAxis.value_or(QString())).value_or(QStringLiteral("none"))].push_back(row);
  }
  std::vector<Json> out;
  const SeriesRowKeys keys(QStringLiteral("category"), v);
  for (const auto& [category, members] : groups) out.push_back(valueRow(keys, k(category), members, v));
  return out;
}

// Running totals under metric + ".cumulative", written into the caller's rows; returns the
// rows in date order.
std::vector<std::size_t> writeRunningTotals(std::vector<Json>& rows, const VadavuvVariable& v, bool byYear) {
  // Indexes are sorted instead of rows, so the caller's vector keeps its order while the totals
  // run by date.
  std::vector<std::size_t> order(rows.size());
  std::vector<std::optional<QDateTime>> dates(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    order[i] = i;
    dates[i] = rows[i].is_object() ? rowWallClock(rows[i]) : std::nullopt;
  }
  const QDateTime epoch = QDateTime::fromMSecsSinceEpoch(0);
  // Undated rows sort as if they were from the epoch, which puts them ahead of rows with later
  // dates.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return dates[a].value_or(epoch) < dates[b].value_or(epoch); });

  const std::string metric = k(v.metric);
  const std::string totalKey = k(v.metric + QStringLiteral(".cumulative"));
  double total = 0.0;
  std::optional<int> year;
  for (std::size_t i : order) {
    Json& row = rows[i];
    if (!row.is_object()) continue;
    // Totals restart with each year, and undated rows get none. Values of 5 in December 2022, then
    // 3 and 4 in January 2023, give the totals 5, 3 and 7.
    if (byYear) {
      if (!dates[i]) continue;
      if (year != dates[i]->date().year()) {
        year = dates[i]->date().year();
        total = 0.0;
      }
    }
    const auto it = row.find(metric);
    // A missing, null or text value leaves the row without a total and does not interrupt the
    // running sum.
    if (it == row.end() || it->is_null() || it->is_string()) continue;
    if (!it->is_number()) {
      // Raised outside the try block of processSeriesRows, so unlike a failure in an axis
      // processor it reaches the caller.
      throw std::invalid_argument("running total of " + metric + " met a value that is no number: " + it->dump());
    }
    total += it->get<double>();
    row[totalKey] = total;
  }
  return order;
}

QString printable(const std::optional<QDateTime>& t) {
  return t ? t->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

}  // namespace

// A nested scope finds the pointer already set and shares the outer scope's cache.
SeriesDateCacheScope::SeriesDateCacheScope() : outermost_(seriesDateCache == nullptr) {
  if (outermost_) seriesDateCache = new SeriesDateCache;
}

SeriesDateCacheScope::~SeriesDateCacheScope() {
  // The scope that made the cache is the one that frees it. It has to end on the thread it began
  // on, since the pointer is thread-local.
  if (!outermost_) return;
  delete seriesDateCache;
  seriesDateCache = nullptr;
}

// Without a set `now` each call reads the wall clock again, so two calls can return different
// times.
QDateTime SeriesClock::current() const { return now.value_or(QDateTime::currentDateTime()); }

// The correlation calculator recognizes buckets by these same five keys, so a key added here has
// to be added to kBucketKeys there too.
QString seriesBucketKey(XAxisType type) {
  switch (type) {
    case XAxisType::date:
      return QStringLiteral("date");
    case XAxisType::week:
      return QStringLiteral("week");
    case XAxisType::month:
      return QStringLiteral("month");
    case XAxisType::category:
      return QStringLiteral("category");
    case XAxisType::intraDay:
    case XAxisType::minute:
    case XAxisType::hour:
      return QStringLiteral("time");
  }
  return QStringLiteral("date");
}

namespace {

// The two overloads let the template below walk rows held by value and rows held by address with
// the same loop.
const Json& seriesRowOf(const Json& row) { return row; }
const Json& seriesRowOf(const Json* row) { return *row; }

template <class Rows>
Json calculatedValueOfRows(const VadavuvVariable& v, const Rows& rows, bool preferKey) {
  const QString key = ui::vadavuvVariableRawValueKey(v, preferKey);
  switch (v.calculationType) {
    case CalculationType::average:
      return Json(ui::getAverageForVariable(key, rows));
    case CalculationType::min:
      return ui::getMinForVariable(key, rows);
    case CalculationType::max:
      return ui::getMaxForVariable(key, rows);
    case CalculationType::sum:
      return ui::getSumForVariable(key, rows);
    case CalculationType::cumulative: {
      // Reads the totals stored by writeRunningTotals. Members with totals 5, 8 and 12 give 12,
      // which is the closing total as long as no value is negative. The search starts at 0, so a
      // group without a positive finite total gives 0.
      const std::string totalKey = k(key + QStringLiteral(".cumulative"));
      Json best = 0;
      for (const auto& entry : rows) {
        const Json& row = seriesRowOf(entry);
        if (!row.is_object()) continue;
        const auto it = row.find(totalKey);
        if (it != row.end() && isFiniteNumber(*it) && it->get<double>() > best.get<double>()) best = *it;
      }
      return best;
    }
  }
  return Json(0);
}

}  // namespace

Json SeriesDataProcessor::calculatedValueForVariable(const VadavuvVariable& v, const std::vector<Json>& rows,
                                                     bool preferKey) {
  return calculatedValueOfRows(v, rows, preferKey);
}

Json SeriesDataProcessor::calculatedValueForVariable(const VadavuvVariable& v, std::span<const Json* const> rows,
                                                     bool preferKey) {
  return calculatedValueOfRows(v, rows, preferKey);
}

// Gives one null row per bucket for a series without raw rows: 1 to 3 March on a date axis makes
// three. Hour, minute, intraDay and category axes get an empty result.
std::vector<Json> SeriesDataProcessor::fillEmptyDateRangeWithNullValues(const VadavuvVariable& v, XAxisType type,
                                                                        const QDateTime& start, const QDateTime& end) {
  if (!isCalendarAxis(type)) return {};
  const Period period{type};
  requireFillableBuckets(period, start.date(), end.date());
  std::vector<Json> out;
  const QDate last = period.bucketOf(end.date());
  const SeriesRowKeys keys(period.key(), v);
  for (QDate b = period.bucketOf(start.date()); b <= last; b = period.next(b)) out.push_back(fillRow(keys, b));
  return out;
}

// Picks the processor of the axis type. Gap filling, year folding and the clock matter to the
// calendar axes alone; folded rows land in the clock's current year. The category axis is the one
// that uses `xAxis`, and it ignores the range.
std::vector<Json> SeriesDataProcessor::processRawDataToSeriesData(
    const std::vector<Json>& rows, bool fillMissingPoints, bool normalizeYears, const std::optional<QDateTime>& start,
    const std::optional<QDateTime>& end, const VadavuvVariable& v, const std::optional<QString>& xAxis, XAxisType type,
    const Clock& clock) {
  switch (type) {
    case XAxisType::date:
    case XAxisType::week:
    case XAxisType::month:
      return processCalendarAxis(rows, fillMissingPoints, normalizeYears, start, end, v, Period{type},
                                 clock.current().date().year());
    case XAxisType::category:
      return processCategoryAxis(rows, xAxis, v);
    case XAxisType::hour:
      return processHourAxis(rows, start, end, v);
    case XAxisType::minute:
      return processMinuteAxis(rows, start, end, v);
    case XAxisType::intraDay:
      return processIntraDayAxis(rows, start, end, v);
  }
  return {};
}

namespace {

// `giveUp`: the caller's rows move into the result's data rather than being copied there.
// `sharedRows`: rows held elsewhere too, taken into the result's data as they are (never with
// a cumulative variable, whose rows change); `rawData` is then not read.
ui::VadavuvVariableWithData processSeriesRows(const std::optional<DateTimeRange>& callerRange, bool fillMissingPoints,
                                              const ui::GraphConfiguration& config, std::vector<Json>& rawData,
                                              bool giveUp, const VadavuvVariable& v,
                                              const SeriesDataProcessor::Clock& clock,
                                              const ui::SharedRows* sharedRows = nullptr) {
  // Read once, so that the relative ranges of the variable, the configuration and the children all
  // resolve against the same instant.
  const QDateTime now = clock.current();
  std::optional<QDateTime> start;
  std::optional<QDateTime> end;
  const auto take = [&](const DateTimeRange& r) {
    start = r.start;
    end = r.end;
  };
  // The most specific range wins: the variable's own, then the configuration's, then the caller's.
  // With none of them both ends stay open.
  if (v.timeRange) {
    take(v.timeRange->toDateTimeRangeAt(now));
  } else if (config.timeRange) {
    take(config.timeRange->toDateTimeRangeAt(now));
  } else if (callerRange) {
    take(*callerRange);
  }
  // A composite without its own range is widened to cover its children. A configuration range of 1
  // to 10 March and a child range of 25 February to 5 March give 25 February to 10 March.
  if (v.isComposite() && !v.timeRange) {
    for (const auto& child : v.children) {
      if (!child.timeRange) continue;
      const auto r = child.timeRange->toDateTimeRangeAt(now);
      if (!start || r.start < *start) start = r.start;
      if (!end || r.end > *end) end = r.end;
    }
  }

  ui::VadavuvVariableWithData result;
  result.variable = v;
  result.dataPointCount = 0;
  // With shared rows `rawData` is an empty placeholder, so emptiness has to be read from the
  // shared rows.
  if (sharedRows ? sharedRows->empty() : rawData.empty()) {
    if (fillMissingPoints && start && end) {
      result.seriesData = SeriesDataProcessor::fillEmptyDateRangeWithNullValues(v, config.xAxisType, *start, *end);
    }
    result.statistics = ui::MetricStatistics::empty();
    return result;
  }

  std::vector<Json> working;
  // Must run before rawData is moved or copied into the result, so that result.data carries the
  // totals too. `working` is a separate copy in date order, while result.data keeps the input
  // order.
  if (v.calculationType == CalculationType::cumulative) {
    const auto order = writeRunningTotals(rawData, v, config.periodOverPeriodComparison);
    working.reserve(order.size());
    for (std::size_t i : order) working.push_back(rawData[i]);
  }
  if (sharedRows) {
    result.data = *sharedRows;
  } else if (giveUp) {
    result.data = std::move(rawData);
  } else {
    result.data = rawData;
  }
  // Refers into result.data or `working`, so neither may change until the series has been made.
  const std::vector<Json>& rows = v.calculationType == CalculationType::cumulative ? working : result.data.rows();

  try {
    result.seriesData = SeriesDataProcessor::processRawDataToSeriesData(
        rows, fillMissingPoints, config.periodOverPeriodComparison, start, end, v, config.xAxis, config.xAxisType, clock);
  } catch (const GapFillLimitError&) {
    // Must be caught ahead of std::exception below, which would otherwise turn the message for the
    // user into an empty chart.
    throw;
  } catch (const std::exception& e) {
    qDebug().noquote() << QStringLiteral("SeriesDataProcessor: failed to process %1 for %2 axis: %3")
                              .arg(v.metric, ui::enumName(config.xAxisType), QString::fromUtf8(e.what()));
    result.seriesData.clear();
  }
  if (config.xAxisType == XAxisType::week && result.seriesData.empty()) {
    qDebug().noquote() << QStringLiteral(
                              "SeriesDataProcessor: weekly processing produced no series data for %1. rawData=%2, "
                              "rangeStart=%3, rangeEnd=%4, fillMissingPoints=%5, normalizeYears=%6")
                              .arg(v.metric)
                              .arg(result.data.size())
                              .arg(printable(start), printable(end),
                                   fillMissingPoints ? QStringLiteral("true") : QStringLiteral("false"),
                                   config.periodOverPeriodComparison ? QStringLiteral("true") : QStringLiteral("false"));
  }

  // The raw rows stay in the result even when no series could be made from them.
  if (result.seriesData.empty()) {
    result.statistics = ui::MetricStatistics::empty();
    return result;
  }
  // Statistics cover the series rows and not the raw ones: on a date axis an average is taken over
  // the daily values.
  result.statistics = ui::MetricStatistics::fromData(result.seriesData, ui::vadavuvVariableSeriesValueKey(v));
  if (v.isComposite()) {
    ui::ChildMetricStatistics children;
    for (const auto& child : v.children) {
      // The same key under which valueRow stores the child's value in each bucket row.
      const QString key = ui::vadavuvVariableSeriesValueKey(child, true);
      children.emplace_back(key, ui::MetricStatistics::fromData(result.seriesData, key));
    }
    result.childMetricStatistics = std::move(children);
  }
  return result;
}

}  // namespace

// For a cumulative variable the caller's rows gain the running total key. They are then copied
// into the result, so the caller keeps them.
ui::VadavuvVariableWithData SeriesDataProcessor::processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                                     bool fillMissingPoints,
                                                                     const ui::GraphConfiguration& config,
                                                                     std::vector<Json>& rawData,
                                                                     const VadavuvVariable& v, const Clock& clock) {
  return processSeriesRows(callerRange, fillMissingPoints, config, rawData, false, v, clock);
}

// The caller's rows end up in the result's data without a copy and should not be read afterwards.
ui::VadavuvVariableWithData SeriesDataProcessor::processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                                     bool fillMissingPoints,
                                                                     const ui::GraphConfiguration& config,
                                                                     std::vector<Json>&& rawData,
                                                                     const VadavuvVariable& v, const Clock& clock) {
  return processSeriesRows(callerRange, fillMissingPoints, config, rawData, true, v, clock);
}

ui::VadavuvVariableWithData SeriesDataProcessor::processVariableData(const std::optional<DateTimeRange>& callerRange,
                                                                     bool fillMissingPoints,
                                                                     const ui::GraphConfiguration& config,
                                                                     const ui::SharedRows& rawData,
                                                                     const VadavuvVariable& v, const Clock& clock) {
  // Running totals are written into the rows, which must not happen to rows others hold, so a
  // cumulative variable works on its own copy and gives that up to the result.
  if (v.calculationType == CalculationType::cumulative) {
    std::vector<Json> own = rawData.rows();
    return processSeriesRows(callerRange, fillMissingPoints, config, own, true, v, clock);
  }
  // Fills the reference parameter only; the rows themselves come in through the last argument.
  std::vector<Json> unused;
  return processSeriesRows(callerRange, fillMissingPoints, config, unused, false, v, clock, &rawData);
}

}  // namespace vadavuv::ui::components
