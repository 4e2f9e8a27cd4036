#pragma once

#include "features/tags/screens/assign_tag_dialog.h"
#include "features/tags/tag_tables.h"

#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace vadavuv::tags {

class AddTagView;

// Every tag type with its colour, source and code; a tap edits, the bin deletes after asking.
class TagList : public QWidget {
  Q_OBJECT

 public:
  TagList(db::Database& database, std::function<void(const AbstractTag&)> onEdit, QWidget* parent = nullptr);
  // Asks first ("... and N tags"), then deletes the type with its tags and template tags.
  void requestDelete(const AbstractTag& type);
  int rowCount() const;

 private:
  void reload();

  db::Database& database_;
  std::function<void(const AbstractTag&)> onEdit_;
  QVBoxLayout* rows_ = nullptr;
};

// "Tags": the list, or the form that adds or edits a type; "Assign Tags" places a date tag now.
class TagListDialog : public QWidget {
  Q_OBJECT

 public:
  TagListDialog(AssignTagServices services, QWidget* parent = nullptr);
  // In the kit's dialog, at most 800 by 600.
  static void showDialog(QWidget* context, AssignTagServices services);

  void setEditor(bool shown, std::optional<AbstractTag> edited = std::nullopt);
  bool showsEditor() const { return editor_ != nullptr; }
  AddTagView* editor() const { return editor_; }
  TagList* list() const { return list_; }

 private:
  AssignTagServices services_;
  QStackedWidget* body_ = nullptr;
  TagList* list_ = nullptr;
  AddTagView* editor_ = nullptr;
  QToolButton* toggle_ = nullptr;
};

// "Delete "<name>"? It is removed from N tags and M templates."
QString deleteTagTypeQuestion(const QString& name, qint64 tags, qint64 templates);

}  // namespace vadavuv::tags
