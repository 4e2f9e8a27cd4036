#include "core/day_merge.h"

#include "core/data/row_date.h"
#include "core/metric_domain.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>
#include <QSet>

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

QueryRows mergeRowsByDay(const QueryRows& rows, MergeKey key) {
  struct Slot {
    Json row;
    QSet<QString> domains;
  };
  struct Day {
    DateTime date;
    std::vector<std::size_t> slots;  // into `slots` below
  };
  std::vector<Slot> slots;
  std::vector<Day> days;
  std::unordered_map<qint64, std::size_t> dayIndex;  // by the day's instant

  for (const QueryRow& row : rows) {
    std::optional<DateTime> date;
    try {
      date = getSuitableDateTimeFromDataPoint(row);
    } catch (const RowDateError& e) {
      getLogger().warning(QStringLiteral("Skipping row with unreadable date: ") + QString::fromUtf8(e.what()));
      continue;
    }
    if (!date) continue;
    const DateTime day = key == MergeKey::calendarDay ? date->dateOnly() : *date;
    auto [it, inserted] = dayIndex.try_emplace(day.microseconds(), days.size());
    if (inserted) days.push_back(Day{day, {}});
    Day& d = days[it->second];

    const QString domain = rowDomain(row);
    Slot* target = nullptr;
    for (std::size_t s : d.slots) {
      if (!slots[s].domains.contains(domain)) {
        target = &slots[s];
        break;
      }
    }
    if (!target) {
      d.slots.push_back(slots.size());
      slots.push_back(Slot{Json::object(), {}});
      target = &slots.back();
    }
    target->domains.insert(domain);
    for (auto e = row.begin(); e != row.end(); ++e) {
      if (e.key() == "date") continue;
      target->row[e.key()] = e.value();
    }
  }

  QueryRows out;
  out.reserve(slots.size());
  for (const Day& d : days) {
    for (std::size_t s : d.slots) {
      Json row = std::move(slots[s].row);
      row.erase("date");
      row["date"] = dateTimeValue(d.date);
      out.push_back(std::move(row));
    }
  }
  return out;
}

}  // namespace vadavuv::core
