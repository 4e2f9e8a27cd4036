/*
 * Converts the planning settings to and from a JSON object and to a readable text. toMap and
 * fromMap use the same keys, so what one writes the other reads back; both times are stored as ISO
 * text, which settingsTime parses.
 */
#include "features/planning/model/planning_settings.h"

#include "features/planning/model/planning_json.h"

namespace vadavuv::planning {

namespace {

namespace jf = json_fields;

// An absent time is simply none, while a text that does not parse is an error, so a damaged time
// is not mistaken for one never set.
std::optional<DateTime> settingsTime(const Json& map, const char* key) {
  const auto text = jf::optionalText(map, key);
  if (!text) return std::nullopt;
  auto parsed = DateTime::tryParse(*text);
  if (!parsed) jf::wrongType(key, "an ISO-8601 time");
  return parsed;
}

QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

Json PlanningSettings::toMap() const {
  Json map = Json::object();
  map["garminExportEnabled"] = garminExportEnabled;
  map["garminApiExportEnabled"] = garminApiExportEnabled;
  map["intervalsPlannedSessionSyncEnabled"] = intervalsPlannedSessionSyncEnabled;
  map["appleWatchAutoExportEnabled"] = appleWatchAutoExportEnabled;
  // An unset time gets no key at all, rather than a null.
  if (updatedAt) map["updatedAt"] = updatedAt->toIso8601String(DateTime::YearForm::expanded).toStdString();
  if (createdAt) map["createdAt"] = createdAt->toIso8601String(DateTime::YearForm::expanded).toStdString();
  return map;
}

std::string PlanningSettings::toJson() const { return toMap().dump(); }

PlanningSettings PlanningSettings::fromMap(const Json& map) {
  jf::requireObject(map, "planning settings");
  PlanningSettings s;
  // A switch without its key is off, so an empty object reads as the default settings.
  s.garminExportEnabled = jf::optionalBool(map, "garminExportEnabled").value_or(false);
  s.garminApiExportEnabled = jf::optionalBool(map, "garminApiExportEnabled").value_or(false);
  s.intervalsPlannedSessionSyncEnabled = jf::optionalBool(map, "intervalsPlannedSessionSyncEnabled").value_or(false);
  s.appleWatchAutoExportEnabled = jf::optionalBool(map, "appleWatchAutoExportEnabled").value_or(false);
  s.updatedAt = settingsTime(map, "updatedAt");
  s.createdAt = settingsTime(map, "createdAt");
  return s;
}

// The two times are left out, so settings that differ only in them give the same text.
QString PlanningSettings::toString() const {
  return QStringLiteral("PlanningSettings(garminExportEnabled: ") + boolText(garminExportEnabled) +
         QStringLiteral(", garminApiExportEnabled: ") + boolText(garminApiExportEnabled) +
         QStringLiteral(", intervalsPlannedSessionSyncEnabled: ") + boolText(intervalsPlannedSessionSyncEnabled) +
         QStringLiteral(", appleWatchAutoExportEnabled: ") + boolText(appleWatchAutoExportEnabled) + QStringLiteral(")");
}

QString PlanningSettings::getGarminExportPath(const QString& baseDirectory) {
  return baseDirectory + QStringLiteral("/GarminPlannedWorkoutFitFiles");
}

}  // namespace vadavuv::planning
