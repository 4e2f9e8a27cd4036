/*
 * Builds the map and graph panes and carries hover between them. The constructor makes only the
 * frame; the first refresh() fills the body, and later ones replace the panes when the width class
 * or a collapsed flag differs from what was built. rebuildBody() creates an empty map, so
 * updateMapRoutes() has to follow it to supply the routes. Hover events go through hoverIndex_,
 * which refresh() renews from the workbench's sessions before anything else, and come out as a
 * marker on the other pane.
 */
#include "features/explorer/training/workbench_section.h"

#include "features/explorer/training/explorer_controller.h"
#include "features/training/screens/components/graph/graph_hover_position.h"
#include "features/training/screens/components/graph/training_multi_session_graph.h"
#include "features/training/screens/components/graph/training_multi_session_graph_provider.h"
#include "features/training/screens/components/map/multi_session_map.h"
#include "features/training/model/session_with_tags.h"
#include "vadavuv_ui_library/button/vadavuv_icon_button.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/session_map_widget.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include "l10n/texts/explorer_texts.h"

namespace vadavuv::explorer {
namespace {

constexpr int kWideLayoutWidth = 900;
constexpr int kCollapsedStripHeight = 50;

}  // namespace

WorkbenchSection::WorkbenchSection(SessionExplorerState* state, training::TrainingMultiSessionGraphProvider* provider,
                                   training::SessionMapServices map, std::function<void()> onClear, QWidget* parent,
                                   std::function<void(const QString& sessionId)> openSession)
    : QWidget(parent),
      state_(state),
      provider_(provider),
      mapServices_(std::move(map)),
      onClear_(std::move(onClear)),
      openSession_(std::move(openSession)) {
  setObjectName(QStringLiteral("explorerWorkbench"));
  // Owned by the section rather than by a pane, so it survives rebuilds and is handed to each new
  // graph.
  graphHover_ = new training::GraphHoverPositionNotifier(this);
  graphHover_->setObjectName(QStringLiteral("workbenchGraphHover"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  auto* header = new QHBoxLayout;
  header->addStretch(1);
  auto* clear = new ui::VadavuvOutlinedButton(l10n::uiText(l10n::ExplorerText::explorerClearWorkbench), this);
  clear->setObjectName(QStringLiteral("clearWorkbench"));
  clear->setTextColor(ui::currentTheme().colorScheme.error);
  clear->setOnPressed([this] {
    if (onClear_) onClear_();
  });
  header->addWidget(clear);
  layout->addLayout(header);
  body_ = new QWidget(this);
  bodyLayout_ = new QVBoxLayout(body_);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(body_, 1);
}

WorkbenchSection::~WorkbenchSection() = default;

ui::SessionMapWidget* WorkbenchSection::map() const { return map_ ? map_->sessionMap() : nullptr; }

// Exactly 900 px still counts as stacked.
bool WorkbenchSection::isWide() const { return width() > kWideLayoutWidth; }

void WorkbenchSection::refresh() {
  // Runs on each refresh, even when the panes and the routes stay as they are, so that hover
  // lookups use the current sessions.
  hoverIndex_.rebuild(state_->workbench().sessions());
  if (!built_ || builtWide_ != isWide() || builtMapCollapsed_ != state_->workbench().isMapCollapsed() ||
      builtGraphCollapsed_ != state_->workbench().isGraphCollapsed()) {
    rebuildBody();
  }
  updateMapRoutes();
}

void WorkbenchSection::updateMapRoutes() {
  QStringList ids;
  for (const auto& s : state_->workbench().sessions()) ids << s.id;
  // Routes are sent again only when the list of ids or its order changes. Without a map, as when
  // it is collapsed or the graph fills the section, shownIds_ is left alone.
  if (!map_ || ids == shownIds_) return;
  shownIds_ = ids;
  auto sessions = std::make_shared<std::vector<training::TrainingSessionWithTags>>();
  for (const auto& s : state_->workbench().sessions()) {
    // Sessions without positions have no route to draw, but their ids still count in shownIds_.
    if (s.hasPositionSamples()) sessions->push_back({s.toTrainingSession(), {}});
  }
  map_->setSessions(std::move(sessions));
}

void WorkbenchSection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Before the first refresh() there are no panes to rearrange. Afterwards only crossing the width
  // limit rebuilds them: going from 950 to 1200 px keeps the panes, going from 950 to 880 px
  // replaces them.
  if (built_ && builtWide_ != isWide()) {
    rebuildBody();
    updateMapRoutes();
  }
}

QWidget* WorkbenchSection::buildToggle(bool isMap, bool collapsed, bool fullscreen) {
  auto* toggle = new QWidget;
  toggle->setObjectName(isMap ? QStringLiteral("mapViewToggle") : QStringLiteral("graphViewToggle"));
  auto* row = new QHBoxLayout(toggle);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* collapse = new ui::VadavuvIconButton(collapsed ? ui::LucideIcon::chevronDown : ui::LucideIcon::chevronUp, 14,
                                             false, toggle);
  collapse->setObjectName(QStringLiteral("collapseToggle"));
  collapse->setTooltipText(collapsed ? l10n::uiText(l10n::ExplorerText::explorerExpand) : l10n::uiText(l10n::ExplorerText::explorerCollapse));
  auto* full = new ui::VadavuvIconButton(fullscreen ? ui::LucideIcon::minimize2 : ui::LucideIcon::maximize2, 14, false,
                                         toggle);
  full->setObjectName(QStringLiteral("fullscreenToggle"));
  full->setTooltipText(fullscreen ? l10n::uiText(l10n::ExplorerText::explorerMinimize) : l10n::uiText(l10n::ExplorerText::explorerMaximize));
  // The presses work with the values from when the toggle was built, so a toggle is valid only for
  // the layout it was built with; rebuildBody() makes new ones.
  const bool wasCollapsed = collapsed;
  collapse->setOnPressed([this, isMap, fullscreen, wasCollapsed] {
    // In the split view this flag change is all the press does. The panes change when refresh()
    // finds the flag different from builtMapCollapsed_ or builtGraphCollapsed_.
    if (isMap) {
      state_->workbench().toggleMapCollapsed();
    } else {
      state_->workbench().toggleGraphCollapsed();
    }
    // Expanding a collapsed pane shown full-size leaves the full-size view.
    if (fullscreen && wasCollapsed) {
      if (isMap) mapFullscreen_ = false;
      else graphFullscreen_ = false;
      rebuildBody();
      updateMapRoutes();
    }
  });
  full->setOnPressed([this, isMap, fullscreen, wasCollapsed] {
    // The full-size flag is set before the collapsed flag is toggled, so a rebuild started by that
    // toggle would already use the full-size layout.
    if (isMap) mapFullscreen_ = !fullscreen;
    else graphFullscreen_ = !fullscreen;
    // A collapsed pane opens full-size and expanded.
    if (!fullscreen && wasCollapsed) {
      if (isMap) state_->workbench().toggleMapCollapsed();
      else state_->workbench().toggleGraphCollapsed();
    }
    rebuildBody();
    updateMapRoutes();
  });
  row->addWidget(collapse);
  row->addWidget(full);
  return toggle;
}

QWidget* WorkbenchSection::buildPane(bool isMap, bool fullscreen, bool collapsed, bool wide) {
  auto* pane = new QWidget(body_);
  pane->setObjectName(isMap ? QStringLiteral("workbenchMapPane") : QStringLiteral("workbenchGraphPane"));
  auto* v = new QVBoxLayout(pane);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  top->addWidget(buildToggle(isMap, collapsed, fullscreen));
  v->addLayout(top);
  // Only a stacked pane shrinks to the strip height. Side by side, a collapsed pane keeps its
  // column and shows just the toggle at the top.
  if (collapsed && !fullscreen) {
    if (!wide) pane->setFixedHeight(kCollapsedStripHeight);
    v->addStretch(1);
    return pane;
  }
  // Collapsed while full-size: the toggle stays alone in the section, and map_ or graph_ stays
  // null.
  if (collapsed) {
    v->addStretch(1);
    return pane;
  }
  if (isMap) {
    training::MultiSessionMap::Options options;
    options.initialZoom = 12;
    options.map = mapServices_;
    options.sessionColors = state_->workbench().colors();
    options.onHover = [this](const training::MapHoverEvent& e) { handleMapHover(e.sessionId, e.position); };
    options.onHoverEnd = [this] { handleMapHover(std::nullopt, std::nullopt); };
    // Copies the callback into the map's options, so the handler doesn't reach back into the
    // section; an empty callback makes the action do nothing.
    options.onShowTrainingSession = [open = openSession_](const training::TrainingSessionWithTags& s) {
      if (open) open(s.trainingSession.id);
    };
    // Starts without sessions; updateMapRoutes() supplies them once the pane is in place.
    map_ = new training::MultiSessionMap(nullptr, std::move(options), pane);
    map_->setObjectName(QStringLiteral("workbenchMap"));
    v->addWidget(map_, 1);
  } else {
    training::TrainingMultiSessionGraph::Callbacks callbacks;
    callbacks.onHover = [this](const QString& id, const DateTime& time) { handleGraphHover(id, time); };
    callbacks.onHoverEnd = [this] { handleGraphHoverEnd(); };
    graph_ = new training::TrainingMultiSessionGraph(provider_, callbacks, graphHover_, pane);
    graph_->setObjectName(QStringLiteral("workbenchGraph"));
    v->addWidget(graph_, 1);
  }
  return pane;
}

// Replaces the panes with ones that match the current width, collapsed flags and full-size flags.
// The built* fields record what was used, which is what refresh() and resizeEvent() compare
// against.
void WorkbenchSection::rebuildBody() {
  built_ = true;
  builtWide_ = isWide();
  // Stacked panes need the section's full height; side by side they share it.
  setMinimumHeight(builtWide_ ? 400 : 600);
  builtMapCollapsed_ = state_->workbench().isMapCollapsed();
  builtGraphCollapsed_ = state_->workbench().isGraphCollapsed();
  // The old panes go at once from the tree (a toggle may be running its own press) and are
  // deleted later.
  const auto drop = [](QWidget* w) {
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
  };
  // takeAt() hands over the item, which must then be deleted here. A full-size pane is a direct
  // widget item, while the split is a nested layout. Deleting a layout doesn't delete the widgets
  // it arranges, so the panes inside are dropped one by one first.
  while (auto* item = bodyLayout_->takeAt(0)) {
    if (auto* w = item->widget()) drop(w);
    if (auto* l = item->layout()) {
      while (auto* inner = l->takeAt(0)) {
        if (auto* w = inner->widget()) drop(w);
        delete inner;
      }
    }
    delete item;
  }
  // The old map and graph are waiting for deletion, so the pointers must not outlive this step;
  // the hover handlers test map_ for null. Clearing shownIds_ makes the next updateMapRoutes()
  // treat the routes as new, otherwise unchanged ids would leave the new map empty.
  map_ = nullptr;
  graph_ = nullptr;
  shownIds_.clear();
  if (mapFullscreen_) {
    bodyLayout_->addWidget(buildPane(true, true, state_->workbench().isMapCollapsed(), builtWide_), 1);
    return;
  }
  if (graphFullscreen_) {
    bodyLayout_->addWidget(buildPane(false, true, state_->workbench().isGraphCollapsed(), builtWide_), 1);
    return;
  }
  auto* split = new QBoxLayout(builtWide_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  split->setSpacing(12);
  QWidget* mapPane = buildPane(true, false, state_->workbench().isMapCollapsed(), builtWide_);
  QWidget* graphPane = buildPane(false, false, state_->workbench().isGraphCollapsed(), builtWide_);
  // Only a stacked strip gets stretch 0, which leaves the remaining height to the other pane. Side
  // by side both keep stretch 1.
  const bool mapStrip = !builtWide_ && state_->workbench().isMapCollapsed();
  const bool graphStrip = !builtWide_ && state_->workbench().isGraphCollapsed();
  split->addWidget(mapPane, mapStrip ? 0 : 1);
  split->addWidget(graphPane, graphStrip ? 0 : 1);
  bodyLayout_->addLayout(split, 1);
}

void WorkbenchSection::handleGraphHover(const QString& sessionId, const DateTime& time) {
  // The graph now owns the marker, so handleGraphHoverEnd() may remove it.
  mapHoverActive_ = false;
  const auto point = hoverIndex_.positionAt(sessionId, time);
  if (!point) return;  // the map keeps its last marker
  if (map_) map_->setHoverPosition(training::MapHoverPosition{sessionId, *point, time.toQDateTime()});
}

void WorkbenchSection::handleGraphHoverEnd() {
  // While the pointer is on a route, handleMapHover() has already removed the marker, so a late
  // end from the graph has nothing to do.
  if (mapHoverActive_) return;
  if (map_) map_->setHoverPosition(std::nullopt);
}

void WorkbenchSection::handleMapHover(const std::optional<QString>& sessionId, const std::optional<ui::GeoPoint>& point) {
  // Both values are needed for a lookup; if either is missing, the hover counts as ended and the
  // graph's mark is removed.
  if (!sessionId || !point) {
    mapHoverActive_ = false;
    graphHover_->setValue(std::nullopt);
    return;
  }
  mapHoverActive_ = true;
  if (map_) map_->setHoverPosition(std::nullopt);
  // With no sample near enough the graph keeps its last mark: a point 4 m from a sample moves the
  // mark to that sample's time, one 15 m from the nearest leaves it where it was.
  if (const auto time = hoverIndex_.timeNear(*sessionId, *point))
    graphHover_->setValue(training::GraphHoverPosition{*sessionId, *time});
}

}  // namespace vadavuv::explorer

#include "moc_workbench_section.cpp"
