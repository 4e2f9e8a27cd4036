/*
 * Answers widget prompts with prepared charts and puts the user's approval in front of the
 * assistant's widget tool. CannedWidgetAssistant turns words of the prompt into a chart, or
 * retitles a copy, and gives the result an id and a place. The gate runs apart from that:
 * handleGatedWidgetCreation() wraps a bare document, parses it, asks through the supplied services
 * and calls the tool on a yes. Bad input and standard exceptions come back from the gate as
 * failure JSON.
 */
#include "features/home/assistant/widget_assistant.h"

#include "utils/json_reader.h"
#include "vadavuv_logger/log_manager.h"

#include <QDateTime>

namespace vadavuv::home {
namespace {

struct CannedMetric {
  const char* word;
  const char* metric;
  const char* title;
};

// Searched from the top, and the first match wins: "calories and distance" gives Calories. The
// words are looked for anywhere in the lower-cased prompt, so they must be lower case themselves;
// "calor" covers both calorie and calories.
constexpr CannedMetric kMetrics[] = {
    {"duration", "training.duration", "Training duration"},
    {"time", "training.duration", "Training duration"},
    {"heart", "training.hr_average", "Average heart rate"},
    {"hr", "training.hr_average", "Average heart rate"},
    {"calor", "training.calories", "Calories"},
    {"distance", "training.distance", "Distance"},
};

VadavuvWidgetSpecV2 cannedChart(const QString& prompt) {
  const QString lower = prompt.toLower();
  // Distance, the fallback when no word matches; the index has to follow if the table is
  // reordered.
  const CannedMetric* chosen = &kMetrics[5];
  for (const auto& m : kMetrics) {
    if (lower.contains(QLatin1String(m.word))) {
      chosen = &m;
      break;
    }
  }
  const QDateTime now = QDateTime::currentDateTime();
  // 90 whole days with today included: on 31 March of a common year the range starts on 1 January.
  const ui::VadavuvTimeRange range{now.date().addDays(-89).startOfDay(), now.date().endOfDay(),
                                   ui::VadavuvTimeRangeQuickSelection::custom};
  ui::ChartSeries series;
  series.key = QStringLiteral("series");
  series.graphType = lower.contains(QLatin1String("line")) ? ui::GraphType::line : ui::GraphType::bar;
  series.color = 0xFF2196F3;
  series.showAverage = true;
  ui::ChartPresentation presentation;
  // Month is tested before week, so a prompt with both gets months; one with neither gets dates.
  presentation.xAxisType = lower.contains(QLatin1String("month")) ? ui::XAxisType::month
                           : lower.contains(QLatin1String("week")) ? ui::XAxisType::week
                                                                    : ui::XAxisType::date;
  presentation.series = {series};
  ui::AnalyticsQueryData query;
  query.timeRange = range;
  // Carries the same key as the series above, so that the metric and its series stay paired.
  query.metrics = {ui::QueryMetric{series.key, QString::fromLatin1(chosen->metric), QString::fromLatin1(chosen->title),
                                   ui::CalculationType::sum, {}, std::nullopt}};
  VadavuvWidgetSpecV2 spec;
  spec.title = QString::fromLatin1(chosen->title);
  spec.presentation = presentation;
  spec.data = query;
  spec.timeRange = range;
  return spec;
}

}  // namespace

// `newId` must be callable: both methods call it without a check, and an empty std::function
// throws.
CannedWidgetAssistant::CannedWidgetAssistant(std::function<QString()> newId) : newId_(std::move(newId)) {}

Result<VadavuvWidgetSpecV2, WidgetCreationFailure> CannedWidgetAssistant::generateWidget(const GenerateWidgetParams& params) {
  if (params.text.trimmed().isEmpty()) {
    return Failure{WidgetCreationFailure{WidgetCreationFailure::Kind::validation, QStringLiteral("User input cannot be empty")}};
  }
  VadavuvWidgetSpecV2 spec = cannedChart(params.text);
  // The default size depends on the view, so the chart has to be built first.
  const auto dims = VadavuvWidgetSpecV2::getDefaultDimensions(spec.view());
  spec.id = newId_();
  spec.layout.x = params.laneIndex;
  spec.layout.y = params.sectionIndex;
  spec.layout.z = params.position.value_or(0);
  spec.layout.width = dims.width;
  spec.layout.height = dims.height;
  spec.layout.smallScreenWidth = dims.smallScreenWidth;
  spec.layout.smallScreenHeight = dims.smallScreenHeight;
  return Success{spec};
}

Result<VadavuvWidgetSpecV2, WidgetCreationFailure> CannedWidgetAssistant::copyWidgetWithAdditions(
    const CopyWidgetParams& params) {
  if (params.text.trimmed().isEmpty()) {
    return Failure{WidgetCreationFailure{WidgetCreationFailure::Kind::validation, QStringLiteral("User input cannot be empty")}};
  }
  VadavuvWidgetSpecV2 spec = params.widget;
  spec.id = newId_();
  // "Distance" with the text " per week " becomes "Distance (per week)"; data and presentation
  // stay those of the source.
  spec.title = params.widget.title + QStringLiteral(" (") + params.text.trimmed() + QStringLiteral(")");
  spec.layout.x = params.laneIndex;
  spec.layout.y = params.sectionIndex;
  // Without a position the copy keeps the source's z, where a generated widget gets 0.
  if (params.position) spec.layout.z = *params.position;
  return Success{spec};
}

QString widgetCreationFailureMessage(const WidgetCreationFailure& failure) {
  // A validation failure gets this fixed text whatever its message holds.
  if (failure.kind == WidgetCreationFailure::Kind::validation) return QStringLiteral("User input cannot be empty");
  return failure.message;
}

Json normalizeWidgetToolInput(const Json& arguments) {
  // Too deep to copy safely: handed on as an empty request, which the parse refuses.
  if (!jsonDepthWithin(arguments, kDefaultJsonLimits.maxDepth)) return Json::object();
  if (!arguments.is_object() || arguments.contains("vadavuv_widget")) return arguments;
  const auto version = arguments.find("version");
  // Needs the integer 2: a 2.0 or a "2" doesn't count, and such a document goes on unwrapped.
  if (version == arguments.end() || !version->is_number_integer() || version->get<qint64>() != 2) return arguments;
  Json widget = arguments;
  Json out = Json::object();
  if (widget.contains("dashboard_name")) {
    out["dashboard_name"] = widget["dashboard_name"];
    widget.erase("dashboard_name");
  }
  out["vadavuv_widget"] = widget;
  return out;
}

// Gives none for input it can't use. Standard exceptions from reading the text or from fromMap()
// are logged and end here, so callers need to test just the optional.
std::optional<VadavuvWidgetSpecV2> parseWidgetSpecFromToolArguments(const Json& arguments) {
  try {
    if (!arguments.is_object() || !arguments.contains("vadavuv_widget")) return std::nullopt;
    if (!jsonDepthWithin(arguments, kDefaultJsonLimits.maxDepth)) throw std::runtime_error("the arguments are nested deeper than 64 levels");
    Json value = arguments["vadavuv_widget"];
    // The widget may arrive as JSON text instead of an object; once read, it meets the same object
    // and version checks.
    if (value.is_string()) {
      auto read = readJson(value.get<std::string>());
      if (read.isFailure()) throw std::runtime_error("the widget text is " + read.error().message);
      value = std::move(read.value());
    }
    if (!value.is_object()) return std::nullopt;
    const auto version = value.find("version");
    if (version == value.end() || !version->is_number_integer() || version->get<qint64>() != 2) {
      getLogger().warning(QStringLiteral("Unsupported widget schema version: ") +
                          QString::fromStdString(version == value.end() ? std::string("none") : version->dump()));
      return std::nullopt;
    }
    return VadavuvWidgetSpecV2::fromMap(value);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error parsing widget spec from args"), QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

// The order matters: parse, look up the id, make sure the asker is still there, ask, then run the
// tool. Services may be left empty: without widgetExists the widget counts as new, without
// contextAvailable the context counts as present, and without confirm the request counts as
// cancelled.
Json handleGatedWidgetCreation(const Json& arguments, const GatedWidgetToolServices& services) {
  try {
    const auto spec = parseWidgetSpecFromToolArguments(normalizeWidgetToolInput(arguments));
    if (!spec) {
      return Json{{"success", false},
                  {"error", "Failed to parse widget specification"},
                  {"message", "Could not parse widget specification from tool arguments"}};
    }
    bool exists = false;
    try {
      exists = services.widgetExists && services.widgetExists(spec->id);
    } catch (const std::exception& e) {
      // A failed lookup doesn't stop the request: `exists` stays false and the user is asked as
      // for a new widget.
      getLogger().error(QStringLiteral("Error checking if widget exists"), QString::fromUtf8(e.what()));
    }
    if (services.contextAvailable && !services.contextAvailable()) {
      return Json{{"success", false},
                  {"error", "Context no longer available"},
                  {"message", "Widget creation cancelled - context unavailable"}};
    }
    const auto answer = services.confirm ? services.confirm(exists, *spec) : std::nullopt;
    const std::string id = spec->id.toStdString();
    const std::string title = spec->title.toStdString();
    if (answer && answer->confirmed) {
      getLogger().info(QStringLiteral("Widget creation approved by user: %1 (%2)").arg(spec->id, spec->title));
      // The tool receives the arguments as they came, not the wrapped form used for parsing. If it
      // throws a standard exception, the catch below turns that into a failure answer.
      return services.tool ? services.tool(arguments) : Json{{"success", false}, {"error", "No widget tool"}};
    }
    // A closed question and a refusal end alike, except that a refusal may bring feedback, which
    // is passed on in the message.
    const QString feedback = answer && answer->feedback ? *answer->feedback : QString();
    getLogger().info(QStringLiteral("Widget creation cancelled by user: %1 (%2)").arg(spec->id, spec->title) +
                     (feedback.isEmpty() ? QString() : QStringLiteral(" — feedback: ") + feedback));
    const QString message = feedback.isEmpty()
                                ? QStringLiteral("Widget creation cancelled by user")
                                : QStringLiteral("Widget creation cancelled by user.\n\nUser feedback: ") + feedback;
    // `cancelled` tells a user's no apart from the other failures, which carry `error` instead.
    return Json{{"success", false},
                {"cancelled", true},
                {"message", message.toStdString()},
                {"widget_id", id},
                {"widget_name", title}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error in gated widget creation"), QString::fromUtf8(e.what()));
    return Json{{"success", false},
                {"error", e.what()},
                {"message", std::string("Failed to process widget creation: ") + e.what()}};
  }
}

}  // namespace vadavuv::home
