#pragma once

#include <QString>

namespace vadavuv::duck {

class DuckDBConnection;

// Small integer ids of relational records in the analytical tables, drawn from a sequence on
// the first write and kept for good. Ids are bound, never placed into SQL text.
int getOrCreateDuckDbSessionId(DuckDBConnection& connection, const QString& sqliteSessionId);
// The same, telling whether the id was drawn just now (so nothing can be stored under it yet).
int getOrCreateDuckDbSessionId(DuckDBConnection& connection, const QString& sqliteSessionId, bool& created);
int getOrCreateDuckDbSleepId(DuckDBConnection& connection, const QString& sourceName, const QString& sqliteSleepId);
int getOrCreateDuckDbActivityId(DuckDBConnection& connection, const QString& sourceName,
                                const QString& sqliteActivityId);

}  // namespace vadavuv::duck
