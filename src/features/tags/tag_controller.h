#pragma once

#include "features/tags/tag_tables.h"

#include <QObject>
#include <QString>

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::tags {

// The user's tag types for the whole process: suggestions for the tag field, saving for the
// settings pages. The list is replaced whole on every change of the tag types.
class TagController : public QObject {
  Q_OBJECT

 public:
  explicit TagController(QObject* parent = nullptr) : QObject(parent) {}

  // Binds the database once (a second call throws std::logic_error) and watches the types; the
  // first load runs from the event loop, so start-up does not wait for it.
  void initialize(db::Database& database);
  bool isInitialized() const { return database_ != nullptr; }

  const std::vector<AbstractTag>& abstractTags() const { return abstractTags_; }
  // Every type for an empty query, else those whose display name contains it, without case.
  std::vector<AbstractTag> getAbstractTagSuggestions(const QString& query) const;
  // Failures are logged and swallowed (the form shows its own); the watch brings the change.
  void insertAbstractTag(const AbstractTag& type);
  void updateAbstractTag(const QString& id, const AbstractTag& type);
  // Reads the types now.
  void reload();

 Q_SIGNALS:
  void changed();

 private:
  db::Database* database_ = nullptr;
  std::vector<AbstractTag> abstractTags_;
};

}  // namespace vadavuv::tags
