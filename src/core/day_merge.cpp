#include "core/day_merge.h"

#include "core/data/row_date.h"
#include "core/metric_domain.h"
#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <unordered_map>

namespace vadavuv::core {

QString rowDomain(const QueryRow& row) {
  if (!row.is_object()) return {};
  if (const auto it = row.find("domainType"); it != row.end() && it->is_string())
    return QString::fromStdString(it->get<std::string>());
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (it.key().find('.') != std::string::npos)
      return getDomainTypeStringFromMetric(QString::fromStdString(it.key()));
  }
  return {};
}

namespace {

// The calendar day of consecutive row dates: rows come in runs of one day, so the day of the
// last row answers most rows without a time-zone conversion.
class MergeDayCache {
 public:
  DateTime dayOf(const DateTime& t) {
    if (known_ && t.isUtc() == utc_ && t.microseconds() >= from_ && t.microseconds() < to_) return day_;
    const QDate date = t.toQDateTime().date();
    day_ = DateTime::localMidnight(date.year(), date.month(), date.day());
    utc_ = t.isUtc();
    if (utc_) {
      from_ = date.startOfDay(Qt::UTC).toMSecsSinceEpoch() * 1000;
      to_ = from_ + 86'400'000'000LL;
    } else {
      const QDate next = date.addDays(1);
      from_ = day_.microseconds();
      to_ = DateTime::localMidnight(next.year(), next.month(), next.day()).microseconds();
    }
    known_ = from_ < to_;
    return day_;
  }

 private:
  bool known_ = false;
  bool utc_ = false;
  qint64 from_ = 0, to_ = 0;
  DateTime day_;
};

// rowDomain as the key of a day's domain slots, without the text conversions for the plain
// ASCII "domainType" every engine row carries.
std::string mergeDomainKey(const QueryRow& row) {
  if (const auto it = row.find("domainType"); it != row.end() && it->is_string()) {
    const std::string& domain = it->get_ref<const std::string&>();
    if (std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      return domain;
  }
  return rowDomain(row).toStdString();
}

}  // namespace

QueryRows mergeRowsByDay(QueryRows rows, MergeKey key) {
  struct Day {
    DateTime date;
    std::vector<std::size_t> slots;  // into `slots` below
    // Rows of one domain fill the day's slots in order, so a domain's next row goes into the
    // slot after its last one.
    std::unordered_map<std::string, std::size_t> rowsByDomain;
  };
  std::vector<Json> slots;
  std::vector<Day> days;
  std::unordered_map<qint64, std::size_t> dayIndex;  // by the day's instant
  MergeDayCache dayCache;

  for (QueryRow& row : rows) {
    std::optional<DateTime> date;
    try {
      date = getSuitableDateTimeFromDataPoint(row);
    } catch (const RowDateError& e) {
      getLogger().warning(QStringLiteral("Skipping row with unreadable date: ") + QString::fromUtf8(e.what()));
      continue;
    }
    if (!date) continue;
    const DateTime day = key == MergeKey::calendarDay ? dayCache.dayOf(*date) : *date;
    auto [it, inserted] = dayIndex.try_emplace(day.microseconds(), days.size());
    if (inserted) days.push_back(Day{day, {}, {}});
    Day& d = days[it->second];

    std::size_t& used = d.rowsByDomain[mergeDomainKey(row)];
    if (used == d.slots.size()) {
      // A new slot is the row itself without its date.
      d.slots.push_back(slots.size());
      row.erase("date");
      if (row.is_object()) row.get_ref<Json::object_t&>().reserve(row.size() + 1);
      slots.push_back(std::move(row));
      ++used;
      continue;
    }
    Json& target = slots[d.slots[used]];
    ++used;
    // Room for the merged keys and the date added last: a map's entries hold constant keys, so
    // each growth of the map would copy every key it has.
    if (target.is_object() && row.is_object()) {
      auto& entries = target.get_ref<Json::object_t&>();
      entries.reserve(entries.size() + row.size() + 1);
    }
    for (auto e = row.begin(); e != row.end(); ++e) {
      if (e.key() == "date") continue;
      target[e.key()] = std::move(e.value());
    }
  }

  QueryRows out;
  out.reserve(slots.size());
  for (const Day& d : days) {
    for (std::size_t s : d.slots) {
      Json row = std::move(slots[s]);  // slots hold no date of their own
      row["date"] = dateTimeValue(d.date);
      out.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace vadavuv::core
