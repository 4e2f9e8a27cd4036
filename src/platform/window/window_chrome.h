#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace vadavuv::platform {

// Window decoration set up at start-up, before the main window exists; applied to it later.
class WindowChrome {
 public:
  virtual ~WindowChrome() = default;
  virtual void initialize() = 0;
  virtual void hideTitle() = 0;
  virtual void makeTitleBarTransparent() = 0;
  virtual void enableFullSizeContentView() = 0;
  virtual void setMinimumSize(QSize size) = 0;
  virtual void center() = 0;
  // Applies what was asked so far to the top-level window.
  virtual void applyTo(QWidget& window) = 0;
};

// The asked minimum, no larger than the screen's available area.
QSize minimumSizeOnScreen(QSize minimum, QRect available);

// What the desktop draws around a window (title bar, borders): the frame a shown window has, or
// before it is shown (the frame is not known yet) room for a title bar and thin borders.
QMargins windowFrameMargins(const QWidget& window);
inline constexpr QMargins kAssumedWindowFrame{4, 36, 4, 4};

// The client geometry of a window of `client` size (at `client`'s place unless `centre`) whose
// frame lies wholly inside `available`: shrunk to fit (never below `minimum` where the screen
// has room for it), moved in, or centred. A window at 1,366 × 860 no longer runs past the
// screen's bottom by its title bar.
QRect fittedWindowGeometry(QRect client, QSize minimum, QMargins frame, QRect available, bool centre);

// Qt's own decoration: the title bar stays (the desktop draws it); minimum size and centring
// are applied to the window.
class QtWindowChrome : public WindowChrome {
 public:
  void initialize() override { initialized_ = true; }
  void hideTitle() override {}
  void makeTitleBarTransparent() override {}
  void enableFullSizeContentView() override {}
  void setMinimumSize(QSize size) override { minimumSize_ = size; }
  void center() override { centerRequested_ = true; }
  void applyTo(QWidget& window) override;

  bool isInitialized() const { return initialized_; }
  QSize minimumSize() const { return minimumSize_; }

 private:
  bool initialized_ = false;
  bool centerRequested_ = false;
  QSize minimumSize_;
};

}  // namespace vadavuv::platform
