#include "support/failing_sample_store.h"

#include "data/duckdb/duckdb_service.h"

#include <QString>

#include <stdexcept>

namespace vadavuv::testing {

void rejectTrainingSamplesFromHr(duck::DuckDBService& service, int maxHr) {
  service.executeWithConnection([&](duck::DuckDBConnection& c) {
    const auto r = c.query(QStringLiteral("SELECT sql FROM duckdb_tables() WHERE table_name = 'training_samples'"));
    QString sql = duck::toText(r.rows.at(0).at(0)).value_or(QString());
    const qsizetype close = sql.lastIndexOf(QLatin1Char(')'));
    if (close < 0) throw std::runtime_error("unexpected training_samples definition");
    sql.insert(close, QStringLiteral(", CHECK (hr IS NULL OR hr < %1)").arg(maxHr));
    c.execute(QStringLiteral("DROP INDEX IF EXISTS idx_training_time"));
    c.execute(QStringLiteral("ALTER TABLE training_samples RENAME TO training_samples_before"));
    c.execute(sql);
    c.execute(QStringLiteral("INSERT INTO training_samples SELECT * FROM training_samples_before"));
    c.execute(QStringLiteral("DROP TABLE training_samples_before"));
  });
}

}  // namespace vadavuv::testing
