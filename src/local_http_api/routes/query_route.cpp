/*
 * Answers a metric query sent as URL parameters: the text is parsed into a QueryRequest, checked,
 * turned into MetricQueryOptions, run through services.query and written out as JSON rows with
 * metadata. parseQueryParameters settles the form (missing or unparsable values) and validate the
 * meaning (known names, ranges). handleQuery relies on both having passed before it looks up
 * operators or narrows the limit. Bad input leaves as a bad-request ApiException; a failing query
 * leaves as an internal server error, except std::bad_alloc, which passes through unchanged.
 */
#include "local_http_api/api_error.h"
#include "local_http_api/routes/routes.h"

#include "core/query_row.h"
#include "utils/date_time.h"
#include "utils/json_reader.h"
#include "utils/uuid.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/vadavuv_filter.h"
#include "widget_spec/vadavuv_variable_string.h"

#include <QElapsedTimer>
#include <QUrlQuery>

namespace vadavuv::local_http_api {

namespace {

// One filter as the client wrote it. The operator stays text, so that validate can quote an
// unknown name back; value is JSON null when the client left it out.
struct ApiFilter {
  QString field;
  QString op;
  Json value;
};

// An empty optional means the parameter was not given, and handleQuery then leaves the matching
// option at its default. Filters sent as [] are a present but empty list, with the same effect.
struct QueryRequest {
  QStringList metrics;
  DateTime start;
  DateTime end;
  std::optional<std::vector<ApiFilter>> filters;
  std::optional<std::pair<QString, QString>> rollup;
  std::optional<qint64> limit;
};

// Because this never returns, callers may dereference an optional right after the check that calls
// it.
[[noreturn]] void badRequest(const QString& message) { throw ApiException(ApiError::badRequest(message)); }

// A format error of a parameter value, reported as "Invalid parameter format: ...".
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws FormatError and not ApiException, so that parseQueryParameters can put its own prefix
// before the text.
DateTime parseDate(const QString& text) {
  const auto at = core::parseIsoDateTime(text);
  if (!at) throw FormatError(QStringLiteral("Invalid date format: %1").arg(text).toStdString());
  return *at;
}

QueryRequest parseQueryParameters(const QUrlQuery& query) {
  // Tells an absent parameter (nullopt) from one present without a value. The required parameters
  // refuse both; filters and limit take an empty value as not given.
  auto param = [&](const char* key) -> std::optional<QString> {
    const QString k = QString::fromLatin1(key);
    if (!query.hasQueryItem(k)) return std::nullopt;
    return query.queryItemValue(k, QUrl::FullyDecoded);
  };
  const auto variables = param("variables");
  if (!variables || variables->isEmpty()) badRequest(QStringLiteral("Missing required parameter: variables"));
  const auto start = param("start");
  if (!start || start->isEmpty()) badRequest(QStringLiteral("Missing required parameter: start"));
  const auto end = param("end");
  if (!end || end->isEmpty()) badRequest(QStringLiteral("Missing required parameter: end"));
  QueryRequest out;
  try {
    // Blank parts are dropped, so "a, ,b" gives a and b, while "," passes the check for a missing
    // parameter and is caught by the empty-list check after the loop.
    for (const QString& part : variables->split(QLatin1Char(','))) {
      const QString name = part.trimmed();
      if (!name.isEmpty()) out.metrics << name;
    }
    if (out.metrics.isEmpty()) badRequest(QStringLiteral("Variables parameter cannot be empty"));
    out.start = parseDate(*start);
    out.end = parseDate(*end);
    if (const auto filters = param("filters"); filters && !filters->isEmpty()) {
      const std::string text = filters->toStdString();
      auto read = readJson(text);
      if (read.isFailure()) throw FormatError(read.error().message);
      const Json list = std::move(read.value());
      if (!list.is_array()) throw std::invalid_argument("filters must be a list of objects");
      std::vector<ApiFilter> parsed;
      for (const Json& f : list) {
        // The order matters: operator[] on a const object needs the key to exist, so contains has
        // to come before each lookup.
        if (!f.is_object() || !f.contains("field") || !f["field"].is_string() || !f.contains("operator") ||
            !f["operator"].is_string())
          throw std::invalid_argument("every filter needs a text \"field\" and \"operator\"");
        parsed.push_back({QString::fromStdString(f["field"].get<std::string>()),
                          QString::fromStdString(f["operator"].get<std::string>()), f.value("value", Json())});
      }
      out.filters = std::move(parsed);
    }
    const auto type = param("rollupType");
    const auto timeframe = param("rollupTimeframe");
    // The roll-up needs both halves; with one alone it stays unset and the query runs without it.
    // Unknown names are kept here and refused in validate.
    if (type && timeframe) out.rollup = std::make_pair(*type, *timeframe);
    if (const auto limit = param("limit"); limit && !limit->isEmpty()) {
      bool ok = false;
      const qint64 n = limit->toLongLong(&ok);
      if (!ok) badRequest(QStringLiteral("Invalid limit parameter: must be an integer"));
      out.limit = n;
    }
  } catch (const ApiException&) {
    // Rethrown as it is, so that a message already worded by badRequest gets no second prefix.
    // FormatError has to be caught before std::exception, its base, or its own prefix would never
    // be used.
    throw;
  } catch (const FormatError& e) {
    badRequest(QStringLiteral("Invalid parameter format: ") + QString::fromUtf8(e.what()));
  } catch (const std::exception& e) {
    badRequest(QStringLiteral("Failed to parse query parameters: ") + QString::fromUtf8(e.what()));
  }
  return out;
}

// Checks the shape of a name, not whether the metric exists. "garmin.x" passes with two parts and
// a listed domain; "garmin" fails for want of a second part, and "Garmin.x" fails because the
// comparison is case-sensitive. Text after "custom." is not looked at.
bool isValidVariableFormat(const QString& text) {
  if (text == QLatin1String("tag") || text.startsWith(QLatin1String("custom."))) return true;
  const QStringList parts = text.split(QLatin1Char('.'));
  static const QStringList domains{"garmin", "polar", "oura", "sleep", "training", "activity", "stress", "sensing"};
  return parts.size() >= 2 && domains.contains(parts[0]);
}

// Operator names with their comparison. A nullopt marks a name that validate accepts but
// handleQuery refuses as unsupported, so the client learns that the name is known yet cannot be
// run. Giving such a row a comparison is enough to let it through both checks.
const std::vector<std::pair<QString, std::optional<ui::QueryableItemFilterComparison>>>& operators() {
  using C = ui::QueryableItemFilterComparison;
  static const std::vector<std::pair<QString, std::optional<C>>> table{
      {"eq", C::equal},          {"equal", C::equal},
      {"ne", C::notEqual},       {"not_equal", C::notEqual},
      {"gt", C::moreThan},       {"greater_than", C::moreThan},
      {"gte", C::moreThanOrEqual}, {"greater_than_equal", C::moreThanOrEqual},
      {"lt", C::lessThan},       {"less_than", C::lessThan},
      {"lte", C::lessThanOrEqual}, {"less_than_equal", C::lessThanOrEqual},
      {"in", std::nullopt},      {"not_in", std::nullopt},
      {"contains", std::nullopt}};
  return table;
}

// Exact, case-sensitive lookup; nullopt means that no name matched, which validate turns into a
// bad request.
template <class E>
std::optional<E> enumByName(const QString& text, std::initializer_list<std::pair<const char*, E>> names) {
  for (const auto& [n, v] : names)
    if (text == QLatin1String(n)) return v;
  return std::nullopt;
}

std::optional<ui::RollupType> rollupType(const QString& t) {
  using R = ui::RollupType;
  return enumByName<R>(t, {{"avg", R::avg}, {"min", R::min}, {"max", R::max}, {"sum", R::sum}, {"count", R::count}});
}

std::optional<ui::RollupTimeframe> rollupTimeframe(const QString& t) {
  using T = ui::RollupTimeframe;
  return enumByName<T>(t, {{"second", T::second}, {"fiveSecond", T::fiveSecond}, {"min", T::min}, {"fiveMin", T::fiveMin},
                           {"hour", T::hour}, {"day", T::day}, {"week", T::week}, {"month", T::month}, {"year", T::year}});
}

void validate(const QueryRequest& r) {
  if (r.metrics.isEmpty()) badRequest(QStringLiteral("Metrics list cannot be empty"));
  // In microseconds. A span of 0 (start equals end) passes, and so does exactly 365 days,
  // 31,536,000,000,000; one microsecond more is refused. The LL suffix keeps the product in 64
  // bits, since it would overflow a 32-bit int.
  const qint64 span = r.end.microseconds() - r.start.microseconds();
  if (span < 0) badRequest(QStringLiteral("Start date must be before end date"));
  if (span > 365LL * 24 * 3600 * 1'000'000) badRequest(QStringLiteral("Date range cannot exceed 365 days"));
  for (const QString& m : r.metrics)
    if (!isValidVariableFormat(m)) badRequest(QStringLiteral("Invalid variable format: ") + m);
  if (r.filters) {
    for (const auto& f : *r.filters) {
      const auto& ops = operators();
      if (std::none_of(ops.begin(), ops.end(), [&](const auto& o) { return o.first == f.op; }))
        badRequest(QStringLiteral("Invalid filter operator: ") + f.op);
      if (!isValidVariableFormat(f.field)) badRequest(QStringLiteral("Invalid filter field format: ") + f.field);
    }
  }
  if (r.rollup) {
    if (!rollupType(r.rollup->first)) badRequest(QStringLiteral("Invalid rollup type: ") + r.rollup->first);
    if (!rollupTimeframe(r.rollup->second)) badRequest(QStringLiteral("Invalid rollup timeframe: ") + r.rollup->second);
  }
  if (r.limit && *r.limit < 1) badRequest(QStringLiteral("Limit must be a positive integer"));
  if (r.limit && *r.limit > 10000) badRequest(QStringLiteral("Limit cannot exceed 10000"));
}

}  // namespace

// Outside the unnamed namespace because the training handlers call it too.
QString isoText(const QDateTime& at) { return DateTime::fromQDateTime(at).toIso8601String(); }

ApiResponse handleQuery(const ApiRequest& request, const LocalHttpApiServices& services) {
  // A query string is form-encoded: "+" stands for a blank (how scripts' HTTP libraries and
  // forms write "a, b"); a "+" meant as itself comes as %2B.
  QString encoded = request.url.query(QUrl::FullyEncoded);
  // Done on the still encoded text, where the two kinds of plus differ: "a,+b%2Bc" becomes
  // "a,%20b%2Bc" and is later decoded to "a, b+c". After decoding they could not be told apart.
  encoded.replace(QLatin1Char('+'), QStringLiteral("%20"));
  const QueryRequest parsed = parseQueryParameters(QUrlQuery(encoded));
  // Started after parsing, so queryTime covers validation, the query and the building of rows, but
  // not the parsing or the final body.
  QElapsedTimer timer;
  timer.start();
  getLogger().debug(QStringLiteral("HTTP API: Executing query with %1 metrics for date range %2 to %3")
                        .arg(parsed.metrics.size())
                        .arg(parsed.start.toIso8601String(), parsed.end.toIso8601String()));
  core::MetricQueryOptions options;
  try {
    validate(parsed);
    if (parsed.filters) {
      for (const auto& f : *parsed.filters) {
        const auto& ops = operators();
        // validate has already found f.op in this same table, so the search cannot end at
        // ops.end(); the dereference below depends on that call coming first.
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return o.first == f.op; });
        if (!op->second) badRequest(QStringLiteral("Unsupported filter operator: ") + f.op);
        ui::VadavuvFilter filter;
        filter.id = Uuid().v1();
        filter.metric = f.field;
        filter.comparison = *op->second;
        filter.values = {f.value};
        options.filters.push_back(std::move(filter));
      }
    }
    if (parsed.rollup) {
      options.rollupType = rollupType(parsed.rollup->first);
      options.rollupTimeframe = rollupTimeframe(parsed.rollup->second);
    }
  } catch (const ApiException& e) {
    getLogger().warning(QStringLiteral("HTTP API: Query validation error: ") + e.error().message);
    throw;
  }
  options.performDateCombining = true;
  // A whole history's roll-up may come as a table: each row is made only as it is written.
  options.tableRows = true;
  // The cast loses nothing, because validate has held the limit to 1 through 10000.
  if (parsed.limit) options.limit = static_cast<int>(*parsed.limit);
  Json rows = Json::array();
  QStringList integrations;
  try {
    if (!services.query) throw std::runtime_error("the metric query engine is not available");
    const auto result = services.query(parsed.metrics, {parsed.start.toQDateTime(), parsed.end.toQDateTime()}, options);
    // A part that failed (a custom metric's script timed out or ran out of memory) leaves its
    // values out: an answer without them is no success.
    if (!result.errors.empty()) {
      // Every error is gathered, not just the first, with its domain in front where it has one.
      // The throw lands in the std::exception handler below and discards the partial rows.
      QStringList texts;
      for (const auto& e : result.errors) texts << (e.domain.isEmpty() ? e.message : e.domain + QStringLiteral(": ") + e.message);
      throw std::runtime_error(texts.join(QStringLiteral("; ")).toStdString());
    }
    // A result may carry plain rows, a table or both; plain rows come first in the answer.
    for (const Json& row : result.rows) rows.push_back(withIsoDateTimes(row));
    if (result.table)
      for (std::size_t r = 0; r < result.table->rowCount(); ++r) rows.push_back(withIsoDateTimes(result.table->row(r, 0)));
    if (services.integrationsWithData) integrations = services.integrationsWithData();
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, the base of bad_alloc, or lack
    // of memory would be answered as an internal server error.
    throw;  // answered 503: the query may succeed once memory is free
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("HTTP API: Query execution failed"), QString::fromUtf8(e.what()));
    throw ApiException(ApiError::internalServerError(QStringLiteral("Query execution failed"), QString::fromUtf8(e.what())));
  }
  const qint64 elapsed = timer.elapsed();
  getLogger().debug(
      QStringLiteral("HTTP API: Query completed successfully in %1ms, returned %2 data points").arg(elapsed).arg(rows.size()));
  Json body = Json::object();
  body["success"] = true;
  // Read before the move on the next line, after which rows no longer holds the data to count.
  const auto count = rows.size();
  body["data"] = std::move(rows);
  Json names = Json::array();
  for (const QString& i : integrations) names.push_back(i.toStdString());
  body["metadata"] = Json{{"queryTime", elapsed}, {"dataPoints", count}, {"integrations", std::move(names)}};
  return ApiResponse::json(200, body);
}

}  // namespace vadavuv::local_http_api
