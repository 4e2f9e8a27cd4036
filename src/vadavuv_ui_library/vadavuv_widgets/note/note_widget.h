#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace vadavuv::ui {

// A tile never shows more of a note than this, so a huge note is laid out in bounded time.
inline constexpr int kMaxShownNoteCharacters = 50000;
inline constexpr int kMaxShownNoteLines = 1000;

// The part of a note a tile shows: the whole text within the bounds above, else its beginning
// followed by "…". The stored note keeps every character.
QString shownNoteText(const QString& text);

// A note's free text as typed: left-aligned, wrapping, line breaks kept, at the top left.
class NoteWidget : public QWidget {
  Q_OBJECT

 public:
  explicit NoteWidget(const QString& text, QWidget* parent = nullptr);

  // Shows shownNoteText(text).
  void setText(const QString& text);
  QString text() const;
  QLabel* label() const { return label_; }

 private:
  void applyTheme();
  QLabel* label_;
};

}  // namespace vadavuv::ui
