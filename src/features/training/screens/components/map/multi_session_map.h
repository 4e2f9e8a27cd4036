#pragma once

#include "features/training/screens/components/map/session_dbscanner.h"
#include "features/training/screens/components/map/session_map_services.h"
#include "features/training/model/session_with_tags.h"
#include "utils/latest_answer.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_route.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/training_session_map_configuration.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::ui {
class SessionMapWidget;
struct OverlayExtras;
}

namespace vadavuv::training {

// The pointer moving along a session's route.
struct MapHoverEvent {
  QString sessionId;
  ui::GeoPoint position;
};

// A point hovered on the host's chart.
struct MapHoverPosition {
  QString sessionId;
  ui::GeoPoint position;
  QDateTime time;
};

using SessionList = std::shared_ptr<const std::vector<TrainingSessionWithTags>>;

// Several sessions' routes on one map: similar routes are grouped (off the UI thread), hovering a
// route highlights its group, a tapped route is selected with its card and gets a context menu,
// and the pointer's position along a route is reported to the host.
class MultiSessionMap : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    ui::TrainingSessionMapConfiguration configuration;
    double initialZoom = 12.0;
    QHash<QString, QColor> sessionColors;
    std::function<void(const MapHoverEvent&)> onHover;
    // The pointer left every route (onHover itself is never called with nothing).
    std::function<void()> onHoverEnd;
    std::function<void(const TrainingSessionWithTags&)> onShowTrainingSession;
    SessionMapServices map;
    // Groups on a worker thread; off, the grouping runs before the constructor returns.
    bool groupInBackground = true;
  };

  MultiSessionMap(SessionList sessions, Options options, QWidget* parent = nullptr);
  ~MultiSessionMap() override;

  // A different list (by identity) is grouped again; the selection and highlight stay.
  void setSessions(SessionList sessions);
  void setExternallyHoveredSessionId(std::optional<QString> sessionId);
  void setHoverPosition(std::optional<MapHoverPosition> position);

  const OrderedRouteGroups& routeGroups() const { return groups_; }
  ui::SessionMapWidget* sessionMap() const { return view_; }

  // What the view reports, reachable for hosts and tests.
  void handleRouteHover(const std::optional<ui::SessionRoute>& route);
  void handleRouteTap(const ui::SessionRoute& route);
  // The card of a route: hover (with the similar count) or selected.
  QWidget* buildCard(const ui::SessionRoute& route, const ui::OverlayExtras& extras, bool hover) const;
  // The route's session: the first with its id, else the first of the list.
  const TrainingSessionWithTags* sessionOf(const ui::SessionRoute& route) const;
  // The context-menu entries for a route.
  struct MenuEntry {
    QString label;
    std::function<void()> action;
  };
  std::vector<MenuEntry> contextMenuEntries(const ui::SessionRoute& route);

 private:
  void regroup();
  void applyGroups(OrderedRouteGroups groups);
  QColor routeColor(const ui::SessionRoute& route, int index) const;
  void showContextMenu(QWidget* context, const ui::SessionRoute& route, const QPoint& globalPosition);

  SessionList sessions_;
  Options options_;
  ui::SessionMapWidget* view_;
  OrderedRouteGroups groups_;
  std::optional<ui::SessionRoute> selected_;
  std::vector<ui::SessionRoute> highlighted_;
  // The clusters of the newest list.
  LatestAnswer<std::vector<std::vector<std::size_t>>> clusters_;
};

}  // namespace vadavuv::training
