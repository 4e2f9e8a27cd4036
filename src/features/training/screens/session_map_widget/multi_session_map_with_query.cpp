/*
 * Carries a widget document to a map of sessions and back. The controller resolves the document
 * into a date range, filters and map settings, held in observables; fetchData reads these, queries
 * the route records, turns them into sessions and publishes the result. The map widget listens to
 * the loading, error and session observables and replaces its content at each notification. The
 * edit view keeps its own copy of the document, sends every edit out as a new document and expects
 * it back through setSpec, the base for the next edit.
 */
#include "features/training/screens/session_map_widget/multi_session_map_with_query.h"

#include "common_components/filter/filter_input.h"
#include "common_components/query/widget_query_scope.h"
#include "features/training/model/session_with_route.h"
#include "l10n/texts/graph_texts.h"
#include "l10n/texts/home_texts.h"
#include "l10n/texts/session_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/checkbox/vadavuv_checkbox.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"
#include "vadavuv_ui_library/form/form_row.h"
#include "vadavuv_ui_library/form/ios_settings_section.h"
#include "vadavuv_ui_library/theme/date_format_helper.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace vadavuv::training {

namespace {

// Passes on only the metric and values of each filter, in the same order, as that is the form the
// route query takes.
std::vector<RouteMapFilter> routeMapFilters(const std::vector<ui::VadavuvFilter>& filters) {
  std::vector<RouteMapFilter> out;
  for (const auto& f : filters) out.push_back({f.metric, f.values});
  return out;
}

}  // namespace

// The counterpart of saveMapOptions: a setting added to the presentation has to be copied in both,
// or the next edit in the edit view would write its default over the stored value.
ui::TrainingSessionMapConfiguration mapConfigFromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  ui::TrainingSessionMapConfiguration c;
  if (const auto* p = spec.presentation.as<ui::SessionMapPresentation>()) {
    c.useTagsColors = p->useTagsColors;
    c.useSessionTypeColors = p->useSessionTypeColors;
    c.useDBScan = p->useDBScan;
    c.dbscanEpsilonInMeters = p->dbscanEpsilonInMeters;
    c.dbscanMinPoints = p->dbscanMinPoints;
    c.useRouteSimilarity = p->useRouteSimilarity;
    c.routeStrokeWidth = p->routeStrokeWidth;
    c.maxItems = p->maxItems;
  }
  return c;
}

TrainingSessionWithTags sessionFromRouteRecord(const TrainingSessionWithRoute& record) {
  TrainingSession s;
  s.id = record.id;
  s.type = record.type;
  s.integration = record.integration;
  s.date = record.startTime;
  s.startTime = record.startTime;
  s.endTime = record.endTime;
  // A record without a duration or distance counts as 0 here. The laps' point times don't depend
  // on this duration; they come from the start and end times below.
  s.duration = std::chrono::seconds(record.durationSeconds.value_or(0));
  s.totalDistance = record.totalDistance.value_or(0.0);
  s.distanceUnits = QStringLiteral("m");
  s.durationUnits = QStringLiteral("s");
  TrainingSubSession sub;
  // The sub-session needs an id that laps can refer to and that differs from the session's: record
  // "a1" gives "sub_a1".
  sub.id = QStringLiteral("sub_") + record.id;
  sub.sessionId = record.id;
  sub.type = record.type;
  sub.startTime = s.startTime;
  sub.endTime = s.endTime;
  sub.duration = s.duration;
  // Every part is spread over the whole session: the record keeps no times of its own.
  const qint64 totalMs = (record.endTime.microseconds() - record.startTime.microseconds()) / 1000;
  for (const auto& [key, points] : record.routePoints) {
    Lap lap;
    lap.id = key;
    lap.sessionId = record.id;
    lap.subSessionId = sub.id;
    lap.type = record.type;
    lap.startTime = s.startTime;
    lap.endTime = s.endTime;
    lap.duration = s.duration;
    // The spacing in milliseconds between points of this part. An hour (3,600,000 ms) with 4
    // points gives 900,000, so they fall at 0, 15, 30 and 45 minutes; the last point lies one step
    // before the end. An empty part takes 0 to avoid dividing by zero and becomes a lap without
    // samples.
    const double step = points.empty() ? 0.0 : static_cast<double>(totalMs) / static_cast<double>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      // Each offset is computed from the index instead of adding up steps, so rounding errors
      // don't grow: 1000 ms with 3 points gives 0, 333 and 667.
      const qint64 offsetMs = std::llround(static_cast<double>(i) * step);
      // The offset goes back from milliseconds to microseconds, and the start time's UTC flag is
      // handed on so the samples are read in the same time base as the session.
      lap.positionSamples.insert(DateTime::fromMicroseconds(record.startTime.microseconds() + offsetMs * 1000,
                                                            record.startTime.isUtc()),
                                 points[i]);
    }
    sub.laps.push_back(std::move(lap));
  }
  s.sessions.push_back(std::move(sub));
  return TrainingSessionWithTags{std::move(s), record.tags};
}

