/*
 * Turns a table widget's spec into a metric query and publishes the outcome through observables.
 * An update resolves the spec's range, filters, columns and order into engine terms, stores them
 * and then hands the spec to the base class. A fetch reads those stored values, runs the query,
 * and orders, collects tags from and cuts the rows before it publishes them. The free functions do
 * the key resolving and the tag reading and hold no state. Each fetch ends with loading off
 * followed by the finished signal, also when the query fails or there is no engine.
 */
#include "common_components/data_table/data_table_with_data_query_controller.h"

#include "common_components/query/widget_query_scope.h"
#include "core/data/order_by_list.h"
#include "vadavuv_logger/log_manager.h"

#include <QTimer>

namespace vadavuv::ui::components {

// Unset optionals are written as explicit nulls, so the map has the same five keys whatever is
// set.
Json DataTableConfiguration::toMap() const {
  Json cols = Json::array();
  for (const auto& c : columns) cols.push_back(c.toStdString());
  return Json{{"columns", cols},
              {"maxItems", maxItems ? Json(*maxItems) : Json(nullptr)},
              {"orderBy", orderBy ? Json(orderBy->toStdString()) : Json(nullptr)},
              {"orderType", orderType ? Json(ui::orderTypeName(*orderType).toStdString()) : Json(nullptr)},
              {"showTags", showTags}};
}

QString DataTableConfiguration::toString() const {
  // All five values go into one arg call, which replaces the markers in a single pass; a column
  // name that itself contains "%2" is therefore left as it is.
  return QStringLiteral("DataTableConfiguration(columns: [%1], maxItems: %2, orderBy: %3, orderType: %4, showTags: %5)")
      .arg(columns.join(QStringLiteral(", ")), maxItems ? QString::number(*maxItems) : QStringLiteral("null"),
           orderBy.value_or(QStringLiteral("null")),
           orderType ? ui::toString(*orderType) : QStringLiteral("null"),
           showTags ? QStringLiteral("true") : QStringLiteral("false"));
}

// Either source is enough for sleep: a query with another dataset still falls through to the
// entity selection. Case is ignored but spaces are not, so "Sleep" matches and " sleep" does not.
db::DomainType listWidgetDomainTypeFromSpec(const ui::VadavuvWidgetSpecV2& spec) {
  const auto isSleep = [](const QString& text) { return text.compare(QLatin1String("sleep"), Qt::CaseInsensitive) == 0; };
  if (const auto* q = spec.data.analyticsQuery(); q && q->dataset && isSleep(*q->dataset)) return db::DomainType::sleep;
  if (const auto* e = spec.data.entitySelection(); e && isSleep(e->source)) return db::DomainType::sleep;
  return db::DomainType::training;
}

// The order of the checks matters: tags first, then the query's own metric keys, then known
// domains, and the prefix last. With dataset "sleep", " duration " becomes "sleep.duration", while
// "training.distance" stays unless a query metric uses it as its key. A blank key comes back
// untouched, without a prefix.
QString resolveAnalyticsTableColumnKey(const QString& key, const ui::AnalyticsQueryData* data, db::DomainType domain) {
  const QString trimmed = key.trimmed();
  if (trimmed.isEmpty()) return key;
  if (trimmed == QLatin1String("tags") || trimmed.endsWith(QLatin1String(".tags"))) return trimmed;
  if (data) {
    for (const auto& m : data->metrics) {
      if (m.key == trimmed && !m.metric.isEmpty()) return m.metric;
    }
  }
  const QStringList parts = trimmed.split(QLatin1Char('.'));
  static const QStringList kDomains = {"training", "sleep", "activity", "apple_health",
                                       "stress",   "sensing", "wellness", "custom"};
  // A domain name counts only in front of a dot and in lower case: a bare "stress" is a column
  // name and gets the prefix, and so does "Stress.level".
  if (parts.size() >= 2 && kDomains.contains(parts.front())) return trimmed;
  QString prefix = db::domainTypeName(domain);
  if (data && data->dataset && !data->dataset->trimmed().isEmpty()) prefix = data->dataset->trimmed();
  return prefix + QLatin1Char('.') + trimmed;
}

QStringList resolveAnalyticsTableColumns(const QStringList& columns, const ui::AnalyticsQueryData* data,
                                         db::DomainType domain) {
  QStringList out;
  for (const auto& c : columns) out << resolveAnalyticsTableColumnKey(c, data, domain);
  return out;
}

// The order key goes through the same resolving as the columns, so that it names the same field in
// the rows. An unset or blank order is returned as it came.
std::optional<QString> resolveAnalyticsTableOrderBy(const std::optional<QString>& orderBy,
                                                    const ui::AnalyticsQueryData* data, db::DomainType domain) {
  if (!orderBy || orderBy->trimmed().isEmpty()) return orderBy;
  return resolveAnalyticsTableColumnKey(*orderBy, data, domain);
}

namespace {
// A missing or null entry gives the fallback, but a value of another type throws, which makes
// extractTableTags drop that one tag.
QString textOr(const Json& map, const char* key, const QString& fallback = {}) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw std::runtime_error("not a text");
  return QString::fromStdString(it->get<std::string>());
}
std::optional<QString> optionalText(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error("not a text");
  return QString::fromStdString(it->get<std::string>());
}
}  // namespace

