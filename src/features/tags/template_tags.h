#pragma once

#include "features/tags/data/tag_entity.h"
#include "features/tags/tag_tables.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// A template-tags row with the tag type it names.
struct TemplateTagWithAbstractTag {
  TemplateTag templateTag;
  AbstractTag abstractTag;
  // The custom name, or the tag type code when there is none.
  QString displayName() const;
  const QString& color() const { return abstractTag.color; }
};

// Database failures reach the caller in every operation below.

// The template's rows, each joined with its abstract tag, in the database's order.
std::vector<TemplateTagWithAbstractTag> getTemplateTagsWithAbstractTag(db::Database& database, const QString& templateId);
// Inserts (or on the same id updates) the row "<template>_<tag>" dated now.
void addTemplateTag(db::Database& database, const QString& templateId, const QString& abstractTagId,
                    const QDateTime& now = QDateTime::currentDateTime());
void removeTemplateTag(db::Database& database, const QString& templateId, const QString& abstractTagId);
// The template's rows replaced by one per id, in one transaction.
void setTemplateTags(db::Database& database, const QString& templateId, const QStringList& abstractTagIds);
// One id per non-blank name (found by custom name or code without case, the first of several,
// else a new "vadavuv" tag); all in one transaction.
QStringList getOrCreateAbstractTagIdsByName(db::Database& database, const QStringList& names,
                                            const std::function<QString()>& newId);

// Finds the tag type of that name (code or custom name, without case) or makes one
// ("template_<ms>_<name>", integration "vadavuv_template", the colour given) and attaches it to
// the template; all in one transaction. Returns the tag type's id.
QString createAndAddTemplateTag(db::Database& database, const QString& templateId, const QString& name,
                                const QString& colorText, const QDateTime& now = QDateTime::currentDateTime());

// One of the eight default colours ("0xFF3B82F6" ...), chosen by the clock's milliseconds.
QString getDefaultTagColor(qint64 nowMs = QDateTime::currentMSecsSinceEpoch());

}  // namespace vadavuv::tags
