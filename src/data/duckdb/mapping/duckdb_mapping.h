#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <unordered_map>
#include <utility>

namespace vadavuv::duck {

class DuckDBConnection;

// Small integer ids of relational records in the analytical tables, drawn from a sequence on
// the first write and kept for good. Ids are bound, never placed into SQL text.
int getOrCreateDuckDbSessionId(DuckDBConnection& connection, const QString& sqliteSessionId);
// The same, telling whether the id was drawn just now (so nothing can be stored under it yet).
int getOrCreateDuckDbSessionId(DuckDBConnection& connection, const QString& sqliteSessionId, bool& created);
// The same for many sessions in two statements, by id (each id once): the mapping id and whether
// it was drawn just now.
std::unordered_map<QString, std::pair<int, bool>> getOrCreateDuckDbSessionIds(DuckDBConnection& connection,
                                                                              const QStringList& sqliteSessionIds);
int getOrCreateDuckDbSleepId(DuckDBConnection& connection, const QString& sourceName, const QString& sqliteSleepId);
int getOrCreateDuckDbActivityId(DuckDBConnection& connection, const QString& sourceName,
                                const QString& sqliteActivityId);

}  // namespace vadavuv::duck
