/*
 * Converts integration metadata to a JSON object and back, and makes copies with new sync times.
 * Absent optional fields are written as null, and reading treats null and a missing key alike.
 * Reading throws std::invalid_argument on a wrong type or an unparseable date, so a caller gets
 * either a whole value or none.
 */
#include "data/integration_metadata.h"

#include <stdexcept>

namespace vadavuv::integrations {

namespace {

Json metadataDateText(const std::optional<QDateTime>& time) {
  if (!time) return nullptr;
  QString text = time->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // Only UTC times get the Z; text without a suffix is read back by metadataDate as local time. A
  // UTC time of 7:05:09 and 40 ms ends in T07:05:09.040Z.
  if (time->timeSpec() == Qt::UTC) text += QLatin1Char('Z');
  return text.toStdString();
}

std::optional<QDateTime> metadataDate(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::invalid_argument(std::string("IntegrationMetadata: ") + key + " is not a text");
  const QString text = QString::fromStdString(it->get<std::string>());
  QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!time.isValid()) throw std::invalid_argument(std::string("IntegrationMetadata: ") + key + " is not a date");
  return time;
}

}  // namespace

Json IntegrationMetadata::toMap() const {
  Json map = Json::object();
  map["source"] = source.toStdString();
  // Both branches are spelled as Json because the conditional operator needs one common type for
  // text and null.
  map["externalId"] = externalId ? Json(externalId->toStdString()) : Json(nullptr);
  map["lastSynced"] = metadataDateText(lastSynced);
  map["lastModifiedBySource"] = metadataDateText(lastModifiedBySource);
  return map;
}

IntegrationMetadata IntegrationMetadata::fromMap(const Json& map) {
  if (!map.is_object()) throw std::invalid_argument("IntegrationMetadata: not an object");
  const auto source = map.find("source");
  if (source == map.end() || !source->is_string()) throw std::invalid_argument("IntegrationMetadata: source is not a text");
  IntegrationMetadata metadata;
  metadata.source = QString::fromStdString(source->get<std::string>());
  if (const auto id = map.find("externalId"); id != map.end() && !id->is_null()) {
    if (!id->is_string()) throw std::invalid_argument("IntegrationMetadata: externalId is not a text");
    metadata.externalId = QString::fromStdString(id->get<std::string>());
  }
  metadata.lastSynced = metadataDate(map, "lastSynced");
  metadata.lastModifiedBySource = metadataDate(map, "lastModifiedBySource");
  return metadata;
}

IntegrationMetadata IntegrationMetadata::copyWith(std::optional<QDateTime> newLastModifiedBySource,
                                                  std::optional<QDateTime> newLastSynced) const {
  IntegrationMetadata copy = *this;
  // Both times are overwritten, so passing nullopt clears a field rather than keeping its old
  // value; source and externalId carry over.
  copy.lastModifiedBySource = std::move(newLastModifiedBySource);
  copy.lastSynced = std::move(newLastSynced);
  return copy;
}

}  // namespace vadavuv::integrations
