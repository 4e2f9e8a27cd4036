#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "navigation/window/detail_view_host.h"

class QPropertyAnimation;

namespace vadavuv::ui::components {

class VadavuvResizableWindow;
class VadavuvWindowManagerController;
enum class SnapPosition;
enum class ResizeDirection;

// Lays the detail windows of the controller over the page underneath (`scaffold`), last window
// on top, and turns gestures on their frames into controller calls. It is also the controller's
// host: its window's size is the screen the workspace comes from, and on phone widths it shows
// pushed detail pages over the scaffold (unless a page pusher is set).
class VadavuvWindowManagerWidget : public QWidget, public DetailViewHost {
  Q_OBJECT

 public:
  using PagePusher = std::function<void(const QString& title, QWidget* page)>;

  VadavuvWindowManagerWidget(QWidget* scaffold, std::shared_ptr<VadavuvWindowManagerController> controller,
                             QWidget* parent = nullptr);
  ~VadavuvWindowManagerWidget() override;

  QWidget* scaffold() const { return scaffold_; }
  VadavuvWindowManagerController* controller() const { return controller_.get(); }

  // The navigation's own page push, used on phone widths instead of the built-in page.
  void setPagePusher(PagePusher pusher) { pagePusher_ = std::move(pusher); }
  // The pushed detail pages shown by this widget, bottom first.
  std::vector<QWidget*> pushedPages() const;
  void popPushedPage();

  std::optional<QSizeF> screenSize() const override;
  void pushDetailPage(const QString& title, QWidget* page) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct FrameEntry {
    QPointer<VadavuvResizableWindow> frame;
    QPointer<QPropertyAnimation> animation;
  };

  void sync();
  VadavuvResizableWindow* createFrame(const QString& id, QWidget* content, const QString& title, bool active);
  void place(FrameEntry& entry, const QRect& target, bool animate);
  void handleDragUpdate(QPointF movement, const QString& id);
  void handleResize(QPointF change, ResizeDirection direction, const QString& id);
  void handleSnapPosition(SnapPosition position, const QString& id);
  QSizeF currentScreen() const;

  QWidget* scaffold_;
  std::shared_ptr<VadavuvWindowManagerController> controller_;
  std::map<quint64, FrameEntry> frames_;
  std::vector<QPointer<QWidget>> pushedPages_;
  PagePusher pagePusher_;
};

}  // namespace vadavuv::ui::components
