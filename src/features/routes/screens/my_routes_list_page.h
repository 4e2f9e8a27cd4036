#pragma once

#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/data/route_tables.h"

#include <QWidget>

#include <functional>
#include <memory>

class QStackedLayout;

namespace vadavuv::routes {

class MyRoutesController;

// One saved route in the list: sport icon, name, sport · distance · climb, the number of matched
// runs and, with an open action, an "Open" button. The whole row selects.
class RouteListTile : public QWidget {
  Q_OBJECT

 public:
  RouteListTile(const SavedRoute& route, int matchCount, bool selected, std::function<void()> onTap,
                std::function<void()> onOpen, QWidget* parent = nullptr);
  bool isSelected() const { return selected_; }
  // "Running · 12.3 km · ↑245 m".
  static QString summaryLine(const SavedRoute& route);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool selected_;
  std::function<void()> onTap_;
};

// The "My Routes" list: a preview map of the selected route over the list of saved routes, all
// read from the controller; loading, error and empty states. Rebuilt whenever the controller's
// values change.
class MyRoutesListPage : public QWidget {
  Q_OBJECT

 public:
  MyRoutesListPage(std::shared_ptr<MyRoutesController> controller, RoutePageServices services,
                   std::function<void()> goToSessions, QWidget* parent = nullptr);

  MyRoutesController& controller() const { return *controller_; }
  // Rebuilds now instead of on the next turn of the event loop.
  void rebuildNow();

 private:
  void scheduleRebuild();
  QWidget* buildContent();
  QWidget* buildRoutes(QWidget* parent);
  QWidget* buildEmpty(QWidget* parent);
  QWidget* buildError(QWidget* parent);
  void select(const QString& routeId);
  void open(const SavedRoute& route);

  std::shared_ptr<MyRoutesController> controller_;
  RoutePageServices services_;
  std::function<void()> goToSessions_;
  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
  bool rebuildPending_ = false;
};

// The list page on its routes controller; without one, a text that the routes cannot load.
QWidget* buildMyRoutesListPage(std::shared_ptr<MyRoutesController> controller, RoutePageServices services,
                               std::function<void()> goToSessions);
// The route page of a saved route in detail, titled with the route's name.
void openRouteDetailPage(RoutePageServices services, const SavedRoute& route);

}  // namespace vadavuv::routes
