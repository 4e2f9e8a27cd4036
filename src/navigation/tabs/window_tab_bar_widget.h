#pragma once

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace vadavuv::ui {
class VadavuvIconButton;
class WindowWidthWatcher;
}

namespace vadavuv::ui::components {

class VadavuvWindowManagerController;
struct WindowTab;

// How one chip of the strip looks.
enum class WindowTabChipState { topmost, visible, hiddenMarked, hidden };

// One chip: the window's title and a close button; a tap shows or raises the window.
class WindowTabChip : public QWidget {
  Q_OBJECT

 public:
  WindowTabChip(const WindowTab& tab, WindowTabChipState state, std::function<void()> onTap,
                std::function<void()> onClose, QWidget* parent = nullptr);

  QString title() const { return title_; }
  WindowTabChipState state() const { return state_; }
  VadavuvIconButton* closeButton() const { return closeButton_; }
  // The state's words; when the chip cuts the title, the whole title above them.
  QString tooltipText() const;
  // The title as the chip draws it: whole, or cut with an ellipsis to the room it has.
  QString shownTitle() const;
  qreal borderWidth() const;
  QColor borderColor() const;
  int titleWeight() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFont titleFont() const;
  QRect titleRect() const;
  int closeButtonWidth() const;

  QString id_;
  QString title_;
  WindowTabChipState state_;
  std::function<void()> onTap_;
  VadavuvIconButton* closeButton_;
  bool hovered_ = false;
};

// The strip of window tabs under the desktop top bar: one chip per detail window in opening
// order; absent on phone widths and while no window exists.
class WindowTabBarWidget : public QWidget {
  Q_OBJECT

 public:
  explicit WindowTabBarWidget(std::shared_ptr<VadavuvWindowManagerController> controller, QWidget* parent = nullptr);

  std::vector<WindowTabChip*> chips() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuild();
  bool shouldShow() const;

  std::shared_ptr<VadavuvWindowManagerController> controller_;
  QScrollArea* scroll_;
  QWidget* row_;
  QHBoxLayout* rowLayout_;
  bool showing_ = false;
};

}  // namespace vadavuv::ui::components
