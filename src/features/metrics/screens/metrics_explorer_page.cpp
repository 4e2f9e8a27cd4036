#include "features/metrics/screens/metrics_explorer_page.h"

#include "common_components/graph/multidata/graph_with_control_buttons.h"
#include "dependency_injection/service_registry.h"
#include "features/dashboard/data/abstract_dashboard_repository.h"
#include "features/home/controllers/home_page_controller.h"
#include "features/metrics/screens/controllers/metrics_page_controller.h"
#include "features/training/screens/use_cases/open_training_session/open_training_session.h"
#include "l10n/app_localizations.h"
#include "platform/preferences_store.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/snackbar/vadavuv_snackbar.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"
#include "vadavuv_ui_library/time_range_picker/vadavuv_time_range_picker.h"
#include "vadavuv_ui_library/layout/flow_layout.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>

namespace vadavuv::metrics {

namespace {

constexpr int kListGraphHeight = 440;
constexpr int kPickerMaxWidth = 380;

GraphConfiguration dailyGraph(const char* id, qint64 position, const char* metric, const char* name, ui::GraphType type,
                              QRgb color) {
  ui::VadavuvVariable v;
  v.key = QString::fromLatin1(id) + QStringLiteral("_series");
  v.metric = QString::fromLatin1(metric);
  v.name = QString::fromLatin1(name);
  v.type = type;
  v.calculationType = ui::CalculationType::sum;
  v.color = color;
  v.overrideThemeColor = true;
  v.showAverage = true;
  GraphConfiguration g;
  g.id = QString::fromLatin1(id);
  g.position = position;
  g.metrics = {v};
  return g;
}

MetricsPageServices servicesFrom(ServiceRegistry& registry, std::shared_ptr<const core::VadavuvMetricQuery> engine) {
  MetricsPageServices services;
  services.engine = std::move(engine);
  services.preferences = platform::preferencesStore();
  if (auto dashboards = registry.tryFind<dashboard::AbstractDashboardRepository>()) {
    services.dashboardNames = [dashboards] {
      std::vector<QString> names;
      for (const auto& d : dashboards->loadDashboards()) names.push_back(d.name);
      return names;
    };
    ServiceRegistry* reg = &registry;
    services.addWidgetToDashboard = [reg](const Json& widget, const QString& name) {
      auto home = reg->tryFind<home::HomePageController>();
      if (!home) throw std::runtime_error("The dashboards are not available");
      home->addWidgetToDashboardFromJson(widget, name);
    };
  }
  return services;
}

}  // namespace

MetricsExplorerPage::MetricsExplorerPage(ServiceRegistry& registry,
                                         std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                         ui::ChartHoverBus* /*hoverBus*/, QWidget* parent)
    : QWidget(parent), registry_(registry) {
  setObjectName(QStringLiteral("metricsExplorerPage"));
  controller_ = registry.tryFind<MetricsPageController>();
  if (!controller_) {
    controller_ = registry.put(std::make_shared<MetricsPageController>(registry, servicesFrom(registry, engine)));
    controller_->setGraphs({
        dailyGraph(kDistanceChartTag, 0, "training.distance", "Distance", ui::GraphType::bar, 0xFF2196F3),
        dailyGraph(kDurationChartTag, 1, "training.duration", "Duration", ui::GraphType::line, 0xFFFF9800),
    });
    controller_->updateData();
  }

  const auto& theme = ui::currentTheme();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll_ = scroll;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  auto* title = new QLabel(QStringLiteral("Metrics"), content);
  title->setFont(theme.titleLarge.font());
  column->addWidget(title);

  auto* actions = new QWidget(content);
  auto* flow = new ui::FlowLayout(actions, 8, 8);
  flow->setContentsMargins(0, 0, 0, 0);
  auto* add = new ui::VadavuvButton(QStringLiteral("Add graph"), actions);
  add->setObjectName(QStringLiteral("metricsAddGraph"));
  add->setIcon(ui::LucideIcon::plus);
  add->setOnPressed([this] { controller_->addGraph(); });
  flow->addWidget(add);
  picker_ = new ui::VadavuvWidgetTimeRangePickerWithSettings(
      controller_->globalTimeRange().value_or(ui::VadavuvTimeRange::defaultTimeRange(QDateTime::currentDateTime())),
      true, actions);
  picker_->setObjectName(QStringLiteral("metricsPageTimeRange"));
  picker_->setMaximumWidth(kPickerMaxWidth);
  picker_->setOnChanged([this](const ui::VadavuvTimeRange& range) { controller_->setDashboardWidgetTimeRange(range); });
  flow->addWidget(picker_);
  column->addWidget(actions);

  framesLayout_ = new QVBoxLayout;
  framesLayout_->setSpacing(16);
  column->addLayout(framesLayout_);
  column->addStretch(1);
  scroll->setWidget(content);

  subscriptions_.push_back(controller_->graphs.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->graphData.listen([this](const auto&) { queueSync(); }));
  subscriptions_.push_back(controller_->globalTimeRange.listen([this](const auto&) { queueSync(); }));
  syncFrames();
}

MetricsExplorerPage::~MetricsExplorerPage() = default;

std::vector<ui::components::DataGraphWithControlButtons*> MetricsExplorerPage::frames() const {
  std::vector<ui::components::DataGraphWithControlButtons*> out;
  for (int i = 0; i < framesLayout_->count(); ++i) {
    if (auto* frame = qobject_cast<ui::components::DataGraphWithControlButtons*>(framesLayout_->itemAt(i)->widget())) {
      out.push_back(frame);
    }
  }
  return out;
}

// The frames are brought in line one event later, so a frame is never rebuilt inside the
// handler of its own control.
void MetricsExplorerPage::queueSync() {
  if (syncQueued_) return;
  syncQueued_ = true;
  QMetaObject::invokeMethod(this, [this] {
    if (syncQueued_) syncFrames();
  }, Qt::QueuedConnection);
}

void MetricsExplorerPage::syncFrames() {
  syncQueued_ = false;
  // Rebuilt frames change the page's height for a moment; the page stays where the user is.
  const int scrolled = scroll_->verticalScrollBar()->value();
  using ui::components::DataGraphWithControlButtons;
  using ui::components::GraphFrameInputs;
  const auto graphs = controller_->graphs();
  std::map<QString, Shown> kept;
  for (int i = framesLayout_->count() - 1; i >= 0; --i) delete framesLayout_->takeAt(i);
  for (const auto& g : graphs) {
    const QString id = g.id;
    GraphFrameInputs in;
    in.configuration = g;
    in.variables = g.metrics;
    const auto& data = controller_->graphData();
    if (const auto it = data.find(id); it != data.end()) in.data = it->second;
    in.graphHeight = kListGraphHeight;
    in.controller = controller_->frameController(id);
    in.globalFilters = controller_->globalFilters();
    in.globalTimeRange = controller_->globalTimeRange();
    in.shownRange = controller_->shownRange(id);
    auto c = controller_;
    in.handlers.onGraphChanged = [c](const GraphConfiguration& changed) { c->onChangeGraphChanged(changed); };
    in.handlers.onVariablesChanged = [c, id](const std::vector<ui::VadavuvVariable>& v) { c->saveVariables(id, v); };
    in.handlers.onRemoveGraph = [c, id] { c->removeGraph(id); };
    if (c->canAddToDashboard()) in.handlers.onAddToDashboard = [this, id] { showAddToDashboardDialog(id); };
    in.handlers.onClearVariableTimeRange = [c, id](const QString& key) { c->onClearVariableTimeRange(id, key); };
    in.handlers.onGraphFiltersChanged = [c, id](const std::vector<ui::VadavuvFilter>& f) {
      c->setGraphSpecificFilters(id, f);
    };
    in.handlers.onClearGraphFilters = [c, id] { c->clearGraphSpecificFilters(id); };
    in.handlers.onGraphTimeRangeChanged = [c, id](const ui::VadavuvTimeRange& r) { c->setGraphSpecificTimeRange(id, r); };
    in.handlers.onClearGraphTimeRange = [c, id] { c->clearGraphSpecificTimeRange(id); };
    in.pushPage = [](const QString& title, QWidget* page) { training::openInDetail(page, title); };

    Shown shown;
    if (const auto it = shown_.find(id); it != shown_.end() && it->second.frame) {
      shown = it->second;
      const auto& before = shown.frame->inputs();
      const bool same = before.configuration == g && shown.dataVersion == controller_->dataVersion(id) &&
                        before.globalTimeRange == in.globalTimeRange && before.globalFilters == in.globalFilters &&
                        before.shownRange == in.shownRange;
      if (!same) shown.frame->setInputs(std::move(in));
    } else {
      shown.frame = new DataGraphWithControlButtons(std::move(in), this);
      shown.frame->setObjectName(QStringLiteral("metricsGraph_") + id);
    }
    shown.dataVersion = controller_->dataVersion(id);
    framesLayout_->addWidget(shown.frame);
    kept[id] = shown;
  }
  for (auto& [id, shown] : shown_) {
    if (!kept.count(id) && shown.frame) ui::components::retireWidget(shown.frame);
  }
  shown_ = std::move(kept);
  if (picker_ && controller_->globalTimeRange()) picker_->setTimeRange(*controller_->globalTimeRange());
  QPointer<QScrollArea> scroll = scroll_;
  QMetaObject::invokeMethod(this, [scroll, scrolled] {
    if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
  }, Qt::QueuedConnection);
}

void MetricsExplorerPage::showAddToDashboardDialog(const QString& graphId) {
  QPointer<MetricsExplorerPage> self = this;
  const auto names = controller_->getAvailableDashboards();
  if (!self) return;
  if (names.empty()) {
    ui::showVadavuvErrorSnackbar(this, QStringLiteral("Error"), QStringLiteral("No dashboards available"));
    return;
  }
  const auto* texts = l10n::AppLocalizations::of(this);
  const bool finnish = texts && texts->localeName().startsWith(QStringLiteral("fi"));
  const QString widgetTitle = finnish ? QStringLiteral("Uusi kaavio") : QStringLiteral("New graph");
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("addToDashboardContent"));
  body->setFixedWidth(300);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(new QLabel(QStringLiteral("Select a dashboard:"), body));
  column->addSpacing(8);
  for (const auto& name : names) {
    auto* button = new ui::VadavuvButton(name, body);
    button->setObjectName(QStringLiteral("addToDashboard_") + name);
    button->setOnPressed([this, self, body, name, graphId, widgetTitle] {
      try {
        controller_->addToDashboard(name, graphId, widgetTitle);
      } catch (const std::exception& e) {
        // The dialog stays open: the user can pick another dashboard or cancel.
        ui::showVadavuvErrorSnackbar(this, QStringLiteral("Error"), QString::fromUtf8(e.what()));
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(body->window())) dialog->reject();
      if (self) ui::showVadavuvSuccessSnackbar(this, QStringLiteral("Success"), QStringLiteral("Added to dashboard"));
    });
    column->addWidget(button);
  }
  ui::VadavuvDialogOptions<int> options;
  options.title = QStringLiteral("Add to Dashboard");
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{
      {QStringLiteral("Cancel"), std::nullopt, ui::VadavuvDialogActionStyle::cancel}};
  ui::VadavuvDialog::show<int>(this, body, options);
}

}  // namespace vadavuv::metrics
