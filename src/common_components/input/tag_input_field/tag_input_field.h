#pragma once

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QTimer;
class QVariantAnimation;

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

// A tag type offered while typing (the abstract tags of the tag controller).
struct TagSuggestion {
  QString customName;
  QString tagTypeCode;
  QColor color;
  QString displayName() const { return customName.isEmpty() ? tagTypeCode : customName; }
};

// Suggestions for the text as typed: every tag for an empty text, else those whose display name
// contains it, ignoring case.
using TagSuggestionSource = std::function<std::vector<TagSuggestion>(const QString& text)>;

// "Add tag" button that opens in place into a narrow text field with save and cancel buttons and
// a floating panel of matching tag types; Enter or a suggestion hands the trimmed name to the
// owner and closes the field.
class TagInputField : public QWidget {
  Q_OBJECT

 public:
  TagInputField(std::function<void(const QString&)> onSubmit, int expandedWidth,
                std::optional<LucideIcon> icon = {}, QWidget* parent = nullptr);
  ~TagInputField() override;

  // The tag types offered while typing; without a source none are.
  void setSuggestionSource(TagSuggestionSource source) { source_ = std::move(source); }

  bool isExpanded() const { return expanded_; }
  const std::vector<TagSuggestion>& suggestions() const { return suggestions_; }
  QLineEdit* textField() const { return edit_; }
  VadavuvIconButton* addButton() const { return add_; }
  VadavuvIconButton* saveButton() const { return save_; }
  VadavuvIconButton* cancelButton() const { return cancel_; }
  QWidget* suggestionPanel() const { return panel_; }

  // Width for the text field: unlimited without a parent limit, else the limit less the buttons
  // and gaps (58 px, 82 on a phone-sized window), never below 0.
  static std::optional<int> availableWidth(std::optional<int> parentMaxWidth, bool phone);

  void expand();
  void collapse();
  void handleSubmit();
  void selectSuggestion(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onTextChanged(const QString& text);
  void showSuggestionsOverlay();
  void hideSuggestions();
  void removeOverlay();
  void relayout();

  std::function<void(const QString&)> onSubmit_;
  int expandedWidth_;
  LucideIcon icon_;
  TagSuggestionSource source_;
  bool expanded_ = false;
  std::vector<TagSuggestion> suggestions_;
  QVariantAnimation* animation_;
  // Short delays of their own, owned by the field so that none runs once it is gone: focus
  // after opening, the submit after a suggestion, the close after the focus has left.
  QTimer* focusTimer_;
  QTimer* submitTimer_;
  QTimer* collapseTimer_;
  QLineEdit* edit_;
  VadavuvIconButton* add_;
  VadavuvIconButton* save_;
  VadavuvIconButton* cancel_;
  QPointer<QWidget> panel_;
};

}  // namespace vadavuv::ui::components
