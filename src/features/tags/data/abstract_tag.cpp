/*
 * Keeps the tag types in the database: reading, searching by display name, writing and deleting
 * them together with the tags that use them. Name searches run in memory over the full list,
 * because the display name comes from displayName() and is not a column. Nothing here calls
 * validateTagNameUnique before a write, so a caller that wants unique names must do so itself.
 */
#include "features/tags/data/abstract_tag.h"

#include "data/table/database.h"
#include "features/tags/data/tag_entity.h"

#include <stdexcept>

namespace vadavuv::tags {

std::vector<AbstractTag> getAbstractTags(db::Database& database) {
  std::vector<AbstractTag> out;
  for (const auto& row : database.select(QStringLiteral("SELECT * FROM abstract_tags ORDER BY rowid")))
    out.push_back(AbstractTag::map(row));
  return out;
}

void insertAbstractTag(db::Database& database, const AbstractTag& type) {
  database.upsert(AbstractTag::table(), type.toColumns(false), {QStringLiteral("id")});
}

std::optional<AbstractTag> findAbstractTagByName(db::Database& database, const QString& name) {
  // Both sides are lowered before comparing, so "  Coffee " finds a type shown as "COFFEE".
  const QString wanted = name.trimmed().toLower();
  for (const auto& type : getAbstractTags(database))
    if (displayName(type).toLower() == wanted) return type;
  return std::nullopt;
}

void validateTagNameUnique(db::Database& database, const QString& name) {
  // No id is exempt, so a type's own current name counts as taken. The message shows the stored
  // spelling, not the typed one.
  if (const auto found = findAbstractTagByName(database, name))
    throw std::invalid_argument(
        (QStringLiteral("A tag with the name \"") + displayName(*found) + QStringLiteral("\" already exists")).toStdString());
}

void updateAbstractTag(db::Database& database, const QString& id, const AbstractTag& type) {
  // An absent custom name is written as NULL, which makes displayName() fall back to the type
  // code. An unknown id matches no row and changes nothing.
  database.execute(QStringLiteral("UPDATE abstract_tags SET tag_type_code = ?, custom_name = ?, integration = ?, "
                                  "color = ? WHERE id = ?"),
                   {type.tagTypeCode, type.customName ? db::SqlValue(*type.customName) : db::SqlValue(),
                    type.integration, type.color, id},
                   {QStringLiteral("abstract_tags")}, db::ChangeKind::update);
}

void deleteAbstractTag(db::Database& database, const QString& id) {
  database.transaction([&] {
    // Rows that point to the type go before the type itself, so no tag is left referring to a
    // missing one.
    database.from<TemplateTag>().where(QStringLiteral("abstract_tag_id"), id).remove();
    database.from<Tag>().where(QStringLiteral("abstract_tag_id"), id).remove();
    database.from<AbstractTag>().where(QStringLiteral("id"), id).remove();
  });
}

AbstractTagUses countAbstractTagUses(db::Database& database, const QString& id) {
  AbstractTagUses uses;
  uses.tags = database.from<Tag>().where(QStringLiteral("abstract_tag_id"), id).count();
  // DISTINCT counts templates, not rows: a type listed twice in one template and once in another
  // gives 2.
  const auto rows = database.select(
      QStringLiteral("SELECT COUNT(DISTINCT template_id) AS n FROM template_tags WHERE abstract_tag_id = ?"), {id});
  if (!rows.empty())
    if (const auto* v = rows.front().find(QStringLiteral("n")); v && std::holds_alternative<qint64>(*v))
      uses.templates = std::get<qint64>(*v);
  return uses;
}

QString freeCustomTagId(db::Database& database, const QString& name) {
  const QString base = QStringLiteral("custom_") + name;
  QString id = base;
  // The number is added to the base, not to the last try, giving "_2" and then "_3". The id is not
  // reserved until a row is inserted.
  for (int n = 2; database.from<AbstractTag>().where(QStringLiteral("id"), id).count() > 0; ++n)
    id = base + QLatin1Char('_') + QString::number(n);
  return id;
}

}  // namespace vadavuv::tags
