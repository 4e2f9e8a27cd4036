/*
 * Places tag markers on a time chart and lists the tags of a single day, both from raw query rows.
 * buildTagMarkerSeries takes the distinct tags, finds the rows that carry each one, reads their
 * day with dayOf and moves it to the axis bucket with markerDay. Rows without a readable date are
 * passed over throughout.
 */
#include "common_components/graph/tag_markers.h"

#include "core/data/row_date.h"
#include "utils/date_time.h"
#include "utils/util.h"
#include "vadavuv_ui_library/utils/data_utils.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/utils/date_format_utils.h"

#include <algorithm>
#include <map>

namespace vadavuv::ui::components {

namespace {

// A missing date and one that throws while being read both come back as none.
std::optional<QDate> dayOf(const Json& row) {
  try {
    const auto date = core::getSuitableDateTimeFromDataPoint(row);
    if (!date) return std::nullopt;
    return date->toQDateTime().date();  // the row's own calendar fields
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Keys are tried in the order given, and a null value counts as absent. The pointer leads into row
// and is valid only as long as row is.
const Json* firstPresent(const Json& row, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    const auto it = row.find(key);
    if (it != row.end() && !it->is_null()) return &*it;
  }
  return nullptr;
}

// Looks at tag objects, then the list of names, then the flat columns; the first match wins.
bool carriesTag(const Json& row, const QString& tag) {
  if (!row.is_object()) return false;
  const std::string t = tag.toStdString();
  if (const auto objects = row.find("_tagObjects"); objects != row.end() && objects->is_array()) {
    for (const Json& o : *objects) {
      if (!o.is_object()) continue;
      const auto custom = o.find("customName");
      // A custom name replaces the type code: an object with customName "Hill" and tagTypeCode
      // "run" carries "Hill" but not "run".
      if (custom != o.end() && !custom->is_null()) {
        if (*custom == t) return true;
      } else if (const auto code = o.find("tagTypeCode"); code != o.end() && *code == t) {
        return true;
      }
    }
  }
  if (const auto tags = row.find("tags"); tags != row.end() && tags->is_array()) {
    for (const Json& name : *tags) {
      if (name == t) return true;
    }
  }
  if (const Json* flat = firstPresent(row, {"tag.tag", "tag.abstractTagId", "tag.abstract_tag_id"})) {
    return jsonValueText(*flat) == tag;
  }
  return false;
}

// Moves a date to the first day of its bucket; period over period also puts it in the current year
// so that the years overlap. For a month axis in 2024, 16 May 2023 becomes 1 May 2024.
QDate markerDay(const QDate& date, XAxisType axis, bool periodOverPeriod, int currentYear) {
  switch (axis) {
    case XAxisType::month:
      return QDate(periodOverPeriod ? currentYear : date.year(), date.month(), 1);
    case XAxisType::week:
      if (periodOverPeriod) return ui::graph::mondayOfIsoWeek(ui::graph::getIsoWeekAndYear(date).week, currentYear);
      // Qt counts Monday as 1, so Thursday 16 May 2024 goes back three days to 13 May.
      return date.addDays(1 - date.dayOfWeek());
    default: {
      if (!periodOverPeriod) return date;
      int day = date.day();
      // 29 February does not exist in a common year and would give an invalid date, hence the
      // 28th.
      if (date.month() == 2 && day == 29 && !QDate::isLeapYear(currentYear)) day = 28;
      return QDate(currentYear, date.month(), day);
    }
  }
}

}  // namespace

std::vector<TagMarkerSeries> buildTagMarkerSeries(const std::vector<Json>& rawRows, XAxisType axis,
                                                  bool periodOverPeriod, double firstSeriesMinimum,
                                                  const QDateTime& now) {
  std::vector<TagMarkerSeries> out;
  if (axis != XAxisType::date && axis != XAxisType::week && axis != XAxisType::month) return out;
  const double base = firstSeriesMinimum < 0 ? firstSeriesMinimum : 0.0;
  std::map<QDate, int> count;  // markers so far on each row date, shared by every tag
  for (const auto& [tag, color] : ui::getUniqueTags(rawRows)) {
    TagMarkerSeries series{QStringLiteral("Tag: ") + tag, color, {}, {}};
    for (const Json& row : rawRows) {
      if (!carriesTag(row, tag)) continue;
      const auto date = dayOf(row);
      if (!date) continue;
      const int k = ++count[*date];
      series.x.push_back(static_cast<double>(
          markerDay(*date, axis, periodOverPeriod, now.date().year()).startOfDay().toMSecsSinceEpoch()));
      // With a base of -3 the first marker of a date sits at -2 and the second at -1.5.
      series.y.push_back(base + 1.0 + (k - 1) * 0.5);
    }
    // The chart wants its x ascending.
    std::vector<std::size_t> order(series.x.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return series.x[a] < series.x[b]; });
    TagMarkerSeries sorted{series.name, series.color, {}, {}};
    for (std::size_t i : order) {
      sorted.x.push_back(series.x[i]);
      sorted.y.push_back(series.y[i]);
    }
    // A tag whose rows all lack a readable date gets no series.
    if (!sorted.x.empty()) out.push_back(std::move(sorted));
  }
  return out;
}

std::vector<std::pair<QString, unsigned int>> tagsOnDay(const std::vector<Json>& rawRows, const QDate& day) {
  std::vector<Json> matching;
  for (const Json& row : rawRows) {
    // Compares the row's own date without moving it to a bucket; a row without one equals no day.
    if (dayOf(row) == day) matching.push_back(row);
  }
  return ui::getUniqueTags(matching);
}

}  // namespace vadavuv::ui::components
