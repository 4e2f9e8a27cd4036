/*
 * Edits the selected dashboard's widgets by copying the current list, changing the copy and
 * handing it to HomeDashboards::replaceWidgets. An add usually picks a position first, replaces
 * the list, then scrolls to the widget and has it fetch its data. That order matters, since
 * scrolling and fetching concern a widget that must already be on the dashboard. Most edits stay
 * in the working copy until someone saves; the AI adds and the add from JSON save on their own.
 * Only the add from JSON can reach a dashboard that is not selected, and it then writes to the
 * repository.
 */
#include "features/home/controllers/home_widget_edits.h"

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/dashboard_layout_edits.h"
#include "features/home/controllers/home_dashboards.h"
#include "features/home/controllers/home_data_refresh.h"
#include "features/home/controllers/home_empty_places.h"
#include "features/home/controllers/home_page_services.h"
#include "features/home/controllers/home_widget_placement.h"
#include "features/home/controllers/home_widget_scroller.h"
#include "features/home/grid/dashboard_grid_layout.h"
#include "features/home/widget_add/widget_dialog_logic.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/charts/chart_sync/chart_hover_bus.h"

#include <algorithm>

namespace vadavuv::home {
namespace {

using dashboard::DashboardLayoutType;

using ui::VadavuvWidgetSpecV2;

}  // namespace

HomeWidgetEdits::HomeWidgetEdits(const SelectedDashboard& selected, const HomePageServices& services,
                                 HomeDashboards& dashboards, const HomeWidgetPlacement& placement,
                                 HomeEmptyPlaces& emptyPlaces, HomeWidgetScroller& scroller,
                                 HomeDataRefresh& dataRefresh)
    : selected_(selected),
      services_(services),
      dashboards_(dashboards),
      placement_(placement),
      emptyPlaces_(emptyPlaces),
      scroller_(scroller),
      dataRefresh_(dataRefresh) {}

// False as well when no dashboard is selected, so callers then take their grid branch.
bool HomeWidgetEdits::onLanes() const {
  return selected_() && selected_()->layoutType == DashboardLayoutType::lane;
}

// Ids stay unique: a spec whose id is already on the dashboard replaces that widget and is
// returned as given, without a scroll or a new list position. Otherwise the returned spec may
// differ from the argument, because the phone list can change its layout; callers should go on
// with the returned one.
VadavuvWidgetSpecV2 HomeWidgetEdits::addWidget(const VadavuvWidgetSpecV2& spec) {
  if (findWidget(current(), spec.id)) {
    getLogger().warning(QStringLiteral("addWidget: Widget ID ") + spec.id +
                        QStringLiteral(" already exists. Updating instead of creating. Widget name: ") + spec.title);
    modifyWidget(spec);
    return spec;
  }
  VadavuvWidgetSpecV2 stored = spec;
  if (placement_.usesPhoneList()) {
    stored = normalizeWidgetForMobileList(spec, nextMobileListOrderIndex(current()));
  }
  Widgets widgets = current();
  widgets.push_back(stored);
  dashboards_.replaceWidgets(std::move(widgets));
  // Uses the stored layout, not the one asked for, so the places cleared are those the widget
  // really takes.
  emptyPlaces_.filledBy(stored);
  if (placement_.windowWidth()) scroller_.scrollToWidget(stored, placement_.phoneSized());
  return stored;
}

// Replaces the widget with the same id, or appends the spec when there is none; compare
// updateWidget, which drops an unknown id.
void HomeWidgetEdits::modifyWidget(const VadavuvWidgetSpecV2& spec) {
  Widgets widgets = current();
  auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec.id; });
  if (it != widgets.end()) {
    *it = spec;
  } else {
    widgets.push_back(spec);
  }
  dashboards_.replaceWidgets(std::move(widgets));
  // The widget's live controller, if one is registered, gets the new spec too; replacing the list
  // alone does not call it.
  if (services_.widgetController) {
    if (auto controller = services_.widgetController(spec.id)) controller->updateWidget(spec);
  }
}

void HomeWidgetEdits::updateWidget(const VadavuvWidgetSpecV2& spec, const QString& columnId) {
  Widgets widgets = current();
  auto it = std::find_if(widgets.begin(), widgets.end(), [&](const auto& w) { return w.id == spec.id; });
  // An update can arrive after its widget was removed; appending it here would bring the widget
  // back.
  if (it == widgets.end()) {
    getLogger().debug(QStringLiteral("Skipping stale widget update for missing widget id=") + spec.id +
                      QStringLiteral(" (columnId=") + columnId + QStringLiteral(")"));
    return;
  }
  *it = spec;
  dashboards_.replaceWidgets(std::move(widgets));
}

