#pragma once

#include "data/table/column_types.h"
#include "data/table/database_error.h"

#include <QString>

namespace vadavuv::planning {

// How a planned session was linked to the session actually performed.
enum class SessionLinkType { automatic, manual };

inline QString toString(SessionLinkType t) {
  return t == SessionLinkType::automatic ? QStringLiteral("SessionLinkType.automatic")
                                         : QStringLiteral("SessionLinkType.manual");
}

}  // namespace vadavuv::planning

namespace vadavuv::planning {

// Stores a link type as its position: automatic 0, manual 1. Other numbers cannot be read.
struct SessionLinkTypeColumn {
  using Cpp = ::vadavuv::planning::SessionLinkType;
  static constexpr db::ValueType valueType = db::ValueType::integer;
  static constexpr bool isConverter = true;
  static db::SqlValue toSql(Cpp v) { return qint64(v == Cpp::automatic ? 0 : 1); }
  static Cpp fromSql(const db::SqlValue& v) {
    const qint64 n = db::Integer::fromSql(v);
    if (n == 0) return Cpp::automatic;
    if (n == 1) return Cpp::manual;
    throw db::DatabaseException(QStringLiteral("RangeError: link_type %1 is not a SessionLinkType position").arg(n));
  }
  static Json toJson(Cpp v) { return v == Cpp::automatic ? 0 : 1; }
  static QString toText(Cpp v) { return ::vadavuv::planning::toString(v); }
};

}  // namespace vadavuv::planning
