#include "core/vadavuv_metric_query.h"

#include <QSet>

#include <mutex>

#include "core/data/apply_filter.h"
#include "core/data/order_by_list.h"
#include "core/custom_metric_source.h"
#include "core/data/row_date.h"
#include "core/day_merge.h"
#include "core/instant_spans.h"
#include "core/local_days.h"
#include "core/domain_reader.h"
#include "core/query_row_sources.h"
#include "core/query_table.h"
#include "core/tag_source.h"
#include "utils/work_pool.h"
#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <unordered_map>

namespace vadavuv::core {

namespace {

bool isTagFilter(const ui::VadavuvFilter& f) { return f.metric.endsWith(QLatin1String("tags")); }

void addDomain(QStringList& domains, const QString& domain) {
  if (!domains.contains(domain)) domains << domain;
}

// The local date-time of a bucket start built from the date's own calendar fields.
DateTime bucketStart(const DateTime& date, ui::RollupTimeframe timeframe) {
  const QDateTime q = date.toQDateTime();
  QDate d = q.date();
  const QTime t = q.time();
  int h = t.hour(), m = t.minute(), s = t.second();
  using TF = ui::RollupTimeframe;
  switch (timeframe) {
    case TF::record:
    case TF::second: break;
    case TF::fiveSecond: s -= s % 5; break;
    case TF::min: s = 0; break;
    case TF::fiveMin: m -= m % 5; s = 0; break;
    case TF::hour: m = s = 0; break;
    case TF::day: h = m = s = 0; break;
    case TF::week: d = d.addDays(1 - d.dayOfWeek()); h = m = s = 0; break;
    case TF::month: d = QDate(d.year(), d.month(), 1); h = m = s = 0; break;
    case TF::year: d = QDate(d.year(), 1, 1); h = m = s = 0; break;
  }
  // Whole-day buckets start where Qt says the day starts (a day can begin in a daylight-saving gap).
  if (h == 0 && m == 0 && s == 0) return DateTime::fromQDateTime(d.startOfDay(Qt::LocalTime));
  return DateTime::fromQDateTime(QDateTime(d, QTime(h, m, s), Qt::LocalTime));
}

QString keysText(const QueryRow& row) {
  QStringList keys;
  if (row.is_object())
    for (auto it = row.begin(); it != row.end(); ++it) keys << QString::fromStdString(it.key());
  return QLatin1Char('[') + keys.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// The value under `key` in a bucket's row: rows of one reader share their keys' order, so the
// entry at the first row's place is tried before a search.
const Json* bucketValue(const QueryRow& row, const std::string& key, std::size_t at) {
  const auto& entries = row.get_ref<const Json::object_t&>();
  if (at < entries.size()) {
    const auto& entry = *(entries.begin() + static_cast<std::ptrdiff_t>(at));
    if (entry.first == key) return &entry.second;
  }
  const auto it = row.find(key);
  return it == row.end() ? nullptr : &*it;
}

// Takes `first` (the first row's value) where the bucket has no numbers under the key.
Json rollUpKey(const std::vector<QueryRow*>& rows, const std::string& key, std::size_t at, Json& first,
               ui::RollupType type) {
  using RT = ui::RollupType;
  if (type == RT::count) return static_cast<qint64>(rows.size());
  std::size_t numbers = 0;
  double dsum = 0.0;
  qint64 isum = 0;
  bool integers = true;
  const Json* best = nullptr;
  for (const QueryRow* r : rows) {
    const Json* n = bucketValue(*r, key, at);
    if (!n || !n->is_number()) continue;
    ++numbers;
    const double d = n->get<double>();
    switch (type) {
      case RT::avg: dsum += d; break;
      case RT::min:
        if (!best || d < best->get<double>()) best = n;
        break;
      case RT::max:
        if (!best || d > best->get<double>()) best = n;
        break;
      case RT::sum:
        integers = integers && n->is_number_integer();
        if (n->is_number_integer()) isum += n->get<qint64>();
        dsum += d;
        break;
      case RT::count: break;
    }
  }
  if (numbers == 0) return std::move(first);
  switch (type) {
    case RT::avg: return dsum / static_cast<double>(numbers);
    case RT::min:
    case RT::max: return *best;
    case RT::sum: return integers ? Json(isum) : Json(dsum);
    case RT::count: break;
  }
  return first;
}

// Whole-day buckets of local instants, each bucket's span worked out once: a bucket is every
// instant from its start to the next bucket's start, so the rows of one day, week or month
// need the calendar only once.
class WholeDayBuckets {
 public:
  explicit WholeDayBuckets(ui::RollupTimeframe timeframe) : timeframe_(timeframe) {}

  DateTime startOf(const DateTime& t) {
    if (t.isUtc()) return bucketStart(t, timeframe_);
    const qint64 us = t.microseconds();
    if (timeframe_ == ui::RollupTimeframe::day)
      if (const auto day = days_.plainDay(us)) return DateTime::fromMicroseconds(day->first, false);
    if (const DateTime* known = spans_.find(us)) return *known;
    const DateTime start = bucketStart(t, timeframe_);
    const QDate first = start.toQDateTime().date();
    QDate next;
    using TF = ui::RollupTimeframe;
    switch (timeframe_) {
      case TF::week: next = first.addDays(7); break;
      case TF::month: next = first.addMonths(1); break;
      case TF::year: next = first.addYears(1); break;
      default: next = first.addDays(1); break;
    }
    const qint64 from = start.microseconds();
    const qint64 to = DateTime::fromQDateTime(next.startOfDay(Qt::LocalTime)).microseconds();
    spans_.keep(from, to, us, start);
    return start;
  }

 private:
  ui::RollupTimeframe timeframe_;
  LocalDays days_;
  InstantSpans<DateTime> spans_;  // the buckets' starts
};

std::optional<QStringList> filterIntegrations(const MetricQueryOptions& options) {
  const QSet<QString> integrationSet = extractIntegrationsFromFilters(options.filters);
  if (integrationSet.isEmpty()) return std::nullopt;
  return QStringList(integrationSet.begin(), integrationSet.end());
}

// What each domain is asked, for the names after custom metrics added theirs.
DomainReadRequest domainReadRequest(const QStringList& metrics, const DateTimeRange& range,
                                    const MetricQueryOptions& options, const std::optional<QStringList>& integrations) {
  DomainReadRequest request;
  request.start = range.start;
  request.end = range.end;
  request.requestedNames = metrics;
  request.integrations = integrations;
  for (const QString& name : metrics)
    if (!name.contains(QLatin1String("custom."))) request.variables << name;
  for (const auto& f : options.filters) request.variables << f.metric;
  return request;
}

bool isSubDay(ui::RollupTimeframe tf) {
  using TF = ui::RollupTimeframe;
  return tf == TF::second || tf == TF::fiveSecond || tf == TF::min || tf == TF::fiveMin || tf == TF::hour;
}

// Where a table's rows take their date: the key getSuitableDateTimeFromDataPoint tries first,
// when every row holds a local date-time there (then that is every row's date). None sends
// the table's rows the way of all rows.
std::optional<std::size_t> tableDateColumn(const QueryTable& table) {
  std::vector<std::string> keys;
  keys.reserve(table.columnCount());
  for (std::size_t c = 0; c < table.columnCount(); ++c) keys.push_back(table.key(c));
  const auto c = firstDateKey(keys);
  if (!c || table.isConstant(*c) || table.kind(*c) != QueryTable::Kind::localDateTime) return std::nullopt;
  for (std::size_t r = 0; r < table.rowCount(); ++r)
    if (!table.holdsValue(*c, r)) return std::nullopt;
  return c;
}

// A table whose rows all name one domain (applyRollupPerDomain then rolls them up together).
bool tableOfOneDomain(const QueryTable& table) {
  for (std::size_t c = 0; c < table.columnCount(); ++c)
    if (table.key(c) == "domainType") return table.isConstant(c) && table.value(c, 0).is_string();
  return false;
}

// Each row's bucket by its index, and per bucket its start, first row and size.
struct TableBuckets {
  std::vector<std::uint32_t> ofRow;
  std::vector<DateTime> starts;
  std::vector<std::size_t> firstRows;
  std::vector<std::size_t> sizes;
};

TableBuckets bucketTableRows(const QueryTable& table, std::size_t dateColumn, ui::RollupTimeframe timeframe) {
  TableBuckets b;
  b.ofRow.reserve(table.rowCount());
  std::unordered_map<qint64, std::uint32_t> index;
  std::optional<WholeDayBuckets> wholeDays;
  if (!isSubDay(timeframe)) wholeDays.emplace(timeframe);
  for (std::size_t r = 0; r < table.rowCount(); ++r) {
    const DateTime date = DateTime::fromMicroseconds(table.integer(dateColumn, r), false);
    const DateTime start = wholeDays ? wholeDays->startOf(date) : bucketStart(date, timeframe);
    // Rows come in runs of one bucket: the last row's is tried before the index.
    std::uint32_t bucket = 0;
    if (!b.ofRow.empty() && b.starts[b.ofRow.back()].microseconds() == start.microseconds()) {
      bucket = b.ofRow.back();
    } else {
      const auto [it, inserted] = index.try_emplace(start.microseconds(), static_cast<std::uint32_t>(b.starts.size()));
      if (inserted) {
        b.starts.push_back(start);
        b.firstRows.push_back(r);
        b.sizes.push_back(0);
      }
      bucket = it->second;
    }
    b.ofRow.push_back(bucket);
    ++b.sizes[bucket];
  }
  return b;
}

// The number columns' roll-ups per bucket, in flat arrays at [bucket * columns + column's place],
// each row taken in the rows' order as rollUpKey takes them.
struct TableSums {
  std::vector<std::size_t> columns;
  std::vector<std::uint32_t> counts;  // rows with a number
  std::vector<qint64> integers;       // sums of an integer column
  std::vector<double> reals;          // sums (of an average too)
  std::vector<std::size_t> best;      // the row of the least or greatest number
};

TableSums sumTableColumns(const QueryTable& table, const TableBuckets& buckets, ui::RollupType type) {
  using RT = ui::RollupType;
  TableSums s;
  for (std::size_t c = 0; c < table.columnCount(); ++c)
    if (table.isNumberColumn(c)) s.columns.push_back(c);
  const std::size_t width = s.columns.size();
  const std::size_t cells = buckets.starts.size() * width;
  s.counts.assign(cells, 0);
  s.integers.assign(cells, 0);
  s.reals.assign(cells, 0.0);
  s.best.assign(cells, 0);
  for (std::size_t j = 0; j < width; ++j) {
    const std::size_t c = s.columns[j];
    const bool integers = table.kind(c) == QueryTable::Kind::integer;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
      if (!table.holdsValue(c, r)) continue;
      const std::size_t at = buckets.ofRow[r] * width + j;
      const double d = table.number(c, r);
      switch (type) {
        case RT::avg: s.reals[at] += d; break;
        case RT::min:
          if (s.counts[at] == 0 || d < table.number(c, s.best[at])) s.best[at] = r;
          break;
        case RT::max:
          if (s.counts[at] == 0 || d > table.number(c, s.best[at])) s.best[at] = r;
          break;
        case RT::sum:
          if (integers) s.integers[at] += table.integer(c, r);
          s.reals[at] += d;
          break;
        case RT::count: break;
      }
      ++s.counts[at];
    }
  }
  return s;
}

// The rolled-up rows as applyRollup makes them of the table's rows, as a table of one row a
// bucket: each bucket's first row with every number rolled up, and its date last: the bucket's
// start, or with `days` each bucket's day, as mergeRowsByDay then dates the rows. A key goes to
// one column, so the rows' keys are not copied row by row until a reader asks for a row.
QueryTable tableBucketTable(const QueryTable& table, const TableBuckets& buckets, const TableSums& sums,
                            ui::RollupType type, const std::vector<DateTime>* days) {
  using RT = ui::RollupType;
  using Kind = QueryTable::Kind;
  constexpr std::size_t kConstant = static_cast<std::size_t>(-1);
  std::vector<std::ptrdiff_t> place(table.columnCount(), -1);
  for (std::size_t j = 0; j < sums.columns.size(); ++j) place[sums.columns[j]] = static_cast<std::ptrdiff_t>(j);
  QueryTable out;
  // Where each column goes: a constant stays one, a counted key holds its bucket's size, an
  // average is real.
  std::vector<std::size_t> to(table.columnCount(), kConstant);
  std::vector<bool> counted(table.columnCount(), false);
  for (std::size_t c = 0; c < table.columnCount(); ++c) {
    const std::string& key = table.key(c);
    counted[c] = type == RT::count && key != "domainType";
    if (table.isConstant(c) && !counted[c]) {
      out.addConstant(key, table.value(c, 0));
      continue;
    }
    Kind kind = table.isConstant(c) ? Kind::integer : table.kind(c);
    if (counted[c]) kind = Kind::integer;
    else if (type == RT::avg && table.isNumberColumn(c)) kind = Kind::real;
    to[c] = out.addColumn(key, kind);
  }
  const std::size_t dateColumn = out.addColumn("date", Kind::localDateTime);
  out.reserve(buckets.starts.size());
  for (std::size_t k = 0; k < buckets.starts.size(); ++k) {
    const std::size_t r = buckets.firstRows[k];
    const std::size_t size = buckets.sizes[k];
    for (std::size_t c = 0; c < table.columnCount(); ++c) {
      const std::size_t o = to[c];
      if (o == kConstant) continue;
      const std::size_t at = k * sums.columns.size() + static_cast<std::size_t>(std::max<std::ptrdiff_t>(place[c], 0));
      if (!table.has(c, r)) {
        out.addAbsent(o);
      } else if (counted[c]) {
        out.addInteger(o, static_cast<qint64>(size));
      } else if (size > 1 && place[c] >= 0 && sums.counts[at] > 0) {
        switch (type) {
          case RT::avg: out.addReal(o, sums.reals[at] / static_cast<double>(sums.counts[at])); break;
          case RT::min:
          case RT::max: out.addCell(o, table, c, sums.best[at]); break;
          case RT::sum:
            if (table.kind(c) == Kind::integer) out.addInteger(o, sums.integers[at]);
            else out.addReal(o, sums.reals[at]);
            break;
          case RT::count: break;
        }
      } else if (type == RT::avg && table.isNumberColumn(c)) {
        // One number rolled up as rollUpKey would: an average is real.
        if (table.holdsValue(c, r)) out.addReal(o, table.number(c, r));
        else out.addNull(o);
      } else {
        out.addCell(o, table, c, r);
      }
    }
    out.addLocalDateTime(dateColumn, (days ? (*days)[k] : buckets.starts[k]).microseconds());
    out.endRow();
  }
  return out;
}

// The table's roll-up as a table of its buckets, merged by day as mergeRowsByDay merges it where
// `merge` is given and the rows allow (then `merged`): the rows of one domain in buckets of whole
// days or shorter are one row a day each, so the merge only dates each row by its day. None
// where the rows take the rows' way: a key that mergeRowsByDay reads a date from before "date"
// (then no merge), a "date" key of the rows' own, too few rows, rows of several domains.
std::optional<QueryTable> rollUpTableBuckets(const QueryTable& table, ui::RollupType type, ui::RollupTimeframe timeframe,
                                             std::optional<MergeKey> merge, bool& merged) {
  merged = false;
  const std::optional<std::size_t> dateColumn = tableDateColumn(table);
  if (table.rowCount() <= 1 || timeframe == ui::RollupTimeframe::record || !dateColumn || !tableOfOneDomain(table))
    return std::nullopt;
  for (std::size_t c = 0; c < table.columnCount(); ++c) {
    const std::string& key = table.key(c);
    if (key == "date") return std::nullopt;
    if (key == "time" || key == "week" || key == "month") merge.reset();
  }
  const TableBuckets buckets = bucketTableRows(table, *dateColumn, timeframe);
  for (const DateTime& start : buckets.starts)
    if (start.isUtc()) return std::nullopt;
  const TableSums sums = sumTableColumns(table, buckets, type);
  if (!merge) return tableBucketTable(table, buckets, sums, type, nullptr);
  std::vector<DateTime> days;
  days.reserve(buckets.starts.size());
  MergeDays calendar;
  for (const DateTime& start : buckets.starts) {
    days.push_back(*merge == MergeKey::calendarDay ? calendar.dayOf(start) : start);
    if (days.back().isUtc()) return std::nullopt;
  }
  merged = true;
  return tableBucketTable(table, buckets, sums, type, &days);
}

// The same as rows: where the table's rows take the rows' way, applyRollupPerDomain of them.
QueryRows rollUpTableRows(const QueryTable& table, ui::RollupType type, ui::RollupTimeframe timeframe,
                          std::optional<MergeKey> merge, bool& merged) {
  if (const std::optional<QueryTable> buckets = rollUpTableBuckets(table, type, timeframe, merge, merged))
    return buckets->rows(0);
  return applyRollupPerDomain(table.rows(), type, timeframe);
}

}  // namespace

QStringList metricQueryDomains(const QStringList& metrics) {
  QStringList domains;
  for (const QString& name : metrics) {
    if (name.contains(QLatin1String("custom"))) {
      addDomain(domains, QStringLiteral("custom"));
    } else if (name.startsWith(QLatin1String("wellness."))) {
      addDomain(domains, QStringLiteral("wellness"));
    } else {
      addDomain(domains, name.section(QLatin1Char('.'), 0, 0));
    }
  }
  return domains;
}

QueryRows applyRollup(QueryRows rows, ui::RollupType type, ui::RollupTimeframe timeframe) {
  if (rows.size() <= 1 || timeframe == ui::RollupTimeframe::record) return rows;
  struct Bucket {
    DateTime start;
    std::vector<QueryRow*> rows;
  };
  std::vector<Bucket> buckets;
  std::unordered_map<qint64, std::size_t> index;
  std::optional<WholeDayBuckets> wholeDays;
  if (!isSubDay(timeframe)) wholeDays.emplace(timeframe);
  for (QueryRow& row : rows) {
    std::optional<DateTime> date;
    try {
      date = getSuitableDateTimeFromDataPoint(row);
    } catch (const RowDateError& e) {
      getLogger().warning(QStringLiteral("Skipping data point with unreadable date: ") + QString::fromUtf8(e.what()));
      continue;
    }
    if (!date) {
      getLogger().warning(QStringLiteral("Skipping data point without date: ") + keysText(row));
      continue;
    }
    const DateTime start = wholeDays ? wholeDays->startOf(*date) : bucketStart(*date, timeframe);
    auto [it, inserted] = index.try_emplace(start.microseconds(), buckets.size());
    if (inserted) buckets.push_back(Bucket{start, {}});
    buckets[it->second].rows.push_back(&row);
  }
  QueryRows out;
  out.reserve(buckets.size());
  for (const Bucket& b : buckets) {
    // The first row becomes the bucket's row: its keys stay in their order and place, each
    // value rolled up (taken as it is where it is not summed: the rows are ours), the date the
    // bucket's start. No key is copied, so a day of one row costs no allocation.
    QueryRow& row = *b.rows.front();
    auto& entries = row.get_ref<Json::object_t&>();
    bool dated = false;
    for (std::size_t k = 0; k < entries.size(); ++k) {
      auto& [key, value] = *(entries.begin() + static_cast<std::ptrdiff_t>(k));
      if (key == "date") {
        value = dateTimeValue(b.start);
        dated = true;
      } else if (key == "domainType") {
        continue;
      } else if (b.rows.size() > 1 || type == ui::RollupType::count) {
        Json rolled = rollUpKey(b.rows, key, k, value, type);
        value = std::move(rolled);
      } else if (value.is_number()) {
        // One number rolled up as rollUpKey would: an average is real, a sum signed.
        if (type == ui::RollupType::avg) value = value.get<double>();
        else if (type == ui::RollupType::sum && value.is_number_unsigned()) value = value.get<qint64>();
      }
    }
    if (!dated) entries.emplace_back("date", dateTimeValue(b.start));
    out.push_back(std::move(row));
  }
  return out;
}

QueryRows applyRollupPerDomain(QueryRows rows, ui::RollupType type, ui::RollupTimeframe timeframe) {
  std::vector<std::string> order;
  std::unordered_map<std::string, QueryRows> byDomain;
  for (QueryRow& row : rows) {
    // The row's "domainType" as it is, without a text conversion each.
    const auto named = row.is_object() ? row.find("domainType") : row.end();
    std::string domain = named != row.end() && named->is_string() ? named->get<std::string>()
                                                                  : rowDomain(row).toStdString();
    auto [it, inserted] = byDomain.try_emplace(domain);
    if (inserted) order.push_back(std::move(domain));
    it->second.push_back(std::move(row));
  }
  QueryRows out;
  for (const std::string& domain : order) {
    QueryRows part = applyRollup(std::move(byDomain[domain]), type, timeframe);
    std::move(part.begin(), part.end(), std::back_inserter(out));
  }
  return out;
}

QueryRows applyRollup(const QueryTable& table, ui::RollupType type, ui::RollupTimeframe timeframe) {
  bool merged = false;
  return rollUpTableRows(table, type, timeframe, std::nullopt, merged);
}

struct VadavuvMetricQuery::MissingReaders {
  std::mutex mutex;
  QSet<QString> logged;
};

VadavuvMetricQuery::VadavuvMetricQuery(std::vector<std::shared_ptr<DomainReader>> readers,
                                       std::shared_ptr<TagSource> tags,
                                       std::shared_ptr<CustomMetricSource> customMetrics,
                                       OptimalHrZoneSource optimalHrZone)
    : missingReaders_(std::make_shared<MissingReaders>()),
      tags_(std::move(tags)), customMetrics_(std::move(customMetrics)), optimalHrZone_(std::move(optimalHrZone)) {
  for (auto& r : readers)
    if (r) readers_.try_emplace(r->domain(), std::move(r));  // the first reader of a domain wins
}

bool VadavuvMetricQuery::hasReader(const QString& domain) const { return readers_.count(domain) > 0; }

void VadavuvMetricQuery::noteMissingReader(const QString& domain) const {
  {
    std::lock_guard lock(missingReaders_->mutex);
    if (missingReaders_->logged.contains(domain)) return;
    missingReaders_->logged.insert(domain);
  }
  getLogger().info(QStringLiteral("vadavuvMetricQuery: no reader for the domain \"%1\"; it gives no rows").arg(domain));
}

MetricQueryResult VadavuvMetricQuery::query(const QStringList& metrics, const DateTimeRange& range,
                                            const MetricQueryOptions& options) const {
  return run(metrics, range, options, nullptr);
}

MetricQueryResult VadavuvMetricQuery::query(const QStringList& metrics, const DateTimeRange& range,
                                            const MetricQueryOptions& options, DomainReadCache& cache) const {
  return run(metrics, range, options, &cache);
}

void VadavuvMetricQuery::expectQuery(DomainReadCache& cache, const QStringList& metrics, const DateTimeRange& range,
                                     const MetricQueryOptions& options) const {
  // Custom metrics add names of their own while planning; their queries read on their own.
  if (metrics.isEmpty() ||
      std::any_of(metrics.begin(), metrics.end(), [](const QString& n) { return n.contains(QLatin1String("custom")); }))
    return;
  const DomainReadRequest request = domainReadRequest(metrics, range, options, filterIntegrations(options));
  for (const QString& domain : metricQueryDomains(metrics))
    if (!domain.isEmpty() && readers_.count(domain)) cache.reads_->expect(domain, request);
}

struct VadavuvMetricQuery::Plan {
  QStringList metrics;  // our own copy: names that custom metrics add never reach the caller's list
  QStringList domains;
  std::vector<ui::VadavuvFilter> tagFilters, otherFilters;
  std::unique_ptr<CustomMetricPlan> custom;
  DomainReadRequest request;
  bool wantsSamples = false;
  bool wantsTags = false;
  bool rollsUp = false;
  // The sport whose optimal heart-rate zone is read beside the domains (a name asks for the
  // zone and an equal filter on the type names the sport).
  std::optional<QString> optimalZoneSport;
};

VadavuvMetricQuery::Plan VadavuvMetricQuery::plan(const QStringList& requested, const DateTimeRange& range,
                                                  const MetricQueryOptions& options,
                                                  std::vector<DomainQueryError>& errors) const {
  Plan p;
  p.metrics = requested;
  for (const auto& f : options.filters) (isTagFilter(f) ? p.tagFilters : p.otherFilters).push_back(f);
  p.domains = metricQueryDomains(p.metrics);
  QStringList customNames;
  for (const QString& name : p.metrics)
    if (name.contains(QLatin1String("custom"))) customNames << name;
  if (!customNames.isEmpty()) {
    QStringList missing = customNames;
    if (customMetrics_) {
      try {
        p.custom = customMetrics_->plan(customNames);
        missing = p.custom->missingNames();
      } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        getLogger().error(QStringLiteral("vadavuvMetricQuery: the custom metrics could not be read"), message);
        errors.push_back(DomainQueryError{QStringLiteral("custom"), message});
      }
    }
    if (!missing.isEmpty())
      getLogger().warning(QStringLiteral("vadavuvMetricQuery: no CustomMetric defined for id(s): ") +
                          missing.join(QStringLiteral(", ")) + QStringLiteral(" — skipping those names"));
    p.domains.erase(std::remove_if(p.domains.begin(), p.domains.end(),
                                   [](const QString& d) { return d.contains(QLatin1String("custom")); }),
                    p.domains.end());
    if (p.custom) {
      for (const QString& name : p.custom->dependencyNames()) {
        if (p.metrics.contains(name)) continue;
        p.metrics << name;
        if (!name.contains(QLatin1String("custom"))) addDomain(p.domains, metricQueryDomains({name}).value(0));
      }
    }
  }
  p.request = domainReadRequest(p.metrics, range, options, filterIntegrations(options));
  p.wantsSamples = std::any_of(p.metrics.begin(), p.metrics.end(),
                               [](const QString& n) { return n.endsWith(QLatin1String("_samples")); });
  p.wantsTags = std::any_of(p.request.variables.begin(), p.request.variables.end(), [](const QString& v) {
    return v == QLatin1String("tags") || v.endsWith(QLatin1String(".tags"));
  });
  p.rollsUp = options.rollupType && options.rollupTimeframe && *options.rollupTimeframe != ui::RollupTimeframe::record;
  if (optimalHrZone_ && std::any_of(p.metrics.begin(), p.metrics.end(), [](const QString& n) {
        return n.contains(QLatin1String("optimal_hr_zone"));
      }))
    p.optimalZoneSport = extractSportTypeFromFilters(options.filters);
  return p;
}

