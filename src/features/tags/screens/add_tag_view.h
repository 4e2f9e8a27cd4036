#pragma once

#include "features/tags/tag_tables.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvTextField;
class VadavuvColorPicker;
class KitButton;
}  // namespace vadavuv::ui

namespace vadavuv::tags {

// The tag-type form: a name and a colour; creates a type, or edits the one given (a type from
// another integration keeps its code).
class AddTagView : public QWidget {
  Q_OBJECT

 public:
  AddTagView(db::Database& database, std::optional<AbstractTag> tag, std::function<void()> onClose,
             std::function<void()> onSaved = {}, QWidget* parent = nullptr);

  bool isEditing() const { return tag_.has_value(); }
  ui::VadavuvTextField* nameField() const { return name_; }
  ui::KitButton* saveButton() const { return save_; }
  ui::KitButton* cancelButton() const { return cancel_; }
  QColor selectedColor() const { return selectedColor_; }
  void setSelectedColor(const QColor& color);
  QString errorText() const { return errorText_; }
  // Validates and stores; true when stored.
  bool save();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void setError(const QString& text);

  db::Database& database_;
  std::optional<AbstractTag> tag_;
  bool focusedOnce_ = false;
  std::function<void()> onClose_;
  std::function<void()> onSaved_;
  QColor selectedColor_{0xFF2196F3};
  QString errorText_;
  ui::VadavuvTextField* name_ = nullptr;
  ui::VadavuvColorPicker* picker_ = nullptr;
  ui::KitButton* save_ = nullptr;
  ui::KitButton* cancel_ = nullptr;
};

// "0x" and the colour's ARGB in lower-case hex digits without leading zeros.
QString tagColorText(const QColor& color);

}  // namespace vadavuv::tags
