#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "vadavuv_ui_library/vadavuv_icon/lucide_icon.h"

class QTimer;
class QVariantAnimation;

namespace vadavuv::navigation {

// One button of the speed dial: an icon (no label) and its action, given the dial.
struct SpeedDialItem {
  ui::LucideIcon icon = ui::LucideIcon::none;
  std::function<void(QWidget* context)> onTap;
  QString tooltip;
};

// A round "+" button that fans out into its items upwards; an item's tap collapses the dial
// and runs the item 50 ms later. It starts collapsed.
class SpeedDialFab : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMainSize = 56;
  static constexpr int kItemSize = 40;
  static constexpr int kAnimationMs = 200;
  static constexpr int kItemDelayMs = 50;

  explicit SpeedDialFab(std::vector<SpeedDialItem> items, QWidget* parent = nullptr);

  bool isExpanded() const { return expanded_; }
  // The expansion, 0 (collapsed) to 1, through an ease-out cubic curve.
  double expansion() const;
  QVariantAnimation* animation() const { return animation_; }
  // Centres in the dial's coordinates.
  QPointF mainButtonCentre() const;
  QPointF itemCentre(int index) const;
  int itemCount() const { return static_cast<int>(items_.size()); }

  void toggle();
  void collapse();
  void tapItem(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void run(bool forward);
  // Only the buttons take the pointer.
  void updateHitArea();
  int itemAt(const QPointF& point) const;

  std::vector<SpeedDialItem> items_;
  bool expanded_ = false;
  QVariantAnimation* animation_;
  QTimer* itemDelay_;
  int pendingItem_ = -1;
};

}  // namespace vadavuv::navigation
