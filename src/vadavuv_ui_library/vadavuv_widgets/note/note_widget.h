#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace vadavuv::ui {

// A note's free text as typed: left-aligned, wrapping, line breaks kept, at the top left.
class NoteWidget : public QWidget {
  Q_OBJECT

 public:
  explicit NoteWidget(const QString& text, QWidget* parent = nullptr);

  void setText(const QString& text);
  QString text() const;
  QLabel* label() const { return label_; }

 private:
  void applyTheme();
  QLabel* label_;
};

}  // namespace vadavuv::ui
