#pragma once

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
