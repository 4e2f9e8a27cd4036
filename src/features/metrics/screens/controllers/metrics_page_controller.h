#pragma once

#include "utils/observable.h"
#include "features/metrics/screens/saved_views/saved_views_repository.h"
#include "utils/date_time_range.h"
#include "utils/json.h"
#include "utils/store_change_gate.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/vadavuv_variable_with_data.h"
#include "vadavuv_ui_library/vadavuv_widgets/graph/graph_configuration.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vadavuv::core {
class VadavuvMetricQuery;
}
namespace vadavuv::platform {
class PreferencesStore;
}
namespace vadavuv::ui {
struct VadavuvWidgetSpecV2;
}
namespace vadavuv::ui::components {
class GraphWithControlButtonsController;
class GraphWithDataQueryController;
}  // namespace vadavuv::ui::components

namespace vadavuv::metrics {

enum class GraphLayoutMode { list, grid };
// "GraphLayoutMode.list", "GraphLayoutMode.grid".
QString graphLayoutModeText(GraphLayoutMode mode);

using ui::GraphConfiguration;
using ui::components::Observable;

struct MetricsPageServices {
  std::shared_ptr<const core::VadavuvMetricQuery> engine;
  std::shared_ptr<platform::PreferencesStore> preferences;
  // The dashboards a graph can be added to, and the adding of a widget document to one by
  // name. Without them the page offers no adding.
  std::function<std::vector<QString>()> dashboardNames;
  std::function<void(const Json& widget, const QString& dashboardName)> addWidgetToDashboard;
  // The named views of the page; without it the page offers none.
  std::shared_ptr<AbstractSavedViewsRepository> savedViews;
  // Calls `onChange` on `context`'s thread whenever the stored data the graphs chart changes (an
  // import, a sync); the graphs are then fetched again. Without it they follow only the page.
  std::function<void(QObject* context, std::function<void()> onChange)> watchData;
  // Monotonic milliseconds for the pace of those fetches; empty: the steady clock.
  StoreChangeGate::Clock monotonicMs;
  // Tests run the queries in place and pin the clock.
  bool runQueriesAsync = true;
  std::function<QDateTime()> now;
};

// The metrics page's graphs and their data: the page time range and filters, the graphs in
// position order, and what each change of a graph frame does to them. Each graph's series come
// through the metric query engine, one shared query for the series that follow the graph and
// one more for each series with its own filters or range. The page keeps the frame controllers
// of its graphs, by the graphs' ids.
class MetricsPageController : public QObject {
  Q_OBJECT

 public:
  explicit MetricsPageController(MetricsPageServices services, QObject* parent = nullptr);
  ~MetricsPageController() override;

  Observable<std::vector<GraphConfiguration>> graphs;
  Observable<std::map<QString, std::vector<ui::VadavuvVariableWithData>>> graphData;
  Observable<std::vector<ui::VadavuvFilter>> globalFilters;
  Observable<std::optional<ui::VadavuvTimeRange>> globalTimeRange;
  Observable<GraphLayoutMode> layoutMode{GraphLayoutMode::list};
  Observable<std::vector<SavedView>> savedViews;
  Observable<std::optional<SavedView>> selectedSavedView;
  // "saved_views.json could not be read: … It is kept as it is." when the views could not be
  // read; empty otherwise.
  Observable<QString> savedViewsProblem;
  Observable<bool> isChatOpen{false};

  // The stored layout and views (the page's first showing).
  void initialize();
  void toggleLayoutMode();
  void toggleChat() { isChatOpen.set(!isChatOpen()); }
  // Each answers whether the store took the change; failures are logged and leave the page's
  // views as the store has them.
  bool saveCurrentView(const QString& name, QString* error = nullptr);
  bool updateSavedView(const SavedView& view, QString* error = nullptr);
  void loadSavedView(const SavedView& view);
  bool deleteSavedView(const SavedView& view, QString* error = nullptr);
  void clearSelectedSavedView() { selectedSavedView.set(std::nullopt); }
  bool canSaveViews() const { return services_.savedViews != nullptr; }

