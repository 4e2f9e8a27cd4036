/*
 * Builds palette commands that add a readiness or stress widget to a dashboard, or open today's
 * activity details. Two builders fill in widget specs and finish with a shared step that sets the
 * default size. Registration gives the command service a contributor that produces the command
 * list. The work happens later, when a command's action runs, so the actions capture shared
 * services and a weak pointer to the home controller.
 */
#include "vadavuv_app/wellness_commands.h"
#include "vadavuv_app/app_services.h"

#include <QDate>

#include "features/activity/screens/details/open_activity_details.h"
#include "features/home/controllers/home_controller_slot.h"
#include "features/home/controllers/home_page_controller.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "navigation/commands/global_command_service.h"
#include "utils/uuid.h"
#include "vadavuv_app/registered_services.h"
#include "vadavuv_app/training_wiring.h"
#include "widget_spec/vadavuv_time_range.h"
#include "widget_spec/widget_spec_v2/chart_presentation.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "widget_spec/widget_spec_v2/widget_presentations.h"

namespace vadavuv::app {
namespace {

using ui::components::Command;
using ui::components::GlobalCommandSlot;
using ui::components::RequiredPage;

// Call this last: the default size is looked up from spec.view(), so whatever decides the view
// must already be set. All four layout sizes are overwritten.
ui::VadavuvWidgetSpecV2 sized(ui::VadavuvWidgetSpecV2 spec) {
  const auto dims = ui::VadavuvWidgetSpecV2::getDefaultDimensions(spec.view());
  spec.layout.width = dims.width;
  spec.layout.height = dims.height;
  spec.layout.smallScreenWidth = dims.smallScreenWidth;
  spec.layout.smallScreenHeight = dims.smallScreenHeight;
  return spec;
}

}  // namespace

ui::VadavuvWidgetSpecV2 readinessWidget(const QString& id) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = QStringLiteral("Readiness");
  spec.presentation = ui::ReadinessPresentation{};
  return sized(spec);
}

// The chart series and the query metric both carry seriesKey, which pairs the drawn line with its
// data; give them the same key when changing either.
ui::VadavuvWidgetSpecV2 stressWidget(const QString& id, const QString& seriesKey) {
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = QStringLiteral("Daily stress");
  ui::ChartSeries series;
  series.key = seriesKey;
  series.graphType = ui::GraphType::line;
  series.color = 0xFFE57373;
  ui::ChartPresentation chart;
  chart.xAxisType = ui::XAxisType::date;
  chart.series = {series};
  spec.presentation = chart;
  ui::QueryMetric metric;
  metric.key = seriesKey;
  metric.metric = QStringLiteral("stress.stress_high");
  metric.name = QStringLiteral("Stress high");
  metric.calculationType = ui::CalculationType::average;
  ui::AnalyticsQueryData query;
  query.metrics = {metric};
  query.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::pastRolling28Days);
  spec.data = query;
  // The range is set on the query and on the spec itself. Change both together, or the two will
  // disagree.
  spec.timeRange = ui::vadavuvWidgetTimeRangeFromQuickSelection(ui::VadavuvTimeRangeQuickSelection::pastRolling28Days);
  return sized(spec);
}

void registerWellnessCommands(AppServices& root) {
  auto commands = root.screens.globalCommands;
  // Without a command service there is nothing to add to, and no controller slot is registered
  // either.
  if (!commands) return;
  // Stress and readiness live on dashboard widgets, a day's activity in its details: the palette
  // names them so that a search for the word finds them.
  auto uuid = root.identifiers;
  // The actions call v4() without a check, so a generator must exist before they capture it.
  if (!uuid) uuid = std::make_shared<Uuid>();
  // The services are captured here once; replacing root.identifiers later does not affect commands
  // built by this contributor.
  commands->addContributor(GlobalCommandSlot::dashboard, [details = activityDetailsServicesFrom(root), dashboards = registerHomeControllerSlot(root), uuid](QWidget*, bool) {
    std::vector<Command> list;
    auto controller = dashboards->make();
    // The actions hold the controller weakly, so a list of commands does not keep it alive. If it
    // is gone when a command runs, addWidget does nothing.
    std::weak_ptr<home::HomePageController> weak = controller;
    const auto addWidget = [weak](const ui::VadavuvWidgetSpecV2& spec) {
      auto c = weak.lock();
      if (!c) return;
      const auto added = c->widgetEdits().placeAndAddNewWidget(spec, std::nullopt, std::nullopt, false);
      // Outside edit mode the new widget is saved at once; in edit mode no save is made here, so
      // it stays among the pending edits.
      if (!c->dashboards().isEditMode()) (void)c->dashboards().save();
      c->scroller().scrollToWidget(added, false);
    };
    if (controller) {
      Command readiness;
      readiness.name = l10n::uiText(l10n::ShellText::addReadinessWidgetCommand);
      readiness.secondaryText = l10n::uiText(l10n::ShellText::addReadinessWidgetDetail);
      readiness.icon = ui::LucideIcon::gauge;
      readiness.requiredPage = RequiredPage::home;
      // The id is made when the action runs, not when the list is built, so running the command
      // twice adds two widgets with different ids.
      readiness.action = [addWidget, uuid] { addWidget(readinessWidget(uuid->v4())); };
      list.push_back(std::move(readiness));
      Command stress;
      stress.name = l10n::uiText(l10n::ShellText::addStressGraphCommand);
      stress.secondaryText = l10n::uiText(l10n::ShellText::addStressGraphDetail);
      stress.icon = ui::LucideIcon::activity;
      stress.requiredPage = RequiredPage::home;
      // Two separate ids: the first names the widget, the second its series.
      stress.action = [addWidget, uuid] { addWidget(stressWidget(uuid->v4(), uuid->v4())); };
      list.push_back(std::move(stress));
    }
    // This command needs no home controller, so it is offered even when the two widget commands
    // are left out.
    Command activity;
    activity.name = l10n::uiText(l10n::ShellText::openTodaysActivityCommand);
    activity.secondaryText = l10n::uiText(l10n::ShellText::openTodaysActivityDetail);
    activity.icon = ui::LucideIcon::footprints;
    activity.action = [details] {
      // Read when the action runs, so a list built before midnight still opens the right day, and
      // read once, so page and title agree.
      const QDate today = QDate::currentDate();
      activity::openActivityDetails(details, today, std::nullopt, activity::activityDetailsTitle(today));
    };
    list.push_back(std::move(activity));
    return list;
  });
}

}  // namespace vadavuv::app
