#pragma once

#include "features/home/controllers/selected_dashboard.h"
#include "features/home/placement/widget_placement.h"

#include <QObject>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace vadavuv::home {

// Scrolls the shown dashboard view until a widget of the selected dashboard is in sight.
class HomeWidgetScroller : public QObject {
  Q_OBJECT

 public:
  HomeWidgetScroller(const SelectedDashboard& dashboard, QObject* parent = nullptr);

  // The scroll view of the shown dashboard view; the tiles' contents hand their scrolling on to it.
  void setScrollArea(QScrollArea* area);
  QScrollArea* scrollArea() const { return scrollArea_; }
  // Starts scrolling the widget into view (50 ms later, animated over 400 ms).
  void scrollToWidget(const ui::VadavuvWidgetSpecV2& spec, bool phone);
  // The same once the copy composer has opened beside its source (120 ms); a later one replaces it.
  void scrollToCopySource(const ui::VadavuvWidgetSpecV2& spec, bool phone);
  void stop();

 private:
  void scrollNow(const ui::VadavuvWidgetSpecV2& spec, bool phone);

  const SelectedDashboard& dashboard_;
  const WidgetPositionCalculator positions_{};
  QPointer<QScrollArea> scrollArea_;
  QVariantAnimation* animation_ = nullptr;
  QTimer* copySourceTimer_ = nullptr;
};

}  // namespace vadavuv::home
