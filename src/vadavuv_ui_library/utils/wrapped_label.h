#pragma once

#include <QFont>
#include <QLabel>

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

}  // namespace vadavuv::ui
