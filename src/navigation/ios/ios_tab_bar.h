#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "navigation/vadavuv_destination.h"

namespace vadavuv::navigation {

// The phone layout's bottom tab bar, 60 px high; labels are not shown (they are the tabs'
// tooltips and accessible names).
class IOSTabBar : public QWidget {
  Q_OBJECT

 public:
  IOSTabBar(std::vector<VadavuvDestination> destinations, int selectedIndex, std::function<void(int)> onTap,
            QWidget* parent = nullptr);

  void setDestinations(std::vector<VadavuvDestination> destinations);
  void setSelectedIndex(int index);
  int selectedIndex() const { return selectedIndex_; }
  int count() const { return static_cast<int>(destinations_.size()); }
  const std::vector<VadavuvDestination>& destinations() const { return destinations_; }
  QRect tabRect(int index) const;
  // What a tap on tab `index` does.
  void tapTab(int index);

 protected:
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<VadavuvDestination> destinations_;
  int selectedIndex_;
  std::function<void(int)> onTap_;
};

// Wraps the page stack; this platform has no swipe-back gesture, so the child is shown as is.
class IOSSwipeBackDetector : public QWidget {
  Q_OBJECT

 public:
  explicit IOSSwipeBackDetector(QWidget* child, QWidget* parent = nullptr);
  QWidget* child() const { return child_; }

 private:
  QWidget* child_;
};

}  // namespace vadavuv::navigation
