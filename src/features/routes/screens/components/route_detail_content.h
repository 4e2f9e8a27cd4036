#pragma once

#include "features/routes/screens/components/route_detail_state.h"

#include <QScrollArea>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace vadavuv::ui {
class VadavuvIconButton;
}
namespace vadavuv::training {
class RouteMapWidget;
}

namespace vadavuv::routes {

// What the user does on the route's page; the page answers.
struct RouteDetailActions {
  std::function<void(int)> mapTapped;
  std::function<void()> startCreation;
  std::function<void()> cancelCreation;
  std::function<void()> exportToGarmin;
  std::function<void(const RouteSection&, const QColor&)> openSection;
  std::function<void(const RouteSection&)> deleteSection;
};

// The scrolled body of a route's page: header figures, map, the creation banner, elevation
// profile, sections and matched sessions, drawn from the state it is given and redrawn on refresh.
class RouteDetailContent : public QScrollArea {
 public:
  RouteDetailContent(const RouteDetailState& state, const SectionCreation& creation, bool garminConnected,
                     const training::SessionMapServices& map, RouteDetailActions actions, QWidget* parent);

  training::RouteMapWidget* routeMap() const { return map_; }

  void refresh(bool exporting);
  // The banner, the buttons and the map's marks, as the creation and the export stand.
  void refreshCreation(bool exporting);

 private:
  void buildHeader(QWidget* body, QVBoxLayout* column);
  void buildBanner(QWidget* body, QVBoxLayout* column);
  void buildSectionsHeading(QWidget* body, QVBoxLayout* column, bool garminConnected);
  void refreshElevation();
  void refreshSections();
  void refreshMatches();

  const RouteDetailState& state_;
  const SectionCreation& creation_;
  RouteDetailActions actions_;
  training::RouteMapWidget* map_ = nullptr;
  QWidget* banner_ = nullptr;
  QLabel* bannerText_ = nullptr;
  QVBoxLayout* elevationHolder_ = nullptr;
  QVBoxLayout* sectionsHolder_ = nullptr;
  QVBoxLayout* matchesHolder_ = nullptr;
  ui::VadavuvIconButton* addButton_ = nullptr;
  QWidget* addBusy_ = nullptr;
  ui::VadavuvIconButton* exportButton_ = nullptr;
  QWidget* exportBusy_ = nullptr;
};

}  // namespace vadavuv::routes
