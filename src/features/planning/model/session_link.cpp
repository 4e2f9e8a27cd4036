/*
 * Writes a session link as a JSON object, and links and link states as readable text.
 */
#include "features/planning/model/session_link.h"

namespace vadavuv::planning {

Json SessionLink::toMap() const {
  Json map = Json::object();
  map["id"] = id.toStdString();
  map["plannedSessionId"] = plannedSessionId.toStdString();
  map["trainingSessionId"] = trainingSessionId.toStdString();
  // Any value other than automatic is written as manual.
  map["linkType"] = linkType == SessionLinkType::automatic ? "automatic" : "manual";
  map["createdDate"] = static_cast<std::int64_t>(createdDate.toMSecsSinceEpoch());
  // Missing notes are written as an explicit null, so the key is present either way.
  map["notes"] = notes ? Json(notes->toStdString()) : Json(nullptr);
  return map;
}

QString SessionLink::toString() const {
  // The free toString needs its namespace here, because the member of the same name hides it.
  // createdDate and notes are not shown.
  return QStringLiteral("SessionLink(id: ") + id + QStringLiteral(", plannedSessionId: ") + plannedSessionId +
         QStringLiteral(", trainingSessionId: ") + trainingSessionId + QStringLiteral(", linkType: ") +
         planning::toString(linkType) + QStringLiteral(")");
}

QString SessionLinkStatus::toString() const {
  return QStringLiteral("SessionLinkStatus(isLinked: ") + (isLinked ? QStringLiteral("true") : QStringLiteral("false")) +
         QStringLiteral(", linkedTrainingSessionId: ") + linkedTrainingSessionId.value_or(QStringLiteral("null")) +
         QStringLiteral(")");
}

}  // namespace vadavuv::planning