  // Replaces the page's graphs (no fetch).
  void setGraphs(std::vector<GraphConfiguration> configurations);
  std::optional<GraphConfiguration> graph(const QString& id) const;
  // Bumped each time a graph's data is stored, so a frame redraws only when its own changed.
  int dataVersion(const QString& id) const;
  // The period the graph's last fetch covered (its own range or the page's, widened over its
  // series' own ranges); none before a fetch.
  std::optional<DateTimeRange> shownRange(const QString& id) const;

  void fetchDataForGraph(const QString& id);
  // Every graph, then each frame controller's pending filters back to its graph's.
  void updateData();
  void addGraph();
  void removeGraph(const QString& id);
  // A changed or new graph (a new id is inserted at its position, the others after it moved on).
  void onChangeGraphChanged(const GraphConfiguration& configuration);
  void saveVariables(const QString& id, const std::vector<ui::VadavuvVariable>& variables);
  void setGraphSpecificTimeRange(const QString& id, const ui::VadavuvTimeRange& range);
  void clearGraphSpecificTimeRange(const QString& id);
  void setGraphSpecificFilters(const QString& id, const std::vector<ui::VadavuvFilter>& filters);
  void clearGraphSpecificFilters(const QString& id);
  void onClearVariableTimeRange(const QString& id, const QString& key);
  void setDashboardWidgetTimeRange(const ui::VadavuvTimeRange& range);

  bool canAddToDashboard() const;
  std::vector<QString> getAvailableDashboards() const;
  // The graph (the first one when the id is unknown) as a chart widget of that dashboard;
  // failures of the dashboard side reach the caller.
  void addToDashboard(const QString& dashboardName, const QString& id, const QString& title);
  // A widget document as it is (one the assistant proposed); failures reach the caller.
  void addWidgetJsonToDashboard(const Json& widget, const QString& dashboardName) {
    if (services_.addWidgetToDashboard) services_.addWidgetToDashboard(widget, dashboardName);
  }
  // The widget document addToDashboard stores.
  ui::VadavuvWidgetSpecV2 widgetFromGraph(const GraphConfiguration& graph, const QString& title) const;

  // The frame controller of a graph, made with its filters and kept on first use.
  std::shared_ptr<ui::components::GraphWithControlButtonsController> frameController(const QString& id);
  // Drops every frame controller this page keeps.
  void closeFrameControllers();

  // Whether a page shows the graphs; the page says so as it is shown and hidden (none is at the
  // start). An import commits thousands of days one after another: while shown, the graphs are
  // fetched again at most once a second of such a burst; while hidden, not at all, and once at
  // once when shown again.
  void setShown(bool shown);
  bool isShown() const { return storeChanges_->isShown(); }
  StoreChangeGate& storeChanges() { return *storeChanges_; }

 Q_SIGNALS:
  // A graph's fetch ended and its data is stored.
  void graphFetched(const QString& id);

 private:
  QDateTime now() const;
  ui::VadavuvTimeRange pageRange() const;
  void loadSavedLayoutMode();
  void saveLayoutMode();
  void loadSavedViews();
  const GraphConfiguration& find(const QString& id) const;
  void storeData(const QString& id, std::vector<ui::VadavuvVariableWithData> data);

  MetricsPageServices services_;
  // Paces the fetches that follow store changes (see setShown); its timer is a child, so tests
  // can fire it.
  std::unique_ptr<StoreChangeGate> storeChanges_;
  std::map<QString, std::shared_ptr<ui::components::GraphWithControlButtonsController>> frames_;
  std::map<QString, std::shared_ptr<ui::components::GraphWithDataQueryController>> fetchers_;
  std::map<QString, bool> refetchWanted_;
  std::map<QString, int> versions_;
};

}  // namespace vadavuv::metrics
