#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace vadavuv::ui {

class VadavuvDenseTextField;
class VadavuvIconButton;

enum class VadavuvTextFieldType { text, number };

// Keeps the leading part of a text that reads as an unsigned decimal ("12.5").
QString leadingDecimalPart(const QString& text);

// Edits a value in place; a save button shows only while the text differs from the value.
class VadavuvTextFieldWithSave : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    QString initialValue;
    QString label;
    QString hint;
    VadavuvTextFieldType type = VadavuvTextFieldType::text;
    std::optional<int> minLines;
    bool enterAlwaysSaves = false;
    // Every change is saved as it is typed; no save button shows.
    bool saveAsTyped = false;
  };

  explicit VadavuvTextFieldWithSave(const Options& options,
                                    std::function<void(const QString&)> onSave,
                                    QWidget* parent = nullptr);

  // The screen rebuilt the field with another stored value.
  void setInitialValue(const QString& value);
  QString initialValue() const { return options_.initialValue; }
  bool isChanged() const { return changed_; }
  QString text() const;
  VadavuvDenseTextField* field() const { return field_; }
  VadavuvIconButton* saveButton() const { return saveButton_; }
  // What Enter does in the field.
  void submit();
  void save();

 private:
  void setChanged(bool changed);

  Options options_;
  std::function<void(const QString&)> onSave_;
  VadavuvDenseTextField* field_ = nullptr;
  VadavuvIconButton* saveButton_ = nullptr;
  bool changed_ = false;
};

}  // namespace vadavuv::ui
