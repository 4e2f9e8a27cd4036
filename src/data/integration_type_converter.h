#pragma once

#include <QString>

namespace vadavuv::db {

// The one code table between integration names and the integers stored for them.
// Names match exactly (case-sensitive); anything unknown is 6 and reads back as "unknown".
class IntegrationTypeConverter {
 public:
  static constexpr int otherCode = 6;

  int toSql(const QString& integrationName) const;
  QString fromSql(qint64 code) const;

  static const IntegrationTypeConverter& instance();
};

}  // namespace vadavuv::db