// Holds the database by reference, so the database has to outlive the controller. The point source
// may be null; fetchData then ends in the error state.
MultiSessionMapWithQueryController::MultiSessionMapWithQueryController(ui::VadavuvWidgetSpecV2 spec,
                                                                       db::Database& database,
                                                                       std::shared_ptr<RoutePointSource> points,
                                                                       std::function<QDateTime()> now, QObject* parent)
    : AbstractVadavuvWidgetController(spec, parent),
      database_(database),
      points_(std::move(points)),
      now_(std::move(now)) {
  // Fills range, filters and map settings at once, so a view made before the first load already
  // finds them.
  applyScope(spec);
}

MultiSessionMapWithQueryController::~MultiSessionMapWithQueryController() = default;

void MultiSessionMapWithQueryController::applyScope(const ui::VadavuvWidgetSpecV2& spec) {
  const ui::components::WidgetQueryScope scope = ui::components::resolveWidgetQueryScope(spec);
  // The range is resolved here and stored. fetchData reads the stored value, so a range relative
  // to the clock moves on when a document is applied, not at each load.
  dateRange.set(now_ ? scope.toDateTimeRangeAt(now_()) : scope.toDateTimeRange());
  filters.set(scope.filters);
  const ui::TrainingSessionMapConfiguration configuration = mapConfigFromSpec(spec);
  // The limit is also published by itself because fetchData passes it to the query; the whole
  // configuration is for drawing the map.
  maxItems.set(configuration.maxItems);
  mapConfiguration.set(configuration);
}

void MultiSessionMapWithQueryController::onInit() {
  AbstractVadavuvWidgetController::onInit();
  // The controller is the context object, so the queued call is dropped if it is destroyed first.
  // The document is read when the call runs, which picks up one set in the meantime.
  QMetaObject::invokeMethod(this, [this] { updateWidget(spec.value()); }, Qt::QueuedConnection);
}

void MultiSessionMapWithQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  // Has to come before the base class's update, so that a load started there sees the new range
  // and filters.
  applyScope(newSpec);
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

// Runs the whole load on the calling thread. isLoading goes up first and down last, and the map
// widget checks it before anything else; the changes in between therefore can't show a
// half-finished state, such as an error whose message isn't set yet.
void MultiSessionMapWithQueryController::fetchData() {
  isLoading.set(true);
  hasError.set(false);
  errorMessage.set(QString());
  try {
    // Thrown inside the try block so that a missing source ends like a failed query: logged, with
    // the error text shown.
    if (!points_) throw std::runtime_error("no route point source");
    const DateTimeRange range = dateRange.value();
    const auto records = querySessionsWithRoutes(database_, DateTime::fromQDateTime(range.start),
                                                 DateTime::fromQDateTime(range.end),
                                                 routeMapFilters(filters.value()), maxItems.value(), *points_);
    const auto withTags = fetchTagsForRouteSessions(database_, records);
    std::vector<TrainingSessionWithTags> converted;
    converted.reserve(withTags.size());
    for (const auto& r : withTags) {
      // Caught per record: one that can't be converted is logged and left out, while the rest
      // still reach the map.
      try {
        converted.push_back(sessionFromRouteRecord(r));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error converting TrainingSessionWithRoute to TrainingSessionWithTags: ") +
                          QString::fromUtf8(e.what()));
      }
    }
    sessions.set(std::move(converted));
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error fetching data: ") + QString::fromUtf8(e.what()), QString::fromUtf8(e.what()));
    hasError.set(true);
    errorMessage.set(l10n::uiText(l10n::SessionText::mapLoadFailed));
    // Sessions of an earlier load are dropped, so listeners don't go on using them beside the
    // error.
    sessions.set({});
  }
  isLoading.set(false);
}