// Tags are gathered row by row without removing duplicates: a tag carried by three rows appears
// three times, each with the session id of its own entry.
std::vector<core::QueryTag> extractTableTags(const std::vector<Json>& rows, const DateTime& now) {
  std::vector<core::QueryTag> out;
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    auto list = row.find("_tagObjects");
    if (list == row.end() || !list->is_array()) continue;
    for (const Json& element : *list) {
      if (!element.is_object()) continue;
      try {
        core::QueryTag tag;
        tag.id = textOr(element, "id");
        tag.tagTypeCode = textOr(element, "tagTypeCode");
        tag.customName = optionalText(element, "customName");
        tag.color = textOr(element, "color", QStringLiteral("0xFF000000"));
        tag.abstractTagId = textOr(element, "abstractTagId");
        tag.sessionId = optionalText(element, "sessionId");
        // The start and end day are not read from the entry; both get the time passed in, so they
        // say nothing about when the tag applied.
        tag.startDay = now;
        tag.endDay = now;
        out.push_back(std::move(tag));
      } catch (const std::exception&) {
        // An element of the wrong shape is left out; the others still count.
      }
    }
  }
  return out;
}

DataTableWithDataQueryController::DataTableWithDataQueryController(ui::VadavuvWidgetSpecV2 s, QObject* parent)
    : DataTableWithDataQueryController(std::move(s), nullptr, WidgetQueryOptions{}, parent) {}

DataTableWithDataQueryController::DataTableWithDataQueryController(
    ui::VadavuvWidgetSpecV2 s, std::shared_ptr<const core::VadavuvMetricQuery> engine, WidgetQueryOptions options,
    QObject* parent)
    : AbstractVadavuvWidgetController(std::move(s), parent),
      domain(listWidgetDomainTypeFromSpec(spec())),
      engine_(std::move(engine)),
      options_(std::move(options)) {
  const QDateTime now = options_.currentTime();
  // 604800 seconds are 7 times 86400, so the range covers seven full days of elapsed time and does
  // not start at midnight. It holds until updateWidget resolves the spec's own range.
  dateRange.set(DateTimeRange{now.addSecs(-604800), now});
}

void DataTableWithDataQueryController::onInit() {
  // The first update waits for the event loop, so the code that creates the controller can attach
  // its listeners before it runs. The spec is read when the timer fires, and with this object as
  // context nothing runs if the controller is destroyed first.
  QTimer::singleShot(0, this, [this] { updateWidget(spec()); });
}

