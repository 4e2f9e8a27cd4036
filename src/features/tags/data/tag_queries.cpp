/*
 * Answers the questions about tags that need several rows: tags of a date range or of sessions,
 * sessions of tags, name suggestions, and placing a batch of tags without duplicates. Lookups by a
 * list of ids go through forChunks, which splits the list so that one statement binds at most
 * kIdChunk values. Rows are read by the sibling functions for tags and types and turned into
 * TagModel where the caller wants models.
 */
#include "features/tags/data/tag_queries.h"

#include "data/table/database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"

#include <QObject>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <memory>

namespace vadavuv::tags {

namespace {

// For 3 this gives "?,?,?". Reserving two characters per mark covers the marks and their commas.
QString placeholders(qsizetype n) {
  QString out;
  out.reserve(n * 2);
  for (qsizetype i = 0; i < n; ++i) out += i ? QStringLiteral(",?") : QStringLiteral("?");
  return out;
}

// Calls `f` with the marks and the values of one slice, equal in number and in the same order. An
// empty list never calls it, so no statement with an empty IN () is built.
template <class F>
void forChunks(const QStringList& ids, F&& f) {
  for (qsizetype at = 0; at < ids.size(); at += kIdChunk) {
    const QStringList part = ids.mid(at, kIdChunk);
    db::SqlArgs args;
    args.reserve(part.size());
    for (const auto& id : part) args.emplace_back(id);
    f(placeholders(part.size()), args);
  }
}

std::vector<TagModel> models(const std::vector<TypedTag>& typed) {
  std::vector<TagModel> out;
  out.reserve(typed.size());
  for (const auto& t : typed) out.push_back(TagModel::fromEntity(t));
  return out;
}

}  // namespace

std::vector<TagModel> getTagsForDateRange(db::Database& database, const QDateTime& first, const QDateTime& last) {
  return models(getTagsForRange(database, first, last));
}

std::vector<TagModel> getTagsForSessions(db::Database& database, const QStringList& sessionIds) {
  std::vector<TagModel> out;
  forChunks(sessionIds, [&](const QString& marks, const db::SqlArgs& args) {
    // The order by rowid holds within one chunk. With more than kIdChunk sessions, the chunks
    // follow each other in the order of the ids given.
    auto part = models(readTypedTags(database, QStringLiteral("WHERE t.session_id IN (") + marks + QStringLiteral(") ORDER BY t.rowid"), args));
    out.insert(out.end(), part.begin(), part.end());
  });
  return out;
}

QHash<QString, QStringList> getTrainingSessionIdsByTags(db::Database& database, const QStringList& tagIds) {
  QHash<QString, QStringList> out;
  forChunks(tagIds, [&](const QString& marks, const db::SqlArgs& args) {
    // Tags without a session are filtered out in SQL, so their ids are missing from the result
    // instead of having an empty list.
    for (const auto& row : database.select(QStringLiteral("SELECT id, session_id FROM tags WHERE session_id IS NOT NULL AND id IN (") +
                                               marks + QStringLiteral(")"),
                                           args)) {
      const auto* id = row.find(QStringLiteral("id"));
      const auto* session = row.find(QStringLiteral("session_id"));
      if (id && session && std::holds_alternative<QString>(*id) && std::holds_alternative<QString>(*session))
        out[std::get<QString>(*id)] << std::get<QString>(*session);
    }
  });
  return out;
}

QStringList getTagNameSuggestions(db::Database& database) {
  QStringList names;
  for (const auto& type : getAbstractTags(database)) {
    const QString name = displayName(type);
    // Duplicates are compared with case, so "Run" and "run" are both offered.
    if (!name.isEmpty() && !names.contains(name)) names << name;
  }
  // The default QString order compares character codes, which puts capital letters before small
  // ones.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<Tag> assignTags(db::Database& database, const std::vector<Tag>& tags) {
  return database.transaction([&] {
    std::vector<Tag> stored;
    // Holds owner and type pairs already handled in this batch, so a repeat is skipped without a
    // query. The "s:" and "d:" prefixes keep a session id from matching a day number.
    QSet<QPair<QString, QString>> seen;
    for (const Tag& tag : tags) {
      // A session holds a type once; a day tag once per day.
      const QString owner = tag.sessionId ? QStringLiteral("s:") + *tag.sessionId
                                          : QStringLiteral("d:") + QString::number(tagDay(tag.startDay).toSecsSinceEpoch());
      if (seen.contains({owner, tag.abstractTagId})) continue;
      seen.insert({owner, tag.abstractTagId});
      const auto existing =
          tag.sessionId
              ? database.select(QStringLiteral("SELECT 1 FROM tags WHERE session_id = ? AND abstract_tag_id = ? LIMIT 1"),
                                {*tag.sessionId, tag.abstractTagId})
              : database.select(QStringLiteral("SELECT 1 FROM tags WHERE session_id IS NULL AND abstract_tag_id = ? "
                                               "AND start_day >= ? AND start_day < ? LIMIT 1"),
                                {tag.abstractTagId, tagDay(tag.startDay).toSecsSinceEpoch(),
                                 tagDay(tag.startDay).addDays(1).toSecsSinceEpoch()});
      // The type is already there for this session or day, so the stored tag stays as it is and
      // the new one is left out of the result.
      if (!existing.empty()) continue;
      insertTag(database, tag);
      // The result holds only the tags written by this call. Two equal day tags and one already
      // stored give a list of one.
      stored.push_back(tag);
    }
    return stored;
  });
}

}  // namespace vadavuv::tags
