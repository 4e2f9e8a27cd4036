#pragma once

#include <QWidget>

#include <vector>

namespace vadavuv::db {
class Database;
}

namespace vadavuv::planning {

// The template's tags: a chip for each of its tags and for each name typed for a tag not yet
// made (made on Save), and the inline input that adds a name.
class TemplateTagsEditor : public QWidget {
  Q_OBJECT

 public:
  TemplateTagsEditor(db::Database* database, std::vector<QString> tagIds, QWidget* parent);

  const std::vector<QString>& tagIds() const { return tagIds_; }
  const std::vector<QString>& pendingTagNames() const { return pendingTagNames_; }
  void setTagIds(std::vector<QString> tagIds);
  void addTagInline(const QString& name);
  void removeTagById(const QString& abstractTagId);
  // Makes the chips and the input anew.
  void refresh();

 private:
  db::Database* database_;
  std::vector<QString> tagIds_;
  std::vector<QString> pendingTagNames_;
};

}  // namespace vadavuv::planning
