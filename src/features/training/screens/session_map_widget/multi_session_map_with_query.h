#pragma once

#include "common_components/abstract_vadavuv_widget_controller.h"
#include "features/training/model/session_with_tags.h"
#include "utils/date_time_range.h"
#include "vadavuv_ui_library/vadavuv_widgets/session_map/training_session_map_configuration.h"

#include <QString>
#include <QWidget>

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace vadavuv::db {
class Database;
}
namespace vadavuv::ui {
class VadavuvCheckbox;
class VadavuvTimeRangePicker;
}
namespace vadavuv::ui::components {
class FilterInput;
}

namespace vadavuv::training {

class RoutePointSource;
struct TrainingSessionWithRoute;

// The map settings of a widget document: its session-map presentation's eight values, else the
// defaults.
ui::TrainingSessionMapConfiguration mapConfigFromSpec(const ui::VadavuvWidgetSpecV2& spec);
// A loaded map record as a minimal session with its tags: one sub-session, one lap per route
// part, each part's points spread evenly over the whole session.
TrainingSessionWithTags sessionFromRouteRecord(const TrainingSessionWithRoute& record);

// The dashboard session map's controller: the resolved query scope, the map settings of the
// presentation and the sessions of the range with their routes.
class MultiSessionMapWithQueryController : public ui::components::AbstractVadavuvWidgetController,
                                           public ui::components::FilterableMixin {
  Q_OBJECT

 public:
  // `now`: the clock the range ("the past 28 days") ends at; empty: the wall clock.
  MultiSessionMapWithQueryController(ui::VadavuvWidgetSpecV2 spec, db::Database& database,
                                     std::shared_ptr<RoutePointSource> points,
                                     std::function<QDateTime()> now = nullptr, QObject* parent = nullptr);
  ~MultiSessionMapWithQueryController() override;

  // The first load, once the event loop turns (after the first frame).
  void onInit() override;
  void updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) override;
  void fetchData() override;

  ui::components::Observable<DateTimeRange> dateRange;
  ui::components::Observable<std::optional<qint64>> maxItems;
  ui::components::Observable<std::vector<TrainingSessionWithTags>> sessions;
  ui::components::Observable<bool> isLoading{false};
  ui::components::Observable<bool> hasError{false};
  ui::components::Observable<QString> errorMessage;
  ui::components::Observable<ui::TrainingSessionMapConfiguration> mapConfiguration;

 private:
  void applyScope(const ui::VadavuvWidgetSpecV2& spec);

  db::Database& database_;
  std::shared_ptr<RoutePointSource> points_;
  std::function<QDateTime()> now_;
};

// The widget's body: a progress indicator while loading, the error text, or the map its host
// builds from the controller.
class MultiSessionMapWithQuery : public QWidget {
  Q_OBJECT

 public:
  using Builder = std::function<QWidget*(MultiSessionMapWithQueryController&, std::function<void()> onOpenDataPoint)>;

  MultiSessionMapWithQuery(std::shared_ptr<MultiSessionMapWithQueryController> controller, Builder builder,
                           std::function<void()> onOpenDataPoint = {}, QWidget* parent = nullptr);
  ~MultiSessionMapWithQuery() override;

 private:
  void rebuild();

  std::shared_ptr<MultiSessionMapWithQueryController> controller_;
  Builder builder_;
  std::function<void()> onOpenDataPoint_;
  QStackedLayout* stack_;
  QWidget* content_ = nullptr;
  std::vector<ui::components::Subscription> subscriptions_;
};

// The editor of the widget in the add/edit dialog: "Filters", "Time Range" and "Map Options";
// every change goes to `onChanged` as a whole new widget document.
class MultiSessionMapEditView : public QWidget {
  Q_OBJECT

 public:
  using ControllerLookup = std::function<std::shared_ptr<MultiSessionMapWithQueryController>(const QString& id)>;

  MultiSessionMapEditView(ui::VadavuvWidgetSpecV2 spec, std::function<void(const ui::VadavuvWidgetSpecV2&)> onChanged,
                          ControllerLookup controllers = {}, QWidget* parent = nullptr);

  // The dialog hands over a new widget document.
  void setSpec(const ui::VadavuvWidgetSpecV2& spec);

  const std::vector<ui::VadavuvFilter>& filters() const { return filters_; }
  const ui::VadavuvTimeRange& timeRange() const { return timeRange_; }

  void changeFilters(const std::vector<ui::VadavuvFilter>& filters);
  void changeTimeRange(const ui::VadavuvTimeRange& range);
  void setUseTagsColors(bool value);
  void setUseSessionTypeColors(bool value);

 private:
  void build();
  void refresh();
  ui::components::FilterInput* makeFilterInput();
  void saveMapOptions();
  void refreshChecks();

  ui::VadavuvWidgetSpecV2 spec_;
  std::function<void(const ui::VadavuvWidgetSpecV2&)> onChanged_;
  ControllerLookup controllers_;
  std::vector<ui::VadavuvFilter> filters_;
  ui::VadavuvTimeRange timeRange_;
  ui::TrainingSessionMapConfiguration mapOptions_;
  QWidget* body_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* filterHolder_ = nullptr;
  ui::components::FilterInput* filterInput_ = nullptr;
  ui::VadavuvTimeRangePicker* picker_ = nullptr;
  ui::VadavuvCheckbox* tagsBox_ = nullptr;
  ui::VadavuvCheckbox* typesBox_ = nullptr;
};

}  // namespace vadavuv::training
