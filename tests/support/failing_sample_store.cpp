/*
 * Sets up failures in DuckDB's `training_samples`, or in a table the caller names, by changing the
 * schema through the service's connection. One function rebuilds the table from its own stored
 * definition with an extra check; the other renames a table and hands back a closure that undoes
 * it. Both read the stored SQL from DuckDB's catalog before they alter anything.
 */
#include "support/failing_sample_store.h"

#include "data/duckdb/duckdb_service.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace vadavuv::testing {

void rejectTrainingSamplesFromHr(duck::DuckDBService& service, int maxHr) {
  service.executeWithConnection([&](duck::DuckDBConnection& c) {
    const auto r = c.query(QStringLiteral("SELECT sql FROM duckdb_tables() WHERE table_name = 'training_samples'"));
    QString sql = duck::toText(r.rows.at(0).at(0)).value_or(QString());
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    if (close < 0) throw std::runtime_error("unexpected training_samples definition");
    // With `maxHr` 200 the definition's last parenthesis is preceded by `, CHECK (hr IS NULL OR hr
    // < 200)`. Rows without a heart rate still pass, but the rows copied back below must pass too.
    sql.insert(close, QStringLiteral(", CHECK (hr IS NULL OR hr < %1)").arg(maxHr));
    c.execute(QStringLiteral("DROP INDEX IF EXISTS idx_training_time"));
    c.execute(QStringLiteral("ALTER TABLE training_samples RENAME TO training_samples_before"));
    c.execute(sql);
    c.execute(QStringLiteral("INSERT INTO training_samples SELECT * FROM training_samples_before"));
    c.execute(QStringLiteral("DROP TABLE training_samples_before"));
  });
}

std::function<void()> takeSampleTableAway(duck::DuckDBService& service, const QString& table) {
  std::vector<QString> indexes;
  service.executeWithConnection([&](duck::DuckDBConnection& c) {
    const auto r = c.query(QStringLiteral("SELECT index_name, sql FROM duckdb_indexes() WHERE table_name = $1"),
                           {duck::DuckValue{table}});
    for (const auto& row : r.rows) {
      indexes.push_back(duck::toText(row.at(1)).value_or(QString()));
      c.execute(QStringLiteral("DROP INDEX ") + duck::toText(row.at(0)).value_or(QString()));
    }
    c.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %1_away").arg(table));
  });
  // The closure keeps a reference to `service`, which must outlive it. The rename comes first
  // because the index statements name the original table.
  return [&service, table, indexes] {
    service.executeWithConnection([&](duck::DuckDBConnection& c) {
      c.execute(QStringLiteral("ALTER TABLE %1_away RENAME TO %1").arg(table));
      for (const QString& sql : indexes) c.execute(sql);
    });
  };
}

}  // namespace vadavuv::testing
