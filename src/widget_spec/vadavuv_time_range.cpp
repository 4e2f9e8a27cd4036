/*
 * Turns a stored time range, held as a preset or as a pair of dates, into concrete start and end
 * instants, and converts it to and from JSON. Reading goes through readDate, which tolerates
 * several date forms; writing uses epoch milliseconds. A preset stays symbolic until
 * toDateTimeRangeAt resolves it against a "now", so the same stored value gives different dates on
 * different days. The helpers keep two kinds of arithmetic apart: minusDays counts elapsed 24-hour
 * blocks, while the QDate helpers follow the local calendar.
 */
#include "widget_spec/vadavuv_time_range.h"

#include "widget_spec/range_date_limits.h"

#include "utils/date_time.h"
#include "utils/util.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/json_fields.h"

#include <QRegularExpression>

namespace vadavuv::ui {
namespace {

using Q = VadavuvTimeRangeQuickSelection;

constexpr qint64 kDay = 24 * 3600;
// Exact 24-hour steps, so the wall-clock time shifts by the offset change when the span crosses a
// daylight-saving switch.
QDateTime minusDays(const QDateTime& t, qint64 days) { return t.addSecs(-days * kDay); }

// Local midnight of a calendar date whose month and day may overflow (13th month, 29 Feb).
QDate rolledDate(int year, int month, int day) {
  // Works on a zero-based month. Integer division truncates toward zero, so negative months need
  // the rounded-up form: month 13 gives m0 = 12, next year's January; month 0 gives m0 = -1, so
  // the year drops by one and m0 becomes 11, December.
  int m0 = month - 1;
  year += m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
  m0 = ((m0 % 12) + 12) % 12;
  // The day is an offset from the first of the month, so 29 Feb 2023 becomes 1 Mar 2023 and day 0
  // the last day of the month before.
  return QDate(year, m0 + 1, 1).addDays(day - 1);
}
// Qt's own day start: a day that begins in a daylight-saving gap starts at the gap's end.
QDateTime localMidnight(int year, int month, int day) { return rolledDate(year, month, day).startOfDay(); }
QDateTime startOfDay(const QDate& d) { return d.startOfDay(); }
QDateTime endOfDay(const QDate& d) { return d.endOfDay(); }
// dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Sunday goes back six days and a Monday stays.
QDate mondayOf(const QDate& d) { return d.addDays(1 - d.dayOfWeek()); }

// An absent type counts as custom, so fromMap gives such a range a default start too.
bool isCustom(const std::optional<Q>& type) {
  return !type || *type == Q::custom || *type == Q::customDynamicFromCurrentDate;
}

// A stored date: epoch milliseconds, an ISO-8601 text or "d.m.yyyy"; anything else falls back.
QDateTime readDate(const Json& value, const QDateTime& fallback) {
  if (value.is_number_integer()) {
    // Unsigned values get their own comparison because one above the signed 64-bit maximum would
    // turn negative when read as int64.
    const bool tooLarge = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(DateTime::maxMilliseconds)
                              : (value.get<std::int64_t>() > DateTime::maxMilliseconds ||
                                 value.get<std::int64_t>() < -DateTime::maxMilliseconds);
    // An integer beyond the limit throws, whereas a text that cannot be read quietly takes the
    // fallback.
    if (tooLarge) throw FormatError("Date value out of range: " + value.dump());
    return QDateTime::fromMSecsSinceEpoch(value.get<qint64>(), Qt::LocalTime);
  }
  if (!value.is_string()) return fallback;
  const QString text = QString::fromStdString(value.get<std::string>());
  if (auto iso = tryParseIsoDateTime(text)) return iso->toLocalTime();
  // Signs and overflowing parts are accepted and rolled by rolledDate: "31.2.2023" is 1 February
  // plus 30 days, 3 March 2023.
  static const QRegularExpression dotted(QStringLiteral("^([+-]?\\d+)\\.([+-]?\\d+)\\.([+-]?\\d+)$"));
  const auto m = dotted.match(text);
  if (m.hasMatch()) {
    bool okDay = false, okMonth = false, okYear = false;
    const int day = m.captured(1).toInt(&okDay);
    const int month = m.captured(2).toInt(&okMonth);
    const int year = m.captured(3).toInt(&okYear);
    // Digits too long for an int clear the flag, and the text then takes the fallback like any
    // other unreadable one.
    if (okDay && okMonth && okYear) {
      const QDate date = rolledDate(year, month, day);
      if (date.isValid()) return startOfDay(date);
    }
  }
  return fallback;
}

Json millis(const std::optional<QDateTime>& t) { return t ? Json(t->toMSecsSinceEpoch()) : Json(nullptr); }
QString dateText(const std::optional<QDateTime>& t) {
  return t ? t->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) : QStringLiteral("null");
}

}  // namespace

