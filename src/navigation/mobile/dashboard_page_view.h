#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;

namespace vadavuv::navigation {

class HomeShellActions;

// The Home place of the phone layout: one page per dashboard side by side, the selected one
// showing the home page and the others empty until selected. A selection made elsewhere (the
// strip, the palette) slides to its page over 300 ms; a sideways drag, unless the dashboard is
// in edit mode, settles on a neighbour and selects it. At desktop widths (not paged) it is
// the home page alone.
class DashboardPageView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSlideMs = 300;

  DashboardPageView(QWidget* homePage, std::shared_ptr<HomeShellActions> home, QWidget* parent = nullptr);

  QWidget* homePage() const { return homePage_; }
  void setPaged(bool paged);
  int pageCount() const;
  // The page shown (the slide position rounded).
  int currentPage() const;
  double position() const { return position_; }
  bool isAnimating() const { return animating_; }
  // A sideways drag of `dx` pixels (positive: towards the previous page), then its end.
  void dragBy(int dx);
  void endDrag();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void followSelection();
  void settleOn(int page);
  void place();
  int selectedIndex() const;

  QPointer<QWidget> homePage_;
  std::shared_ptr<HomeShellActions> home_;
  QVariantAnimation* slide_;
  bool paged_ = false;
  bool animating_ = false;
  bool dragging_ = false;
  double position_ = 0;
  int dragStartX_ = 0;
  double dragStartPosition_ = 0;
};

}  // namespace vadavuv::navigation
