#include "core/day_merge.h"

#include "core/data/row_date.h"
#include "core/metric_domain.h"
#include "vadavuv_logger/log_manager.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <map>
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

DateTime MergeDays::dayOf(const DateTime& t) {
  auto& spans = t.isUtc() ? utc_ : local_;
  const qint64 us = t.microseconds();
  if (!t.isUtc())
    if (const auto day = days_.plainDay(us)) return DateTime::fromMicroseconds(day->first, false);
  if (const DateTime* known = spans.find(us)) return *known;
  const QDate date = t.toQDateTime().date();
  const DateTime day = DateTime::localMidnight(date.year(), date.month(), date.day());
  qint64 from = 0, to = 0;
  if (t.isUtc()) {
    from = date.startOfDay(Qt::UTC).toMSecsSinceEpoch() * 1000;
    to = from + 86'400'000'000LL;
  } else {
    const QDate next = date.addDays(1);
    from = day.microseconds();
    to = DateTime::localMidnight(next.year(), next.month(), next.day()).microseconds();
  }
  spans.keep(from, to, us, day);
  return day;
}

namespace {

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

using MergeEntries = Json::object_t;

const std::string& mergeDateKey() {
  static const std::string key("date");
  return key;
}

}  // namespace

QueryRows mergeRowsByDay(QueryRows rows, MergeKey key) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A slot is one output row: the rows that fill it, chained through `next`, in input order.
  struct Slot {
    std::size_t first = kNone;
    std::size_t last = kNone;
    std::size_t entries = 0;  // of all its rows, an upper bound of the merged row's size
  };
  struct Day {
    DateTime date;
    std::vector<std::size_t> slots;  // into `slots` below
    // Rows of one domain fill the day's slots in order, so a domain's next row goes into the
    // slot after its last one; by the domain's place in `domains`.
    std::vector<std::size_t> rowsByDomain;
  };
  std::vector<Slot> slots;
  std::vector<std::size_t> next(rows.size(), kNone);
  std::vector<Day> days;
  std::vector<std::string> domains;
  std::unordered_map<qint64, std::size_t> dayIndex;  // by the day's instant
  MergeDays dayCache;

  for (std::size_t r = 0; r < rows.size(); ++r) {
    const QueryRow& row = rows[r];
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

    const std::string domain = mergeDomainKey(row);
    std::size_t domainAt = std::find(domains.begin(), domains.end(), domain) - domains.begin();
    if (domainAt == domains.size()) domains.push_back(domain);
    if (d.rowsByDomain.size() <= domainAt) d.rowsByDomain.resize(domainAt + 1, 0);
    std::size_t& used = d.rowsByDomain[domainAt];
    if (used == d.slots.size()) {
      d.slots.push_back(slots.size());
      slots.push_back(Slot{r, r, row.size()});
    } else {
      Slot& slot = slots[d.slots[used]];
      next[slot.last] = r;
      slot.last = r;
      slot.entries += row.size();
    }
    ++used;
  }

  // Each output row is put together once at its final size: a map's entries hold constant keys,
  // so every growth of a map (and every erase before its end) copies all its keys and values.
  const auto merged = [&](const Slot& slot, const DateTime& date) {
    Json& base = rows[slot.first];
    auto& baseEntries = base.get_ref<MergeEntries&>();
    if (slot.first == slot.last && baseEntries.capacity() > baseEntries.size() && !base.contains(mergeDateKey())) {
      baseEntries.emplace_back(mergeDateKey(), dateTimeValue(date));
      return std::move(base);
    }
    // A rolled-up row ends in its date: the day takes its place.
    if (slot.first == slot.last && !baseEntries.empty() && baseEntries.back().first == mergeDateKey()) {
      baseEntries.back().second = dateTimeValue(date);
      return std::move(base);
    }
    Json out = Json::object();
    auto& entries = out.get_ref<MergeEntries&>();
    entries.reserve(slot.entries + 1);
    for (auto& [k, v] : baseEntries)
      if (k != mergeDateKey()) entries.emplace_back(k, std::move(v));
    for (std::size_t r = next[slot.first]; r != kNone; r = next[r]) {
      for (auto& [k, v] : rows[r].get_ref<MergeEntries&>()) {
        if (k == mergeDateKey()) continue;
        const auto found = std::find_if(entries.begin(), entries.end(), [&k](const auto& e) { return e.first == k; });
        if (found != entries.end()) {
          found->second = std::move(v);
        } else {
          entries.emplace_back(k, std::move(v));
        }
      }
    }
    entries.emplace_back(mergeDateKey(), dateTimeValue(date));
    return out;
  };

  QueryRows out;
  out.reserve(slots.size());
  for (const Day& d : days)
    for (std::size_t s : d.slots) out.push_back(merged(slots[s], d.date));
  return out;
}

}  // namespace vadavuv::core
