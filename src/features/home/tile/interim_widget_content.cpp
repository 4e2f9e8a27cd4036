/*
 * Produces the inside of a tile: an optional title above either a live chart or a short notice.
 * The box is built anew for each call, while a chart's controller is taken from the registry by
 * widget id, so it can carry over when the tile is rebuilt.
 */
#include "features/home/tile/interim_widget_content.h"

#include "common_components/controller_utils/widget_controller_registry.h"
#include "common_components/graph/graph_with_data_query.h"
#include "common_components/graph/graph_with_data_query_controller.h"
#include "core/vadavuv_metric_query.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"
#include "vadavuv_ui_library/theme/theme_controller.h"
#include "vadavuv_ui_library/theme/vadavuv_theme_data.h"

#include <QLabel>
#include <QVBoxLayout>
#include "l10n/texts/home_texts.h"

namespace vadavuv::home {

TileContentFactory makeInterimTileContent(ui::components::WidgetControllerRegistry& controllers, std::shared_ptr<const core::VadavuvMetricQuery> engine,
                                          ui::ChartHoverBus* hoverBus, ui::components::DayContextMenuSources dayMenu) {
  // The factory keeps only the registry's and the hover bus's addresses, so both must outlive it
  // and its copies. The engine is shared and stays alive with it.
  ui::components::WidgetControllerRegistry* reg = &controllers;
  return [reg, engine, hoverBus, dayMenu](const VadavuvWidgetSpecV2& spec, bool fullScreen, QWidget* parent) -> QWidget* {
    Q_UNUSED(fullScreen);
    const auto& theme = ui::currentTheme();
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    if (!spec.layout.hideHeader) {
      auto* title = new QLabel(spec.title, box);
      // Titles are shown literally; without this, QLabel could render markup in them as rich text.
      title->setTextFormat(Qt::PlainText);
      title->setObjectName(QStringLiteral("widgetTitle"));
      title->setFont(theme.titleSmall.font());
      title->setTextInteractionFlags(Qt::NoTextInteraction);
      column->addWidget(title);
    }
    // A chart without an engine also falls through to the notice.
    if (spec.view() == ui::WidgetView::chart && engine) {
      auto controller = ui::components::getOrCreateWidgetController<ui::components::GraphWithDataQueryController>(
          *reg, spec.id, [&] { return std::make_shared<ui::components::GraphWithDataQueryController>(spec, engine); });
      // A controller found under this id may still hold an earlier spec, since the creating
      // function runs only for a new one; it is brought up to date before the graph is built.
      if (controller->spec() != spec) controller->updateWidget(spec);
      auto* graph = new ui::components::GraphWithDataQuery(*reg, spec, spec.id, dayMenu, hoverBus, box);
      graph->setObjectName(QStringLiteral("widgetChart"));
      // The stretch gives the graph the height the title leaves over.
      column->addWidget(graph, 1);
    } else {
      auto* note = new QLabel(l10n::uiText(l10n::HomeText::homeWidgetNotAvailable), box);
      note->setObjectName(QStringLiteral("widgetUnavailable"));
      note->setAlignment(Qt::AlignCenter);
      note->setWordWrap(true);
      note->setFont(theme.bodySmall.font());
      column->addWidget(note, 1);
    }
    return box;
  };
}

}  // namespace vadavuv::home
