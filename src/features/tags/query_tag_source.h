#pragma once

#include "core/tag_source.h"

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// The metric query's tags, read from the tags and tag type tables with bound parameters.
class DatabaseQueryTagSource : public core::TagSource {
 public:
  explicit DatabaseQueryTagSource(db::Database& database) : database_(database) {}
  std::vector<core::QueryTag> tagsForSessions(const QStringList& sessionIds) override;
  std::vector<core::QueryTag> tagsForDateRange(const DateTime& first, const DateTime& last) override;
  QStringList tagNameSuggestions() override;

 private:
  db::Database& database_;
};

}  // namespace vadavuv::tags