// The argument only selects the overload for this enum; its value is not used.
const EnumTexts<Q>& enumTexts(Q) {
  static const EnumTexts<Q> texts{"VadavuvTimeRangeQuickSelection",
                                  {{Q::currentCalendarWeek, "currentCalendarWeek"},
                                   {Q::previousCalendarWeek, "previousCalendarWeek"},
                                   {Q::previousYearCurrentCalendarWeek, "previousYearCurrentCalendarWeek"},
                                   {Q::pastRolling7days, "pastRolling7days"},
                                   {Q::currentCalendarMonth, "currentCalendarMonth"},
                                   {Q::previousCalendarMonth, "previousCalendarMonth"},
                                   {Q::previousYearCurrentCalendarMonth, "previousYearCurrentCalendarMonth"},
                                   {Q::pastRolling28Days, "pastRolling28Days"},
                                   {Q::pastRolling6Months, "pastRolling6Months"},
                                   {Q::previousYearPastRolling6Months, "previousYearPastRolling6Months"},
                                   {Q::currentCalendarYear, "currentCalendarYear"},
                                   {Q::currentCalendarYearToDate, "currentCalendarYearToDate"},
                                   {Q::previousCalendarYear, "previousCalendarYear"},
                                   {Q::pastRolling365Days, "pastRolling365Days"},
                                   {Q::allTime, "allTime"},
                                   {Q::customDynamicFromCurrentDate, "customDynamicFromCurrentDate"},
                                   {Q::custom, "custom"}}};
  return texts;
}

QDate earliestRangeDate() { return QDate(1900, 1, 1); }

QString earlyRangeDateMessage() { return QStringLiteral("Dates before 1900 are not supported."); }

QString quickSelectionName(Q value) { return enumTexts(value).name(value); }
QString toString(Q value) { return enumTexts(value).toString(value); }
std::optional<Q> parseQuickSelection(const QString& text) { return enumTexts(Q{}).parse(text); }

VadavuvTimeRange VadavuvTimeRange::defaultTimeRange(const QDateTime& now) {
  const QDateTime n = now.toLocalTime();
  return {minusDays(n, 30), n, Q::customDynamicFromCurrentDate};
}

VadavuvTimeRange VadavuvTimeRange::fromDateTimeRange(const DateTimeRange& range) {
  return {range.start, range.end, Q::custom};
}

// "Now" is taken once, so both defaults refer to the same instant.
VadavuvTimeRange VadavuvTimeRange::fromMap(const Json& map, const std::optional<QDateTime>& nowIn) {
  json::requireObject(map, "timeRange");
  const QDateTime now = nowIn ? nowIn->toLocalTime() : QDateTime::currentDateTime();
  VadavuvTimeRange r;
  const auto typeIt = map.find("type");
  if (typeIt == map.end() || typeIt->is_null()) {
    r.type = Q::customDynamicFromCurrentDate;
  } else {
    r.type = attemptToParseEnum(*typeIt, enumValues<Q>());
  }
  // A start that is present but unreadable takes the 30-day default even beside a preset. A
  // missing start is filled only for custom types, so a preset read without dates stays without
  // them.
  const Json* start = json::field(map, "start");
  if (start) {
    r.start = readDate(*start, minusDays(now, 30));
  } else if (isCustom(r.type)) {
    r.start = minusDays(now, 30);
  }
  // A missing end stays empty for custom types as well; toDateTimeRangeAt later fills it with its
  // own "now", so the range keeps reaching up to the moment of the query.
  if (const Json* end = json::field(map, "end")) r.end = readDate(*end, now);
  // Nothing is recorded before 1900, and such a range once had a chart fill 731,566 days.
  for (const auto& date : {r.start, r.end}) {
    // The null date of an invalid QDateTime sorts below valid ones, so without the isValid test it
    // would be reported as too early. 1 Jan 1900 itself is accepted.
    if (date && date->isValid() && date->date() < earliestRangeDate()) throw FormatError(earlyRangeDateMessage().toStdString());
  }
  return r;
}

Json VadavuvTimeRange::toMap() const {
  Json out = Json::object();
  out["start"] = millis(start);
  out["end"] = millis(end);
  out["type"] = enumJson(type);
  return out;
}

QString VadavuvTimeRange::toJson() const { return QString::fromStdString(toMap().dump()); }

bool VadavuvTimeRange::operator==(const VadavuvTimeRange& other) const {
  // QDateTime compares instants, so the same moment in another zone is equal.
  return start == other.start && end == other.end && type == other.type;
}

std::size_t VadavuvTimeRange::hash() const {
  // Hashes the instant in milliseconds, so equal moments in different zones hash alike, as
  // operator== requires.
  std::size_t h = start ? std::hash<qint64>{}(start->toMSecsSinceEpoch()) : 0;
  hashMix(h, end ? std::hash<qint64>{}(end->toMSecsSinceEpoch()) : 0);
  // The + 1 keeps the first preset, whose value is 0, apart from an absent type.
  hashMix(h, type ? static_cast<std::size_t>(*type) + 1 : 0);
  return h;
}

