/*
 * Reads and writes the tags of a session in the database and prepares the rows that adding a tag
 * needs. The build functions fill structs and store nothing; their caller passes the results to a
 * store. A new tag refers to its tag type by id, and reading joins the two tables, so a tag shows
 * once both rows are stored. Assigning in bulk skips a tag type that the session already has.
 */
#include "features/training/screens/details_view/session_tag_store.h"

#include "data/table/database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "features/tags/data/tag_queries.h"
#include "utils/util.h"

#include <QPair>
#include <QRegularExpression>
#include <QSet>

#include <memory>

namespace vadavuv::training {

// The inner join leaves out a tag whose type row is missing. Sorting by rowid keeps the order
// steady between reads.
std::vector<SessionTag> DatabaseSessionTagStore::tagsForSession(const QString& sessionId) {
  std::vector<SessionTag> out;
  const auto rows = database_.select(
      QStringLiteral("SELECT t.id AS id, a.tag_type_code AS code, a.custom_name AS name, a.color AS color, "
                     "t.abstract_tag_id AS type_id, t.comment AS comment, t.integration AS integration FROM tags t JOIN abstract_tags a ON a.id = t.abstract_tag_id WHERE t.session_id = ? "
                     "ORDER BY t.rowid"),
      {sessionId});
  for (const auto& row : rows) {
    // Gives an empty string when the column is missing, NULL or not text, so an incomplete row
    // still yields a tag.
    const auto text = [&row](const char* name) {
      const auto* v = row.find(QString::fromLatin1(name));
      return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QString();
    };
    const auto* comment = row.find(QStringLiteral("comment"));
    // The values follow the member order of SessionTag. Nearly all are strings, so a changed order
    // there would swap fields without a compile error. The comment alone keeps NULL (no value)
    // apart from an empty text.
    out.push_back({text("id"), text("code"), text("name"), text("color"), text("type_id"),
                   comment && std::holds_alternative<QString>(*comment) ? std::optional<QString>(text("comment"))
                                                                         : std::nullopt,
                   text("integration")});
  }
  return out;
}

std::vector<tags::AbstractTag> DatabaseSessionTagStore::abstractTags() { return tags::getAbstractTags(database_); }

void DatabaseSessionTagStore::insertAbstractTag(const tags::AbstractTag& tagType) {
  tags::insertAbstractTag(database_, tagType);
}

void DatabaseSessionTagStore::insertTag(const tags::Tag& tag) { tags::insertTag(database_, tag); }

// Works through the virtual calls, row by row. If a session has type B and the rows are A, A, B,
// the first A is stored, the second A and B are skipped, and the result is 1.
int SessionTagStore::assignTags(const std::vector<tags::Tag>& rows) {
  int stored = 0;
  QSet<QString> loaded;
  QSet<QPair<QString, QString>> taken;
  for (const tags::Tag& row : rows) {
    if (!row.sessionId) continue;
    const QString& session = *row.sessionId;
    // The stored tags of a session are read once, at its first row in the batch.
    if (!loaded.contains(session)) {
      loaded.insert(session);
      for (const SessionTag& t : tagsForSession(session)) taken.insert({session, t.abstractTagId});
    }
    if (taken.contains({session, row.abstractTagId})) continue;
    insertTag(row);
    // The stored tags are not read again, so the new pair is noted here; without it a repeated
    // pair in the batch would be inserted twice.
    taken.insert({session, row.abstractTagId});
    ++stored;
  }
  return stored;
}

int DatabaseSessionTagStore::assignTags(const std::vector<tags::Tag>& rows) {
  // One transaction, each (session, type) pair once: a retry cannot double what a first try stored.
  return static_cast<int>(tags::assignTags(database_, rows).size());
}

void DatabaseSessionTagStore::deleteTag(const QString& tagId) { tags::deleteTag(database_, tagId); }

// Both tables are watched because the name and colour of a shown tag come from its type.
void DatabaseSessionTagStore::watch(QObject* context, std::function<void()> onChange) {
  database_.watch({QStringLiteral("tags"), QStringLiteral("abstract_tags")}, context, std::move(onChange));
}

// Whitespace is replaced character by character, so two spaces give two underscores; punctuation
// stays.
QString tagSlug(const QString& name) {
  return name.toLower().replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral("_"));
}

NewSessionTag buildNewSessionTag(const QString& name, const QString& sessionId, const QDateTime& start,
                                 const QDateTime& end, qint64 nowMs, const QString& tagId,
                                 const std::function<bool(const QString& id)>& isTaken) {
  NewSessionTag out;
  const QString slug = tagSlug(name);
  // The slug is filled in last, so a "%1" typed in a tag name is not taken for a placeholder.
  const auto idAt = [&slug](qint64 ms) { return QStringLiteral("session_%1_%2").arg(ms).arg(slug); };
  // With nowMs 1000 and "session_1000_long_run" taken, the id becomes "session_1001_long_run". An
  // empty isTaken skips the check.
  qint64 ms = nowMs;
  while (isTaken && isTaken(idAt(ms))) ++ms;
  out.tagType.id = idAt(ms);
  out.tagType.tagTypeCode = slug;
  out.tagType.customName = name;
  out.tagType.integration = QStringLiteral("vadavuv");
  out.tagType.color = QStringLiteral("0xFF3B82F6");
  out.tag.id = tagId;
  out.tag.abstractTagId = out.tagType.id;
  out.tag.startTime = start;
  out.tag.endTime = end;
  // The day columns hold local midnights: lookups by day compare them with a day's bounds.
  out.tag.startDay = dateOnly(start.toLocalTime());
  // An end that is invalid or before the start falls back to the start's day, so the day range
  // does not run backwards.
  out.tag.endDay = dateOnly((end.isValid() && end >= start ? end : start).toLocalTime());
  out.tag.sessionId = sessionId;
  out.tag.integration = QStringLiteral("vadavuv");
  return out;
}

// The ids are a snapshot: a type stored after this call is not seen. The shared pointer keeps the
// set alive for the returned function and its copies.
std::function<bool(const QString& id)> storedTagTypeIds(SessionTagStore& store) {
  auto ids = std::make_shared<QSet<QString>>();
  for (const auto& t : store.abstractTags()) ids->insert(t.id);
  return [ids](const QString& id) { return ids->contains(id); };
}

tags::Tag buildAssignedTag(const QString& abstractTagId, const QString& sessionId, const QDateTime& start,
                         const QString& tagId) {
  tags::Tag tag;
  tag.id = tagId;
  tag.abstractTagId = abstractTagId;
  tag.startTime = start;
  tag.endTime = start;
  tag.startDay = dateOnly(start.toLocalTime());
  tag.endDay = tag.startDay;
  tag.sessionId = sessionId;
  tag.integration = QStringLiteral("vadavuv");
  return tag;
}

}  // namespace vadavuv::training
