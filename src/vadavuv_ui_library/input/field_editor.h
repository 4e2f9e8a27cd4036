#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;

namespace vadavuv::ui {

// Keyboard kinds a field can ask for.
enum class VadavuvKeyboardType { text, email, number, decimal };

// Rewrites the text after an edit (old text, proposed text) -> accepted text.
using InputFilter = std::function<QString(const QString& oldText, const QString& newText)>;

// The editing part of the kit's text fields: a one-line editor, or a wrapping editor that
// grows line by line between its minimum and maximum line counts. Enter submits.
class FieldEditor : public QWidget {
  Q_OBJECT

 public:
  struct Config {
    bool obscure = false;
    std::optional<int> minLines;
    std::optional<int> maxLines;  // none = grows without limit
    VadavuvKeyboardType keyboard = VadavuvKeyboardType::text;
    std::vector<InputFilter> filters;
  };

  explicit FieldEditor(const Config& config, QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  void setPlaceholderText(const QString& text);
  void setEditorFont(const QFont& font);
  void setTextColor(const QColor& color, const QColor& placeholder);
  // Replaces the selection by `text` and puts the caret after it.
  void insertAtCaret(const QString& text);
  // Visible lines of the wrapping editor (1 for the one-line editor).
  int visibleLines() const;
  QWidget* focusTarget() const;
  bool editorHasFocus() const;
  void focusEditor();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 Q_SIGNALS:
  void textChanged(const QString& text);
  void submitted(const QString& text);
  void focusChanged(bool focused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyFilters();
  void updateHeight();
  void fitPlaceholder();
  int lineHeight() const;

  Config config_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  QString lastText_;
  QString placeholder_;
  bool filtering_ = false;
};

}  // namespace vadavuv::ui