void DataTableWithDataQueryController::updateWidget(const ui::VadavuvWidgetSpecV2& newSpec) {
  const WidgetQueryScope scope = resolveWidgetQueryScope(newSpec);
  dateRange.set(scope.toDateTimeRangeAt(options_.currentTime()));
  filters.set(scope.filters);
  // A spec with another kind of presentation changes only the range and the filters; columns,
  // order, limit and tag switch keep their earlier values.
  if (const auto* table = newSpec.presentation.as<ui::TablePresentation>()) {
    const auto* data = newSpec.data.analyticsQuery();
    QStringList cols;
    for (const auto& c : table->columns) cols << c;
    maxItems.set(table->maxItems);
    orderBy.set(resolveAnalyticsTableOrderBy(table->orderBy, data, domain));
    orderType.set(table->orderType);
    columns.set(resolveAnalyticsTableColumns(cols, data, domain));
    showTags.set(table->showTags);
  }
  // The base class comes last, so whatever it starts from here already finds the new values in the
  // observables.
  AbstractVadavuvWidgetController::updateWidget(newSpec);
}

QStringList DataTableWithDataQueryController::queryKeys() const {
  QStringList keys = columns();
  bool tagFilter = false;
  // A filter on tags needs the tag data in the rows even when no tag column is shown. The test
  // looks for "tags" anywhere in the metric, so "training.tags" counts too.
  for (const auto& f : filters()) tagFilter = tagFilter || f.metric.contains(QLatin1String("tags"));
  if ((tagFilter || showTags()) && !keys.contains(QLatin1String("tags"))) keys << QStringLiteral("tags");
  return keys;
}

void DataTableWithDataQueryController::fetchData() {
  isLoading.set(true);
  // Without an engine the fetch ends at once and the rows stay as they were; the signal is still
  // sent, so a caller waiting for it goes on.
  if (!engine_) {
    isLoading.set(false);
    Q_EMIT fetchFinished();
    return;
  }
  core::MetricQueryOptions queryOptions;
  queryOptions.filters = filters();
  // One row per record: a day's sessions are not merged.
  queryOptions.performDateCombining = false;
  // Order, direction, limit and time are copied now, because an asynchronous query finishes later,
  // when the observables may already hold the values of a newer spec.
  const auto order = orderBy();
  const auto direction = orderType().value_or(ui::OrderType::descending);
  const auto limit = maxItems();
  const bool wantTags = domain == db::DomainType::training && (columns().contains(QLatin1String("tags")) || showTags());
  const DateTime now = DateTime::fromQDateTime(options_.currentTime());
  runWidgetMetricQuery(this, engine_, queryKeys(), dateRange(), queryOptions, options_.runQueriesAsync,
                       [this, order, direction, limit, wantTags, now](MetricQueryOutcome outcome) {
                         try {
                           // Set before the failure check, so the failed domains are published
                           // even when the query as a whole failed.
                           failedDomains.set(outcome.failedDomains);
                           if (outcome.failure) throw std::runtime_error(outcome.failure->toStdString());
                           auto result = std::move(outcome.rows);
                           // Ordering must come before the cut, or the limit would keep arbitrary
                           // rows instead of the first ones in the chosen order.
                           if (order && !order->isEmpty()) core::orderMapsBy(*order, direction, result);
                           // Tags are read from the full result, before the limit, so they include
                           // those of rows that are cut off below.
                           if (wantTags) tags.set(extractTableTags(result, now));
                           // With 25 rows a limit of 10 keeps the first 10, a limit of 0 keeps
                           // none, and a limit of 40 or a negative one changes nothing.
                           if (limit && *limit >= 0 && static_cast<std::size_t>(*limit) < result.size()) {
                             result.resize(static_cast<std::size_t>(*limit));
                           }
                           rows.set(std::move(result));
                         } catch (const std::exception& e) {
                           getLogger().error(QStringLiteral("Error fetching data: ") + QString::fromUtf8(e.what()),
                                             QString::fromUtf8(e.what()));
                           rows.set({});
                         }
                         // Loading goes off only after the rows are set, so a listener that reacts
                         // to it, or to the signal after it, reads the finished result.
                         isLoading.set(false);
                         Q_EMIT fetchFinished();
                       });
}

}  // namespace vadavuv::ui::components

#include "moc_data_table_with_data_query_controller.cpp"
