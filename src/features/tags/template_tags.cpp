/*
 * Links tag types to training templates and creates a type when a name has none yet. Both
 * operations that take names look them up through one case-blind search, then either reuse the
 * type found or write a new one. A link's id is built from the template id and the type id, so
 * adding, replacing and removing all reach the same row without a search. The operations with
 * several steps run in one transaction.
 */
#include "features/tags/template_tags.h"

#include "data/table/database.h"
#include "data/table/database_error.h"

#include <array>

namespace vadavuv::tags {

namespace {

std::vector<AbstractTag> abstractTagsNamed(db::Database& database, const QString& name) {
  // The name is lowered here and the columns in SQL, so "Race" finds "RACE". A null custom_name
  // matches nothing, which leaves such a type to be found by its code alone.
  const QString lowered = name.toLower();
  std::vector<AbstractTag> out;
  for (const auto& row : database.select(QStringLiteral("SELECT * FROM abstract_tags WHERE lower(tag_type_code) = ? "
                                                        "OR lower(custom_name) = ?"),
                                         {lowered, lowered}))
    out.push_back(AbstractTag::map(row));
  return out;
}

void upsertAbstractTag(db::Database& database, const QString& id, const QString& code, const QString& customName,
                       const QString& integration, const QString& color) {
  AbstractTagsCompanion c;
  c.id = id;
  c.tagTypeCode = code;
  c.customName = customName;
  c.integration = integration;
  c.color = color;
  database.upsert(c, {QStringLiteral("id")});
}

}  // namespace

QString TemplateTagWithAbstractTag::displayName() const {
  return abstractTag.customName.value_or(abstractTag.tagTypeCode);
}

std::vector<TemplateTagWithAbstractTag> getTemplateTagsWithAbstractTag(db::Database& database, const QString& templateId) {
  // Both tables have an id column, so every column is given a prefixed alias, and map() is told
  // which prefix to read. The inner join leaves out a link whose tag type no longer exists.
  const auto rows = database.select(
      QStringLiteral("SELECT tt.id AS \"tt.id\", tt.template_id AS \"tt.template_id\", "
                     "tt.abstract_tag_id AS \"tt.abstract_tag_id\", tt.created_date AS \"tt.created_date\", "
                     "a.id AS \"a.id\", a.tag_type_code AS \"a.tag_type_code\", a.custom_name AS \"a.custom_name\", "
                     "a.integration AS \"a.integration\", a.color AS \"a.color\" "
                     "FROM template_tags tt INNER JOIN abstract_tags a ON a.id = tt.abstract_tag_id "
                     "WHERE tt.template_id = ?"),
      {templateId});
  std::vector<TemplateTagWithAbstractTag> out;
  out.reserve(rows.size());
  for (const auto& row : rows)
    out.push_back({TemplateTag::map(row, QStringLiteral("tt")), AbstractTag::map(row, QStringLiteral("a"))});
  return out;
}

void addTemplateTag(db::Database& database, const QString& templateId, const QString& abstractTagId,
                    const QDateTime& now) {
  TemplateTagsCompanion c;
  // Template "t1" and type "a9" give "t1_a9"; attaching the same type again therefore updates that
  // row and its date instead of adding a second link.
  c.id = templateId + QLatin1Char('_') + abstractTagId;
  c.templateId = templateId;
  c.abstractTagId = abstractTagId;
  c.createdDate = now;
  database.upsert(c, {QStringLiteral("id")});
}

void removeTemplateTag(db::Database& database, const QString& templateId, const QString& abstractTagId) {
  // The id must be put together exactly as addTemplateTag does it, or nothing is found to remove.
  database.from<TemplateTag>().where(QStringLiteral("id"), templateId + QLatin1Char('_') + abstractTagId).remove();
}

void setTemplateTags(db::Database& database, const QString& templateId, const QStringList& abstractTagIds) {
  database.transaction([&] {
    // An empty id list just clears the template's links, and an id listed twice still ends as one
    // row.
    database.from<TemplateTag>().where(QStringLiteral("template_id"), templateId).remove();
    for (const auto& id : abstractTagIds) addTemplateTag(database, templateId, id);
  });
}

QStringList getOrCreateAbstractTagIdsByName(db::Database& database, const QStringList& names,
                                            const std::function<QString()>& newId) {
  return database.transaction([&] {
  QStringList ids;
  for (const auto& raw : names) {
    const QString name = raw.trimmed();
    if (name.isEmpty()) continue;
    // Types created earlier in this loop are found too, so "Race" followed by "race" creates one
    // type and returns its id twice.
    const auto found = abstractTagsNamed(database, name);
    if (!found.empty()) {
      ids << found.front().id;
      continue;
    }
    const QString id = newId();
    // "Long Run" is stored with the code "long_run" and the custom name "Long Run", so a later
    // search finds it by either.
    upsertAbstractTag(database, id, name.toLower().replace(QLatin1Char(' '), QLatin1Char('_')), name,
                      QStringLiteral("vadavuv"), QStringLiteral("#808080"));
    ids << id;
  }
  return ids;
  });
}


QString createAndAddTemplateTag(db::Database& database, const QString& templateId, const QString& name,
                                const QString& colorText, const QDateTime& now) {
  return database.transaction([&] {
    const auto found = abstractTagsNamed(database, name);
    // With several matches there is no telling which type to attach, so the call fails and the
    // transaction is not completed; getOrCreateAbstractTagIdsByName takes the first instead.
    if (found.size() > 1) throw db::DatabaseException(QStringLiteral("more than one tag is named ") + name);
    QString id;
    if (found.empty()) {
      id = QStringLiteral("template_") + QString::number(now.toMSecsSinceEpoch()) + QLatin1Char('_') +
           name.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
      upsertAbstractTag(database, id, name, name, QStringLiteral("vadavuv_template"), colorText);
    } else {
      id = found.front().id;
    }
    addTemplateTag(database, templateId, id, now);
    return id;
  });
}

QString getDefaultTagColor(qint64 nowMs) {
  static constexpr std::array<const char*, 8> kDefaultTagColors{"0xFF3B82F6", "0xFF10B981", "0xFFF59E0B", "0xFFEF4444",
                                                                "0xFF8B5CF6", "0xFF06B6D4", "0xFFF97316", "0xFF84CC16"};
  // The second modulo keeps the index within 0 to 7 for negative times as well: -3 % 8 is -3, plus
  // 8 is 5, and 5 % 8 stays 5. A time of 1003 gives index 3.
  return QString::fromLatin1(kDefaultTagColors[static_cast<std::size_t>(((nowMs % 8) + 8) % 8)]);
}

}  // namespace vadavuv::tags
