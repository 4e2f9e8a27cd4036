/*
 * Reshapes the rows of a metric query: sample lists are unfolded into rows, and tags are joined on
 * by session and by day. The join first collects each row's session id and day in one pass, then
 * reads tags in bulk, then attaches them row by row, using the row's index into the collected
 * lists. Rows without a match pass through unchanged.
 */
#include "core/query_row_sources.h"

#include "core/tag_source.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace vadavuv::core {

namespace {

// An empty array passes as well, since all_of holds for no elements; its key is then dropped
// without yielding rows.
bool isRowList(const Json& value) {
  return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
}

// The calendar day a value names; none for values of other kinds or unreadable text.
std::optional<DateTime> dayOf(const Json& value, bool& unreadable) {
  unreadable = false;
  if (const auto dt = dateTimeOf(value)) return dt->dateOnly();
  if (value.is_string()) {
    if (const auto parsed = parseIsoDateTime(QString::fromStdString(value.get<std::string>())))
      return parsed->dateOnly();
    unreadable = true;
    return std::nullopt;
  }
  // Integers are taken as epoch milliseconds; reals, booleans and lists fall through to none
  // without being marked unreadable.
  if (value.is_number_integer()) {
    if (const auto local = localFromMilliseconds(value.get<qint64>())) return local->dateOnly();
    unreadable = true;
  }
  return std::nullopt;
}

Json tagObject(const QueryTag& tag) {
  Json o = Json::object();
  o["id"] = tag.id.toStdString();
  o["customName"] = tag.customName ? Json(tag.customName->toStdString()) : Json(nullptr);
  o["tagTypeCode"] = tag.tagTypeCode.toStdString();
  o["color"] = tag.color.toStdString();
  o["sessionId"] = tag.sessionId ? Json(tag.sessionId->toStdString()) : Json(nullptr);
  o["startDay"] = dateTimeValue(tag.startDay);
  o["endDay"] = dateTimeValue(tag.endDay);
  o["abstractTagId"] = tag.abstractTagId.toStdString();
  return o;
}

}  // namespace

// A row with "activity.day" and a two-element "activity.hr_samples" becomes three rows: the two
// samples, then one holding only "activity.day".
QueryRows expandSampleResponse(QueryRows rows) {
  QueryRows out;
  out.reserve(rows.size());
  for (QueryRow& row : rows) {
    bool hasSamples = false;
    if (row.is_object())
      for (auto it = row.begin(); it != row.end() && !hasSamples; ++it) hasSamples = it.key().ends_with("_samples");
    if (!hasSamples) {
      out.push_back(std::move(row));
      continue;
    }
    Json rest = Json::object();
    auto& restEntries = rest.get_ref<Json::object_t&>();
    for (auto it = row.begin(); it != row.end(); ++it) {
      if (!it.key().ends_with("_samples")) {
        restEntries.emplace_back(it.key(), std::move(it.value()));  // keys of one row are distinct
        continue;
      }
      // A sample list that is null or holds anything but objects is dropped, while the rest of the
      // row is kept.
      if (!isRowList(it.value())) continue;
      for (Json& sample : it.value()) {
        sample["domainType"] = "activity";
        out.push_back(std::move(sample));
      }
    }
    out.push_back(std::move(rest));
  }
  return out;
}

// Names are matched by substring, so an integration prefix does not matter:
// "garmin.activity.hr_max" selects hr.
std::set<ActivitySampleColumn> requiredSampleColumnsForActivityQuery(const QStringList& names) {
  std::set<ActivitySampleColumn> out;
  for (const QString& n : names) {
    if (n.contains(QLatin1String("activity.hr_samples")) || n.contains(QLatin1String("activity.hr_")))
      out.insert(ActivitySampleColumn::hr);
    if (n.contains(QLatin1String("activity.step_samples")) || n.contains(QLatin1String("activity.steps")))
      out.insert(ActivitySampleColumn::steps);
    if (n.contains(QLatin1String("activity.met_samples")) || n.contains(QLatin1String("activity.met")))
      out.insert(ActivitySampleColumn::met);
    if (n.contains(QLatin1String("activity.activity_class"))) out.insert(ActivitySampleColumn::activityClass);
    // Either zone name asks for both columns, index and duration.
    if (n.contains(QLatin1String("activity.zone_index")) || n.contains(QLatin1String("activity.zone_duration"))) {
      out.insert(ActivitySampleColumn::zoneIndex);
      out.insert(ActivitySampleColumn::zoneDuration);
    }
  }
  return out;
}