bool VadavuvMetricQuery::shareFilteredRead(const Plan& p, const MetricQueryOptions& options, DomainReadCache& cache,
                                           MetricQueryResult& result) const {
  // A query that only filters one domain's read of the run shares the read's rows when it
  // keeps all of them: a chart's series that differ only in their filters hold one set.
  const bool onlyFilters = options.shareRows && !p.custom && !p.optimalZoneSport && p.domains.size() == 1 &&
                           p.tagFilters.empty() &&
                           !options.orderBy && !options.limit && !options.performDateCombining && !p.rollsUp &&
                           !p.wantsSamples && !p.wantsTags;
  if (!onlyFilters) return false;
  const QString& domain = p.domains.front();
  const auto it = readers_.find(domain);
  if (domain.isEmpty() || it == readers_.end()) return false;
  std::shared_ptr<QueryRows> read;
  try {
    read = cache.reads_->shared(domain, *it->second, p.request);
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("vadavuvMetricQuery: the %1 reader failed").arg(domain), message);
    result.errors.push_back(DomainQueryError{domain, message});
    return true;
  }
  bool whole = true;
  for (const Json& row : *read) {
    if (row.is_object()) continue;
    getLogger().warning(QStringLiteral("vadavuvMetricQuery: skipping a %1 row that is no map").arg(domain));
    whole = false;
  }
  try {
    const std::vector<std::size_t> kept = rowsPassingFilters(*read, p.otherFilters);
    if (whole && kept.size() == read->size()) {
      result.sharedRows = std::move(read);
    } else {
      result.rows.reserve(kept.size());
      for (std::size_t i : kept) result.rows.push_back((*read)[i]);
    }
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("vadavuvMetricQuery: processing the rows failed"), message);
    result.errors.push_back(DomainQueryError{QString(), message});
  }
  return true;
}

