#pragma once

#include "features/tags/tag_tables.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::training {

// A tag on a session joined with its tag type, as the tags row shows it.
struct SessionTag {
  QString id;
  QString tagTypeCode;
  QString customName;
  QString color;
  QString abstractTagId{};
  std::optional<QString> comment{};
  QString integration{};
};

// The tag operations of the details page.
class SessionTagStore {
 public:
  virtual ~SessionTagStore() = default;
  virtual std::vector<SessionTag> tagsForSession(const QString& sessionId) = 0;
  // Every tag type, in table order.
  virtual std::vector<tags::AbstractTag> abstractTags() = 0;
  // Both insert, or update the row with the same id.
  virtual void insertAbstractTag(const tags::AbstractTag& tagType) = 0;
  virtual void insertTag(const tags::Tag& tag) = 0;
  virtual void deleteTag(const QString& tagId) = 0;
  // Stores those of the tags whose session does not have their tag type yet, each pair once;
  // all or none. Returns how many were stored.
  virtual int assignTags(const std::vector<tags::Tag>& tags);
  // Calls onChange after every change of the tags or tag types, while context lives.
  virtual void watch(QObject* context, std::function<void()> onChange) = 0;
};

class DatabaseSessionTagStore : public SessionTagStore {
 public:
  explicit DatabaseSessionTagStore(db::Database& database) : database_(database) {}
  std::vector<SessionTag> tagsForSession(const QString& sessionId) override;
  std::vector<tags::AbstractTag> abstractTags() override;
  void insertAbstractTag(const tags::AbstractTag& tagType) override;
  void insertTag(const tags::Tag& tag) override;
  void deleteTag(const QString& tagId) override;
  int assignTags(const std::vector<tags::Tag>& tags) override;
  void watch(QObject* context, std::function<void()> onChange) override;

 private:
  db::Database& database_;
};

// What adding a tag by name writes: a tag type of its own ("session_<ms>_<slug>") and a tag
// from the session's start to its end. Two same-name tags added in one millisecond would share
// an id, so while `isTaken` says an id is already stored the millisecond steps on.
struct NewSessionTag {
  tags::AbstractTag tagType;
  tags::Tag tag;
};
NewSessionTag buildNewSessionTag(const QString& name, const QString& sessionId, const QDateTime& start,
                                 const QDateTime& end, qint64 nowMs, const QString& tagId,
                                 const std::function<bool(const QString& id)>& isTaken = {});
// The ids of the stored tag types, as a test for buildNewSessionTag.
std::function<bool(const QString& id)> storedTagTypeIds(SessionTagStore& store);
// A tag of an existing tag type, chosen from the tag menu: it starts and ends at the session's start.
tags::Tag buildAssignedTag(const QString& abstractTagId, const QString& sessionId, const QDateTime& start,
                         const QString& tagId);
// "Long Run" -> "long_run".
QString tagSlug(const QString& name);

}  // namespace vadavuv::training
