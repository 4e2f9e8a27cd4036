#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace vadavuv::ui {

// A tag's chip: its colour at 20 % filling a square-cornered box with a 50 % border, the label,
// and a close mark when it can be removed.
class TagChipSquared : public QWidget {
  Q_OBJECT

 public:
  // An unreadable colour text draws the chip in blue (0xFF3B82F6).
  TagChipSquared(const QString& colorText, const QString& label, double scale = 1.0,
                 std::function<void()> onRemove = {}, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  QString label() const;
  QToolButton* removeButton() const { return remove_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  QLabel* label_ = nullptr;
  QToolButton* remove_ = nullptr;
};

// A dot of a tag type's colour, 24 px in the tag lists, 12 px as a menu entry's trailing mark;
// grey when the text is no colour.
class TagColorContainer : public QWidget {
  Q_OBJECT

 public:
  explicit TagColorContainer(const QString& colorText, QWidget* parent = nullptr, int diameter = 24);
  QColor color() const { return color_; }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};

}  // namespace vadavuv::ui
