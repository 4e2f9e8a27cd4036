/*
 * Turns tag and type rows, and the tag entries of a session row, into value models, and turns the
 * models into JSON, text, colours and hashes. Database rows enter through the two fromEntity
 * functions; JSON enters through tagModelsFromSessionDataRow, which passes its object entries to
 * tagModelFromSessionDataMap. Both routes keep the colour as raw text, and parseTagColor reads it
 * when colorAsColor asks. Absent values become null on the way out and a default on the way in.
 */
#include "features/tags/model/tag_model.h"

#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/model/abstract_tag_model.h"

#include <QHash>

namespace vadavuv::tags {

namespace {

Json text(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }
// An invalid time goes out as null, so a reader can tell it from 0, which is a real instant in
// 1970.
Json ms(const QDateTime& v) { return v.isValid() ? Json(v.toMSecsSinceEpoch()) : Json(nullptr); }

// A missing key, a null and a value of another type all count as absent. An empty string counts as
// present.
std::optional<QString> optionalText(const Json& entry, const char* key) {
  const auto it = entry.find(key);
  if (it == entry.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// Whole numbers are epoch milliseconds and strings are ISO 8601. A null, a fraction or a string
// that does not parse gives the fallback, so one bad time does not cost the whole entry.
QDateTime dateTimeOr(const Json& entry, const char* key, const QDateTime& fallback) {
  const auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (it->is_number_integer()) return QDateTime::fromMSecsSinceEpoch(it->get<qint64>());
  if (it->is_string()) {
    const QDateTime parsed = QDateTime::fromString(QString::fromStdString(it->get<std::string>()), Qt::ISODateWithMs);
    if (parsed.isValid()) return parsed;
  }
  return fallback;
}

}  // namespace

// Code, custom name, colour and abstractTagId come from the type row, the rest from the tag row.
// Both rows have an id and an integration; the model carries the tag's own.
TagModel TagModel::fromEntity(const TypedTag& typed) {
  TagModel m;
  m.integration = typed.tag.integration;
  m.id = typed.tag.id;
  m.tagTypeCode = typed.abstractTag.tagTypeCode;
  m.startTime = typed.tag.startTime;
  m.endTime = typed.tag.endTime;
  m.startDay = typed.tag.startDay;
  m.endDay = typed.tag.endDay;
  m.comment = typed.tag.comment;
  m.customName = typed.abstractTag.customName;
  m.sessionId = typed.tag.sessionId;
  m.color = typed.abstractTag.color;
  m.abstractTagId = typed.abstractTag.id;
  return m;
}

// These snake case keys are not the ones tagModelFromSessionDataMap looks for: it reads
// "tagTypeCode" and "startTime", so this map does not come back whole through it.
Json TagModel::toMap() const {
  Json j = Json::object();
  j["integration"] = integration.toStdString();
  j["id"] = id.toStdString();
  j["tag_type_code"] = tagTypeCode.toStdString();
  j["start_time"] = ms(startTime);
  j["end_time"] = ms(endTime);
  j["start_day"] = ms(startDay);
  j["end_day"] = ms(endDay);
  j["comment"] = text(comment);
  j["custom_name"] = text(customName);
  j["color"] = color.toStdString();
  j["abstract_tag_id"] = abstractTagId.toStdString();
  j["session_id"] = text(sessionId);
  return j;
}

Json TagModel::toMapDomainPrefixed() const {
  Json j = Json::object();
  j["domainType"] = "tag";
  const Json plain = toMap();
  // "id" becomes "tag.id", while "domainType" stays without the prefix and so cannot clash with a
  // field.
  for (auto it = plain.begin(); it != plain.end(); ++it) j["tag." + it.key()] = it.value();
  return j;
}

QColor TagModel::colorAsColor() const { return parseTagColor(color).value_or(QColor(0xFF9E9E9E)); }

QString TagModel::toString() const {
  const auto opt = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); };
  return QStringLiteral("TagModel(integration: %1, id: %2, tagTypeCode: %3, startTime: %4, endTime: %5, "
                        "startDay: %6, endDay: %7, comment: %8, customName: %9, color: %10)")
      .arg(integration, id, tagTypeCode, startTime.toString(Qt::ISODate), endTime.toString(Qt::ISODate),
           startDay.toString(Qt::ISODate), endDay.toString(Qt::ISODate), opt(comment), opt(customName))
      .arg(color);
}

bool TagModel::operator==(const TagModel& o) const {
  return integration == o.integration && id == o.id && tagTypeCode == o.tagTypeCode && startTime == o.startTime &&
         endTime == o.endTime && startDay == o.startDay && endDay == o.endDay && comment == o.comment &&
         customName == o.customName && color == o.color;
}

// Must cover no field that operator== leaves out, or equal models could hash differently. An
// absent text counts as 0.
std::size_t TagModel::hash() const {
  const auto h = [](const auto& v) { return static_cast<std::size_t>(qHash(v)); };
  const auto ho = [&h](const std::optional<QString>& v) { return v ? h(*v) : std::size_t{0}; };
  return h(integration) ^ h(id) ^ h(tagTypeCode) ^ h(startTime) ^ h(endTime) ^ h(startDay) ^ h(endDay) ^
         ho(comment) ^ ho(customName) ^ h(color);
}

std::vector<TagModel> tagModelsFromSessionDataRow(const Json& row) {
  std::vector<TagModel> out;
  if (!row.is_object()) return out;
  const auto it = row.find("_tagObjects");
  if (it == row.end() || !it->is_array()) return out;
  // Read once for the whole row, so entries without times share one instant and do not differ by
  // the moment they were parsed.
  const QDateTime now = QDateTime::currentDateTime();
  for (const auto& entry : *it)
    if (entry.is_object()) out.push_back(tagModelFromSessionDataMap(entry, now));
  return out;
}

TagModel tagModelFromSessionDataMap(const Json& entry, const QDateTime& now) {
  TagModel m;
  m.id = optionalText(entry, "id").value_or(QString());
  m.abstractTagId = optionalText(entry, "abstractTagId").value_or(QString());
  m.tagTypeCode = optionalText(entry, "tagTypeCode").value_or(QString());
  m.integration = optionalText(entry, "integration").value_or(QString());
  m.customName = optionalText(entry, "customName");
  m.comment = optionalText(entry, "comment");
  m.sessionId = optionalText(entry, "sessionId");
  // A missing colour becomes opaque black here; a colour text that cannot be read becomes grey in
  // colorAsColor.
  m.color = optionalText(entry, "color").value_or(QStringLiteral("0xFF000000"));
  m.startTime = dateTimeOr(entry, "startTime", now);
  m.endTime = dateTimeOr(entry, "endTime", now);
  m.startDay = dateTimeOr(entry, "startDay", now);
  m.endDay = dateTimeOr(entry, "endDay", now);
  return m;
}

std::optional<QColor> parseTagColor(const QString& raw) {
  QString t = raw.trimmed();
  if (t.isEmpty()) return std::nullopt;
  bool hex = false;
  if (t.startsWith(QLatin1Char('#'))) {
    t = t.mid(1);
    hex = true;
  } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
    t = t.mid(2);
    hex = true;
  }
  bool ok = false;
  // Hex is tried before decimal at these two lengths, so a bare "123456" is 0xFF123456 and not the
  // number 123456. Six digits get full alpha, eight carry their own. With a prefix, a failed or
  // differently sized text ends as no colour.
  if (t.size() == 6 || t.size() == 8) {
    const uint v = t.toUInt(&ok, 16);
    if (ok) return t.size() == 6 ? QColor(QRgb(0xFF000000u | v)) : QColor::fromRgba(v);
    if (hex) return std::nullopt;
  }
  if (hex) return std::nullopt;
  // Takes signed and unsigned 32-bit ARGB. "4294198070" is 0xFFF44336; "-7617718" has eight
  // characters but its minus sign is no hex, so it lands here and wraps to 0xFF8BC34A.
  const qint64 dec = t.toLongLong(&ok);
  if (!ok || dec < -2147483648LL || dec > 4294967295LL) return std::nullopt;
  return QColor::fromRgba(static_cast<QRgb>(static_cast<quint32>(dec)));
}

