#pragma once

#include "features/tags/model/tag_model.h"
#include "features/tags/tag_tables.h"

#include <QDateTime>
#include <QHash>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QObject;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// Database failures reach the caller in every operation below.

std::vector<TagModel> getTagsForDateRange(db::Database& database, const QDateTime& first, const QDateTime& last);
// Tags on any of the sessions (tags on a span of time never), in chunks below SQLite's variable limit.
std::vector<TagModel> getTagsForSessions(db::Database& database, const QStringList& sessionIds);
// Tag id -> the session ids of those tags that are on a session (no join: types need not exist).
QHash<QString, QStringList> getTrainingSessionIdsByTags(db::Database& database, const QStringList& tagIds);
// Display names of every type, no empty ones, no duplicates, sorted.
QStringList getTagNameSuggestions(db::Database& database);

// Stores those tags whose session (or, without a session, whose start day) does not hold their
// type yet, each pair once; all in one transaction. Returns the stored ones.
std::vector<Tag> assignTags(db::Database& database, const std::vector<Tag>& tags);

// SQLite binds at most this many values in one statement; lists are cut below it.
inline constexpr int kIdChunk = 500;

}  // namespace vadavuv::tags
