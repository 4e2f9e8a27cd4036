#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace vadavuv::db {
class Database;
}
namespace vadavuv::duck {
class DuckDBService;
}

namespace vadavuv::integrations {

// The stored sessions of one integration by id, and whether the analytical store holds samples
// of each (without a ready store, or when it cannot be read: none has, so they are imported
// again rather than left empty).
QHash<QString, bool> storedSessionsWithSampleFlags(db::Database& database, duck::DuckDBService* samples,
                                                   const QString& integration);

// The ids a sync leaves alone: stored with samples. A session stored without them is imported
// again.
QSet<QString> sessionIdsStoredWithSamples(db::Database& database, duck::DuckDBService* samples,
                                          const QString& integration);

// One session stored and with samples.
bool sessionStoredWithSamples(db::Database& database, duck::DuckDBService* samples, const QString& id);

}  // namespace vadavuv::integrations
