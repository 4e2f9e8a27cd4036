#pragma once

#include "utils/json.h"

#include <QVariant>
#include <QWidget>

#include <optional>

class QTextEdit;

namespace vadavuv::ui::components {

// Read-only, selectable, scrollable JSON pretty-printed and coloured by token kind. A text is
// parsed and re-indented (shown unchanged when it is not JSON); a value JSON cannot hold is shown
// uncoloured with dates as ISO-8601 texts. JSON nested deeper than the reader's limit (64) or larger
// than its size limit is not shown: a sentence says why.
class JsonHighlightedWidget : public QWidget {
  Q_OBJECT

 public:
  explicit JsonHighlightedWidget(const QVariant& data, int maxHeight = 200, QWidget* parent = nullptr);
  explicit JsonHighlightedWidget(const Json& data, int maxHeight = 200, QWidget* parent = nullptr);

  QString shownText() const;
  bool isHighlighted() const { return highlighted_; }
  QTextEdit* textView() const { return view_; }
  // Colour of the character at `position` in the shown text.
  QColor colorAt(int position) const;

  // The text the view shows for data, or nothing when the data must be shown uncoloured.
  static std::optional<QString> prepareText(const QVariant& data);
  static QString fallbackText(const QVariant& data);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void build(int maxHeight);
  void show(const QString& text, bool colour);

  QTextEdit* view_ = nullptr;
  bool highlighted_ = false;
};

}  // namespace vadavuv::ui::components
