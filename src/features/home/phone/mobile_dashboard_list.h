#pragma once

#include "features/home/scope/home_dashboard_scope.h"
#include "features/home/tile/home_widget_tile.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace vadavuv::home {

// Tile height presets of the phone list, stored as the small-screen height.
enum class MobileResizePreset { compact, normal, tall };
MobileResizePreset mobilePresetForHeight(std::optional<qint64> smallScreenHeight);
qint64 mobilePresetHeight(MobileResizePreset preset);
QString mobilePresetLabel(MobileResizePreset preset);
MobileResizePreset nextMobilePreset(MobileResizePreset preset);
// Charts, samples, clock graphs, maps, calendars and tables can change their height.
bool mobileFrameSupportsResize(ui::WidgetView view);
// The frame's height at a list width for the view and preset (content-sized views: their
// fixed middle).
int mobileFrameHeight(ui::WidgetView view, MobileResizePreset preset, int width);
// The same for one tile: a ring's own height, and a note as tall as its wrapped text within its
// view's range.
int mobileFrameHeight(const ui::VadavuvWidgetSpecV2& spec, MobileResizePreset preset, int width,
                      const QWidget* tile);

// The phone form of any dashboard: one full-width tile per widget in the phone order; in edit
// mode a "Reorder" handle above each tile (drag it to another place) and, for the views that
// allow it, a "Size" switch below that cycles compact, normal and tall.
class MobileDashboardList : public QScrollArea {
  Q_OBJECT

 public:
  MobileDashboardList(std::shared_ptr<HomePageController> controller, HomeDashboardLayoutNotifier* notifier,
                      HomeDashboardActions actions, TileContentFactory content, QWidget* parent = nullptr);

  void setBottomPadding(double padding);
  // Pulling the list down from its top by kPullDistance and letting go runs `refresh`, which
  // calls `done` when it has finished; the spinner shows meanwhile.
  static constexpr int kPullDistance = 80;
  void setOnRefresh(std::function<void(std::function<void()> done)> refresh);
  // What an empty dashboard shows in place of tiles (the page's "no widgets yet" state).
  void setEmptyState(std::function<QWidget*(QWidget*)> build);
  QWidget* frameFor(const QString& id) const;
  // What a finished drag of the handle at `from` to the place before `to` does.
  void moveItem(int from, int to);
  // The "Size" switch of a widget: the next preset.
  void cycleSize(const QString& id);
  bool showsLoading() const { return built_ && built_->loading; }
  // The highlight over the copy composer's source tile (none before it was first highlighted).
  QWidget* copySourceHighlight(const QString& id) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Builds the tiles anew; `onlyIfChanged` keeps the present ones when what they show is the same,
  // so a tile is never replaced under the user's hand for a change that is not theirs.
  void rebuild(bool onlyIfChanged = false);
  // The tiles' heights for the list's present width (ratios follow the width).
  void applyFrameHeights();
  int frameWidth() const;
  int dropIndexAt(int globalY) const;
  void applyCopySource();

  std::shared_ptr<HomePageController> controller_;
  QPointer<HomeDashboardLayoutNotifier> notifier_;
  HomeDashboardActions actions_;
  TileContentFactory content_;
  std::function<QWidget*(QWidget*)> emptyState_;
  double bottomPadding_ = 0;
  std::map<QString, QWidget*> frames_;
  std::map<QString, std::pair<ui::VadavuvWidgetSpecV2, MobileResizePreset>> frameSizes_;
  std::vector<QWidget*> items_;
  bool rebuildQueued_ = false;
  struct Built {
    bool loading;
    bool editing;
    std::vector<ui::VadavuvWidgetSpecV2> widgets;
    bool operator==(const Built&) const = default;
  };
  std::optional<Built> built_;
  std::function<void(std::function<void()>)> onRefresh_;
  bool refreshing_ = false;
  std::optional<int> pullStartY_;
  int pulled_ = 0;
  QWidget* pullIndicator_ = nullptr;
  ui::components::Subscription copyStateSubscription_;
};

}  // namespace vadavuv::home
