#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace vadavuv::ui {

// While a dialog lays a backdrop's picture over the whole of a window, the window's own repaints
// cannot be seen: `window` stops painting until every dialog that holds it so has let go (or
// the window is moved or resized, and parts of it may show), then paints once whole. Beside busy work a
// page's repaint under an import's dialog held the dialog's progress back by some 10 ms.
class WindowHeldStill : public QObject {
 public:
  explicit WindowHeldStill(QWidget* window);
  ~WindowHeldStill() override;
  void release();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  bool holding_ = false;
};

// The caller's window as it looked when a dialog opened, under the barrier: a translucent
// top-level window shows black where no compositor blends it with what lies beneath. The barrier
// is laid over the picture once, and the backdrop covers the dialog's own fill, so a repaint of
// the dialog copies the picture rather than blending the barrier twice over it.
// While it shows a picture with no see-through parts, it holds `window` still.
class WindowBackdrop : public QWidget {
 public:
  WindowBackdrop(QPixmap shot, QColor barrier, QWidget* parent, QWidget* window = nullptr);
  ~WindowBackdrop() override;

  // What a widget above paints whole (the panel's inside), in this widget's coordinates.
  void setCovered(std::function<QRegion()> covered) { covered_ = std::move(covered); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPixmap shot_;
  QPointer<QWidget> window_;  // held still while shown, when the picture hides it whole
  std::unique_ptr<WindowHeldStill> held_;
  std::optional<QColor> barrier_;  // when the picture has see-through parts
  std::function<QRegion()> covered_;
};

// A backdrop of `window` under everything else of `dialog`, over its whole area, when the window
// is shown; null otherwise. It is the dialog's direct child named "dialogBackdrop".
WindowBackdrop* addWindowBackdrop(const QWidget* window, const QColor& barrier, QWidget* dialog);

}  // namespace vadavuv::ui