std::optional<QueryRows> VadavuvMetricQuery::rollUpTable(const Plan& p, const MetricQueryOptions& options,
                                                         DomainReadCache* cache, bool& merged,
                                                         std::vector<DomainQueryError>& errors,
                                                         std::shared_ptr<const QueryTable>* asTable) const {
  merged = false;
  // A plain roll-up of one domain needs no row of its own before its buckets: a reader that
  // reads its rows column by column saves the whole history's rows (the rows already kept for
  // the run are taken as they are).
  if (!p.rollsUp || p.custom || p.domains.size() != 1 || !p.otherFilters.empty() || !p.tagFilters.empty() ||
      p.wantsSamples || p.wantsTags)
    return std::nullopt;
  const QString& domain = p.domains.front();
  const auto it = readers_.find(domain);
  if (domain.isEmpty() || it == readers_.end() || (cache && cache->reads_->holds(domain, p.request)))
    return std::nullopt;
  try {
    std::optional<QueryTable> table = it->second->readTable(p.request);
    if (!table) return std::nullopt;
    if (cache) cache->reads_->forgo(domain, p.request);
    // The day merge is the roll-up's last step: the rows are made in their merged form.
    std::optional<MergeKey> merge;
    if (options.performDateCombining)
      merge = isSubDay(*options.rollupTimeframe) ? MergeKey::exactDate : MergeKey::calendarDay;
    // Nothing after the roll-up but the merge, which the table's rows already are.
    if (asTable && options.tableRows && !options.orderBy && !options.limit) {
      if (std::optional<QueryTable> buckets =
              rollUpTableBuckets(*table, *options.rollupType, *options.rollupTimeframe, merge, merged);
          buckets && (merged || !options.performDateCombining)) {
        *asTable = std::make_shared<const QueryTable>(std::move(*buckets));
        return QueryRows{};
      }
    }
    return rollUpTableRows(*table, *options.rollupType, *options.rollupTimeframe, merge, merged);
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("vadavuvMetricQuery: the %1 reader failed").arg(domain), message);
    errors.push_back(DomainQueryError{domain, message});
    return QueryRows{};
  }
}

