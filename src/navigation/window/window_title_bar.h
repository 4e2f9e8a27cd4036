#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

namespace vadavuv::ui {
class VadavuvIconButton;
}

namespace vadavuv::ui::components {

class WindowSnapMenu;
enum class SnapPosition;

// The 32-px bar of a detail window: title, drag grip while hovered, the snap-menu button and
// (when given) hide-to-tab and close. Dragging it moves the window; a double click snaps it
// to the full workspace.
class WindowTitleBar : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> onClose;
    std::function<void()> onHideToTab;
    std::function<void(SnapPosition)> onSnap;
    std::function<void(QPointF)> onDrag;
    std::function<void(bool)> onDraggingChanged;
  };

  WindowTitleBar(const QString& title, Callbacks callbacks, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const { return title_; }
  bool isDragging() const { return dragging_; }

  VadavuvIconButton* closeButton() const { return closeButton_; }
  void toggleSnapMenu();

  QSize sizeHint() const override { return QSize(200, 32); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void setDragging(bool dragging);

  QString title_;
  Callbacks callbacks_;
  VadavuvIconButton* snapButton_;
  VadavuvIconButton* hideButton_ = nullptr;
  VadavuvIconButton* closeButton_ = nullptr;
  WindowSnapMenu* snapMenu_ = nullptr;
  bool hovering_ = false;
  bool dragging_ = false;
  bool pressed_ = false;
  QPointF lastGlobal_;
};

// The popover under the snap button: one text button per snap position, in order.
class WindowSnapMenu : public QWidget {
  Q_OBJECT

 public:
  WindowSnapMenu(std::function<void(SnapPosition)> onChoose, QWidget* parent);

  // Picks the position as its button would.
  void choose(SnapPosition position);
  QStringList labels() const;

 private:
  std::function<void(SnapPosition)> onChoose_;
};

}  // namespace vadavuv::ui::components
