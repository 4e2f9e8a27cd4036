/*
 * A metric query tool is built here from JSON arguments. prepare checks the arguments and turns
 * them into metrics, a time range and options; the argument check and the tool both call it, so
 * they apply the same rules. The tool prepares on the calling thread, runs the engine and trims
 * the rows through runOffThread, and replies through done in the second callback. Failures are
 * caught in each stage and become error replies.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "core/query_row.h"
#include "core/vadavuv_metric_query.h"
#include "features/assistant_tools/off_thread.h"
#include "features/assistant_tools/tool_date_time.h"
#include "features/assistant_tools/tool_support.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/vadavuv_time_range.h"

#include <QDateTime>

namespace vadavuv::assistant_tools {

namespace {

// The names accepted as a leading provider part of a metric; the match is case-sensitive.
const QStringList& providers() {
  static const QStringList all = {QStringLiteral("garmin"), QStringLiteral("polar"), QStringLiteral("oura"),
                                  QStringLiteral("apple_health"), QStringLiteral("intervals")};
  return all;
}

// Splits a provider off the front only if at least two parts follow it: "garmin.sleep.duration"
// gives "sleep.duration" and "garmin", while "garmin.sleep" stays whole with no provider. A blank
// text gives two empty strings.
std::pair<QString, QString> normalizeMetric(const QString& raw) {
  const QString name = raw.trimmed();
  if (name.isEmpty()) return {};
  const QStringList parts = name.split(QLatin1Char('.'));
  if (parts.size() >= 3 && providers().contains(parts[0])) return {parts.mid(1).join(QLatin1Char('.')), parts[0]};
  return {name, QString()};
}

std::optional<ui::RollupType> rollupTypeOf(const QString& text) {
  const QString t = text.toLower();
  if (t == QLatin1String("avg") || t == QLatin1String("average")) return ui::RollupType::avg;
  if (t == QLatin1String("min") || t == QLatin1String("minimum")) return ui::RollupType::min;
  if (t == QLatin1String("max") || t == QLatin1String("maximum")) return ui::RollupType::max;
  if (t == QLatin1String("sum")) return ui::RollupType::sum;
  if (t == QLatin1String("count")) return ui::RollupType::count;
  return std::nullopt;
}

// "min" means a minute here, whereas rollupTypeOf reads the same text as the minimum.
std::optional<ui::RollupTimeframe> timeframeOf(const QString& text) {
  const QString t = text.toLower();
  using F = ui::RollupTimeframe;
  if (t == QLatin1String("record")) return F::record;
  if (t == QLatin1String("second")) return F::second;
  if (t == QLatin1String("fivesecond") || t == QLatin1String("5second")) return F::fiveSecond;
  if (t == QLatin1String("min") || t == QLatin1String("minute")) return F::min;
  if (t == QLatin1String("fivemin") || t == QLatin1String("5min")) return F::fiveMin;
  if (t == QLatin1String("hour")) return F::hour;
  if (t == QLatin1String("day")) return F::day;
  if (t == QLatin1String("week")) return F::week;
  if (t == QLatin1String("month")) return F::month;
  if (t == QLatin1String("year")) return F::year;
  return std::nullopt;
}

// Matches broadly, as its answer decides which columns survive trimming: a key with "time"
// anywhere in it counts, such as "moving_time". "date" needs its underscore, so "start_date"
// counts and "update" does not.
bool namesTime(const std::string& key) {
  const QString k = QString::fromStdString(key).toLower();
  return k == QLatin1String("date") || k == QLatin1String("datetime") || k == QLatin1String("timestamp") ||
         k.startsWith(QLatin1String("date_")) || k.endsWith(QLatin1String("_date")) || k.endsWith(QLatin1String("_time")) ||
         k.contains(QLatin1String("time"));
}

// The checked arguments in the form that the engine's query takes.
struct Prepared {
  QStringList metrics;
  DateTimeRange range;
  core::MetricQueryOptions options;
};

// Throws at the first argument that doesn't fit. The order matters: providers are gathered from
// the metrics and filters before the integration filter is built, and the range must be known
// before the automatic roll-up is decided.
Prepared prepare(const Json& arguments) {
  Prepared p;
  // The older key is read only if "metrics" is absent or null; an empty "metrics" list is refused
  // even when "variables" has entries.
  const Json* list = optionalList(arguments, "metrics");
  if (!list) list = optionalList(arguments, "variables");
  if (!list || list->empty())
    throw ToolArgumentError(QStringLiteral("Metrics list cannot be empty (provide `metrics` or legacy `variables`)"));
  QStringList inferred;
  for (const Json& m : *list) {
    if (!m.is_string()) throw ToolTypeError("\"metrics\" must hold texts");
    const auto [name, provider] = normalizeMetric(str(m));
    if (!name.isEmpty()) p.metrics << name;
    // Each provider is noted once, in order of appearance, for the integration filter built later.
    if (!provider.isEmpty() && !inferred.contains(provider)) inferred << provider;
  }
  const Json& dateRange = arg(arguments, "dateRange");
  if (!dateRange.is_null() && !dateRange.is_object()) throw ToolTypeError("\"dateRange\" must be a map");
  // A missing range becomes an empty object and so ends in the error about needed fields below. On
  // a const object operator[] requires the key to exist, hence the contains test before each read.
  const Json range = dateRange.is_null() ? Json::object() : dateRange;
  QString type;
  const bool hasType = range.contains("type");
  if (hasType) {
    if (!range["type"].is_string()) throw ToolTypeError("\"dateRange\".\"type\" must be a text");
    type = str(range["type"]);
  }
  const QDateTime now = QDateTime::currentDateTime();
  if (!hasType || type == QLatin1String("custom")) {
    if (!range.contains("start") || !range.contains("end"))
      throw ToolArgumentError(QStringLiteral("Date range must have either a predefined \"type\" or both \"start\" and \"end\" fields"));
    // textForm lets non-text values through to the parser: the number 20250105 reads as 5 January
    // 2025, while null becomes "null" and is refused as an invalid date.
    const auto start = readToolDateTime(textForm(range["start"]));
    const auto end = readToolDateTime(textForm(range["end"]));
    if (!start || !end) throw ToolArgumentError(QStringLiteral("Invalid date format. Use ISO8601 format (e.g., \"2025-01-01T00:00:00Z\")"));
    // Equal start and end pass; only an earlier end is refused.
    if (end->moment.isBefore(start->moment)) throw ToolArgumentError(QStringLiteral("End date cannot be before start date"));
    p.range = DateTimeRange{start->moment.toQDateTime(), end->moment.toQDateTime()};
  } else {
    std::optional<ui::VadavuvTimeRangeQuickSelection> preset;
    const auto& texts = ui::enumTexts(ui::VadavuvTimeRangeQuickSelection{});
    // The type may be given as the value's name or as its text form, in exact case.
    for (auto v : texts.values())
      if (texts.name(v) == type || texts.toString(v) == type) preset = v;
    // An unknown type is not an error: it falls back to the rolling 28 days, as does a text that
    // maps to the custom value, which has no range of its own here.
    if (!preset || *preset == ui::VadavuvTimeRangeQuickSelection::custom) preset = ui::VadavuvTimeRangeQuickSelection::pastRolling28Days;
    p.range = ui::vadavuvWidgetTimeRangeFromQuickSelection(*preset).toDateTimeRangeAt(now);
  }
  bool filtersGiven = false;
  const Json& filters = arg(arguments, "filters");
  if (!filters.is_null()) {
    filtersGiven = true;
    try {
      // A single filter given without a list is wrapped, so the loop handles both shapes.
      const Json listed = filters.is_array() ? filters : Json::array({filters});
      for (const Json& f : listed) {
        if (!f.is_object()) throw std::runtime_error("a filter is not a map");
        ui::VadavuvFilter filter = ui::VadavuvFilter::fromMap(f);
        const auto [name, provider] = normalizeMetric(filter.metric);
        // Filters follow the same prefix rule as metrics: the provider moves into the integration
        // filter and the metric keeps the bare name.
        if (!provider.isEmpty()) {
          filter.metric = name;
          if (!inferred.contains(provider)) inferred << provider;
        }
        p.options.filters.push_back(filter);
      }
    } catch (const std::exception& e) {
      // Whatever fails on a filter, its shape or its parsing, is logged and raised again as an
      // argument error, so the caller sees one kind of message.
      getLogger().error(QStringLiteral("Error parsing filters"), errorText(e));
      throw ToolArgumentError(QStringLiteral("Invalid filters format: ") + errorText(e));
    }
  }
  // Limits the query to the providers named in prefixes: metrics starting with "garmin." and
  // "oura." give one filter with both as values. An "integration" filter already in the list is
  // left as it stands and none is added.
  auto addIntegrationFilter = [&] {
    if (inferred.isEmpty()) return;
    for (const auto& f : p.options.filters)
      if (f.metric == QLatin1String("integration")) return;
    ui::VadavuvFilter f;
    f.id = QStringLiteral("auto_integration_filter_%1").arg(QDateTime::currentMSecsSinceEpoch() * 1000);
    f.metric = QStringLiteral("integration");
    f.comparison = ui::QueryableItemFilterComparison::equal;
    for (const auto& i : inferred) f.values.push_back(s(i));
    p.options.filters.push_back(f);
  };
  addIntegrationFilter();
  (void)filtersGiven;
  const Json& limit = arg(arguments, "limit");
  if (!limit.is_null()) {
    // Whole numbers of either sign pass this test, but 10.0 doesn't, since it is held as a
    // floating-point number.
    if (!limit.is_number_integer()) throw ToolTypeError("\"limit\" must be an integer");
    p.options.limit = limit.get<int>();
  }
  if (const auto orderBy = optionalText(arguments, "orderBy")) {
    const auto [name, provider] = normalizeMetric(*orderBy);
    // A provider seen only in the sort key comes after the first call above, so the filter is
    // tried again here.
    if (!provider.isEmpty() && !inferred.contains(provider)) {
      inferred << provider;
      addIntegrationFilter();
    }
    p.options.orderBy = name;
  }
  if (const auto direction = optionalText(arguments, "orderDirection")) {
    const QString d = direction->toLower();
    if (d == QLatin1String("asc") || d == QLatin1String("ascending")) p.options.orderDirection = ui::OrderType::ascending;
    else if (d == QLatin1String("desc") || d == QLatin1String("descending")) p.options.orderDirection = ui::OrderType::descending;
    else throw ToolArgumentError(QStringLiteral("Invalid orderDirection: %1. Supported: asc, desc").arg(*direction));
  }
  std::optional<QString> typeText, frameText;
  // A "rollup" map takes over completely: once it is given, the flat "rollupType" and
  // "rollupTimeframe" keys are not read, even if the map lacks one of the two.
  if (present(arguments, "rollup")) {
    const Json& r = arg(arguments, "rollup");
    if (!r.is_object()) throw ToolTypeError("\"rollup\" must be a map");
    typeText = optionalText(r, "type");
    frameText = optionalText(r, "timeframe");
  } else {
    typeText = optionalText(arguments, "rollupType");
    frameText = optionalText(arguments, "rollupTimeframe");
  }
  // The type and the timeframe are checked separately, so either may be given alone and the other
  // option stays unset.
  if (typeText) {
    p.options.rollupType = rollupTypeOf(*typeText);
    if (!p.options.rollupType)
      throw ToolArgumentError(QStringLiteral("Invalid rollup type: %1. Supported types: avg, min, max, sum, count").arg(*typeText));
  }
  if (frameText) {
    p.options.rollupTimeframe = timeframeOf(*frameText);
    if (!p.options.rollupTimeframe)
      throw ToolArgumentError(QStringLiteral("Invalid rollup timeframe: %1. Supported timeframes: record, second, fiveSecond, min, fiveMin, hour, day, week, month, year").arg(*frameText));
  }
  // Applies only when the caller chose no part of a roll-up and asks for two or more metrics; a
  // single metric keeps its rows however long the range is.
  if (!typeText && !frameText && p.metrics.size() >= 2) {
    static const QStringList longTypes = {QStringLiteral("currentCalendarYear"), QStringLiteral("previousCalendarYear"),
                                          QStringLiteral("pastRolling365Days"), QStringLiteral("allTime")};
    // More than 60 days counts as long: 1 January to 2 March 2025 is 60 days and stays as it is,
    // while 3 March makes 61 and is rolled up. The named presets count as long whatever their
    // present length, so a calendar year does so even in its first weeks.
    const bool longRange = (hasType && longTypes.contains(type)) || p.range.start.daysTo(p.range.end) > 60 ||
                           p.range.start.msecsTo(p.range.end) / 86'400'000 > 60;
    if (longRange) {
      p.options.rollupTimeframe = ui::RollupTimeframe::week;
      p.options.rollupType = ui::RollupType::avg;
      getLogger().info(QStringLiteral("Auto-applying weekly average rollup for long date range query with %1 metrics").arg(p.metrics.size()));
    }
  }
  // A roll-up may come as a table, its rows made one at a time as they are trimmed.
  p.options.tableRows = true;
  return p;
}

// Keeps the time columns, the requested metrics and three identifying keys, and drops the rest.
// The row must be a JSON object. A metric the row lacks is left out rather than set to null, and
// the contains tests skip keys that an earlier pass has copied.
Json trimmedRow(const Json& map, const QStringList& metrics) {
  Json trimmed = Json::object();
  for (auto it = map.begin(); it != map.end(); ++it)
    if (namesTime(it.key())) trimmed[it.key()] = it.value();
  for (const QString& m : metrics) {
    const std::string k = s(m);
    if (map.contains(k) && !trimmed.contains(k)) trimmed[k] = map[k];
  }
  for (const char* k : {"id", "source", "type"})
    if (map.contains(k) && !trimmed.contains(k)) trimmed[k] = map[k];
  return trimmed;
}

// The rows or, for a roll-up that came as a table, its rows made one at a time.
Json trimRows(const core::MetricQueryResult& result, const QStringList& metrics) {
  Json out = Json::array();
  for (const Json& row : result.rows) out.push_back(trimmedRow(row, metrics));
  // The table is optional; its rows are added after any plain rows and go through the same
  // trimming.
  if (result.table)
    for (std::size_t r = 0; r < result.table->rowCount(); ++r) out.push_back(trimmedRow(result.table->row(r, 0), metrics));
  return out;
}

}  // namespace

// Runs the full preparation and discards the result: nullopt means the arguments are accepted, a
// text says why not. The engine is not touched.
assistant::AgentToolArgumentCheck vadavuvQueryArgumentCheck() {
  return [](const Json& arguments) -> std::optional<QString> {
    try {
      prepare(arguments);
      return std::nullopt;
    } catch (const std::exception& e) {
      return errorText(e);
    }
  };
}

assistant::AsyncAgentTool vadavuvQueryTool(std::shared_ptr<AssistantToolServices> services) {
  return [services](const Json& arguments, assistant::ToolDone done) {
    std::shared_ptr<core::VadavuvMetricQuery> engine;
    Prepared p;
    try {
      p = prepare(arguments);
      // The engine is copied into a shared pointer, which the worker lambda captures, so it stays
      // alive until the query ends.
      engine = services->metricQuery;
      if (!engine) throw std::runtime_error("The metric query engine is not available");
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error executing Vadavuv query"), errorText(e));
      // done is called once on each path: here for bad arguments or a missing engine, otherwise in
      // the second callback below.
      done(assistant::ToolReply::error(errorText(e)));
      return;
    }
    getLogger().debug(QStringLiteral("Executing Vadavuv query with metrics: %1, dateRange: %2 to %3")
                          .arg(p.metrics.join(QStringLiteral(", ")), p.range.start.toString(Qt::ISODateWithMs), p.range.end.toString(Qt::ISODateWithMs)));
    // Shared by both callbacks: the first writes the rows or the error text, the second reads
    // them. There is no lock, so the second must start only after the first has finished.
    auto outcome = std::make_shared<std::pair<Json, std::optional<QString>>>();
    runOffThread(
        [engine, p, outcome] {
          try {
            const auto result = engine->query(p.metrics, p.range, p.options);
            outcome->first = trimRows(result, p.metrics);
          } catch (const std::exception& e) {
            outcome->second = errorText(e);
          }
        },
        [outcome, done] {
          if (outcome->second) {
            getLogger().error(QStringLiteral("Error executing Vadavuv query"), *outcome->second);
            done(assistant::ToolReply::error(*outcome->second));
            return;
          }
          // The size must be read before the next line moves the rows out.
          getLogger().debug(QStringLiteral("Vadavuv query returned %1 data points").arg(outcome->first.size()));
          done(assistant::ToolReply::of(std::move(outcome->first)));
        });
  };
}

}  // namespace vadavuv::assistant_tools
