#pragma once

#include "utils/json.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::tags {

struct TypedTag;

// A placed tag with its type's code, name and colour, as screens and queries use it.
struct TagModel {
  QString integration;
  QString id;
  QString tagTypeCode;
  QDateTime startTime;
  QDateTime endTime;
  QDateTime startDay;
  QDateTime endDay;
  std::optional<QString> comment;
  std::optional<QString> customName;
  std::optional<QString> sessionId;
  QString color;
  QString abstractTagId;

  static TagModel fromEntity(const TypedTag& typed);
  // The custom name when there is one, else the code.
  QString displayName() const { return customName.value_or(tagTypeCode); }
  // Times as epoch milliseconds, absent values as null.
  Json toMap() const;
  Json toMapDomainPrefixed() const;
  std::string toJson() const { return toMap().dump(); }
  // Material grey when the text is no colour.
  QColor colorAsColor() const;
  QString toString() const;

  // The session and the type id take no part.
  bool operator==(const TagModel& other) const;
  std::size_t hash() const;
};

// The "_tagObjects" entries the metric query puts on a row, back as models.
std::vector<TagModel> tagModelsFromSessionDataRow(const Json& row);
TagModel tagModelFromSessionDataMap(const Json& entry, const QDateTime& now = QDateTime::currentDateTime());

// The colour a colour text names: "#"/"0x" + 6 or 8 hex digits, the bare digits, or decimal ARGB.
std::optional<QColor> parseTagColor(const QString& text);

}  // namespace vadavuv::tags
