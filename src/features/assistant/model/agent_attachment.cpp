/*
 * Converts the records attached to a chat message to and from JSON and builds their labels. A
 * static table per record type pairs JSON keys with pointers to members, and storing, loading and
 * the backend's context form all walk that table through putField and readField. Loading takes the
 * "type" text to a record type, fills the record with readKind, and lets the converting
 * constructor run derive, which works out id, type and title afresh. Malformed input leaves as an
 * AgentRecordError. The enum, the variant's alternatives and the two name arrays must keep one
 * order, because the variant's index is cast to the enum and the enum indexes the arrays.
 */
#include "features/assistant/model/agent_attachment.h"

#include "features/assistant/model/agent_record_error.h"
#include "utils/unity_id.h"

#include <QDate>
#include <QDateTime>

#include <cstring>
#include <type_traits>
#include <variant>
#include <vector>

namespace vadavuv::assistant {
namespace {
namespace VADAVUV_UNITY_ID {

std::string stdString(const QString& t) { return t.toStdString(); }
// Callers check is_string first, because get throws the JSON library's own error, not
// AgentRecordError, on any other type.
QString qText(const Json& v) { return QString::fromStdString(v.get<std::string>()); }
// Marked noreturn so that functions ending in a call to it, such as Form::field, need no return
// value afterwards.
[[noreturn]] void fail(const std::string& what) { throw AgentRecordError(what); }

// Treats a missing key and an explicit null alike, which is what makes null an accepted value for
// optional fields. The pointer leads into `json`, so it holds only while that object lives
// unchanged.
const Json* present(const Json& json, const char* key) {
  const auto it = json.find(key);
  return it == json.end() || it->is_null() ? nullptr : &*it;
}

// For required fields: a missing key, null or a number throws, while an empty string is accepted.
QString text(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) fail(std::string("attachment \"") + key + "\" must be text");
  return qText(*it);
}

std::optional<QString> optText(const Json& json, const char* key) {
  const Json* v = present(json, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(std::string("attachment \"") + key + "\" must be text");
  return qText(*v);
}

// Refuses any number stored as floating point, so 42 is read but 42.0 throws.
std::optional<qint64> optInt(const Json& json, const char* key) {
  const Json* v = present(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) fail(std::string("attachment \"") + key + "\" must be an integer");
  return v->get<qint64>();
}

// Whole numbers pass too: a distance stored as 5 reads as 5.0.
std::optional<double> optReal(const Json& json, const char* key) {
  const Json* v = present(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(std::string("attachment \"") + key + "\" must be a number");
  return v->get<double>();
}

DateTime dateTime(const Json& json, const char* key) {
  const QString t = text(json, key);
  const auto value = DateTime::tryParse(t);
  if (!value) fail(std::string("attachment \"") + key + "\" is not an ISO-8601 date-time");
  return *value;
}

// The null check comes first because dateTime goes through text, which throws on null. A value
// that is there must still parse; bad text is an error and not an absent date.
std::optional<DateTime> optDateTime(const Json& json, const char* key) {
  if (!present(json, key)) return std::nullopt;
  return dateTime(json, key);
}

std::optional<Json> optObject(const Json& json, const char* key) {
  const Json* v = present(json, key);
  if (!v) return std::nullopt;
  if (!v->is_object()) fail(std::string("attachment \"") + key + "\" must be an object");
  return *v;
}

// Only the outer form is checked: an array whose elements are all objects. What the tags contain
// is kept as it is, and an empty array stays an empty list, distinct from no list.
std::optional<Json> optTags(const Json& json, const char* key) {
  const Json* v = present(json, key);
  if (!v) return std::nullopt;
  if (!v->is_array()) fail(std::string("attachment \"") + key + "\" must be an array");
  for (const auto& tag : *v) {
    if (!tag.is_object()) fail("every attachment tag must be an object");
  }
  return *v;
}

std::string iso(const DateTime& t) { return stdString(t.toIso8601String()); }

// How a field is written when absent and read: the session's sport is written as null when it
// has none; a tags list is an array of objects, any other map an object.
enum class Shape { plain, nullWhenAbsent, tagList };

// Describes one member of a record: its JSON key, where it lives and how absence is handled. The
// variant's alternative carries the member's C++ type, which in turn picks the reader and the
// writer, so a new member type needs an alternative here, a branch in readField and a jsonValue
// overload. A key must not be "type", "id" or "metadata", since toJson writes those into the same
// object.
template <class T>
struct Field {
  using Member = std::variant<QString T::*, DateTime T::*, std::optional<QString> T::*, std::optional<DateTime> T::*,
                              std::optional<double> T::*, std::optional<qint64> T::*, std::optional<Json> T::*>;
  const char* key;
  Member member;
  Shape shape = Shape::plain;
};

// A field the backend is told of, under its stored key or the one given.
struct Sent {
  // Has to match a key in the same form's `fields`; a mismatch shows only at run time, when
  // contextJson looks it up and throws.
  const char* key;
  const char* as = nullptr;
};

// One kind's fields in their stored order, and what its context form sends, in that form's order.
template <class T>
struct Form {
  std::vector<Field<T>> fields;
  std::vector<Sent> sent;

  // Compares the characters, not the pointers, since equal literals in two lists need not share an
  // address. The linear search is enough for lists this short.
  const Field<T>& field(const char* key) const {
    for (const auto& f : fields)
      if (std::strcmp(f.key, key) == 0) return f;
    fail(std::string("no attachment field ") + key);
  }
};

// Declared without a body, so a record type that has no specialization below fails the build
// instead of getting an empty form.
template <class T>
const Form<T>& formOf();

template <>
const Form<TrainingSessionAttachment>& formOf() {
  using A = TrainingSessionAttachment;
  // Built once, on the first call, and kept for the whole run, so the returned reference stays
  // valid. `sportType` is the one field written as null when absent, and that holds for the
  // context form too, as both writers pass the same Field. The backend is not sent `integration`
  // or `tags`.
  static const Form<A> form{{{"trainingSessionId", &A::trainingSessionId},
                             {"sportType", &A::sportType, Shape::nullWhenAbsent},
                             {"startTime", &A::startTime},
                             {"endTime", &A::endTime},
                             {"distance", &A::distance},
                             {"durationMinutes", &A::durationMinutes},
                             {"integration", &A::integration},
                             {"tags", &A::tags, Shape::tagList}},
                            {{"trainingSessionId", "id"}, {"sportType"}, {"startTime"}, {"endTime"}, {"durationMinutes"}, {"distance"}}};
  return form;
}

template <>
const Form<SleepDataAttachment>& formOf() {
  using A = SleepDataAttachment;
  // The context form leaves out `sleepScore`, `integration` and `tags`; they are only stored.
  static const Form<A> form{{{"sleepSessionId", &A::sleepSessionId},
                             {"sleepStart", &A::sleepStart},
                             {"sleepEnd", &A::sleepEnd},
                             {"totalSleepMinutes", &A::totalSleepMinutes},
                             {"sleepQuality", &A::sleepQuality},
                             {"sleepScore", &A::sleepScore},
                             {"integration", &A::integration},
                             {"tags", &A::tags, Shape::tagList}},
                            {{"sleepSessionId", "id"}, {"sleepStart"}, {"sleepEnd"}, {"totalSleepMinutes"}, {"sleepQuality"}}};
  return form;
}

template <>
const Form<DailyActivityAttachment>& formOf() {
  using A = DailyActivityAttachment;
  // A day has no identifier of its own, so the context form carries the date and no "id".
  static const Form<A> form{{{"date", &A::date},
                             {"steps", &A::steps},
                             {"caloriesBurned", &A::caloriesBurned},
                             {"activeMinutes", &A::activeMinutes},
                             {"integration", &A::integration},
                             {"tags", &A::tags, Shape::tagList}},
                            {{"date"}, {"steps"}, {"caloriesBurned"}, {"activeMinutes"}}};
  return form;
}

template <>
const Form<WidgetAttachment>& formOf() {
  using A = WidgetAttachment;
  // `widgetConfig` has the plain shape, so it must be a JSON object when read; an array there
  // throws.
  static const Form<A> form{
      {{"widgetId", &A::widgetId}, {"widgetName", &A::widgetName}, {"widgetType", &A::widgetType}, {"widgetConfig", &A::widgetConfig}},
      {{"widgetId", "id"}, {"widgetName"}, {"widgetType"}, {"widgetConfig"}}};
  return form;
}

template <>
const Form<TrainingSessionTemplateAttachment>& formOf() {
  using A = TrainingSessionTemplateAttachment;
  static const Form<A> form{{{"templateId", &A::templateId},
                             {"templateName", &A::templateName},
                             {"workoutType", &A::workoutType},
                             {"phaseCount", &A::phaseCount},
                             {"description", &A::description}},
                            {{"templateId", "id"}, {"templateName"}, {"workoutType"}, {"phaseCount"}, {"description"}}};
  return form;
}

template <>
const Form<PlannedTrainingSessionAttachment>& formOf() {
  using A = PlannedTrainingSessionAttachment;
  // `templateId` keeps its own key in the context form, because "id" is taken by the planned
  // session's identifier.
  static const Form<A> form{{{"plannedSessionId", &A::plannedSessionId},
                             {"sessionName", &A::sessionName},
                             {"scheduledDate", &A::scheduledDate},
                             {"templateId", &A::templateId},
                             {"status", &A::status},
                             {"estimatedDurationMinutes", &A::estimatedDurationMinutes},
                             {"workoutType", &A::workoutType}},
                            {{"plannedSessionId", "id"},
                             {"sessionName"},
                             {"scheduledDate"},
                             {"templateId"},
                             {"status"},
                             {"estimatedDurationMinutes"},
                             {"workoutType"}}};
  return form;
}

// Lets putField tell at compile time which members can be absent.
template <class V>
struct IsOptional : std::false_type {};
template <class V>
struct IsOptional<std::optional<V>> : std::true_type {};

Json jsonValue(const QString& v) { return stdString(v); }
Json jsonValue(const DateTime& v) { return iso(v); }
Json jsonValue(double v) { return v; }
// Kept apart from the double overload so that integers are written as integers; optInt would
// refuse them on loading otherwise.
Json jsonValue(qint64 v) { return v; }
Json jsonValue(const Json& v) { return v; }

// An absent optional field is left out, or written as null where its shape says so.
template <class T>
void putField(Json& out, const char* key, const T& record, const Field<T>& f) {
  // The visit hands over a pointer to member of one exact type, so the lambda is compiled once per
  // member type and only the fitting branch is kept.
  std::visit(
      [&](auto member) {
        const auto& value = record.*member;
        // decay_t strips the const reference, without which IsOptional would not match.
        if constexpr (IsOptional<std::decay_t<decltype(value)>>::value) {
          if (value) out[key] = jsonValue(*value);
          else if (f.shape == Shape::nullWhenAbsent) out[key] = nullptr;
        } else {
          out[key] = jsonValue(value);
        }
      },
      f.member);
}

// Picks the reader by the member's exact type: QString and DateTime are required and throw when
// missing, the optional ones become empty. The last branch is left for optional JSON, where the
// shape decides between an array of tags and an object.
template <class T>
void readField(const Json& json, T& record, const Field<T>& f) {
  std::visit(
      [&](auto member) {
        auto& slot = record.*member;
        using V = std::decay_t<decltype(slot)>;
        if constexpr (std::is_same_v<V, QString>) slot = text(json, f.key);
        else if constexpr (std::is_same_v<V, DateTime>) slot = dateTime(json, f.key);
        else if constexpr (std::is_same_v<V, std::optional<QString>>) slot = optText(json, f.key);
        else if constexpr (std::is_same_v<V, std::optional<DateTime>>) slot = optDateTime(json, f.key);
        else if constexpr (std::is_same_v<V, std::optional<double>>) slot = optReal(json, f.key);
        else if constexpr (std::is_same_v<V, std::optional<qint64>>) slot = optInt(json, f.key);
        else slot = f.shape == Shape::tagList ? optTags(json, f.key) : optObject(json, f.key);
      },
      f.member);
}

// Reads in table order and throws at the first bad field, so a half-filled record is not returned.
// Keys that the table does not name are ignored.
template <class T>
T readKind(const Json& json) {
  T record;
  for (const auto& f : formOf<T>().fields) readField(json, record, f);
  return record;
}

QString defaultFormat(const DateTime& t) { return t.toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace VADAVUV_UNITY_ID
}  // namespace

// These texts are what saved conversations hold, so changing one makes attachments already stored
// under it fail in attachmentTypeFromValue.
QString storedValue(AgentAttachmentType type) {
  static const char* values[] = {"training_session", "sleep_data", "daily_activity", "widget", "training_session_template",
                                 "planned_training_session"};
  return QString::fromLatin1(values[static_cast<int>(type)]);
}

QString memberName(AgentAttachmentType type) {
  static const char* names[] = {"trainingSession", "sleepData", "dailyActivity", "widget", "trainingSessionTemplate",
                                "plannedTrainingSession"};
  return QString::fromLatin1(names[static_cast<int>(type)]);
}

// Tries each kind's stored text in turn, so the two directions cannot drift apart. The match is
// exact and case-sensitive: "widget" is found, "Widget" throws. The loop ends at
// plannedTrainingSession, so a kind added after it needs a new bound.
AgentAttachmentType attachmentTypeFromValue(const QString& value) {
  for (int i = 0; i <= static_cast<int>(AgentAttachmentType::plannedTrainingSession); ++i) {
    const auto type = static_cast<AgentAttachmentType>(i);
    if (storedValue(type) == value) return type;
  }
  VADAVUV_UNITY_ID::fail("Unknown attachment type: " + VADAVUV_UNITY_ID::stdString(value));
}

// Cuts at the first space: "2024-05-01 07:30:00.000" gives "2024-05-01". Text without a space
// would come back whole.
QString datePart(const DateTime& value) { return value.toString().section(QLatin1Char(' '), 0, 0); }

// The constructors are implicit, which lets fromJson return a bare record. `data` must be filled
// before derive runs, because derive reads the kind and the record from it.
AgentAttachment::AgentAttachment(TrainingSessionAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(SleepDataAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(DailyActivityAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(WidgetAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(TrainingSessionTemplateAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(PlannedTrainingSessionAttachment value) : data(std::move(value)) { derive(); }

// Runs only at construction. Assigning to `data` later changes kind() but leaves id, type and
// title describing the former record, so build a new attachment instead.
void AgentAttachment::derive() {
  type = storedValue(kind());
  metadata = Json::object();
  id = std::visit(
      [](const auto& d) -> QString {
        using T = std::decay_t<decltype(d)>;
        // One of these returns is compiled in for each alternative; a new record type needs its
        // own line. Two activities of the same day get the same id, such as
        // "daily_activity_2024-05-01".
        if constexpr (std::is_same_v<T, TrainingSessionAttachment>) return d.trainingSessionId;
        if constexpr (std::is_same_v<T, SleepDataAttachment>) return d.sleepSessionId;
        if constexpr (std::is_same_v<T, DailyActivityAttachment>) return QStringLiteral("daily_activity_") + datePart(d.date);
        if constexpr (std::is_same_v<T, WidgetAttachment>) return d.widgetId;
        if constexpr (std::is_same_v<T, TrainingSessionTemplateAttachment>) return d.templateId;
        if constexpr (std::is_same_v<T, PlannedTrainingSessionAttachment>) return d.plannedSessionId;
      },
      data);
  title = getDisplayName();
}

QString AgentAttachment::getDisplayName() const {
  if (const auto* t = as<TrainingSessionAttachment>()) {
    // The fallback covers only an absent sport, giving "Training: Session • 2024-05-01"; an empty
    // sport text is shown empty.
    return QStringLiteral("Training: ") + t->sportType.value_or(QStringLiteral("Session")) + QStringLiteral(" • ") +
           datePart(t->startTime);
  }
  if (const auto* s = as<SleepDataAttachment>()) return QStringLiteral("Sleep: ") + datePart(s->sleepStart);
  if (const auto* a = as<DailyActivityAttachment>()) return QStringLiteral("Activity: ") + datePart(a->date);
  if (const auto* w = as<WidgetAttachment>()) return QStringLiteral("Widget: ") + w->widgetName;
  if (const auto* t = as<TrainingSessionTemplateAttachment>()) return QStringLiteral("Template: ") + t->templateName;
  // The planned session is the one kind left here. std::get throws on any other, so a new kind
  // must be handled above this line.
  const auto& p = std::get<PlannedTrainingSessionAttachment>(data);
  return p.sessionName + QStringLiteral(" • ") + datePart(p.scheduledDate);
}

QString AgentAttachment::getPreviewText(const std::function<QString(const DateTime&)>& formatDate) const {
  // Calling an empty std::function throws, hence the test before each use.
  const auto format = [&](const DateTime& t) { return formatDate ? formatDate(t) : VADAVUV_UNITY_ID::defaultFormat(t); };
  if (const auto* t = as<TrainingSessionAttachment>()) {
    return t->sportType.value_or(QStringLiteral("Training")) + QStringLiteral(" on ") + format(t->startTime);
  }
  if (const auto* s = as<SleepDataAttachment>()) return QStringLiteral("Sleep on ") + format(s->sleepStart);
  if (const auto* a = as<DailyActivityAttachment>()) return QStringLiteral("Daily activity on ") + format(a->date);
  // Widgets and templates have no date to format, so they fall through to the display name.
  if (const auto* p = as<PlannedTrainingSessionAttachment>()) return p->sessionName + QStringLiteral(" on ") + format(p->scheduledDate);
  return getDisplayName();
}

// The record's identifier appears twice, as "id" and under its own key: a sleep record "s1" gives
// "id": "s1" and "sleepSessionId": "s1". Loading uses the second. The title is left out because
// derive rebuilds it.
Json AgentAttachment::toJson() const {
  Json out{{"type", VADAVUV_UNITY_ID::stdString(type)}, {"id", VADAVUV_UNITY_ID::stdString(id)}};
  std::visit(
      [&](const auto& record) {
        for (const auto& f : VADAVUV_UNITY_ID::formOf<std::decay_t<decltype(record)>>().fields)
          VADAVUV_UNITY_ID::putField(out, f.key, record, f);
      },
      data);
  // Written as an empty object whatever the `metadata` member holds.
  out["metadata"] = Json::object();
  return out;
}

// Starts from "type" alone, so "id" appears only where the form's sent list renames a field to it.
// Absent optional fields follow the same rule as in toJson.
Json AgentAttachment::contextJson() const {
  Json out{{"type", VADAVUV_UNITY_ID::stdString(type)}};
  std::visit(
      [&](const auto& record) {
        const auto& form = VADAVUV_UNITY_ID::formOf<std::decay_t<decltype(record)>>();
        for (const VADAVUV_UNITY_ID::Sent& s : form.sent) VADAVUV_UNITY_ID::putField(out, s.as ? s.as : s.key, record, form.field(s.key));
      },
      data);
  return out;
}

AgentAttachment AgentAttachment::fromJson(const Json& json) {
  // Checked before the type is looked up, so that an array or a bare string is refused with a
  // message of its own.
  if (!json.is_object()) VADAVUV_UNITY_ID::fail("an attachment must be an object");
  switch (attachmentTypeFromValue(VADAVUV_UNITY_ID::text(json, "type"))) {
    case AgentAttachmentType::trainingSession: return VADAVUV_UNITY_ID::readKind<TrainingSessionAttachment>(json);
    case AgentAttachmentType::sleepData: return VADAVUV_UNITY_ID::readKind<SleepDataAttachment>(json);
    case AgentAttachmentType::dailyActivity: return VADAVUV_UNITY_ID::readKind<DailyActivityAttachment>(json);
    // toJson also writes a "metadata" object for widgets, so it is the missing "widgetId" that
    // marks the older layout. Without that test, current widgets would be read by the wrong
    // branch. An entry with neither goes on to readKind, which throws for the missing "widgetId".
    case AgentAttachmentType::widget:
      // Conversations saved before the typed kinds kept a widget as {id, title, metadata}.
      if (!json.contains("widgetId") && json.contains("metadata") && json["metadata"].is_object()) {
        const Json& m = json["metadata"];
        // Lenient, unlike text(): a missing or non-text value gives the fallback instead of an
        // error. A text that is present wins even when empty.
        const auto textOr = [](const Json& map, const char* key, const QString& fallback) {
          const auto it = map.find(key);
          return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
        };
        // Looks at "widget_id" in the metadata, then at the outer "id". With {"id": "w1",
        // "metadata": {}} the result is "w1"; with an empty "widget_id" it is empty and the next
        // line throws.
        const QString id = textOr(m, "widget_id", textOr(json, "id", QString()));
        if (id.isEmpty()) VADAVUV_UNITY_ID::fail("a widget attachment needs its widget's id");
        // A configuration that is not an object is dropped, so the rest of the widget still loads.
        const auto config = m.find("configuration");
        // The values follow the order in which WidgetAttachment declares its members. The result
        // is an ordinary typed widget, so the next toJson writes it with "widgetId" in the current
        // layout.
        return WidgetAttachment{id, textOr(m, "widget_name", textOr(json, "title", QString())),
                                m.contains("widget_type") ? std::optional(textOr(m, "widget_type", QString())) : std::nullopt,
                                config != m.end() && config->is_object() ? std::optional(*config) : std::nullopt};
      }
      return VADAVUV_UNITY_ID::readKind<WidgetAttachment>(json);
    case AgentAttachmentType::trainingSessionTemplate: return VADAVUV_UNITY_ID::readKind<TrainingSessionTemplateAttachment>(json);
    case AgentAttachmentType::plannedTrainingSession: return VADAVUV_UNITY_ID::readKind<PlannedTrainingSessionAttachment>(json);
  }
  // Each kind returns above and unknown texts have already thrown in attachmentTypeFromValue; this
  // keeps control from running off the end if a kind is added without a case.
  VADAVUV_UNITY_ID::fail("Unknown attachment type");
}

}  // namespace vadavuv::assistant
