#include "features/assistant/model/agent_attachment.h"

#include "features/assistant/model/agent_records.h"

#include <QDate>
#include <QDateTime>

namespace vadavuv::assistant {
namespace {

std::string attTs(const QString& t) { return t.toStdString(); }
QString attTq(const Json& v) { return QString::fromStdString(v.get<std::string>()); }
[[noreturn]] void attFail(const std::string& what) { throw AgentRecordError(what); }

const Json* attPresent(const Json& json, const char* key) {
  const auto it = json.find(key);
  return it == json.end() || it->is_null() ? nullptr : &*it;
}

QString attText(const Json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) attFail(std::string("attachment \"") + key + "\" must be text");
  return attTq(*it);
}

std::optional<QString> attOptText(const Json& json, const char* key) {
  const Json* v = attPresent(json, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) attFail(std::string("attachment \"") + key + "\" must be text");
  return attTq(*v);
}

std::optional<qint64> attOptInt(const Json& json, const char* key) {
  const Json* v = attPresent(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number_integer()) attFail(std::string("attachment \"") + key + "\" must be an integer");
  return v->get<qint64>();
}

std::optional<double> attOptReal(const Json& json, const char* key) {
  const Json* v = attPresent(json, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) attFail(std::string("attachment \"") + key + "\" must be a number");
  return v->get<double>();
}

DateTime attTime(const Json& json, const char* key) {
  const QString t = attText(json, key);
  const auto value = DateTime::tryParse(t);
  if (!value) attFail(std::string("attachment \"") + key + "\" is not an ISO-8601 date-time");
  return *value;
}

std::optional<DateTime> attOptTime(const Json& json, const char* key) {
  if (!attPresent(json, key)) return std::nullopt;
  return attTime(json, key);
}

std::optional<Json> attOptObject(const Json& json, const char* key) {
  const Json* v = attPresent(json, key);
  if (!v) return std::nullopt;
  if (!v->is_object()) attFail(std::string("attachment \"") + key + "\" must be an object");
  return *v;
}

std::optional<Json> attOptTags(const Json& json) {
  const Json* v = attPresent(json, "tags");
  if (!v) return std::nullopt;
  if (!v->is_array()) attFail("attachment \"tags\" must be an array");
  for (const auto& tag : *v) {
    if (!tag.is_object()) attFail("every attachment tag must be an object");
  }
  return *v;
}

std::string attIso(const DateTime& t) { return attTs(t.toIso8601String()); }

template <class T>
void attPut(Json& out, const char* key, const std::optional<T>& value) {
  if (!value) return;
  if constexpr (std::is_same_v<T, QString>) {
    out[key] = attTs(*value);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    out[key] = attIso(*value);
  } else {
    out[key] = *value;
  }
}

QString attDefaultFormat(const DateTime& t) { return t.toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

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

AgentAttachmentType attachmentTypeFromValue(const QString& value) {
  for (int i = 0; i <= static_cast<int>(AgentAttachmentType::plannedTrainingSession); ++i) {
    const auto type = static_cast<AgentAttachmentType>(i);
    if (storedValue(type) == value) return type;
  }
  attFail("Unknown attachment type: " + attTs(value));
}

QString datePart(const DateTime& value) { return value.toString().section(QLatin1Char(' '), 0, 0); }

AgentAttachment::AgentAttachment(TrainingSessionAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(SleepDataAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(DailyActivityAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(WidgetAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(TrainingSessionTemplateAttachment value) : data(std::move(value)) { derive(); }
AgentAttachment::AgentAttachment(PlannedTrainingSessionAttachment value) : data(std::move(value)) { derive(); }

void AgentAttachment::derive() {
  type = storedValue(kind());
  metadata = Json::object();
  id = std::visit(
      [](const auto& d) -> QString {
        using T = std::decay_t<decltype(d)>;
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
    return QStringLiteral("Training: ") + t->sportType.value_or(QStringLiteral("Session")) + QStringLiteral(" • ") +
           datePart(t->startTime);
  }
  if (const auto* s = as<SleepDataAttachment>()) return QStringLiteral("Sleep: ") + datePart(s->sleepStart);
  if (const auto* a = as<DailyActivityAttachment>()) return QStringLiteral("Activity: ") + datePart(a->date);
  if (const auto* w = as<WidgetAttachment>()) return QStringLiteral("Widget: ") + w->widgetName;
  if (const auto* t = as<TrainingSessionTemplateAttachment>()) return QStringLiteral("Template: ") + t->templateName;
  const auto& p = std::get<PlannedTrainingSessionAttachment>(data);
  return p.sessionName + QStringLiteral(" • ") + datePart(p.scheduledDate);
}

QString AgentAttachment::getPreviewText(const std::function<QString(const DateTime&)>& formatDate) const {
  const auto format = [&](const DateTime& t) { return formatDate ? formatDate(t) : attDefaultFormat(t); };
  if (const auto* t = as<TrainingSessionAttachment>()) {
    return t->sportType.value_or(QStringLiteral("Training")) + QStringLiteral(" on ") + format(t->startTime);
  }
  if (const auto* s = as<SleepDataAttachment>()) return QStringLiteral("Sleep on ") + format(s->sleepStart);
  if (const auto* a = as<DailyActivityAttachment>()) return QStringLiteral("Daily activity on ") + format(a->date);
  if (const auto* p = as<PlannedTrainingSessionAttachment>()) return p->sessionName + QStringLiteral(" on ") + format(p->scheduledDate);
  return getDisplayName();
}

Json AgentAttachment::toJson() const {
  Json out{{"type", attTs(type)}, {"id", attTs(id)}};
  if (const auto* t = as<TrainingSessionAttachment>()) {
    out["trainingSessionId"] = attTs(t->trainingSessionId);
    out["sportType"] = t->sportType ? Json(attTs(*t->sportType)) : Json(nullptr);
    out["startTime"] = attIso(t->startTime);
    attPut(out, "endTime", t->endTime);
    attPut(out, "distance", t->distance);
    attPut(out, "durationMinutes", t->durationMinutes);
    attPut(out, "integration", t->integration);
    attPut(out, "tags", t->tags);
  } else if (const auto* s = as<SleepDataAttachment>()) {
    out["sleepSessionId"] = attTs(s->sleepSessionId);
    out["sleepStart"] = attIso(s->sleepStart);
    out["sleepEnd"] = attIso(s->sleepEnd);
    attPut(out, "totalSleepMinutes", s->totalSleepMinutes);
    attPut(out, "sleepQuality", s->sleepQuality);
    attPut(out, "sleepScore", s->sleepScore);
    attPut(out, "integration", s->integration);
    attPut(out, "tags", s->tags);
  } else if (const auto* a = as<DailyActivityAttachment>()) {
    out["date"] = attIso(a->date);
    attPut(out, "steps", a->steps);
    attPut(out, "caloriesBurned", a->caloriesBurned);
    attPut(out, "activeMinutes", a->activeMinutes);
    attPut(out, "integration", a->integration);
    attPut(out, "tags", a->tags);
  } else if (const auto* w = as<WidgetAttachment>()) {
    out["widgetId"] = attTs(w->widgetId);
    out["widgetName"] = attTs(w->widgetName);
    attPut(out, "widgetType", w->widgetType);
    attPut(out, "widgetConfig", w->widgetConfig);
  } else if (const auto* t = as<TrainingSessionTemplateAttachment>()) {
    out["templateId"] = attTs(t->templateId);
    out["templateName"] = attTs(t->templateName);
    attPut(out, "workoutType", t->workoutType);
    attPut(out, "phaseCount", t->phaseCount);
    attPut(out, "description", t->description);
  } else if (const auto* p = as<PlannedTrainingSessionAttachment>()) {
    out["plannedSessionId"] = attTs(p->plannedSessionId);
    out["sessionName"] = attTs(p->sessionName);
    out["scheduledDate"] = attIso(p->scheduledDate);
    attPut(out, "templateId", p->templateId);
    attPut(out, "status", p->status);
    attPut(out, "estimatedDurationMinutes", p->estimatedDurationMinutes);
    attPut(out, "workoutType", p->workoutType);
  }
  out["metadata"] = Json::object();
  return out;
}

Json AgentAttachment::contextJson() const {
  Json out{{"type", attTs(type)}};
  if (const auto* t = as<TrainingSessionAttachment>()) {
    out["id"] = attTs(t->trainingSessionId);
    out["sportType"] = t->sportType ? Json(attTs(*t->sportType)) : Json(nullptr);
    out["startTime"] = attIso(t->startTime);
    attPut(out, "endTime", t->endTime);
    attPut(out, "durationMinutes", t->durationMinutes);
    attPut(out, "distance", t->distance);
  } else if (const auto* s = as<SleepDataAttachment>()) {
    out["id"] = attTs(s->sleepSessionId);
    out["sleepStart"] = attIso(s->sleepStart);
    out["sleepEnd"] = attIso(s->sleepEnd);
    attPut(out, "totalSleepMinutes", s->totalSleepMinutes);
    attPut(out, "sleepQuality", s->sleepQuality);
  } else if (const auto* a = as<DailyActivityAttachment>()) {
    out["date"] = attIso(a->date);
    attPut(out, "steps", a->steps);
    attPut(out, "caloriesBurned", a->caloriesBurned);
    attPut(out, "activeMinutes", a->activeMinutes);
  } else if (const auto* w = as<WidgetAttachment>()) {
    out["id"] = attTs(w->widgetId);
    out["widgetName"] = attTs(w->widgetName);
    attPut(out, "widgetType", w->widgetType);
    attPut(out, "widgetConfig", w->widgetConfig);
  } else if (const auto* t = as<TrainingSessionTemplateAttachment>()) {
    out["id"] = attTs(t->templateId);
    out["templateName"] = attTs(t->templateName);
    attPut(out, "workoutType", t->workoutType);
    attPut(out, "phaseCount", t->phaseCount);
    attPut(out, "description", t->description);
  } else if (const auto* p = as<PlannedTrainingSessionAttachment>()) {
    out["id"] = attTs(p->plannedSessionId);
    out["sessionName"] = attTs(p->sessionName);
    out["scheduledDate"] = attIso(p->scheduledDate);
    attPut(out, "templateId", p->templateId);
    attPut(out, "status", p->status);
    attPut(out, "estimatedDurationMinutes", p->estimatedDurationMinutes);
    attPut(out, "workoutType", p->workoutType);
  }
  return out;
}

AgentAttachment AgentAttachment::fromJson(const Json& json) {
  if (!json.is_object()) attFail("an attachment must be an object");
  switch (attachmentTypeFromValue(attText(json, "type"))) {
    case AgentAttachmentType::trainingSession:
      return TrainingSessionAttachment{attText(json, "trainingSessionId"), attTime(json, "startTime"), attOptText(json, "sportType"),
                                       attOptTime(json, "endTime"), attOptReal(json, "distance"), attOptInt(json, "durationMinutes"),
                                       attOptText(json, "integration"), attOptTags(json)};
    case AgentAttachmentType::sleepData:
      return SleepDataAttachment{attText(json, "sleepSessionId"), attTime(json, "sleepStart"), attTime(json, "sleepEnd"),
                                 attOptInt(json, "totalSleepMinutes"), attOptText(json, "sleepQuality"), attOptInt(json, "sleepScore"),
                                 attOptText(json, "integration"), attOptTags(json)};
    case AgentAttachmentType::dailyActivity:
      return DailyActivityAttachment{attTime(json, "date"), attOptInt(json, "steps"), attOptInt(json, "caloriesBurned"),
                                     attOptInt(json, "activeMinutes"), attOptText(json, "integration"), attOptTags(json)};
    case AgentAttachmentType::widget:
      // Conversations saved before the typed kinds kept a widget as {id, title, metadata}.
      if (!json.contains("widgetId") && json.contains("metadata") && json["metadata"].is_object()) {
        const Json& m = json["metadata"];
        const auto textOr = [](const Json& map, const char* key, const QString& fallback) {
          const auto it = map.find(key);
          return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
        };
        const QString id = textOr(m, "widget_id", textOr(json, "id", QString()));
        if (id.isEmpty()) attFail("a widget attachment needs its widget's id");
        const auto config = m.find("configuration");
        return WidgetAttachment{id, textOr(m, "widget_name", textOr(json, "title", QString())),
                                m.contains("widget_type") ? std::optional(textOr(m, "widget_type", QString())) : std::nullopt,
                                config != m.end() && config->is_object() ? std::optional(*config) : std::nullopt};
      }
      return WidgetAttachment{attText(json, "widgetId"), attText(json, "widgetName"), attOptText(json, "widgetType"),
                              attOptObject(json, "widgetConfig")};
    case AgentAttachmentType::trainingSessionTemplate:
      return TrainingSessionTemplateAttachment{attText(json, "templateId"), attText(json, "templateName"), attOptText(json, "workoutType"),
                                               attOptInt(json, "phaseCount"), attOptText(json, "description")};
    case AgentAttachmentType::plannedTrainingSession:
      return PlannedTrainingSessionAttachment{attText(json, "plannedSessionId"), attText(json, "sessionName"),
                                              attTime(json, "scheduledDate"), attOptText(json, "templateId"), attOptText(json, "status"),
                                              attOptInt(json, "estimatedDurationMinutes"), attOptText(json, "workoutType")};
  }
  attFail("Unknown attachment type");
}

}  // namespace vadavuv::assistant
