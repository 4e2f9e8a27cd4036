#pragma once

#include <QFont>
#include <QLabel>
#include <QPixmap>

#include <utility>
#include <vector>

namespace vadavuv::ui {

// A word-wrapped label that keeps its heights for the last few widths asked until its text, font,
// format, margins or indent change. A plain wrapped label lays its text out again for every answer, and a layout
// asks each of its labels several times (for the preferred width and for the real one) whenever
// anything in it changes.
class WrappedLabel : public QLabel {
 public:
  explicit WrappedLabel(const QString& text = QString(), QWidget* parent = nullptr);

  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  mutable std::vector<std::pair<int, int>> heights_;  // width, height; the newest last
  mutable QString measuredText_;
  mutable QFont measuredFont_;
  mutable int measuredMargin_ = 0;
  mutable int measuredIndent_ = -1;
  mutable Qt::TextFormat measuredFormat_ = Qt::AutoText;
};

// A wrapped plain-text label laid out and drawn once into a picture that each repaint copies, until
// its text, size, font, palette or style change: for texts over which something repaints frame
// after frame (a toast's, an import dialog's under its progress), where wrapping and shaping the
// text at each repaint held the window's frame back. Not for rich text or selectable text.
class PicturedLabel : public WrappedLabel {
 public:
  using WrappedLabel::WrappedLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QPixmap picture_;
  QString drawnText_;
};

}  // namespace vadavuv::ui
