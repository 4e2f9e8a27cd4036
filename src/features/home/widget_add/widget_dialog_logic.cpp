/*
 * Holds the document rules of the widget dialogs as free functions that take a spec or JSON and
 * return a new one, leaving the input as it was. A document enters through newWidgetSpec or
 * workingCopyOf, and the latter puts it under a preview id that savedWidgetId undoes. A type
 * switch rebuilds it with specForTypeChange. The assistant's JSON is merged over the current
 * document by deepMergeMaps, parsed, and then has its time ranges aligned. Names, availability,
 * starting data and header rules come from the widget kinds table.
 */
#include "features/home/widget_add/widget_dialog_logic.h"

#include "features/home/dashboard_widget/widget_kinds.h"

#include "l10n/made_texts.h"
#include "l10n/texts/home_texts.h"
#include "vadavuv_logger/log_manager.h"
#include "vadavuv_ui_library/utils/formatters.h"

#include <utility>

namespace vadavuv::home {

using ui::WidgetView;

QString widgetTypeDisplayName(WidgetView view) {
  // The kinds' table holds the English names; the list of texts gives them in the language in effect.
  using l10n::HomeText;
  static const l10n::TextKey kNames[] = {
      HomeText::homeKindGraph,          HomeText::homeKindQueryValue,    HomeText::homeKindProgressBar,
      HomeText::homeKindProgressCalendar, HomeText::homeKindDataTable,   HomeText::homeKindBasicCalendar,
      HomeText::homeKindClockGraph,     HomeText::homeKindSessionMap,    HomeText::homeKindSessionSamples,
      HomeText::homeKindSessionTemplate, HomeText::homeKindRecentTraining, HomeText::premadeWidgetRecentSleep,
      HomeText::homeNote,               HomeText::homeKindMarkdownNote,  HomeText::homeKindPerformance,
      HomeText::homeKindReadiness,
  };
  // The table's English name is the lookup key, so its wording has to match the English text of
  // one of the keys above. A name without a match is shown in English instead of failing.
  const char* name = widgetKind(view).typeName;
  if (const auto key = l10n::keyOfEnglish(QString::fromLatin1(name), kNames)) return l10n::uiText(*key);
  return QString::fromLatin1(name);
}

const std::vector<WidgetView>& allWidgetViews() {
  // Built on the first call and kept for the life of the program, so callers may hold the returned
  // reference.
  static const std::vector<WidgetView> views = [] {
    std::vector<WidgetView> out;
    for (const WidgetKindRow& kind : widgetKinds()) out.push_back(kind.view);
    return out;
  }();
  return views;
}

bool isWidgetViewAvailable(WidgetView view) { return widgetKind(view).offered; }

std::vector<WidgetView> offeredWidgetViews(WidgetView current) {
  std::vector<WidgetView> out;
  // Walks the full list and filters it, which leaves a `current` that is no longer offered at its
  // usual place instead of at the end.
  for (const WidgetView view : allWidgetViews()) {
    if (view == current || isWidgetViewAvailable(view)) out.push_back(view);
  }
  return out;
}

ui::WidgetData defaultDataForView(WidgetView view) {
  switch (widgetKind(view).startData) {
    case WidgetStartData::entitySelection:
      return ui::WidgetData(ui::EntitySelectionData{});
    case WidgetStartData::staticContent:
      return ui::WidgetData(ui::StaticContentData{});
    case WidgetStartData::analyticsQuery:
      break;
  }
  // Reached by the analyticsQuery case through its break, and it gives the function a result on
  // every path.
  return ui::WidgetData(ui::AnalyticsQueryData{});
}

namespace {

bool hidesHeader(WidgetView view) { return widgetKind(view).hidesHeader; }

}  // namespace

// The lane becomes x and the section y. With no lane and section 2 the widget lands at x 0, y 2.
// `now` is passed in, so the time range depends on the argument and not on the clock.
ui::VadavuvWidgetSpecV2 newWidgetSpec(const QString& id, std::optional<int> laneIndex, std::optional<int> sectionIndex,
                                      const QDateTime& now) {
  const auto size = ui::VadavuvWidgetSpecV2::getDefaultDimensions(WidgetView::statCard);
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = id;
  spec.title = widgetTypeDisplayName(WidgetView::statCard);
  spec.kind = ui::WidgetKind::visualization;
  spec.layout.x = laneIndex.value_or(0);
  spec.layout.y = sectionIndex.value_or(0);
  spec.layout.z = 0;
  spec.layout.width = size.width;
  spec.layout.height = size.height;
  spec.layout.smallScreenWidth = size.smallScreenWidth;
  spec.layout.smallScreenHeight = size.smallScreenHeight;
  spec.layout.hideHeader = false;
  spec.data = defaultDataForView(WidgetView::statCard);
  spec.presentation = ui::WidgetPresentation::defaultFor(WidgetView::statCard);
  spec.timeRange = ui::VadavuvTimeRange::defaultTimeRange(now);
  return spec;
}

QString defaultWidgetTitle(const ui::VadavuvWidgetSpecV2& spec) {
  if (const auto* query = spec.data.analyticsQuery()) {
    for (const ui::QueryMetric& m : query->metrics) {
      // Entries without a metric name are skipped, as a metric row may not be filled in yet: names
      // "" and "hrv" give the title of "hrv". Data that is not an analytics query goes straight to
      // the type's name.
      if (!m.metric.isEmpty()) return ui::metricDisplayName(m.metric);
    }
  }
  return widgetTypeDisplayName(spec.view());
}

ui::VadavuvWidgetSpecV2 workingCopyOf(const ui::VadavuvWidgetSpecV2& widget, std::optional<int> laneIndex,
                                      std::optional<int> sectionIndex) {
  ui::VadavuvWidgetSpecV2 copy = widget;
  copy.id = previewControllerTag(widget.id);
  if (laneIndex) copy.layout.x = *laneIndex;
  if (sectionIndex) copy.layout.y = *sectionIndex;
  // Only ever switches hiding on. For other views the stored hideHeader stays, unlike in
  // withViewDefaultSize, which sets it either way.
  if (hidesHeader(widget.view())) copy.layout.hideHeader = true;
  return copy;
}

ui::VadavuvWidgetSpecV2 specForTypeChange(const ui::VadavuvWidgetSpecV2& current, WidgetView view) {
  // Starts from an empty spec and not from a copy, so nothing tied to the old view is carried
  // over. A new field that should survive a type switch has to be copied here by hand.
  ui::VadavuvWidgetSpecV2 spec;
  spec.id = current.id;
  spec.title = current.title;
  spec.kind = current.kind;
  spec.timeRange = current.timeRange;
  spec.layout = current.layout;
  spec.presentation = ui::WidgetPresentation::defaultFor(view);
  if (view == WidgetView::clockGraph) {
    // The view mode its editor shows first: saved as it opened, the clock had none and drew nothing.
    ui::ClockGraphPresentation clock;
    clock.viewMode = ui::ClockGraphViewMode::sleepStartAndEnd;
    spec.presentation = clock;
  }
  spec.data = defaultDataForView(view);
  // Views without a header start with a content object holding an empty text; the others keep the
  // default of a fresh spec.
  if (hidesHeader(view)) spec.content = ui::WidgetContent{QString()};
  return spec;
}

ui::VadavuvWidgetSpecV2 withViewDefaultSize(const ui::VadavuvWidgetSpecV2& spec) {
  const auto size = ui::VadavuvWidgetSpecV2::getDefaultDimensions(spec.view());
  // Copies the whole document first, so x, y and z stay while both the normal and the small-screen
  // sizes are overwritten.
  ui::VadavuvWidgetSpecV2 out = spec;
  out.layout.width = size.width;
  out.layout.height = size.height;
  out.layout.smallScreenWidth = size.smallScreenWidth;
  out.layout.smallScreenHeight = size.smallScreenHeight;
  out.layout.hideHeader = hidesHeader(spec.view());
  return out;
}

QString previewControllerTag(const QString& widgetId) { return QStringLiteral("preview_") + widgetId; }

QString savedWidgetId(const QString& workingId) {
  QString id = workingId;
  // Removes each occurrence and not just a leading one, so "preview_preview_w1" comes back as "w1"
  // too.
  id.remove(QStringLiteral("preview_"));
  return id;
}

// Base {"title":"A","layout":{"x":1,"y":2}} with patch {"title":null,"layout":{"x":3}} gives title
// "A" and layout x 3, y 2. A base that is not an object counts as empty, and a patch that is not
// one changes nothing.
Json deepMergeMaps(const Json& base, const Json& patch) {
  Json out = base.is_object() ? base : Json::object();
  if (!patch.is_object()) return out;
  for (const auto& [key, value] : patch.items()) {
    if (value.is_null()) continue;  // a patch cannot delete a key
    const auto existing = out.find(key);
    // A time range is swapped whole, because merging would leave fields of the old range beside
    // those of the new one. Values that are not merged here are copied as they are, including
    // nulls nested inside them.
    if (value.is_object() && existing != out.end() && existing->is_object() && key != "timeRange") {
      out[key] = deepMergeMaps(*existing, value);
      continue;
    }
    // Only logs; the assignment below does the replacing. Lists are not merged item by item, so
    // three metrics patched with a list of one leave one.
    if (key == "metrics" && value.is_array()) {
      getLogger().debug(QStringLiteral("_deepMergeMaps: Replacing metrics list at key \"metrics\" (base: %1 items, patch: %2 items)")
                            .arg(existing != out.end() && existing->is_array() ? existing->size() : 0)
                            .arg(value.size()));
    }
    out[key] = value;
  }
  return out;
}

ui::VadavuvWidgetSpecV2 normalizeGeneratedWidgetTimeRanges(const ui::VadavuvWidgetSpecV2& spec, const QString& source) {
  if (spec.view() != WidgetView::chart) return spec;
  const auto* query = spec.data.analyticsQuery();
  // Without a range of its own in the data, or with an equal one, there is nothing to align and
  // the document goes back untouched.
  if (!query || !query->timeRange || *query->timeRange == spec.timeRange) return spec;
  getLogger().warning(source + QStringLiteral(": Found conflicting chart time ranges; aligning widget.timeRange to "
                                              "data.timeRange. widget.timeRange=") +
                      spec.timeRange.toString() + QStringLiteral(", data.timeRange=") + query->timeRange->toString());
  ui::VadavuvWidgetSpecV2 out = spec;
  out.timeRange = *query->timeRange;
  return out;
}

// Logs the time ranges the assistant sent, merges its JSON over the current document's map, then
// parses the result. Keys it left out therefore keep their current values. `generated` has to be a
// JSON object.
ui::VadavuvWidgetSpecV2 mergeWidgetFromAiJson(const Json& generated, const ui::VadavuvWidgetSpecV2& current) {
  const auto text = [](const Json& j) { return QString::fromStdString(j.dump()); };
  const Json* data = generated.contains("data") && generated["data"].is_object() ? &generated["data"] : nullptr;
  if (data && data->contains("metrics")) {
    Json ranges = Json::array();
    for (const Json& m : (*data)["metrics"])
      if (m.is_object()) ranges.push_back({{"key", m.value("key", Json())}, {"timeRange", m.value("timeRange", Json())}});
    getLogger().debug(QStringLiteral("_mergeWidgetFromAIJson: AI metrics time ranges: ") + text(ranges));
  }
  getLogger().debug(QStringLiteral("_mergeWidgetFromAIJson: AI data.timeRange: ") +
                    (data ? text(data->value("timeRange", Json())) : QStringLiteral("null")));
  getLogger().debug(QStringLiteral("_mergeWidgetFromAIJson: AI widget.timeRange: ") +
                    text(generated.value("timeRange", Json())));
  Json merged = deepMergeMaps(current.toMap(), generated);
  // Written after the merge so that an id or version in the patch cannot win. Keeping the working
  // id also keeps the document tied to its preview controller.
  merged["id"] = current.id.toStdString();
  merged["version"] = 2;
  ui::VadavuvWidgetSpecV2 spec = ui::VadavuvWidgetSpecV2::fromMap(merged);
  // A patch that sets only data.timeRange leaves the old top-level range in the merged map; for a
  // chart this step copies the new one up.
  return normalizeGeneratedWidgetTimeRanges(spec, QStringLiteral("add_widget_dialog_ai_merge"));
}

// The tool name in the text has to equal the one the dialog answers to. The parts are joined with
// + and not with arg(), so a "%1" in the JSON or in the user's words stays plain text.
QString aiWidgetMessageDecorator(const QString& userText, const QString& currentWidgetJson) {
  return QStringLiteral(
             "<extra_instructions>\nYou are helping create or update a dashboard widget.\n\nBased on the user's "
             "request, call the 'create_or_update_dashboard_widget' tool with the complete widget configuration "
             "('vadavuv_widget').\n\nIMPORTANT: Do NOT include an 'id' field in the widget configuration. The system "
             "will automatically generate a unique ID for the widget.\nIMPORTANT: For chart/graph widgets, if you "
             "include `data.timeRange`, keep top-level `timeRange` identical.\nIMPORTANT: If the user asks for \"this "
             "year\" or \"current year\", use `currentCalendarYear` instead of `pastRolling28Days`.\n\n") +
         QStringLiteral("Current widget state:\n<current_widget>\n") + currentWidgetJson +
         QStringLiteral("\n</current_widget>\n") +
         QStringLiteral(
             "\nAfter calling the tool, respond with a brief, friendly confirmation of what was done. Examples:\n- "
             "\"✓ Created a new Sleep Analysis chart\"\n- \"✓ Updated the widget title to 'Training Volume'\"\n- \"✓ "
             "Changed the time range to 30 days\"\n\nUser request:\n<user_input>\n") +
         userText + QStringLiteral("\n</user_input>\n</extra_instructions>");
}

}  // namespace vadavuv::home
