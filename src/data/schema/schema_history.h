#pragma once

#include "data/table/table_description.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace vadavuv::db::schema {

inline constexpr int oldestSnapshotVersion = 5;
inline constexpr int currentSchemaVersion = 36;

// The frozen form of every table at every schema version from 5 to 36, and the current table
// definitions derived from the version-36 forms. Upgrade steps create tables and add columns
// from the snapshot of the version they reach, never from the current definitions.
class SchemaHistory {
 public:
  static const SchemaHistory& instance();

  // Tables of `version` in the order of that version's entity list. Throws for unknown versions.
  std::vector<TableDescription> snapshot(int version) const;
  // One table as `version` declared it (table constraints verbatim, no key clauses); throws
  // when that version has no such table.
  TableDescription snapshotTable(int version, const QString& table) const;
  bool hasTable(int version, const QString& table) const;
  // The table names of a version's entity list.
  static QStringList entityList(int version);

  // The current definition: the version-36 columns written as the current tables write them
  // (no spelled-out NULL texts, blank before "(id)", keys as key clauses).
  TableDescription currentTable(const QString& table) const;

 private:
  SchemaHistory();

  struct Form {
    ColumnDescription column;  // earlier-manner (early) or spelled-out (late) form
    int from = 0;
    int to = 0;
  };
  struct Table {
    QString name;
    int from = 0;
    int to = 0;
    QStringList constraints;
    std::vector<Form> forms;
  };
  void parse(const char* text);

  std::map<QString, Table> tables_;
};

}  // namespace vadavuv::db::schema