void HomeWidgetEdits::removeWidget(const VadavuvWidgetSpecV2& spec) {
  // The hover bus knows a chart by its widget id, so the subscription is ended along with the
  // widget.
  if (spec.view() == ui::WidgetView::chart && services_.hoverBus) services_.hoverBus->unsubscribe(spec.id);
  Widgets widgets;
  for (const auto& w : current()) {
    if (w.id != spec.id) widgets.push_back(w);
  }
  dashboards_.replaceWidgets(std::move(widgets));
}

void HomeWidgetEdits::copyWidget(const VadavuvWidgetSpecV2& spec) {
  const bool lanes = onLanes();
  Widgets widgets = current();
  VadavuvWidgetSpecV2 copy = spec;
  // The new id comes first of all: edits, removal and the controller lookup go by id, and a shared
  // one would hit both widgets.
  copy.id = services_.newId();
  copy.title = QStringLiteral("Copy of ") + spec.title;
  if (lanes) {
    // The section is shifted from the slot below the source before the copy takes it: copying a
    // widget at z 1 shifts from z 2 and puts the copy at z 2.
    widgets = shiftSectionFrom(widgets, spec.layout.x, spec.layout.y, spec.layout.z + 1);
    copy = copy.copyWithLayout({.z = spec.layout.z + 1});
  } else {
    const QPoint at = placement_.bestGridPosition(spec, placement_.gridColumnCount());
    copy = copy.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  // Counted before the copy joins the list, so it does not count itself.
  if (placement_.usesPhoneList()) copy = normalizeWidgetForMobileList(copy, nextMobileListOrderIndex(widgets));
  widgets.push_back(copy);
  dashboards_.replaceWidgets(std::move(widgets));
  getLogger().debug(QStringLiteral("📋 copyWidget: Widget copied, triggering auto-scroll to %1 at (%2, %3)")
                        .arg(copy.title)
                        .arg(copy.layout.x)
                        .arg(copy.layout.y));
  if (placement_.windowWidth()) scroller_.scrollToWidget(copy, placement_.phoneSized());
  dataRefresh_.reload(copy);
}

void HomeWidgetEdits::addWidgetToLayout(const VadavuvWidgetSpecV2& spec, qint64 laneIndex, qint64 sectionIndex) {
  const bool lanes = onLanes();
  Widgets widgets = current();
  // Bounds come first, so that the grid search below looks for room for the size the tile will
  // have.
  VadavuvWidgetSpecV2 placed = withTileBounds(spec, placement_.gridColumnCount());
  if (lanes) {
    placed = placed.copyWithLayout({.x = laneIndex, .y = sectionIndex});
    // The shift starts at the z the spec brings, which is the slot the new widget is meant to
    // take.
    widgets = shiftSectionFrom(widgets, laneIndex, sectionIndex, spec.layout.z);
  } else {
    const QPoint at = placement_.bestGridPosition(placed, placement_.gridColumnCount());
    placed = placed.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  if (placement_.usesPhoneList()) placed = normalizeWidgetForMobileList(placed, nextMobileListOrderIndex(widgets));
  widgets.push_back(placed);
  dashboards_.replaceWidgets(std::move(widgets));
  getLogger().debug(QStringLiteral("✨ addWidgetToLayout: AI widget created, triggering auto-scroll to %1 at (%2, %3)")
                        .arg(placed.title)
                        .arg(lanes ? laneIndex : placed.layout.x)
                        .arg(lanes ? sectionIndex : placed.layout.y));
  if (placement_.windowWidth()) {
    scroller_.scrollToWidget(placed, placement_.phoneSized());
  } else {
    getLogger().warning(QStringLiteral("addWidgetToLayout: no window to scroll in, skipping scroll"));
  }
  dataRefresh_.reload(placed);
}

VadavuvWidgetSpecV2 HomeWidgetEdits::addAiGeneratedWidget(const VadavuvWidgetSpecV2& spec) {
  auto added = addWidget(spec);
  // The caller gets the widget whether or not the save worked; a failure reaches the user as a
  // notice, and the widget stays in the working copy.
  dashboards_.save();
  return added;
}

void HomeWidgetEdits::addAiGeneratedWidgetToLayout(const VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                                       qint64 sectionIndex) {
  addWidgetToLayout(spec, laneIndex, sectionIndex);
  dashboards_.save();
}

VadavuvWidgetSpecV2 HomeWidgetEdits::placeGeneratedWidget(const VadavuvWidgetSpecV2& spec, qint64 laneIndex,
                                                             qint64 sectionIndex) {
  VadavuvWidgetSpecV2 placed = withTileBounds(spec, placement_.gridColumnCount());
  // Anything but a grid, no selected dashboard included, uses the given lane and section, with z
  // taken from what the section already holds.
  if (!selected_() || selected_()->layoutType != DashboardLayoutType::grid) {
    placed = placed.copyWithLayout({.x = laneIndex, .y = sectionIndex, .z = placement_.nextZInSection(laneIndex, sectionIndex)});
  } else {
    const QPoint at = placement_.bestGridPosition(placed, placement_.gridColumnCount());
    placed = placed.copyWithLayout({.x = at.x(), .y = at.y()});
  }
  auto added = addAiGeneratedWidget(placed);
  // Fetches with the spec addWidget returned, after the save.
  dataRefresh_.reload(added);
  return added;
}

// Accepts the widget bare or under "answer", and throws when it cannot be added. For the selected
// dashboard it goes through the working copy, so the save also writes other edits not saved yet.
// For another dashboard the stored one is read, extended and written back, and the working copy
// stays as it is.
void HomeWidgetEdits::addWidgetToDashboardFromJson(const Json& map, const QString& dashboardName) {
  // A null "answer" counts as absent: {"answer": null, "version": 2} is itself taken as the
  // widget.
  const Json payload = map.is_object() && map.contains("answer") && !map["answer"].is_null() ? map["answer"] : map;
  if (!payload.is_object()) throw AddWidgetError("Invalid widget payload");
  const Json version = payload.contains("version") ? payload["version"] : Json();
  // A missing version is null here and is refused like a wrong one; the string "2" is refused too,
  // as only an integer passes.
  if (!version.is_number_integer() || version.get<qint64>() != 2) {
    throw AddWidgetError(ui::unsupportedWidgetSchemaVersionMessage().toStdString());
  }
  // An answer's layout may name any size: it is held to the grid as the generate road's is.
  const auto spec = withTileBounds(
      normalizeGeneratedWidgetTimeRanges(VadavuvWidgetSpecV2::fromMap(payload), QStringLiteral("add_widget_to_dashboard")),
      placement_.gridColumnCount());
  auto below = [](const VadavuvWidgetSpecV2& s, const Widgets& widgets) {
    return s.copyWithLayout({.x = 0, .y = findBestPositionForWidget(widgets).y()});
  };
  if (selected_() && selected_()->name == dashboardName) {
    // Kept from before the add, so a failed save can also undo the case where addWidget replaced a
    // widget of the same id.
    const Widgets before = current();
    addWidget(below(spec, before));
    if (const auto saved = dashboards_.save(); saved.isFailure()) {
      dashboards_.replaceWidgets(before);  // what is shown is what is stored
      throw std::runtime_error(saved.error().toStdString());
    }
    return;
  }
  // Having no repository ends in the same "not found" error, so the write below is reached only
  // with one.
  auto stored = services_.repository ? services_.repository->getDashboardByName(dashboardName) : std::nullopt;
  if (!stored) throw AddWidgetError(("Dashboard " + dashboardName + " not found").toStdString());
  Widgets widgets = stored->widgets;
  widgets.push_back(below(spec, stored->widgets));
  services_.repository->saveSingleDashboard(stored->copyWith({.widgets = widgets}));
}

// Places and fetches, but does not save. On a grid the lane, section and `addAtTop` are ignored in
// favour of a free position; otherwise a missing lane or section counts as 0.
VadavuvWidgetSpecV2 HomeWidgetEdits::placeAndAddNewWidget(const VadavuvWidgetSpecV2& spec,
                                                            std::optional<qint64> laneIndex,
                                                            std::optional<qint64> sectionIndex, bool addAtTop) {
  VadavuvWidgetSpecV2 placed = spec;
  if (selected_() && selected_()->layoutType == DashboardLayoutType::grid) {
    const QPoint at = placement_.bestGridPosition(spec, placement_.gridColumnCount());
    placed = spec.copyWithLayout({.x = at.x(), .y = at.y()});
  } else {
    const qint64 lane = laneIndex.value_or(0);
    const qint64 section = sectionIndex.value_or(0);
    qint64 z;
    if (addAtTop) {
      // Must come before addWidget, which builds on the current list: the section's widgets are
      // shifted first, then the new one takes z 0.
      shiftWidgetsInSection(lane, section);
      z = 0;
    } else {
      z = placement_.nextZInSection(lane, section);
    }
    placed = spec.copyWithLayout({.x = lane, .y = section, .z = z});
  }
  auto added = addWidget(placed);
  dataRefresh_.reload(added);
  return added;
}

// ---- Lanes, sections, phone list ----------------------------------------------------------

void HomeWidgetEdits::shiftWidgetsInSection(qint64 lane, qint64 section) {
  // The qualifier picks the free function; without it the name would mean this member.
  dashboards_.replaceWidgets(home::shiftWidgetsInSection(current(), lane, section));
}

void HomeWidgetEdits::reorderMobileListWidgets(int oldIndex, int newIndex) {
  // No list back means nothing to reorder; the working copy is then not replaced, and a load under
  // way does not see an edit.
  if (auto widgets = home::reorderMobileListWidgets(current(), oldIndex, newIndex)) {
    dashboards_.replaceWidgets(std::move(*widgets));
  }
}

}  // namespace vadavuv::home