QString VadavuvTimeRange::toString() const {
  return QStringLiteral("VadavuvWidgetTimeRange(start: %1, end: %2, type: %3)")
      .arg(dateText(start), dateText(end), type ? ui::toString(*type) : QStringLiteral("null"));
}

DateTimeRange VadavuvTimeRange::toDateTimeRange(bool isDynamic) const {
  return toDateTimeRangeAt(QDateTime::currentDateTime(), isDynamic);
}

DateTimeRange VadavuvTimeRange::toDateTimeRangeAt(const QDateTime& nowIn, bool isDynamic) const {
  // Converted first, because "today" and every calendar boundary below depend on the local zone.
  const QDateTime now = nowIn.toLocalTime();
  const QDate today = now.date();
  // With isDynamic set the preset is ignored and the stored dates decide, as they do for the two
  // custom types.
  if (!isDynamic && type) {
    switch (*type) {
      // The calendar presets cover whole local days; those that run "to date" end with today.
      case Q::currentCalendarWeek:
        // On Wednesday 15 May 2024 this runs from Monday 13 May 00:00 to the end of 15 May.
        return {startOfDay(mondayOf(today)), endOfDay(today)};
      case Q::previousCalendarWeek: {
        const QDate monday = mondayOf(today).addDays(-7);
        return {startOfDay(monday), endOfDay(monday.addDays(6))};
      }
      case Q::previousYearCurrentCalendarWeek: {
        // Goes back 365 days, not a calendar year: 15 May 2024 leads to 16 May 2023 because 29 Feb
        // lies between. The result is 15 to 16 May 2023, cut at that day like the current week.
        const QDate day = minusDays(now, 365).date();
        return {startOfDay(mondayOf(day)), endOfDay(day)};
      }
      case Q::pastRolling7days:
        return {minusDays(now, 7), now};
      case Q::currentCalendarMonth:
        return {localMidnight(today.year(), today.month(), 1), endOfDay(today)};
      case Q::previousCalendarMonth: {
        // The day before the first of this month, which also crosses the year: any day in January
        // 2024 gives 31 Dec 2023.
        const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
        return {localMidnight(last.year(), last.month(), 1), endOfDay(last)};
      }
      case Q::previousYearCurrentCalendarMonth: {
        const QDate t = minusDays(now, 365).date();
        // Covers the whole month, unlike currentCalendarMonth, which stops at today. In December
        // the month argument is 13, which rolledDate turns into the following January before one
        // day is taken off.
        return {localMidnight(t.year(), t.month(), 1), endOfDay(rolledDate(t.year(), t.month() + 1, 1).addDays(-1))};
      }
      case Q::pastRolling28Days:
        return {minusDays(now, 28), now};
      case Q::pastRolling6Months:
        return {minusDays(now, 180), now};
      case Q::previousYearPastRolling6Months: {
        // Ends at midnight of the same date last year, not at the current time of day. 29 Feb 2024
        // rolls to 1 Mar 2023.
        const QDateTime t = localMidnight(today.year() - 1, today.month(), today.day());
        return {minusDays(t, 180), t};
      }
      case Q::currentCalendarYear:
        // Runs to 31 December even when that lies ahead; the year-to-date preset ends with today.
        return {localMidnight(today.year(), 1, 1), endOfDay(QDate(today.year(), 12, 31))};
      case Q::currentCalendarYearToDate:
        return {localMidnight(today.year(), 1, 1), endOfDay(today)};
      case Q::previousCalendarYear:
        return {localMidnight(today.year() - 1, 1, 1), endOfDay(QDate(today.year() - 1, 12, 31))};
      case Q::pastRolling365Days:
        return {minusDays(now, 365), now};
      case Q::allTime:
        return {minusDays(now, 20 * 365), now};
      case Q::customDynamicFromCurrentDate:
      case Q::custom:
        break;
    }
  }
  // Reached for custom types, an absent type or isDynamic. A range holding only a preset therefore
  // resolves to the last 30 days when isDynamic is set.
  QDateTime s = start ? start->toLocalTime() : minusDays(now, 30);
  QDateTime e = end ? end->toLocalTime() : now;
  // Keeps start no later than end, for example when only a start in the future is stored: the
  // result is then "now" up to that start.
  if (s > e) std::swap(s, e);
  return {s, e};
}

VadavuvTimeRange vadavuvWidgetTimeRangeFromQuickSelection(VadavuvTimeRangeQuickSelection selection) {
  return VadavuvTimeRange{std::nullopt, std::nullopt, selection};
}

}  // namespace vadavuv::ui
