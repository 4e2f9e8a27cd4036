#pragma once

#include "utils/json.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::core {

enum class DatabaseType { sqlite, duckdb };

// "SELECT 1 FROM table [WHERE where AND column IS NOT NULL ...] LIMIT 1" passes with a row.
struct TableCheck {
  QString table;
  QString where;  // "?" placeholders; blank for none
  std::vector<Json> whereArgs;
  QStringList notNullColumns;
  DatabaseType databaseType = DatabaseType::sqlite;
};

struct ConditionalTableCheck {
  std::optional<QString> metricSuffix;
  std::optional<QString> metricContains;
  TableCheck check;
};

struct DomainMetricAvailabilitySpec {
  std::vector<std::pair<QString, std::vector<TableCheck>>> integrationChecks;  // in order
  std::vector<ConditionalTableCheck> conditionalChecks;
};

// The fixed checks per domain ("sleep", "activity", "training", "stress", "sensing").
const std::map<QString, DomainMetricAvailabilitySpec>& metricAvailabilitySpecs();

// The statement text of a check.
QString tableCheckSql(const TableCheck& check);

// Runs one check; a failure of any kind is a check that does not pass.
class AvailabilityProbe {
 public:
  virtual ~AvailabilityProbe() = default;
  virtual bool passes(const TableCheck& check) = 0;
};

// Relational checks with bound arguments; analytical ones on the store's own worker, only when
// the store is there and initialised.
class DatabaseAvailabilityProbe : public AvailabilityProbe {
 public:
  // `analytical` may be null (no analytical store).
  DatabaseAvailabilityProbe(db::Database& database, std::shared_ptr<duck::DuckDBService> analytical)
      : database_(database), analytical_(std::move(analytical)) {}
  bool passes(const TableCheck& check) override;

 private:
  db::Database& database_;
  std::shared_ptr<duck::DuckDBService> analytical_;
};

// Whether the user's data can answer each name; each distinct check runs once.
QHash<QString, bool> evaluateMetricAvailability(const QStringList& names, AvailabilityProbe& probe);

}  // namespace vadavuv::core
