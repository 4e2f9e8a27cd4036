#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace vadavuv::ui::components {

class WindowTitleBar;
class WindowResizeHandle;
enum class SnapPosition;
enum class ResizeDirection;

// The frame of one detail window: title bar over the content; when floating also the border,
// the active highlight and nine resize handles. On phone widths the same frame, not floating
// and without callbacks, fills a pushed page.
class VadavuvResizableWindow : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onHideToTab;
    std::function<void(SnapPosition)> onSnap;
    std::function<void(QPointF)> onDrag;
    std::function<void(QPointF, ResizeDirection)> onResize;
    std::function<void()> onTap;
  };

  VadavuvResizableWindow(const QString& title, QWidget* content, bool isFloating, bool isActive, Callbacks callbacks,
                         QWidget* parent = nullptr);
  ~VadavuvResizableWindow() override;

  void setTitle(const QString& title);
  void setActive(bool active);
  bool isActive() const { return active_; }
  bool isFloating() const { return floating_; }
  bool isDragging() const;
  QWidget* content() const { return content_; }

  // The look for the present state (dragging or resizing, active, plain).
  qreal borderWidth() const;
  QColor borderColor() const;
  QColor shadowColor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeHandles();
  void setResizing(bool resizing);

  Callbacks callbacks_;
  bool floating_;
  bool active_;
  bool resizing_ = false;
  QPointer<QWidget> content_;
  WindowTitleBar* titleBar_;
  std::vector<WindowResizeHandle*> handles_;
};

// One invisible strip or corner that resizes its window; the grip shows an icon.
class WindowResizeHandle : public QWidget {
  Q_OBJECT

 public:
  enum class Axis { horizontal, vertical, both };

  WindowResizeHandle(ResizeDirection direction, Axis axis, bool grip, QWidget* parent);

  ResizeDirection direction() const { return direction_; }
  bool isGrip() const { return grip_; }

  std::function<void(QPointF, ResizeDirection)> onResize;
  std::function<void(bool)> onActiveChanged;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ResizeDirection direction_;
  Axis axis_;
  bool grip_;
  bool pressed_ = false;
  QPointF lastGlobal_;
};

}  // namespace vadavuv::ui::components
