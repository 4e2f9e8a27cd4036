#include "features/metrics/screens/metrics_explorer_page.h"

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "common_components/graph/graph_widget_editor/graph_widget_editor.h"
#include "vadavuv_ui_library/button/vadavuv_button.h"
#include "vadavuv_ui_library/dialog/vadavuv_dialog.h"
#include "vadavuv_ui_library/common/models/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vadavuv::metrics {

namespace {

constexpr int kDays = 90;

struct ChartOfMetric {
  const char* tag;
  const char* title;
  const char* metric;
  const char* name;
  ui::GraphType type;
  QRgb color;
};

ui::VadavuvWidgetSpecV2 dailySpec(const ChartOfMetric& chart) {
  const QDateTime now = QDateTime::currentDateTime();
  const ui::VadavuvTimeRange range{now.date().addDays(-(kDays - 1)).startOfDay(), now.date().endOfDay(),
                                   ui::VadavuvTimeRangeQuickSelection::custom};
  ui::ChartSeries series;
  series.key = QString::fromLatin1(chart.tag);
  series.graphType = chart.type;
  series.color = chart.color;
  series.overrideThemeColor = true;
  series.showAverage = true;
  ui::ChartPresentation presentation;
  presentation.xAxisType = ui::XAxisType::date;
  presentation.series = {series};
  ui::AnalyticsQueryData query;
  query.timeRange = range;
  query.metrics = {ui::QueryMetric{series.key, QString::fromLatin1(chart.metric), QString::fromLatin1(chart.name),
                                   ui::CalculationType::sum, {}, std::nullopt}};
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = series.key;
  spec.title = QString::fromLatin1(chart.title);
  spec.presentation = presentation;
  spec.data = query;
  spec.timeRange = range;
  return spec;
}

// The chart's editor in a dialog; each edit goes to the chart's controller at once, so the
// chart behind the dialog follows.
void editChart(QWidget* context, const std::shared_ptr<ui::components::GraphWithDataQueryController>& controller) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  auto editor = std::make_shared<QPointer<ui::components::GraphWidgetEditor>>();
  *editor = new ui::components::GraphWidgetEditor(
      controller->spec(),
      [controller, editor](const ui::VadavuvWidgetSpecV2& spec) {
        controller->updateWidget(spec);
        if (*editor) (*editor)->setSpec(spec);
      },
      body);
  (*editor)->setObjectName(QStringLiteral("metricsGraphEditor"));
  (*editor)->setMinimumHeight(560);
  column->addWidget(*editor);
  ui::VadavuvDialogOptions<int> options;
  options.title = QStringLiteral("Edit graph");
  options.maxWidth = 1200;
  options.actions = std::vector<ui::VadavuvDialogAction<int>>{{QStringLiteral("Close"), 0}};
  ui::VadavuvDialog::show<int>(context, body, options);
}

}  // namespace

MetricsExplorerPage::MetricsExplorerPage(ServiceRegistry& registry,
                                         std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                         ui::ChartHoverBus* hoverBus, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("metricsExplorerPage"));
  const auto& theme = ui::currentTheme();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(12);
  auto* title = new QLabel(QStringLiteral("Metrics"), this);
  title->setFont(theme.titleLarge.font());
  layout->addWidget(title);
  auto* subtitle = new QLabel(QStringLiteral("Your training, day by day over the last %1 days").arg(kDays), this);
  subtitle->setFont(theme.bodyMedium.font());
  layout->addWidget(subtitle);

  const ChartOfMetric charts[] = {
      {kDistanceChartTag, "Daily distance", "training.distance", "Distance", ui::GraphType::bar, 0xFF2196F3},
      {kDurationChartTag, "Daily duration", "training.duration", "Duration", ui::GraphType::line, 0xFFFF9800},
  };
  for (const auto& chart : charts) {
    const auto spec = dailySpec(chart);
    auto controller = ui::components::getOrCreateWidgetController<ui::components::GraphWithDataQueryController>(
        registry, spec.id, [&] { return std::make_shared<ui::components::GraphWithDataQueryController>(spec, engine); });
    // A page built again starts from today's range.
    if (controller->spec() != spec) controller->updateWidget(spec);
    auto* headingRow = new QHBoxLayout;
    auto* heading = new QLabel(spec.title, this);
    heading->setFont(theme.titleSmall.font());
    headingRow->addWidget(heading);
    headingRow->addStretch(1);
    auto* edit = new ui::VadavuvTextButton(QStringLiteral("Edit graph"), this);
    edit->setObjectName(QString::fromLatin1(chart.tag) + QStringLiteral("_edit"));
    connect(edit, &QAbstractButton::clicked, this, [this, controller] { editChart(this, controller); });
    headingRow->addWidget(edit);
    layout->addLayout(headingRow);
    auto* graph = new ui::components::GraphWithDataQuery(registry, spec, spec.id, hoverBus, this);
    graph->setObjectName(QString::fromLatin1(chart.tag));
    graph->setMinimumHeight(240);
    layout->addWidget(graph, 1);
  }
}

}  // namespace vadavuv::metrics
