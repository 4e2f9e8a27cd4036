#pragma once

#include "features/home/controllers/selected_dashboard.h"
#include "utils/json.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace vadavuv::home {

struct HomePageServices;
class HomeDashboards;
class HomeDataRefresh;
class HomeEmptyPlaces;
class HomeWidgetPlacement;
class HomeWidgetScroller;

// A widget document from outside that cannot be added.
class AddWidgetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every edit of the selected dashboard's widgets: where an added, copied or generated widget
// goes, moves within a section and the phone list. Edits change the working copy only unless
// said otherwise; the widget is scrolled into view and fetched where the user needs to see it.
class HomeWidgetEdits {
 public:
  using Widgets = std::vector<ui::VadavuvWidgetSpecV2>;

  // `services` and the parts are the controller's, which outlives this.
  HomeWidgetEdits(const SelectedDashboard& selected, const HomePageServices& services, HomeDashboards& dashboards,
                  const HomeWidgetPlacement& placement, HomeEmptyPlaces& emptyPlaces, HomeWidgetScroller& scroller,
                  HomeDataRefresh& dataRefresh);

  ui::VadavuvWidgetSpecV2 addWidget(const ui::VadavuvWidgetSpecV2& spec);
  void modifyWidget(const ui::VadavuvWidgetSpecV2& spec);
  // Layout changes from the views: replaces an existing widget only, tells no controller.
  void updateWidget(const ui::VadavuvWidgetSpecV2& spec, const QString& columnId);
  void removeWidget(const ui::VadavuvWidgetSpecV2& spec);
  void copyWidget(const ui::VadavuvWidgetSpecV2& spec);
  void addWidgetToLayout(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex);
  // Adds, then saves.
  ui::VadavuvWidgetSpecV2 addAiGeneratedWidget(const ui::VadavuvWidgetSpecV2& spec);
  void addAiGeneratedWidgetToLayout(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex);
  // Where the assistant's creator puts a generated widget: the end of its section on lanes, the
  // first free cells on a grid; then added, saved and refreshed.
  ui::VadavuvWidgetSpecV2 placeGeneratedWidget(const ui::VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                               qint64 sectionIndex);
  // A widget document (optionally under "answer") added below everything on the named
  // dashboard and saved; throws AddWidgetError and the reader's and the repository's errors.
  void addWidgetToDashboardFromJson(const Json& map, const QString& dashboardName);
  // The placing step of the add-widget dialog: first fit on a grid, the section's end (or its
  // top) on lanes; then added and refreshed. Not saved.
  ui::VadavuvWidgetSpecV2 placeAndAddNewWidget(const ui::VadavuvWidgetSpecV2& spec, std::optional<qint64> laneIndex,
                                               std::optional<qint64> sectionIndex, bool addAtTop);
  void shiftWidgetsInSection(qint64 lane, qint64 section);
  void reorderMobileListWidgets(int oldIndex, int newIndex);

 private:
  const Widgets& current() const { return widgetsOf(selected_); }
  bool onLanes() const;

  const SelectedDashboard& selected_;
  const HomePageServices& services_;
  HomeDashboards& dashboards_;
  const HomeWidgetPlacement& placement_;
  HomeEmptyPlaces& emptyPlaces_;
  HomeWidgetScroller& scroller_;
  HomeDataRefresh& dataRefresh_;
};

}  // namespace vadavuv::home