QueryRows VadavuvMetricQuery::readRows(const Plan& p, const DateTimeRange& range, DomainReadCache* cache,
                                       std::vector<DomainQueryError>& errors) const {
  QueryRows rows;
  if (p.custom) {
    try {
      QueryRows part = p.custom->readManualValues(range);
      std::move(part.begin(), part.end(), std::back_inserter(rows));
    } catch (const std::exception& e) {
      const QString message = QString::fromUtf8(e.what());
      getLogger().error(QStringLiteral("vadavuvMetricQuery: the custom reader failed"), message);
      errors.push_back(DomainQueryError{QStringLiteral("custom"), message});
    }
  }
  for (const QString& domain : p.domains) {
    if (domain.isEmpty()) continue;
    // A bare "tags" names the sessions' tags, which the tag source adds: no domain of its own.
    if (domain == QLatin1String("tags") && p.wantsTags) continue;
    const auto it = readers_.find(domain);
    if (it == readers_.end()) {
      noteMissingReader(domain);
      continue;
    }
    try {
      QueryRows part = cache ? cache->reads_->read(domain, *it->second, p.request) : it->second->read(p.request);
      for (Json& row : part) {
        if (!row.is_object()) {
          getLogger().warning(QStringLiteral("vadavuvMetricQuery: skipping a %1 row that is no map").arg(domain));
          continue;
        }
        rows.push_back(std::move(row));
      }
    } catch (const std::exception& e) {
      const QString message = QString::fromUtf8(e.what());
      getLogger().error(QStringLiteral("vadavuvMetricQuery: the %1 reader failed").arg(domain), message);
      errors.push_back(DomainQueryError{domain, message});
    }
  }
  if (p.optimalZoneSport) {
    try {
      QueryRows zone = optimalHrZone_(*p.optimalZoneSport, range.start, range.end);
      std::move(zone.begin(), zone.end(), std::back_inserter(rows));
    } catch (const std::exception& e) {
      // The zone's failure costs its row only.
      getLogger().error(QStringLiteral("Failed to query optimal HR zone metric"), QString::fromUtf8(e.what()));
    }
  }
  return rows;
}

