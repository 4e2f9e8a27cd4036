/*
 * Converts a planned session to and from its stored map form, and to a short text. One template
 * reader serves both fromMap overloads, so JSON values and streamed records follow the same rules.
 * The writer and the reader each spell out the keys, so a field added to one must be added to the
 * other or it is lost on a save and reload.
 */
#include "features/planning/model/planned_training_session.h"

#include "features/planning/model/planning_json.h"

#include <array>

namespace vadavuv::planning {

namespace {

namespace jf = json_fields;

// A name's position is its enumerator's value: enumName indexes by it and exactEnum casts the
// index back. "skipped" sits at 2 because skipped is 2, so the order must follow the enum.
constexpr std::array<const char*, 4> kPlannedStatusNames{"scheduled", "completed", "skipped", "rescheduled"};

}  // namespace

QString enumName(PlannedSessionStatus v) { return QString::fromLatin1(kPlannedStatusNames[static_cast<std::size_t>(v)]); }

// Absent optional fields are written as null, which the reader treats like a missing key.
Json PlannedTrainingSession::toMap() const {
  Json map = Json::object();
  map["id"] = id.toStdString();
  map["templateId"] = templateId.toStdString();
  map["scheduledDate"] = jf::millis(scheduledDate);
  map["status"] = enumName(status).toStdString();
  map["notes"] = jf::textOrNull(notes);
  map["completedDate"] = jf::millisOrNull(completedDate_);
  map["createdDate"] = jf::millis(createdDate);
  map["modifiedDate"] = jf::millisOrNull(modifiedDate);
  map["garminScheduleId"] = jf::textOrNull(garminScheduleId);
  map["integration"] = integration ? integration->toMap() : Json(nullptr);
  map["tagIds"] = jf::textList(tagIds);
  appendVersionTo(map);
  return map;
}

std::string PlannedTrainingSession::toJson() const { return toMap().dump(); }

template <class V>
PlannedTrainingSession readPlannedSession(const V& map) {
  jf::requireObject(map, "planned session");
  // The completion date and version fields are private with no setter, so they must go in through
  // the constructor. A missing id or templateId reads as empty text, while a missing scheduledDate
  // or createdDate throws.
  PlannedTrainingSession s(jf::text(map, "id"), jf::text(map, "templateId"), jf::requiredMillis(map, "scheduledDate"),
                           jf::requiredMillis(map, "createdDate"), jf::optionalMillis(map, "completedDate"),
                           jf::versionOf(map));
  // An unknown or missing status becomes scheduled instead of failing the whole record.
  s.status = jf::exactEnum(map, "status", kPlannedStatusNames, PlannedSessionStatus::scheduled);
  s.notes = jf::optionalText(map, "notes");
  s.modifiedDate = jf::optionalMillis(map, "modifiedDate");
  s.garminScheduleId = jf::optionalText(map, "garminScheduleId");
  if (const auto v = jf::find(map, "integration")) s.integration = integrations::IntegrationMetadata::fromMap(jf::asJson(*v));
  if (const auto v = jf::find(map, "tagIds")) s.tagIds = jf::readTextList(*v, "tagIds");
  return s;
}
PlannedTrainingSession PlannedTrainingSession::fromMap(const Json& map) { return readPlannedSession(map); }
PlannedTrainingSession PlannedTrainingSession::fromMap(const RecordValue& map) { return readPlannedSession(map); }

QString PlannedTrainingSession::toString() const {
  return QStringLiteral("PlannedTrainingSession(id: ") + id + QStringLiteral(", templateId: ") + templateId +
         QStringLiteral(", scheduledDate: ") + scheduledDate.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
         QStringLiteral(", status: PlannedSessionStatus.") + enumName(status) + QStringLiteral(")");
}

}  // namespace vadavuv::planning
