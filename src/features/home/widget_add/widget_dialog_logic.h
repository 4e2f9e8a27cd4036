#pragma once

#include "utils/json.h"
#include "widget_spec/widget_spec_v2/vadavuv_widget_spec_v2.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vadavuv::home {

// "Graph", "Query Value", ... as the type drop-down shows the views.
QString widgetTypeDisplayName(ui::WidgetView view);
// The sixteen views in their order.
const std::vector<ui::WidgetView>& allWidgetViews();
// Whether this build has a view for widgets of this kind; the others show a neutral tile text.
bool isWidgetViewAvailable(ui::WidgetView view);
// The type drop-down's choice: the available views in order, with `current` kept in its place
// when it is not one of them (a stored widget still shows its own type).
std::vector<ui::WidgetView> offeredWidgetViews(ui::WidgetView current);

// The data a view starts with: an empty analytics query, an empty entity selection or static
// content.
ui::WidgetData defaultDataForView(ui::WidgetView view);

// A new widget: a stat card named after its type at the lane and section given (0 when not),
// over the last 30 days up to `now`.
ui::VadavuvWidgetSpecV2 newWidgetSpec(const QString& id, std::optional<int> laneIndex, std::optional<int> sectionIndex,
                                      const QDateTime& now);
// The title a widget the user has not named takes: its first metric's name, else its type's.
QString defaultWidgetTitle(const ui::VadavuvWidgetSpecV2& spec);
// The working copy of an edited widget: the preview id, moved to the lane and section given;
// notes and markdown hide their header.
ui::VadavuvWidgetSpecV2 workingCopyOf(const ui::VadavuvWidgetSpecV2& widget, std::optional<int> laneIndex,
                                      std::optional<int> sectionIndex);
// The type switch: the view's defaults, keeping id, title, kind, time range and layout.
ui::VadavuvWidgetSpecV2 specForTypeChange(const ui::VadavuvWidgetSpecV2& current, ui::WidgetView view);
// A document arriving for another view takes that view's default size; notes and markdown hide
// their header, others show it. The position stays.
ui::VadavuvWidgetSpecV2 withViewDefaultSize(const ui::VadavuvWidgetSpecV2& spec);

// "preview_" + id.
QString previewControllerTag(const QString& widgetId);
// The id with every "preview_" removed.
QString savedWidgetId(const QString& workingId);

// Patch over base: a null keeps the base value, two objects merge (except under "timeRange",
// which is replaced whole), anything else replaces.
Json deepMergeMaps(const Json& base, const Json& patch);

// A chart whose data time range is set and differs from the widget's: the widget's range becomes
// the data's (logged with `source`); other documents unchanged.
ui::VadavuvWidgetSpecV2 normalizeGeneratedWidgetTimeRanges(const ui::VadavuvWidgetSpecV2& spec, const QString& source);

// The assistant's widget merged into the working copy: the working id and version 2 whatever it
// sent, time ranges aligned. Throws when the merged document cannot be read.
ui::VadavuvWidgetSpecV2 mergeWidgetFromAiJson(const Json& generated, const ui::VadavuvWidgetSpecV2& current);

// The message sent to the assistant: instructions, the working copy's JSON and the user's words.
QString aiWidgetMessageDecorator(const QString& userText, const QString& currentWidgetJson);

}  // namespace vadavuv::home