std::optional<QString> extractSessionId(const QueryRow& row) {
  if (!row.is_object()) return std::nullopt;
  // A null "id" does not end the search; the qualified keys are still tried.
  if (const auto it = row.find("id"); it != row.end() && !it->is_null()) return valueText(*it);
  for (auto it = row.begin(); it != row.end(); ++it) {
    if (!it.key().ends_with(".training.id")) continue;
    // Here a null does end it: the first key with this suffix decides, even if a later one holds a
    // value.
    if (it->is_null()) return std::nullopt;
    return valueText(*it);
  }
  return std::nullopt;
}

std::optional<DateTime> extractDate(const QueryRow& row) {
  if (!row.is_object()) return std::nullopt;
  bool unreadable = false;
  // First pass, on the exact case of the key. A value that yields no day lets the search go on to
  // the next key.
  for (auto it = row.begin(); it != row.end(); ++it) {
    const std::string& key = it.key();
    if (it->is_null() || !(key.ends_with(".sleep.day") || key.ends_with(".activity.day"))) continue;
    if (auto day = dayOf(*it, unreadable)) return day;
    if (unreadable)
      getLogger().debug(QStringLiteral("Failed to parse date from key %1: %2")
                            .arg(QString::fromStdString(key), valueText(*it)));
  }
  // The looser pass ignores case, so "startDay" and "Date" both qualify; it runs only when the
  // first pass found no day.
  for (auto it = row.begin(); it != row.end(); ++it) {
    const QString key = QString::fromStdString(it.key()).toLower();
    if (it->is_null() || !(key.contains(QLatin1String("day")) || key.endsWith(QLatin1String("date")))) continue;
    if (auto day = dayOf(*it, unreadable)) return day;
  }
  return std::nullopt;
}

QueryRows enrichWithTags(QueryRows rows, TagSource& tags) {
  if (rows.empty()) return rows;
  std::vector<std::optional<QString>> sessionIds;
  std::vector<std::optional<DateTime>> days;
  sessionIds.reserve(rows.size());
  days.reserve(rows.size());
  QStringList distinctIds;
  QSet<QString> seenIds;
  std::optional<DateTime> first, last;
  // One entry per row goes into both vectors, even an empty one, so index i later names the same
  // row in all three.
  for (const QueryRow& row : rows) {
    sessionIds.push_back(extractSessionId(row));
    days.push_back(extractDate(row));
    if (const auto& id = sessionIds.back(); id && !seenIds.contains(*id)) {
      seenIds.insert(*id);
      distinctIds << *id;
    }
    if (const auto& d = days.back()) {
      if (!first || d->isBefore(*first)) first = d;
      if (!last || d->isAfter(*last)) last = d;
    }
  }

  QHash<QString, std::vector<QueryTag>> bySession;
  if (!distinctIds.isEmpty()) {
    for (QueryTag& t : tags.tagsForSessions(distinctIds))
      if (t.sessionId) bySession[*t.sessionId].push_back(std::move(t));
  }
  std::vector<QueryTag> rangeTags;
  // first and last are set together, so testing one is enough; the single range spans all rows,
  // and the tags are narrowed per day below.
  if (first) rangeTags = tags.tagsForDateRange(*first, *last);

  QueryRows out;
  out.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Points into bySession and rangeTags, which must not change while the output is built.
    std::vector<const QueryTag*> list;
    if (sessionIds[i]) {
      const auto it = bySession.constFind(*sessionIds[i]);
      if (it != bySession.cend())
        for (const QueryTag& t : *it) list.push_back(&t);
    }
    if (const auto& day = days[i]) {
      for (const QueryTag& t : rangeTags) {
        // Both ends count: a tag from 3 to 5 March fits rows of the 3rd, 4th and 5th.
        if (t.startDay.isAfter(*day) || t.endDay.isBefore(*day)) continue;
        const bool known = std::any_of(list.begin(), list.end(), [&](const QueryTag* x) { return x->id == t.id; });
        if (!known) list.push_back(&t);
      }
    }
    // Without tags the row gets no "tags" key at all, not an empty list.
    if (list.empty() || !rows[i].is_object()) {
      out.push_back(std::move(rows[i]));
      continue;
    }
    Json row = std::move(rows[i]);
    Json names = Json::array();
    Json objects = Json::array();
    for (const QueryTag* t : list) {
      names.push_back(t->name().toStdString());
      objects.push_back(tagObject(*t));
    }
    row["tags"] = std::move(names);
    row["_tagObjects"] = std::move(objects);
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace vadavuv::core
