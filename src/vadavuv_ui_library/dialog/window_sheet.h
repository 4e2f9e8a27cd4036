#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace vadavuv::ui {

class DialogPanel;

// A bottom sheet inside its window: a child of the window over a dimmed backdrop, its panel
// rising from the bottom edge with a grab handle. It is no window of its own, so it needs no
// window manager to stand where it belongs. A tap on the backdrop, Escape, or the handle dragged
// down past the lowest height closes it; the handle dragged up or down sizes it between its
// lowest and highest height. While open, Tab and Shift+Tab go round its own widgets only, the
// focus never stays on the page behind it, and once closed the focus returns to the widget that
// had it. It deletes itself once closed.
class WindowSheet : public QWidget {
  Q_OBJECT

 public:
  // Fractions of the window's height.
  struct Heights {
    double initial = 0.9;
    double minimum = 0.5;
    double maximum = 0.95;
  };
  // Over `context`'s window; without one the sheet is a window of its own (tests).
  WindowSheet(QWidget* context, Heights heights);

  DialogPanel* panel() const { return panel_; }
  // Where the content goes, under the grab handle.
  QVBoxLayout* column() const { return column_; }
  Heights heights() const { return heights_; }
  // Shows the sheet over everything else of its window, the focus inside it.
  void open();
  // Closes it (once): hides it, emits closed, and deletes it later.
  void dismiss();
  bool isDismissed() const { return dismissed_; }

 Q_SIGNALS:
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placePanel();
  // In the sheet's window but not in the sheet: under the backdrop.
  bool isBehind(const QWidget* widget) const;
  void takeFocusBack();
  int areaHeight() const;

  Heights heights_;
  double fraction_ = 0.9;
  DialogPanel* panel_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* handle_ = nullptr;
  QPointer<QWidget> window_;
  QPointer<QWidget> returnFocus_;
  QPointer<QWidget> lastFocus_;
  bool dismissed_ = false;
  // A drag of the handle: where it started and the height then.
  bool dragging_ = false;
  int dragStartY_ = 0;
  double dragStartFraction_ = 0;
};

}  // namespace vadavuv::ui