AbstractTagModel AbstractTagModel::fromEntity(const AbstractTag& row) {
  // Filled by position: the order must follow the member declarations. The fields are texts, so a
  // swapped pair would still compile.
  return {row.id, row.tagTypeCode, row.customName, row.integration, row.color};
}

Json AbstractTagModel::toMap() const {
  Json j = Json::object();
  j["id"] = id.toStdString();
  j["tagTypeCode"] = tagTypeCode.toStdString();
  j["customName"] = text(customName);
  j["integration"] = integration.toStdString();
  j["color"] = color.toStdString();
  return j;
}

QString AbstractTagModel::toString() const {
  return QStringLiteral("AbstractTagModel(id: %1, tagTypeCode: %2, integration: %3, color: %4)")
      .arg(id, tagTypeCode, integration, color);
}

bool AbstractTagModel::operator==(const AbstractTagModel& o) const {
  return id == o.id && tagTypeCode == o.tagTypeCode && integration == o.integration && color == o.color;
}

std::size_t AbstractTagModel::hash() const {
  // The same four fields as operator==, so types that differ just in custom name share a hash.
  return static_cast<std::size_t>(qHash(id) ^ qHash(tagTypeCode) ^ qHash(integration) ^ qHash(color));
}

}  // namespace vadavuv::tags