QueryRows VadavuvMetricQuery::processRows(QueryRows rows, bool rolled, bool merged, const Plan& p, const DateTimeRange& range,
                                          const MetricQueryOptions& options,
                                          std::vector<DomainQueryError>& errors) const {
  try {
    if (!rolled) {
      if (p.wantsSamples) rows = expandSampleResponse(std::move(rows));
      if (!p.otherFilters.empty()) rows = applyFiltersToMaps(std::move(rows), p.otherFilters);
      if (!p.tagFilters.empty() || p.wantsTags) {
        if (tags_) {
          rows = enrichWithTags(std::move(rows), *tags_);
        } else {
          getLogger().info(QStringLiteral("vadavuvMetricQuery: no tag source; rows get no tags"));
        }
      }
      if (!p.tagFilters.empty()) rows = applyFiltersToMaps(std::move(rows), p.tagFilters);
      if (p.rollsUp) rows = applyRollupPerDomain(std::move(rows), *options.rollupType, *options.rollupTimeframe);
    }
    if (options.performDateCombining && !merged) {
      const bool exact = p.rollsUp && isSubDay(*options.rollupTimeframe);
      rows = mergeRowsByDay(std::move(rows), exact ? MergeKey::exactDate : MergeKey::calendarDay);
    }
    if (options.orderBy) orderMapsBy(*options.orderBy, options.orderDirection, rows);
    if (p.custom && p.custom->evaluates()) {
      QStringList customErrors;
      try {
        rows = p.custom->evaluate(range, rows, customErrors);
        if (options.orderBy) orderMapsBy(*options.orderBy, options.orderDirection, rows);
      } catch (const std::exception& e) {
        customErrors << QString::fromUtf8(e.what());
        getLogger().error(QStringLiteral("vadavuvMetricQuery: the custom metrics could not be evaluated"),
                          customErrors.back());
      }
      for (const QString& e : customErrors) errors.push_back(DomainQueryError{QStringLiteral("custom"), e});
    }
    if (options.limit && *options.limit >= 0 && static_cast<std::size_t>(*options.limit) < rows.size())
      rows.resize(static_cast<std::size_t>(*options.limit));
  } catch (const std::exception& e) {
    // A row step that cannot go on (rows that cannot be ordered, a tag read): no rows rather
    // than wrong ones, and the reason for the widget.
    const QString message = QString::fromUtf8(e.what());
    getLogger().error(QStringLiteral("vadavuvMetricQuery: processing the rows failed"), message);
    errors.push_back(DomainQueryError{QString(), message});
    rows.clear();
  }
  return rows;
}

MetricQueryResult VadavuvMetricQuery::run(const QStringList& requested, const DateTimeRange& range,
                                          const MetricQueryOptions& options, DomainReadCache* cache) const {
  MetricQueryResult result;
  if (requested.isEmpty()) return result;
  const Plan p = plan(requested, range, options, result.errors);
  if (cache && shareFilteredRead(p, options, *cache, result)) return result;
  bool merged = false;
  std::optional<QueryRows> rolled = rollUpTable(p, options, cache, merged, result.errors, &result.table);
  if (result.table) return result;
  QueryRows rows = rolled ? std::move(*rolled) : readRows(p, range, cache, result.errors);
  result.rows = processRows(std::move(rows), rolled.has_value(), merged, p, range, options, result.errors);
  return result;
}

QFuture<MetricQueryResult> VadavuvMetricQuery::queryAsync(const QStringList& metrics, const DateTimeRange& range,
                                                          const MetricQueryOptions& options) const {
  return QtConcurrent::run(workPool(), [this, metrics, range, options] { return query(metrics, range, options); });
}

}  // namespace vadavuv::core
