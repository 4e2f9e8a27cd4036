#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vadavuv::routes {

// A filled round dot; faded draws it at 35 % opacity.
class ColorDot : public QWidget {
  Q_OBJECT

 public:
  ColorDot(const QColor& color, int diameter, QWidget* parent = nullptr);
  void setFaded(bool faded);
  QColor color() const { return color_; }
  QSize sizeHint() const override { return {diameter_, diameter_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  int diameter_;
  bool faded_ = false;
};

// A rounded box with a thin border that holds rows separated by dividers.
class FramedRows : public QWidget {
  Q_OBJECT

 public:
  explicit FramedRows(QWidget* parent = nullptr);
  void addRow(QWidget* row);
  int rowCount() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QVBoxLayout* column_;
  int rows_ = 0;
};

// The kit's animated bike, centred.
QWidget* centredLoader(QWidget* parent);
// One centred text (the pages' "Error: …").
QWidget* centredText(const QString& text, QWidget* parent, const QString& objectName);
// The muted text colour of the theme.
QColor mutedTextColor();
// A one-pixel divider in the theme's outline colour.
QWidget* horizontalDivider(QWidget* parent);

}  // namespace vadavuv::routes
