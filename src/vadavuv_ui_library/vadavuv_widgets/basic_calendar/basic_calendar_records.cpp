/*
 * Turns the calendar's records into JSON and one-line text, and compares two sessions. Absent
 * optional values pass through the small helpers at the top, which give JSON null in toMap() and
 * the word "null" in toString(). Times of day are written by calendarTimeText() as hour and
 * minute, and equality looks at the same two parts, so equal sessions also write equal times.
 */
#include "vadavuv_ui_library/vadavuv_widgets/basic_calendar/basic_calendar_records.h"

namespace vadavuv::ui {

namespace {
Json optText(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }
Json optNumber(const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); }
QString orNull(const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); }
// active leaves the switch for the last return, so a value outside the enum gets that name as
// well.
const char* typeName(CalendarSessionType t) {
  switch (t) {
    case CalendarSessionType::planned:
      return "CalendarSessionType.planned";
    case CalendarSessionType::completed:
      return "CalendarSessionType.completed";
    case CalendarSessionType::active:
      break;
  }
  return "CalendarSessionType.active";
}
}  // namespace

Json CalendarSessionTag::toMap() const {
  // rgba() is an unsigned 0xAARRGGBB value; the 64-bit cast keeps an opaque colour positive, so
  // 0xFF4CAF50 is written as 4283215696.
  return Json{{"name", name.toStdString()}, {"color", static_cast<qint64>(color.rgba())}};
}

// An invalid time has hour and minute -1 and gives "-1:-1".
QString calendarTimeText(const QTime& t) { return QStringLiteral("%1:%2").arg(t.hour()).arg(t.minute()); }

Json CalendarSession::toMap() const {
  Json m = Json::object();
  m["id"] = id.toStdString();
  m["date"] = date.toString(Qt::ISODateWithMs).toStdString();
  m["sportType"] = sportType.toStdString();
  m["title"] = title.toStdString();
  m["duration"] = durationSeconds ? Json(*durationSeconds) : Json(nullptr);
  m["isPlanned"] = isPlanned;
  m["isCompleted"] = isCompleted;
  // "color", "tags" and "metrics" are written as null for every session; its tags go out under
  // "richTags", an empty array when it has none.
  m["color"] = nullptr;
  m["tags"] = nullptr;
  m["startTime"] = calendarTimeText(startTime).toStdString();
  m["endTime"] = endTime ? Json(calendarTimeText(*endTime).toStdString()) : Json(nullptr);
  m["sessionNotes"] = optText(notes);
  Json tags = Json::array();
  for (const auto& t : richTags) tags.push_back(t.toMap());
  m["richTags"] = std::move(tags);
  m["metrics"] = nullptr;
  m["templateId"] = optText(templateId);
  m["templateTitle"] = optText(templateTitle);
  m["tss"] = optNumber(tss);
  m["distanceMeters"] = optNumber(distanceMeters);
  m["splitCount"] = splitCount ? Json(*splitCount) : Json(nullptr);
  m["status"] = optText(status);
  return m;
}

QString CalendarSession::toString() const {
  return QStringLiteral("CalendarSession(id: ") + id + QStringLiteral(", date: ") + date.toString(Qt::ISODateWithMs) +
         QStringLiteral(", sportType: ") + sportType + QStringLiteral(", title: ") + title +
         QStringLiteral(", duration: ") + (durationSeconds ? QString::number(*durationSeconds) + u's' : QStringLiteral("null")) +
         QStringLiteral(", sessionType: ") + QLatin1String(typeName(sessionType())) + QStringLiteral(", startTime: ") +
         calendarTimeText(startTime) + QStringLiteral(", endTime: ") +
         (endTime ? calendarTimeText(*endTime) : QStringLiteral("null")) + QStringLiteral(", notes: ") + orNull(notes) +
         QStringLiteral(", tags: ") + QString::number(richTags.size()) + QStringLiteral(", metrics: 0, templateId: ") +
         orNull(templateId) + QStringLiteral(", templateTitle: ") + orNull(templateTitle) + u')';
}

bool CalendarSession::operator==(const CalendarSession& o) const {
  // Seconds are ignored: 07:05:10 equals 07:05:50.
  auto hm = [](const QTime& t) { return std::pair(t.hour(), t.minute()); };
  // Two absent end times are equal; one absent and one set are not.
  auto ohm = [&](const std::optional<QTime>& a, const std::optional<QTime>& b) {
    return a.has_value() == b.has_value() && (!a || hm(*a) == hm(*b));
  };
  // date is compared in full, unlike the two times of day, and the order of richTags counts.
  return id == o.id && date == o.date && sportType == o.sportType && title == o.title &&
         durationSeconds == o.durationSeconds && isPlanned == o.isPlanned && isCompleted == o.isCompleted &&
         hm(startTime) == hm(o.startTime) && ohm(endTime, o.endTime) && notes == o.notes && richTags == o.richTags &&
         templateId == o.templateId && templateTitle == o.templateTitle && tss == o.tss &&
         distanceMeters == o.distanceMeters && splitCount == o.splitCount && status == o.status;
}

// value goes through QVariant's own conversion, which gives an empty string for a type it can't
// convert; the ready-made text is left out.
QString BasicCalendarMetric::toString() const {
  return QStringLiteral("Metric(name: ") + name + QStringLiteral(", value: ") + value.toString() + u')';
}

}  // namespace vadavuv::ui