// The controller must not be null, since its observables are subscribed to here. The shared
// pointer keeps it alive as long as this widget.
MultiSessionMapWithQuery::MultiSessionMapWithQuery(std::shared_ptr<MultiSessionMapWithQueryController> controller,
                                                   Builder builder, std::function<void()> onOpenDataPoint,
                                                   QWidget* parent)
    : QWidget(parent),
      controller_(std::move(controller)),
      builder_(std::move(builder)),
      onOpenDataPoint_(std::move(onOpenDataPoint)) {
  setObjectName(QStringLiteral("multiSessionMapWithQuery"));
  stack_ = new QStackedLayout(this);
  // Generic because the observables carry different types, flags and a list of sessions; the value
  // is ignored, as rebuild reads the controller itself.
  auto again = [this](const auto&) { rebuild(); };
  subscriptions_.push_back(controller_->isLoading.listen(again));
  subscriptions_.push_back(controller_->hasError.listen(again));
  subscriptions_.push_back(controller_->sessions.listen(again));
  // Shows the controller's present state without waiting for a change.
  rebuild();
}

MultiSessionMapWithQuery::~MultiSessionMapWithQuery() = default;

// Makes new content for the current state and swaps it in, keeping nothing of the old. Loading
// wins over an error, and an error over the map, so a reload after a failure shows progress first.
void MultiSessionMapWithQuery::rebuild() {
  QWidget* next = nullptr;
  if (controller_->isLoading()) {
    next = new QWidget(this);
    next->setObjectName(QStringLiteral("mapLoading"));
    auto* column = new QVBoxLayout(next);
    column->setContentsMargins(16, 0, 16, 0);
    auto* bar = new QProgressBar(next);
    // An equal minimum and maximum of 0 puts the progress bar into Qt's busy mode, since the load
    // reports no progress.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumWidth(200);
    column->addWidget(bar, 0, Qt::AlignCenter);
  } else if (controller_->hasError()) {
    auto* text = new QLabel(controller_->errorMessage(), this);
    text->setObjectName(QStringLiteral("mapError"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, ui::currentTheme().colorScheme.error);
    text->setPalette(p);
    next = text;
  } else {
    // Without a builder the area stays blank. A builder has to return a widget, which this one
    // then takes over as its child.
    next = builder_ ? builder_(*controller_, onOpenDataPoint_) : new QWidget(this);
    next->setParent(this);
  }
  stack_->addWidget(next);
  stack_->setCurrentWidget(next);
  // The old content goes only after the new one is current, so the stack isn't empty in between.
  // It is deleted from the event loop because a rebuild may be set off from within that very
  // content. On the first call there is none.
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = next;
}

// Takes its starting values from the document alone; the controller lookup is first used in
// setSpec.
MultiSessionMapEditView::MultiSessionMapEditView(ui::VadavuvWidgetSpecV2 spec,
                                                 std::function<void(const ui::VadavuvWidgetSpecV2&)> onChanged,
                                                 ControllerLookup controllers, QWidget* parent)
    : QWidget(parent), spec_(std::move(spec)), onChanged_(std::move(onChanged)), controllers_(std::move(controllers)) {
  setObjectName(QStringLiteral("multiSessionMapEditView"));
  const ui::components::WidgetQueryScope scope = ui::components::resolveWidgetQueryScope(spec_);
  filters_ = scope.filters;
  timeRange_ = scope.timeRange;
  mapOptions_ = mapConfigFromSpec(spec_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  layout->addWidget(scroll);
  body_ = new QWidget(scroll);
  scroll->setWidget(body_);
  // Has to exist before build, which fetches it through body_->layout() and casts it to
  // QVBoxLayout without a check.
  new QVBoxLayout(body_);
  build();
}

// The only place that replaces spec_ after construction. The change methods build on spec_ and
// don't store their result, so the host has to hand each new document back here, or the next edit
// would start from the old one. An unchanged document returns early and touches no field.
void MultiSessionMapEditView::setSpec(const ui::VadavuvWidgetSpecV2& spec) {
  if (spec.id == spec_.id && spec == spec_) return;
  spec_ = spec;
  if (controllers_) {
    // A controller already running for this widget id takes precedence: filters, range and map
    // options are read from it and not from the document.
    if (auto controller = controllers_(spec.id)) {
      filters_ = controller->filters.value();
      timeRange_ = ui::VadavuvTimeRange::fromDateTimeRange(controller->dateRange.value());
      mapOptions_ = controller->mapConfiguration.value();
    }
  }
  refresh();
}

// The document from outside is shown in place: a rebuilt form would drop a condition being
// typed into the filter field (every edit comes back this way).
void MultiSessionMapEditView::refresh() {
  if (title_) title_->setText(spec_.title);
  // An edit made in the input comes back with the filters it already holds, so it stays as it is.
  // Only differing filters, set elsewhere, replace it.
  if (filterInput_ && filterInput_->filters() != filters_) {
    filterHolder_->layout()->removeWidget(filterInput_);
    // Out of the layout but not yet deleted, it would still be painted at its old place until the
    // event loop removes it.
    filterInput_->hide();
    filterInput_->deleteLater();
    filterInput_ = makeFilterInput();
    filterHolder_->layout()->addWidget(filterInput_);
  }
  if (picker_) picker_->setTimeRange(timeRange_);
  refreshChecks();
}

// Needs filterHolder_ to exist, as the input becomes its child. The changed filters are copied
// into the queued call because the reference handed to the callback may be gone when it runs.
ui::components::FilterInput* MultiSessionMapEditView::makeFilterInput() {
  auto* input = new ui::components::FilterInput(
      filters_,
      [this](const std::vector<ui::VadavuvFilter>& f) {
        // After the input's own handling: the dialog hands the new document back at once.
        QMetaObject::invokeMethod(this, [this, f] { changeFilters(f); }, Qt::QueuedConnection);
      },
      filterHolder_);
  input->setObjectName(QStringLiteral("mapEditFilters"));
  return input;
}

// Called once, from the constructor. Later changes go through refresh, which updates these same
// widgets.
void MultiSessionMapEditView::build() {
  auto* column = static_cast<QVBoxLayout*>(body_->layout());
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  const auto& theme = ui::currentTheme();

  title_ = new QLabel(spec_.title, body_);
  // Otherwise QLabel would guess the format, and a title containing markup would be shown
  // formatted instead of as typed.
  title_->setTextFormat(Qt::PlainText);
  title_->setObjectName(QStringLiteral("mapEditTitle"));
  title_->setFont(theme.titleMedium.font());
  column->addWidget(title_);

  filterHolder_ = new QWidget(body_);
  auto* holder = new QVBoxLayout(filterHolder_);
  holder->setContentsMargins(0, 0, 0, 0);
  filterInput_ = makeFilterInput();
  holder->addWidget(filterInput_);
  column->addWidget(new ui::IosSettingsSection(l10n::uiText(l10n::HomeText::homeCalFilters),
                                               {new ui::FormRow(filterHolder_, nullptr)}, QString(), body_));

  // The picker may ask for the date pattern at any later time; the guarded pointer turns null
  // instead of dangling once this view is gone.
  QPointer<QWidget> context(this);
  picker_ = new ui::VadavuvTimeRangePicker(timeRange_, false, [context] {
    return ui::DateFormatHelper::activePattern(context);
  });
  picker_->setObjectName(QStringLiteral("mapEditTimeRange"));
  picker_->setOnChanged([this](const ui::VadavuvTimeRange& range) {
    // Queued like the filter change: the host can answer with setSpec straight away, which would
    // set the picker's range while it is still reporting the old change.
    QMetaObject::invokeMethod(this, [this, range] { changeTimeRange(range); }, Qt::QueuedConnection);
  });
  column->addWidget(new ui::IosSettingsSection(l10n::uiText(l10n::GraphText::queryTimeRange), {new ui::FormRow(picker_, nullptr)}, QString(), body_));

  tagsBox_ = new ui::VadavuvCheckbox(mapOptions_.useTagsColors, l10n::uiText(l10n::SessionText::mapEditUseTagColors));
  tagsBox_->setObjectName(QStringLiteral("useTagsColorsBox"));
  tagsBox_->setOnChanged([this](bool v) { setUseTagsColors(v); });
  typesBox_ = new ui::VadavuvCheckbox(mapOptions_.useSessionTypeColors, l10n::uiText(l10n::SessionText::mapEditUseTypeColors));
  typesBox_->setObjectName(QStringLiteral("useSessionTypeColorsBox"));
  typesBox_->setOnChanged([this](bool v) { setUseSessionTypeColors(v); });
  column->addWidget(new ui::IosSettingsSection(
      l10n::uiText(l10n::SessionText::mapEditOptions), {new ui::FormRow(tagsBox_, nullptr), new ui::FormRow(typesBox_, nullptr)}, QString(), body_));
  column->addStretch(1);
  body_->setMaximumWidth(600);
}

// Sets only the filters in the change set, so that the range isn't written along with them. The
// new document goes to the host, not into spec_.
void MultiSessionMapEditView::changeFilters(const std::vector<ui::VadavuvFilter>& filters) {
  filters_ = filters;
  ui::components::WidgetQueryScopeChanges changes;
  changes.filters = filters_;
  if (onChanged_) onChanged_(ui::components::applyWidgetQueryScope(spec_, changes));
}

void MultiSessionMapEditView::changeTimeRange(const ui::VadavuvTimeRange& range) {
  timeRange_ = range;
  ui::components::WidgetQueryScopeChanges changes;
  changes.timeRange = timeRange_;
  if (onChanged_) onChanged_(ui::components::applyWidgetQueryScope(spec_, changes));
}

// Colouring by tag and by session type exclude each other, so switching one on switches the other
// off. Switching one off leaves the other alone, which allows both to be off. The boxes are
// brought in line before the document goes out.
void MultiSessionMapEditView::setUseTagsColors(bool value) {
  mapOptions_.useTagsColors = value;
  if (value) mapOptions_.useSessionTypeColors = false;
  refreshChecks();
  saveMapOptions();
}

void MultiSessionMapEditView::setUseSessionTypeColors(bool value) {
  mapOptions_.useSessionTypeColors = value;
  if (value) mapOptions_.useTagsColors = false;
  refreshChecks();
  saveMapOptions();
}

// Sets a box only if it shows something else. After a click, the clicked box is already right and
// at most the other one changes.
void MultiSessionMapEditView::refreshChecks() {
  if (tagsBox_ && tagsBox_->value() != mapOptions_.useTagsColors) tagsBox_->setValue(mapOptions_.useTagsColors);
  if (typesBox_ && typesBox_->value() != mapOptions_.useSessionTypeColors)
    typesBox_->setValue(mapOptions_.useSessionTypeColors);
}

// The presentation is replaced as a whole, so the settings without a control here, such as the
// clustering values and the stroke width, are copied too; one left out would fall back to its
// default with the first click on a box.
void MultiSessionMapEditView::saveMapOptions() {
  ui::SessionMapPresentation p;
  p.useTagsColors = mapOptions_.useTagsColors;
  p.useSessionTypeColors = mapOptions_.useSessionTypeColors;
  p.useDBScan = mapOptions_.useDBScan;
  p.dbscanEpsilonInMeters = mapOptions_.dbscanEpsilonInMeters;
  p.dbscanMinPoints = mapOptions_.dbscanMinPoints;
  p.useRouteSimilarity = mapOptions_.useRouteSimilarity;
  p.routeStrokeWidth = mapOptions_.routeStrokeWidth;
  p.maxItems = mapOptions_.maxItems;
  ui::VadavuvWidgetSpecV2Changes changes;
  changes.presentation = ui::WidgetPresentation(p);
  if (onChanged_) onChanged_(spec_.copyWith(changes));
}

}  // namespace vadavuv::training

#include "moc_multi_session_map_with_query.cpp"
