#pragma once

#include <QColor>
#include <QWidget>

#include <optional>
#include <vector>

#include "vadavuv_ui_library/input/field_editor.h"

namespace vadavuv::ui {

// Inputs of the kit's text fields that fix the kind of editor (given at construction).
struct TextFieldOptions {
  QString label;
  QString hint;
  QString errorText;
  std::optional<int> maxLines;
  std::optional<int> minLines;  // dense field only
  bool enabled = true;
  bool autofocus = false;
  bool obscure = false;
  VadavuvKeyboardType keyboardType = VadavuvKeyboardType::text;
  std::vector<InputFilter> inputFilters;
  std::optional<qreal> width;   // dense field only
  std::optional<qreal> height;  // dense field only
};

// Shared look of the outlined fields: a rounded outline (radius 8) whose colour follows
// enabled/focused/error state, a floating label on the outline and an error line below.
class OutlinedTextFieldBase : public QWidget {
  Q_OBJECT

 public:
  QString text() const;
  void setText(const QString& text);
  void setLabel(const QString& label);
  void setHint(const QString& hint);
  void setErrorText(const QString& errorText);
  QString errorText() const { return options_.errorText; }
  bool hasError() const { return !options_.errorText.isEmpty(); }

  FieldEditor* editor() const { return editor_; }
  bool isCompact() const;
  bool hasEditorFocus() const;

  // Outline colours in force (the focused one is 2 px wide).
  virtual QColor baseBorderColor() const = 0;
  QColor enabledBorderColor() const;
  QColor focusedBorderColor() const;
  QColor currentBorderColor() const;

 Q_SIGNALS:
  void textChanged(const QString& text);
  void submitted(const QString& text);

 protected:
  OutlinedTextFieldBase(const TextFieldOptions& options, QWidget* parent);
  // Called on theme, width and input changes.
  virtual void applyMetrics() = 0;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void finishSetup();

  struct Padding {
    int horizontal = 12;
    int vertical = 12;
  };
  void applyPadding(const Padding& padding);
  QFont labelFont() const;
  QColor labelColor() const;
  QRectF outlineRect() const;
  int errorLineHeight() const;

  TextFieldOptions options_;
  FieldEditor* editor_ = nullptr;
};

// The standard outlined field of forms and dialogs.
class VadavuvTextField : public OutlinedTextFieldBase {
  Q_OBJECT

 public:
  explicit VadavuvTextField(const TextFieldOptions& options = {}, QWidget* parent = nullptr);
  QColor baseBorderColor() const override;

 protected:
  void applyMetrics() override;
};

// Compact field of tables, filters and settings rows; fixed height on single-line use.
class VadavuvDenseTextField : public OutlinedTextFieldBase {
  Q_OBJECT

 public:
  explicit VadavuvDenseTextField(const TextFieldOptions& options = {}, QWidget* parent = nullptr);
  QColor baseBorderColor() const override;
  bool isMultiLine() const;
  // The fixed height in force, none when the field takes its natural size.
  std::optional<int> fixedHeightInForce() const;

 protected:
  void applyMetrics() override;
};

}  // namespace vadavuv::ui
