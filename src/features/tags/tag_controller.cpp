/*
 * Keeps an in-memory copy of the tag types and reads it again whenever the abstract_tags table
 * changes. Saving does not touch that copy: a successful write reaches it through the watch and
 * reload(). Until initialize() has bound a database, reload() does nothing and a save is only
 * logged as failed.
 */
#include "features/tags/tag_controller.h"

#include "data/table/database.h"
#include "features/tags/data/abstract_tag.h"
#include "features/tags/data/tag_entity.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimer>

#include <stdexcept>

namespace vadavuv::tags {

void TagController::initialize(db::Database& database) {
  if (database_) throw std::logic_error("the tag controller is already initialised");
  database_ = &database;
  // Sent while the list is still empty, so listeners can see that isInitialized() now holds before
  // the types arrive.
  Q_EMIT changed();
  database.watch({QStringLiteral("abstract_tags")}, this, [this] { reload(); });
  QTimer::singleShot(0, this, [this] { reload(); });
}

void TagController::reload() {
  if (!database_) return;
  try {
    // If the read throws, this assignment does not happen and the previous list stays; changed()
    // goes out either way.
    abstractTags_ = getAbstractTags(*database_);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Tag types not loaded: ") + QString::fromUtf8(e.what()));
  }
  Q_EMIT changed();
}

std::vector<AbstractTag> TagController::getAbstractTagSuggestions(const QString& query) const {
  return tagTypesMatching(abstractTags_, query);
}

void TagController::insertAbstractTag(const AbstractTag& type) {
  try {
    if (!database_) throw std::logic_error("the tag controller is not initialised");
    // The tags:: prefix is needed because the member of the same name hides the free function.
    tags::insertAbstractTag(*database_, type);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Tag type not saved: ") + QString::fromUtf8(e.what()));
    Q_EMIT changed();
  }
}

void TagController::updateAbstractTag(const QString& id, const AbstractTag& type) {
  try {
    if (!database_) throw std::logic_error("the tag controller is not initialised");
    tags::updateAbstractTag(*database_, id, type);
  } catch (const std::exception& e) {
    getLogger().warning(QStringLiteral("Tag type not saved: ") + QString::fromUtf8(e.what()));
    Q_EMIT changed();
  }
}

}  // namespace vadavuv::tags

#include "moc_tag_controller.cpp"
