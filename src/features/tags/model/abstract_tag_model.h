#pragma once

#include "features/tags/tag_tables.h"
#include "utils/json.h"

#include <QString>

#include <optional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// A tag type as a value.
struct AbstractTagModel {
  QString id;
  QString tagTypeCode;
  std::optional<QString> customName;
  QString integration;
  QString color;

  static AbstractTagModel fromEntity(const AbstractTag& row);
  QString displayName() const { return customName.value_or(tagTypeCode); }
  Json toMap() const;
  std::string toJson() const { return toMap().dump(); }
  QString toString() const;
  // The custom name takes no part.
  bool operator==(const AbstractTagModel& other) const;
  std::size_t hash() const;
};


}  // namespace vadavuv::tags
