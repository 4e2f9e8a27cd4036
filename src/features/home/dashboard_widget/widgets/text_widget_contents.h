#pragma once

#include <QWidget>

class QLabel;

namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}

namespace vadavuv::home {

// The text of note and markdown widgets: the document's content, "-" when it has none.
QString widgetContentText(const ui::VadavuvWidgetSpecV2& spec);

// A note's text, left-aligned in the large body style.
class NoteWidgetContent : public QWidget {
  Q_OBJECT

 public:
  explicit NoteWidgetContent(const ui::VadavuvWidgetSpecV2& spec, QWidget* parent = nullptr);
  QString text() const;

 private:
  QLabel* label_;
};

// A markdown note rendered as rich text; an empty text shows "No content".
class MarkdownWidgetContent : public QWidget {
  Q_OBJECT

 public:
  explicit MarkdownWidgetContent(const ui::VadavuvWidgetSpecV2& spec, QWidget* parent = nullptr);
  // The markdown shown, or "No content".
  QString text() const;

 private:
  QString text_;
};

// The text of a view this build cannot show yet.
inline constexpr const char* kWidgetUnavailableText = "This widget type is not available yet.";

// A view whose content this build cannot show yet: a plain, labelled state, not an error.
class UnavailableWidgetContent : public QWidget {
  Q_OBJECT

 public:
  explicit UnavailableWidgetContent(QWidget* parent = nullptr);
};

}  // namespace vadavuv::home
