#pragma once

#include "features/settings_pages/width_switched_page.h"
#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "features/tags/tag_tables.h"

class QVBoxLayout;

namespace vadavuv::db {
class Database;
}

namespace vadavuv::settings {

// Which tag type the wide layout's panel edits, or whether it adds a new one.
class SettingsTagsPageController : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  const std::optional<tags::AbstractTag>& editingTag() const { return editingTag_; }
  bool panelShown() const { return editingTag_.has_value() || isAddingTag_; }
  void startEditing(const tags::AbstractTag& tag);
  void startAdding();
  void cancelEditing();

 Q_SIGNALS:
  void changed();

 private:
  std::optional<tags::AbstractTag> editingTag_;
  bool isAddingTag_ = false;
};

// Settings › Tags: the tag types with "Assign Tags" and "Add Tag". Below 1,500 px the form opens
// in a sheet; from 1,500 px it stands in a panel beside the list.
class SettingsTagsPage : public WidthSwitchedPage {
  Q_OBJECT

 public:
  SettingsTagsPage(std::shared_ptr<db::Database> database, std::shared_ptr<SettingsTagsPageController> controller,
                   std::function<QString()> newId, QWidget* parent = nullptr);

 protected:
  QWidget* buildBody() override;

 private:
  QWidget* buildPanel();
  void openForm(std::optional<tags::AbstractTag> tag);
  void assignTags();

  std::shared_ptr<db::Database> database_;
  std::shared_ptr<SettingsTagsPageController> controller_;
  std::function<QString()> newId_;
};

}  // namespace vadavuv::settings
