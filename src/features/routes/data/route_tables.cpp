/*
 * Supplies the table descriptions of the route row types and the copy helpers that change a few
 * fields of a row. A description is built on the first call of table() and then shared by
 * reference, with its columns taken from the macro lists in the header.
 */
#include "features/routes/data/route_tables.h"

namespace vadavuv::routes {

const db::TableDescription& SavedRoute::table() {
  static const auto t = describeTable(QStringLiteral("saved_routes"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& RouteSection::table() {
  static const auto t = describeTable(QStringLiteral("route_sections"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

const db::TableDescription& SectionEffort::table() {
  static const auto t = describeTable(QStringLiteral("section_efforts"), columnDescriptions(), {QStringLiteral("id")});
  return t;
}

// The key is the pair, the same columns insertRouteSessionMatch upserts on; the two have to stay
// in step.
const db::TableDescription& RouteSessionMatch::table() {
  static const auto t = describeTable(QStringLiteral("route_session_matches"), columnDescriptions(), {QStringLiteral("route_id"), QStringLiteral("session_id")});
  return t;
}

// updatedAt is replaced even when the course id is kept.
SavedRoute SavedRoute::copyWith(const db::Value<QString>& newGarminCourseId, const QDateTime& newUpdatedAt) const {
  SavedRoute copy = *this;
  if (newGarminCourseId.isPresent()) copy.garminCourseId = newGarminCourseId.optional();
  copy.updatedAt = newUpdatedAt;
  return copy;
}

// The personal-best flag is overwritten on each call, while the rank changes only if present: a
// present null turns rank 2 into no rank.
SectionEffort SectionEffort::copyWith(bool newIsPersonalBest, const db::Value<qint64>& newPrRank) const {
  SectionEffort copy = *this;
  copy.isPersonalBest = newIsPersonalBest;
  if (newPrRank.isPresent()) copy.prRank = newPrRank.optional();
  return copy;
}

}  // namespace vadavuv::db
