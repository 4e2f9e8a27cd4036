#pragma once

#include "features/routes/screens/components/route_detail_state.h"
#include "features/routes/screens/components/route_page_services.h"
#include "features/routes/screens/components/route_texts.h"
#include "features/routes/data/route_storage.h"
#include "features/routes/data/route_tables.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QStackedWidget;

namespace vadavuv::training {
class RouteMapWidget;
}

namespace vadavuv::routes {

class RouteDetailContent;

// The page of one saved route: its figures, map, elevation profile, sections with their best and
// average times and the sessions matched to it with their time on every section. Sections are
// marked on the map (start, end, name), deleted, and opened on a page pushed over this one; the
// route can be exported to Garmin as a course. The page holds what is stored (`RouteDetailState`)
// and the section being marked (`SectionCreation`); `RouteDetailContent` draws them.
class RouteDetailPage : public QWidget {
  Q_OBJECT

 public:

  RouteDetailPage(SavedRoute route, RoutePageServices services, QWidget* parent = nullptr);
  ~RouteDetailPage() override;

  const SavedRoute& route() const { return state_.route; }
  const std::vector<RouteSection>& sections() const { return state_.sections; }
  const std::vector<RouteSessionMatch>& matches() const { return state_.matches; }
  const std::vector<RoutePoint>& routePoints() const { return state_.points; }
  std::optional<int> pickedStart() const { return creation_.pickedStart; }
  std::optional<int> pickedEnd() const { return creation_.pickedEnd; }
  training::RouteMapWidget* routeMap() const;

  void startCreation();
  void cancelCreation();
  // A tap on the map, as the index of the nearest route point.
  void onMapTap(int index);
  void deleteSection(const RouteSection& section);
  void exportToGarmin();
  void openSectionDetail(const RouteSection& section, const QColor& color);
  void popSectionPage();

 private:
  // A session matched to this route meanwhile: its row, figures and section times appear.
  void showNewMatches();
  void showNameDialog();
  void saveSection(const QString& name);
  void buildContent();
  void refreshCreation();

  RouteDetailState state_;
  SectionCreation creation_;
  RoutePageServices services_;
  bool garminConnected_ = false;
  bool exporting_ = false;

  QStackedWidget* navigator_;
  // The route's own page: its content, or the text of the error that kept it from loading.
  QWidget* routePage_ = nullptr;
  RouteDetailContent* content_ = nullptr;
  QPointer<QWidget> sectionPage_;
};

}  // namespace vadavuv::routes
