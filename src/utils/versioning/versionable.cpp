/*
 * Writes a record's version values into JSON and reads them back. Reading keeps two cases apart:
 * an absent or null value is normal and stays empty, while a present but unusable one throws with
 * the key's name in the message.
 */
#include "utils/versioning/versionable.h"

namespace vadavuv {
namespace {

// Shared by both time keys, so they follow the same rules; the error for an unreadable date also
// carries the text.
std::optional<DateTime> readDate(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    throw VersionParseError(std::string("type error: \"") + key + "\" must be a string");
  }
  const QString text = QString::fromStdString(it->get<std::string>());
  auto parsed = DateTime::tryParse(text);
  if (!parsed) {
    throw VersionParseError(std::string("format error: invalid date in \"") + key + "\": " +
                            text.toStdString());
  }
  return parsed;
}

}  // namespace

Json Versionable::versionToMap() const {
  // Starts as an object, so a record with no version values gives {} and not null.
  Json map = Json::object();
  if (auto v = fileVersion()) map["fileVersion"] = v->toStdString();
  if (auto v = updatedAt()) map["updatedAt"] = v->toIso8601String(DateTime::YearForm::expanded).toStdString();
  if (auto v = createdAt()) map["createdAt"] = v->toIso8601String(DateTime::YearForm::expanded).toStdString();
  return map;
}

void Versionable::appendVersionTo(Json& map) const {
  const Json version = versionToMap();
  // A version key already in the map has its value replaced; values that are not set leave the
  // map's own entries alone.
  for (auto it = version.begin(); it != version.end(); ++it) map[it.key()] = *it;
}

VersionFields Versionable::parseVersion(const Json& map) {
  VersionFields fields;
  // Anything but an object counts as a record without version values, not as an error.
  if (!map.is_object()) return fields;
  auto it = map.find("fileVersion");
  if (it != map.end() && !it->is_null()) {
    if (!it->is_string()) throw VersionParseError("type error: \"fileVersion\" must be a string");
    fields.fileVersion = QString::fromStdString(it->get<std::string>());
  }
  fields.updatedAt = readDate(map, "updatedAt");
  fields.createdAt = readDate(map, "createdAt");
  return fields;
}

}  // namespace vadavuv
