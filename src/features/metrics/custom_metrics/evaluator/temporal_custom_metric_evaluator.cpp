/*
 * Computes the values of user-defined metrics, either for the days of a date range or for one
 * date. On the range path, data points are merged into one row per calendar day, the requested
 * metrics are sorted so that dependencies come first, and each metric writes its value into the
 * day rows, where later metrics read it. On the single-date path, the values gathered so far are
 * handed to each script as part of its input. Formula metrics are computed on the range path only;
 * session scripts first have their rows completed with the metrics they use, which can lead back
 * into the range path. The sorting step refuses circular references, and that is what ends this
 * mutual recursion.
 */
#include "features/metrics/custom_metrics/evaluator/temporal_custom_metric_evaluator.h"

#include "core/data/row_date.h"
#include "features/metrics/custom_metrics/evaluator/custom_metric_evaluator.h"
#include "features/metrics/custom_metrics/repository/custom_metric_repository.h"
#include "vadavuv_logger/log_manager.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

namespace vadavuv::metrics {

namespace {

// Ranges here are half-open and built from this step: one day is [start, start + 86'400 s).
constexpr qint64 kDaySeconds = 86'400;

// The stored metrics by name, the first of a name winning; found in constant time however
// many there are.
class StoredMetrics {
 public:
  // Keeps pointers into the given vector, so that vector must outlive this object and must not be
  // resized meanwhile. The contains check makes the first of two equal names win; insert alone
  // would let the later one replace it.
  explicit StoredMetrics(const std::vector<CustomMetric>& stored) {
    byName_.reserve(static_cast<qsizetype>(stored.size()));
    for (const auto& m : stored)
      if (!byName_.contains(m.name)) byName_.insert(m.name, &m);
  }
  // Null for a name that is not a stored custom metric; callers use this to tell custom metrics
  // from plain data keys.
  const CustomMetric* find(const QString& name) const { return byName_.value(name, nullptr); }

 private:
  QHash<QString, const CustomMetric*> byName_;
};

// The result points into the given vector. Null covers both a metric without a script id and an id
// that matches no script.
const CustomVadavuvScript* scriptWithId(const std::vector<CustomVadavuvScript>& scripts, const std::optional<QString>& id) {
  if (!id) return nullptr;
  for (const auto& s : scripts)
    if (s.id == *id) return &s;
  return nullptr;
}

// The names a metric needs computed before it: its formula's variables or its script's used metrics.
QStringList customMetricDependencies(const CustomMetric& metric, const std::vector<CustomVadavuvScript>& scripts) {
  // For "custom.a + custom.b * custom.a" the answer is custom.a, custom.b. Plain metric names are
  // returned as well; resolveDependencyOrder passes over those that are not stored.
  if (metric.type == CustomMetricType::calculation) {
    try {
      // A formula that does not parse must not break the ordering of the other metrics, so it
      // counts as having no dependencies and evaluateWith reports it later.
      return CustomMetricEvaluator().extractVariables(metric.expression);
    } catch (const std::exception&) {
      return {};  // reported when the formula is evaluated
    }
  }
  if (metric.type == CustomMetricType::script) {
    const CustomVadavuvScript* script = scriptWithId(scripts, metric.scriptId);
    if (!script) {
      // The missing script is only logged here; the metric still gets its place in the order, and
      // its evaluation raises the error.
      getLogger().warning(QStringLiteral("Script not found for metric ") + metric.name);
      return {};
    }
    // Repeats are dropped and the script's own order is kept, since that order decides the
    // sequence in which dependencies are entered.
    QStringList deps;
    for (const auto& m : script->usedMetrics)
      if (!deps.contains(m)) deps << m;
    return deps;
  }
  return {};
}

// Rows per calendar day in first-seen order, each with an index of its keys: a row object finds
// and adds a key by scanning its list, so thousands of metrics would cost their square per row.
class DayTable {
 public:
  // Gives the row of a day, creating an empty one if needed. rows_.size() is read before the
  // append, so it is the position the new row will take. Rows are only ever appended, so an index
  // handed out stays valid until take(). The day must already be cut to its date, because the key
  // is its exact microsecond count.
  std::size_t rowFor(const DateTime& day) {
    auto [it, inserted] = index_.try_emplace(day.microseconds(), rows_.size());
    if (inserted) {
      rows_.push_back(Json::object());
      keys_.emplace_back();
    }
    return it->second;
  }
  // Unlike rowFor, never creates a row, so callers can use it to discard results for days the
  // table does not hold.
  std::optional<std::size_t> find(const DateTime& day) const {
    const auto it = index_.find(day.microseconds());
    return it == index_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
  }
  bool empty(std::size_t row) const { return rows_[row].empty(); }
  // The pointer leads into the row's own list; a later set on the same row may move that list, so
  // read the value before writing.
  const Json* get(std::size_t row, const std::string& key) const {
    const auto it = keys_[row].find(key);
    return it == keys_[row].end() ? nullptr : &(rows_[row].get_ref<const Json::object_t&>().begin() + it->second)->second;
  }
  // Rule kept here: keys_[row] maps each key to its position in the row's list. In a row with
  // "date" and "a", a new key "b" is indexed at 2, the size before the append. The append skips
  // the duplicate check, so it relies on the index being current.
  void set(std::size_t row, const std::string& key, Json value) {
    auto& object = rows_[row].get_ref<Json::object_t&>();
    const auto [it, inserted] = keys_[row].try_emplace(key, object.size());
    if (inserted) object.emplace_back(key, std::move(value));  // the list's own append: no scan
    else (object.begin() + it->second)->second = std::move(value);
  }
  // For code that changes the rows themselves (session scripts): the key indexes are made again.
  std::vector<Json>& rowsToChange() {
    // get and set do not look at this flag. Whoever takes the rows this way must call reindex()
    // before using either of them again.
    stale_ = true;
    return rows_;
  }
  void reindex() {
    if (!stale_) return;
    // Rebuilds only the key positions. The day index is left as it is, so code that changed the
    // rows must have kept their number and order. A row that is no longer an object is emptied
    // first, because get_ref on another type would throw.
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      keys_[r].clear();
      if (!rows_[r].is_object()) rows_[r] = Json::object();
      const auto& object = rows_[r].get_ref<const Json::object_t&>();
      for (std::size_t i = 0; i < object.size(); ++i) keys_[r].try_emplace((object.begin() + i)->first, i);
    }
    stale_ = false;
  }
  // Moves the rows out while the indexes stay behind, so this has to be the last use of the table.
  std::vector<Json> take() { return std::move(rows_); }

 private:
  std::vector<Json> rows_;
  std::vector<std::unordered_map<std::string, std::size_t>> keys_;
  std::unordered_map<qint64, std::size_t> index_;
  bool stale_ = false;
};

// The end is exclusive: from 1 March 00:00 to 3 March 00:00 gives 1 and 2 March. An empty or
// reversed range gives no days.
std::vector<DateTime> daysOfRange(const DateTimeRange& range) {
  std::vector<DateTime> days;
  DateTime at = DateTime::fromQDateTime(range.start);
  const DateTime end = DateTime::fromQDateTime(range.end);
  while (at.isBefore(end)) {
    days.push_back(at.dateOnly());
    at = at.plusSeconds(kDaySeconds);
  }
  return days;
}

// The lenient way to read a row's day: a row that is no object, has no date or has unreadable date
// text yields nothing instead of an exception. A returned day also tells the caller that the row
// is an object, so its entries can be iterated by key.
std::optional<DateTime> customRowDay(const Json& row) {
  if (!row.is_object()) return std::nullopt;
  try {
    if (const auto d = core::getSuitableDateTimeFromDataPoint(row)) return d->dateOnly();
  } catch (const core::RowDateError&) {
  }
  return std::nullopt;
}

QString customIsoText(const DateTime& at) { return at.toQDateTime().toString(Qt::ISODateWithMs); }

// A declared result variable ("custom.dist_km") in a script's result map: under its own name or,
// as a script most often writes it and its test run shows it, under the bare one ("dist_km").
const Json* customResultValue(const Json& result, const QString& variable) {
  // The full name is tried first, so it wins when a script returns both "custom.dist_km" and
  // "dist_km". The pointer leads into the result map, which must outlive its use.
  if (!result.is_object()) return nullptr;
  if (const auto it = result.find(variable.toStdString()); it != result.end()) return &*it;
  if (!variable.startsWith(kCustomPrefix)) return nullptr;
  if (const auto it = result.find(withoutCustomPrefix(variable).toStdString()); it != result.end()) return &*it;
  return nullptr;
}

// The script's declared results found in the map, and the one its metric's expression names
// also under the metric's own name.
Json customCopyResultVariables(const CustomVadavuvScript& script, const CustomMetric& metric, const Json& result) {
  // Only declared variables pass; other keys the script returned are dropped. Declared ones are
  // stored under their full name even if the script used the bare one.
  Json out = Json::object();
  if (!result.is_object()) return out;
  for (const QString& variable : script.resultQueryableVariables)
    if (const Json* value = customResultValue(result, variable)) out[variable.toStdString()] = *value;
  // With metric "custom.run" and expression "custom.dist_km", a found custom.dist_km of 12 is also
  // stored as custom.run = 12. If the script did not return that variable, no entry is made for
  // the metric.
  if (metric.name.startsWith(kCustomPrefix) && !metric.expression.isEmpty()) {
    for (const QString& variable : script.resultQueryableVariables) {
      if (variable != metric.expression) continue;
      const auto it = out.find(variable.toStdString());
      if (it == out.end()) continue;
      // The value is copied first, because adding a new key may move the entries and with them the
      // one the iterator refers to.
      out[metric.name.toStdString()] = Json(*it);
      break;
    }
  }
  return out;
}

// Rows indexed by calendar day, the later row of a day winning; rows without a date dropped.
std::unordered_map<qint64, Json> customRowsByDay(const core::QueryRows& rows) {
  // Rows are copied, so the map stays usable after the input is gone; callers pass temporary query
  // results.
  std::unordered_map<qint64, Json> out;
  for (const Json& row : rows)
    if (const auto day = customRowDay(row)) out[day->microseconds()] = row;
  return out;
}

QString customErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

// Each collaborator may be empty: a missing store counts as an empty list, a missing script
// evaluator is replaced by one that answers with a reason, and a missing query yields no rows.
TemporalCustomMetricEvaluator::TemporalCustomMetricEvaluator(std::shared_ptr<AbstractCustomMetricRepository> metrics,
                                                             std::shared_ptr<AbstractCustomScriptRepository> scripts,
                                                             std::shared_ptr<CustomScriptEvaluator> scriptEvaluator,
                                                             CustomMetricDataQuery query)
    : metrics_(std::move(metrics)), scripts_(std::move(scripts)), scriptEvaluator_(std::move(scriptEvaluator)),
      query_(std::move(query)) {}

// One custom metric among the used ones is enough for the longer window: training.distance with
// custom.load gives 180 days, training.distance alone gives 90.
int TemporalCustomMetricEvaluator::calculateRequiredHistoryDays(const CustomVadavuvScript& script) {
  for (const auto& m : script.usedMetrics)
    if (m.startsWith(kCustomPrefix)) return 180;
  return 90;
}

// Returns the requested names and the stored metrics they need, each once and after its
// dependencies. If custom.a uses custom.b, requesting custom.a gives custom.b, custom.a. Throws
// CustomMetricOrderError for a cycle, a requested metric that is not stored, or a chain that is
// too long.
QStringList TemporalCustomMetricEvaluator::resolveDependencyOrder(const std::vector<const CustomMetric*>& requested,
                                                                  const std::vector<CustomMetric>& stored,
                                                                  const std::vector<CustomVadavuvScript>& scripts) {
  // Depth first over an explicit stack, so a long chain of metrics naming each other needs no
  // call per link.
  const StoredMetrics byName(stored);
  // finished holds names already placed in the order; inProgress holds those whose frame is on the
  // stack. A name moves from the second to the first when its last dependency is done.
  QSet<QString> finished, inProgress;
  QStringList order;
  struct Frame {
    QString name;
    QStringList dependencies;
    qsizetype next = 0;
  };
  // Each frame remembers the next dependency to look at, which takes the place of a return address
  // in a recursive walk.
  std::vector<Frame> stack;
  const auto enter = [&](const QString& name) {
    // Two metrics may share a dependency: if a uses b and c, and both use d, the second visit to d
    // ends here and d is listed once.
    if (finished.contains(name)) return;
    // Meeting a name that is still open means it needs itself: for a using b using a, the second a
    // is caught here.
    if (inProgress.contains(name))
      throw CustomMetricOrderError(("Circular dependency detected involving metric: " + name).toStdString());
    inProgress.insert(name);
    const CustomMetric* metric = byName.find(name);
    if (!metric) throw CustomMetricOrderError(("Metric not found: " + name).toStdString());
    // Tested before the push, so the stack never holds more than kMaxCustomMetricReferenceDepth
    // frames.
    if (stack.size() >= kMaxCustomMetricReferenceDepth)
      throw CustomMetricOrderError(QStringLiteral("Metric %1 is reached through more than %2 custom metrics that use each other")
                                       .arg(name)
                                       .arg(kMaxCustomMetricReferenceDepth)
                                       .toStdString());
    stack.push_back(Frame{name, customMetricDependencies(*metric, scripts)});
  };
  for (const CustomMetric* m : requested) {
    enter(m->name);
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next < top.dependencies.size()) {
        // The name is taken as its own copy and the position advanced before entering, since a
        // push can relocate the frames.
        const QString dependency = top.dependencies.at(top.next++);
        if (byName.find(dependency)) enter(dependency);  // may grow the stack: top is not used after
        continue;
      }
      // The name is moved out first because the pop destroys the frame that top refers to.
      const QString name = std::move(top.name);
      stack.pop_back();
      inProgress.remove(name);
      finished.insert(name);
      order << name;
    }
  }
  return order;
}

// Errors fall into two groups. An ordering error or unreadable date text in a data point throws
// and ends the call; a failure of a single metric is collected in out.errors and the others go on.
// Rows come back in first-seen order, not sorted by date, and data days outside the range stay
// among them.
TemporalEvaluationOutcome TemporalCustomMetricEvaluator::evaluateWith(const std::vector<CustomMetric>& stored,
                                                                      const std::vector<CustomVadavuvScript>& scripts,
                                                                      const QStringList& metricNames,
                                                                      const DateTimeRange& range,
                                                                      const core::QueryRows& dataPoints) const {
  TemporalEvaluationOutcome out;
  const StoredMetrics byName(stored);
  const QSet<QString> wanted(metricNames.cbegin(), metricNames.cend());
  // Names that match no stored metric are passed over silently here, whereas evaluateForDate gives
  // up on them. The sequence follows the stored list, not metricNames.
  std::vector<const CustomMetric*> requested;
  for (const auto& m : stored)
    if (wanted.contains(m.name)) requested.push_back(&m);
  const QStringList order = resolveDependencyOrder(requested, stored, scripts);

  DayTable days;
  for (const Json& point : dataPoints) {
    if (!point.is_object()) continue;
    const auto date = core::getSuitableDateTimeFromDataPoint(point);  // unreadable date text ends the call
    if (!date) continue;
    const std::size_t row = days.rowFor(date->dateOnly());
    // Points of the same day are merged key by key, the later point winning: {a: 1, b: 2} followed
    // by {b: 3} leaves a = 1, b = 3.
    for (auto it = point.begin(); it != point.end(); ++it) days.set(row, it.key(), it.value());
  }
  const std::vector<DateTime> rangeDays = daysOfRange(range);
  // Gives each day of the range a row, so that constants and script results have somewhere to go.
  // Only a new, empty row receives the date entry; a row with data keeps its own.
  for (const DateTime& day : rangeDays) {
    const std::size_t row = days.rowFor(day);
    if (days.empty(row)) days.set(row, "date", core::dateTimeValue(day));
  }

  const std::optional<QString> scriptsUnavailable =
      scriptEvaluator_ ? scriptEvaluator_->unavailableReason() : std::optional<QString>(UnavailableScriptEvaluator::reason());
  // Equal texts are reported once, so ten script metrics without a script runner produce one
  // message instead of ten.
  const auto reportError = [&out](const QString& text) {
    if (!out.errors.contains(text)) out.errors << text;
  };

  const CustomMetricEvaluator formulas;
  // Keyed by script id and limited to this call, so nothing fetched here outlives it.
  std::map<QString, core::QueryRows> histories;
  // The order guarantees that the values a metric reads were written, or failed to be computed, in
  // an earlier round.
  for (const QString& name : order) {
    const CustomMetric* metric = byName.find(name);
    if (!metric) continue;
    if (metric->type == CustomMetricType::script) {
      if (scriptsUnavailable) {
        reportError(*scriptsUnavailable);
        continue;
      }
      try {
        const CustomVadavuvScript* script = scriptWithId(scripts, metric->scriptId);
        // Thrown to the handler below, which turns it into this metric's error text and moves on
        // to the next metric.
        if (!script) throw std::runtime_error(("Script not found for metric " + name + " with script ID " +
                                               metric->scriptId.value_or(QString())).toStdString());
        if (script->scriptType == ScriptType::date) {
          // One history per script and call, however many metrics it backs.
          auto cached = histories.find(script->id);
          if (cached == histories.end()) {
            const int window = calculateRequiredHistoryDays(*script);
            // For a 90-day window the start moves back by 90 * 86'400 = 7'776'000 seconds. The end
            // is extended by one day.
            const DateTimeRange historyRange{range.start.addSecs(-window * kDaySeconds), range.end.addSecs(kDaySeconds)};
            cached = histories.emplace(script->id, fetchHistoricalDataForScript(*script, historyRange)).first;
          }
          const auto result = scriptEvaluator_->evaluateScriptWithHistoricalData(*script, cached->second);
          // Any error discards the whole result of a date script, even if some rows came with it.
          if (!result.errors.isEmpty()) {
            getLogger().error(QStringLiteral("Date script evaluation errors: ") + result.errors.join(QStringLiteral(", ")));
            reportError(QStringLiteral("Date script evaluation failed: ") + result.errors.join(QStringLiteral(", ")));
            continue;
          }
          // Only a list can be spread over days by the dates of its elements; a single map writes
          // nothing on this path.
          if (!result.originalResult.is_array()) continue;
          for (const Json& element : result.originalResult) {
            // The history reaches back before the range, so a script may also answer for those
            // earlier days. Using find instead of rowFor keeps them from becoming new rows.
            const auto day = customRowDay(element);
            const auto row = day ? days.find(*day) : std::nullopt;
            if (!row) continue;
            for (const QString& variable : script->resultQueryableVariables) {
              const Json* value = customResultValue(element, variable);
              if (!value) continue;
              days.set(*row, variable.toStdString(), *value);
              // The metric's expression names the variable that is its value, so that variable is
              // stored twice: under its own name and under the metric's.
              if (!metric->expression.isEmpty() && metric->expression == variable) days.set(*row, name.toStdString(), *value);
            }
          }
        } else {
          // The day rows themselves, completed in place with the script's used metrics.
          const auto result = runSessionScript(stored, scripts, *script, days.rowsToChange());
          // Must come before the first set below, as the script run has added keys to the rows
          // without updating their positions.
          days.reindex();
          // Unlike for date scripts, an error does not discard the result: the rows that were
          // returned are still merged.
          if (!result.errors.isEmpty()) reportError(QStringLiteral("Script evaluation failed: ") + result.errors.join(QStringLiteral(", ")));
          if (!result.originalResult.is_array()) throw std::runtime_error("the script's result is not a list of maps");
          // The result variable the metric's expression names is also its value, as for date
          // scripts; otherwise a chart of the metric's own name would stay empty.
          const bool named = !metric->expression.isEmpty() && script->resultQueryableVariables.contains(metric->expression);
          // All keys of a returned row are taken over, not just the declared ones. If several
          // elements have the same day, the last one wins.
          for (const Json& element : result.originalResult) {
            const auto day = customRowDay(element);
            const auto row = day ? days.find(*day) : std::nullopt;
            if (!row) continue;
            for (auto it = element.begin(); it != element.end(); ++it) days.set(*row, it.key(), it.value());
            if (named)
              if (const Json* value = customResultValue(element, metric->expression)) days.set(*row, name.toStdString(), *value);
          }
        }
      } catch (const std::exception& e) {
        // Caught per metric, so one failing script leaves the rest of the order running. Metrics
        // that depend on it find no new value.
        const QString text = QStringLiteral("Failed to evaluate metric ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what());
        getLogger().error(text, QString::fromUtf8(e.what()));
        reportError(text);
      }
      continue;
    }
    if (metric->type != CustomMetricType::calculation) continue;
    std::optional<ParsedFormula> formula;
    try {
      // Parsed once per metric and evaluated once per day. A parse error costs this metric alone.
      formula = formulas.parse(metric->expression);
    } catch (const std::exception& e) {
      const QString text = QStringLiteral("Failed to evaluate calculation metric ") + name + QStringLiteral(": ") + QString::fromUtf8(e.what());
      getLogger().warning(text);
      reportError(text);
      continue;
    }
    const QStringList& variables = formula->variables();
    // The names are converted once, not again for each day.
    std::vector<std::string> keys;
    for (const QString& v : variables) keys.push_back(v.toStdString());
    // Reused from day to day, with values[i] belonging to variables[i], which is the order
    // evaluate expects.
    std::vector<double> values(keys.size(), 0.0);
    const std::string target = name.toStdString();
    // Only days of the range are computed; rows of data outside it keep what they had.
    for (const DateTime& day : rangeDays) {
      const auto row = days.find(day);
      if (!row) continue;
      bool anyValue = false;
      for (std::size_t i = 0; i < keys.size(); ++i) {
        // A missing or non-numeric input counts as 0 as long as another input is present: for a +
        // b with a = 5 and no b, the result is 5. With neither, the day gets no value.
        const Json* found = days.get(*row, keys[i]);
        if (found && core::isNumberValue(*found)) {
          values[i] = core::numberOf(*found);
          anyValue = true;
        } else {
          // Without this reset the number of the previous day would remain in the shared vector.
          values[i] = 0.0;
        }
      }
      // No invented values: a day without any of the formula's inputs stays empty.
      if (!keys.empty() && !anyValue) continue;
      // A formula without variables, such as 2 * 3, is not held back by the check above and writes
      // 6 on each day of the range.
      const double value = formula->evaluate(values.data());
      // Division by zero ends here: 4 / 0 is infinite and 0 / 0 is not a number. Nothing is
      // written, so a metric using this one finds no new value for the day.
      if (!std::isfinite(value)) continue;
      days.set(*row, target, value);
    }
  }
  out.rows = days.take();
  return out;
}

std::shared_ptr<CustomScriptEvaluator> TemporalCustomMetricEvaluator::scriptEvaluator() const {
  return scriptEvaluator_ ? scriptEvaluator_ : std::make_shared<UnavailableScriptEvaluator>();
}

core::QueryRows TemporalCustomMetricEvaluator::fetchHistoricalDataForScript(const CustomVadavuvScript& script,
                                                                            const DateTimeRange& range) const {
  // An empty answer is not an error here: the script then runs over no fetched rows.
  if (script.usedMetrics.isEmpty() || !query_) return {};
  return query_(script.usedMetrics, range);
}

// Loads the stores and hands over to runSessionScript. The caller's rows are changed in place. An
// exception from a store passes through to the caller, since loading happens before the part that
// catches.
CustomScriptEvaluateResult TemporalCustomMetricEvaluator::evaluateScriptReturningMapOnParameters(
    const CustomVadavuvScript& script, std::vector<Json>& parameters) const {
  const auto stored = metrics_ ? metrics_->getCustomMetrics() : std::vector<CustomMetric>{};
  const auto scripts = scripts_ ? scripts_->getScripts() : std::vector<CustomVadavuvScript>{};
  return runSessionScript(stored, scripts, script, parameters);
}

// Completes the rows with the script's used metrics, then runs the script over them. Plain and
// custom metrics are each fetched in one batch, with a slower per-date path if the batch throws.
// Standard exceptions become a result with an error text, so callers must look at errors; rows may
// already be partly completed by then.
CustomScriptEvaluateResult TemporalCustomMetricEvaluator::runSessionScript(const std::vector<CustomMetric>& stored,
                                                                           const std::vector<CustomVadavuvScript>& scripts,
                                                                           const CustomVadavuvScript& script,
                                                                           std::vector<Json>& parameters) const {
  const auto evaluator = scriptEvaluator();
  try {
    // Each dated row joins the group of its calendar day; the dates keep their repeats.
    std::vector<DateTime> dates;
    // Maps a day to the positions of its rows in parameters. Being ordered, it also makes the
    // batch path add precalculated values in ascending day order.
    std::map<qint64, std::vector<std::size_t>> groups;
    // Runs parallel to parameters; an empty entry marks a row without a usable date.
    std::vector<std::optional<DateTime>> rowDates(parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      std::optional<DateTime> at;
      try {
        if (parameters[i].is_object()) at = core::getSuitableDateTimeFromDataPoint(parameters[i]);
      } catch (const core::RowDateError&) {
      }
      if (!at) {
        // The row is not removed: it still goes to the script in its place, only without completed
        // metrics.
        getLogger().warning(QStringLiteral("Could not extract date from parameter: ") +
                            QString::fromStdString(parameters[i].dump()));
        continue;
      }
      rowDates[i] = at;
      const DateTime day = at->dateOnly();
      dates.push_back(day);
      groups[day.microseconds()].push_back(i);
    }
    // Without any date there is no batch range to form; front() and back() below need at least one
    // day.
    if (dates.empty()) return evaluator->evaluate(script, parameters, {});

    // Sorting has to come first because unique removes only neighbouring repeats: 3, 1, 3 March
    // becomes 1, 3 March.
    std::vector<DateTime> distinct = dates;
    std::sort(distinct.begin(), distinct.end(), [](const DateTime& a, const DateTime& b) { return a.microseconds() < b.microseconds(); });
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [](const DateTime& a, const DateTime& b) { return a.microseconds() == b.microseconds(); }),
                   distinct.end());
    // Runs from the first day to the midnight after the last: for 1 and 3 March, from 1 March to 4
    // March. The days in between are covered too.
    const DateTimeRange batch{distinct.front().toQDateTime(), distinct.back().toQDateTime().addSecs(kDaySeconds)};

    if (!script.usedMetrics.isEmpty()) {
      getLogger().debug(QStringLiteral("🐛 Batching query for %1 metrics across %2 unique dates: %3 - %4")
                            .arg(script.usedMetrics.size())
                            .arg(distinct.size())
                            .arg(distinct.front().toString(), distinct.back().toString()));
      try {
        const auto byDay = customRowsByDay(query_ ? query_(script.usedMetrics, batch) : core::QueryRows{});
        // Rows sharing a day all receive the same values, which replace any already present under
        // those names. A day the query did not return leaves its rows unchanged.
        for (const auto& [day, members] : groups) {
          const auto found = byDay.find(day);
          if (found == byDay.end()) continue;
          for (std::size_t i : members)
            for (const QString& metric : script.usedMetrics) {
              const auto it = found->second.find(metric.toStdString());
              if (it != found->second.end()) parameters[i][metric.toStdString()] = *it;
            }
        }
      } catch (const std::exception& e) {
        // One query per dated row and metric, reading only the first row of each answer. Nothing
        // inside this loop catches, so a query that throws here as well ends the run with the
        // error result at the bottom.
        getLogger().warning(QStringLiteral("Batched query failed, falling back to per-date queries: ") + customErrorText(e));
        for (std::size_t i = 0; i < parameters.size(); ++i) {
          if (!rowDates[i]) continue;
          const QDateTime at = rowDates[i]->toQDateTime();
          for (const QString& metric : script.usedMetrics) {
            const auto rows = query_ ? query_({metric}, {at, at.addSecs(kDaySeconds)}) : core::QueryRows{};
            if (rows.empty() || !rows.front().is_object()) continue;
            const auto it = rows.front().find(metric.toStdString());
            if (it != rows.front().end()) parameters[i][metric.toStdString()] = *it;
          }
        }
      }
    }

    // Custom metrics need a second pass, in which they are evaluated from their definitions;
    // repeats are dropped so each is evaluated once.
    QStringList customUsed;
    for (const QString& metric : script.usedMetrics)
      if (metric.startsWith(kCustomPrefix) && !customUsed.contains(metric)) customUsed << metric;
    std::vector<Json> preCalculated;
    // The value is stored under "value", the full name and the bare name: for custom.load, the
    // entry has "custom.load" and "load" as well.
    const auto addPreCalculated = [&preCalculated](const QString& metric, const DateTime& date, const Json& value) {
      Json entry = Json::object();
      entry["metric"] = metric.toStdString();
      entry["date"] = core::dateTimeValue(date);
      entry["value"] = value;
      entry["parameter_date"] = customIsoText(date).toStdString();
      entry[metric.toStdString()] = value;
      entry[withoutCustomPrefix(metric).toStdString()] = value;
      preCalculated.push_back(std::move(entry));
    };
    if (!customUsed.isEmpty()) {
      getLogger().debug(QStringLiteral("🐛 Batching custom metric evaluation for %1 metrics across %2 dates")
                            .arg(customUsed.size())
                            .arg(dates.size()));
      try {
        // evaluateWith and this method can call each other. Each evaluateWith call sorts its
        // metrics before running a script, so a metric that leads back to itself throws there
        // rather than recursing. No data points are passed, so its table starts with bare dated
        // rows for the batch.
        const auto byDay = customRowsByDay(evaluateWith(stored, scripts, customUsed, batch, {}).rows);
        for (const auto& [day, members] : groups) {
          const auto found = byDay.find(day);
          if (found == byDay.end()) continue;
          // Only dated rows enter a group, so the first member is certain to have a date.
          const DateTime date = rowDates[members.front()]->dateOnly();
          for (std::size_t i : members)
            for (const QString& metric : customUsed) {
              const auto it = found->second.find(metric.toStdString());
              if (it == found->second.end()) continue;
              parameters[i][metric.toStdString()] = *it;
              parameters[i][withoutCustomPrefix(metric).toStdString()] = *it;
              // A null is copied into the row but gets no precalculated entry. Two rows of one day
              // yield two entries, one for each row.
              if (!it->is_null()) addPreCalculated(metric, date, *it);
            }
        }
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Batched custom metric evaluation failed, falling back to per-date evaluation: ") +
                            customErrorText(e));
        for (std::size_t i = 0; i < parameters.size(); ++i) {
          if (!rowDates[i]) continue;
          try {
            // This path returns null for formulas, so it contributes only values from scripts. It
            // can also add metrics that customUsed does not list, because the dependencies
            // evaluated on the way are part of the answer.
            const Json values = evaluateForDate(stored, scripts, customUsed, rowDates[i]->toQDateTime()).values;
            for (auto it = values.begin(); it != values.end(); ++it) {
              if (it->is_null()) continue;
              const QString key = QString::fromStdString(it.key());
              parameters[i][it.key()] = it.value();
              if (key.startsWith(kCustomPrefix)) parameters[i][withoutCustomPrefix(key).toStdString()] = it.value();
              addPreCalculated(key, *rowDates[i], it.value());
            }
          } catch (const std::exception& inner) {
            // A failure here costs only this row its custom values; the remaining rows are still
            // tried.
            getLogger().warning(QStringLiteral("Could not evaluate custom metric dependencies for date ") +
                                rowDates[i]->toString() + QStringLiteral(": ") + customErrorText(inner));
          }
        }
      }
    }
    // The rows go over in their original order and number, undated ones included.
    return evaluator->evaluate(script, parameters, preCalculated);
  } catch (const std::exception& e) {
    // evaluateWith relies on this turning into a result: it has to rebuild its key positions right
    // after the call.
    getLogger().error(QStringLiteral("Error in temporal script evaluation: ") + customErrorText(e), customErrorText(e));
    return {Json::array(), {QStringLiteral("Temporal script evaluation error: ") + customErrorText(e)}, {}};
  }
}

// Runs a date script over the range plus its history window and returns the raw result. Other
// script types are refused with an error result, while an exception from the query reaches the
// caller.
CustomScriptEvaluateResult TemporalCustomMetricEvaluator::evaluateScriptForDateRange(const CustomVadavuvScript& script,
                                                                                     const DateTimeRange& range) const {
  if (script.scriptType != ScriptType::date) return {Json::array(), {QStringLiteral("Script is not a date-type script")}, {}};
  const int window = calculateRequiredHistoryDays(script);
  const core::QueryRows history = fetchHistoricalDataForScript(script, {range.start.addSecs(-window * kDaySeconds), range.end});
  DayTable days;
  for (const Json& row : history) {
    const auto day = customRowDay(row);
    if (!day) continue;
    // Several history rows of one day become one, the later row winning key by key.
    const std::size_t merged = days.rowFor(*day);
    for (auto it = row.begin(); it != row.end(); ++it) days.set(merged, it.key(), it.value());
  }
  // Days the history did not contain are appended behind it, so the rows are not necessarily in
  // date order: history for 1 and 3 March with a range of 1 to 4 March gives 1, 3, 2.
  for (const DateTime& day : daysOfRange(range)) {
    const std::size_t row = days.rowFor(day);
    if (days.empty(row)) days.set(row, "date", core::dateTimeValue(day));
  }
  return scriptEvaluator()->evaluateScriptWithHistoricalData(script, days.take());
}

// Standard exceptions are logged and answered with an empty result, so a caller cannot tell a
// failure from a date without values.
TemporalCustomMetricEvaluationResult TemporalCustomMetricEvaluator::evaluateCustomMetricsForDate(const QStringList& metricNames,
                                                                                                 const QDateTime& date) const {
  try {
    const auto stored = metrics_ ? metrics_->getCustomMetrics() : std::vector<CustomMetric>{};
    const auto scripts = scripts_ ? scripts_->getScripts() : std::vector<CustomVadavuvScript>{};
    return evaluateForDate(stored, scripts, metricNames, date);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error in temporal custom metric evaluation: ") + customErrorText(e));
    return {};
  }
}

// Evaluates the metrics and their stored dependencies for one date. A missing name or an ordering
// error empties the whole answer; a metric that fails during evaluation is merely left out.
TemporalCustomMetricEvaluationResult TemporalCustomMetricEvaluator::evaluateForDate(
    const std::vector<CustomMetric>& stored, const std::vector<CustomVadavuvScript>& scripts, const QStringList& metricNames,
    const QDateTime& date) const {
  const StoredMetrics byName(stored);
  const QSet<QString> wanted(metricNames.cbegin(), metricNames.cend());
  std::vector<const CustomMetric*> requested;
  for (const auto& m : stored)
    if (wanted.contains(m.name)) requested.push_back(&m);
  bool missing = false;
  // Goes through all the names before giving up, so each missing one is logged.
  for (const QString& name : metricNames) {
    if (byName.find(name)) continue;
    getLogger().error(QStringLiteral("Metric not found: ") + name);
    missing = true;
  }
  if (missing) return {};
  QStringList order;
  try {
    order = resolveDependencyOrder(requested, stored, scripts);
  } catch (const std::exception& e) {
    getLogger().error(customErrorText(e));
    return {};
  }
  TemporalCustomMetricEvaluationResult out;
  for (const QString& name : order) {
    const CustomMetric* metric = byName.find(name);
    if (!metric) continue;
    try {
      // Later metrics see the values of earlier ones.
      Json part = Json::object();
      if (metric->type == CustomMetricType::script) {
        part = evaluateScriptMetricForDate(*metric, date, scripts, out.values);
      } else {
        // The key is present with null rather than absent; runSessionScript skips such entries.
        part[name.toStdString()] = nullptr;  // formulas are computed on the range road only
      }
      for (auto it = part.begin(); it != part.end(); ++it) out.values[it.key()] = it.value();
    } catch (const std::exception& e) {
      // The values gathered so far are kept, and later metrics run without the failed one.
      getLogger().error(QStringLiteral("Failed to evaluate metric ") + name + QStringLiteral(": ") + customErrorText(e),
                        customErrorText(e));
    }
  }
  return out;
}

// Evaluates one script metric for one date and returns only its declared variables. Errors are
// logged and thrown on, which lets evaluateForDate drop this metric and continue.
Json TemporalCustomMetricEvaluator::evaluateScriptMetricForDate(const CustomMetric& metric, const QDateTime& date,
                                                                const std::vector<CustomVadavuvScript>& scripts,
                                                                const Json& currentValues) const {
  try {
    const CustomVadavuvScript* script = scriptWithId(scripts, metric.scriptId);
    if (!script)
      throw std::runtime_error(("Script not found for metric " + metric.name + " with script ID " +
                                metric.scriptId.value_or(QString())).toStdString());
    if (script->scriptType == ScriptType::date) return evaluateDateScriptWithHistoricalData(*script, metric, date, currentValues);
    Json base = Json::object();
    // The used metrics are optional input: if the query throws, the script still runs, with just
    // the target date and the values computed so far.
    if (!script->usedMetrics.isEmpty() && query_) {
      try {
        const auto rows = query_(script->usedMetrics, {date, date.addSecs(kDaySeconds)});
        if (!rows.empty() && rows.front().is_object()) base = rows.front();
      } catch (const std::exception& e) {
        getLogger().warning(QStringLiteral("Could not fetch base data for script: ") + customErrorText(e));
      }
    }
    // Filled from weakest to strongest, so later sources overwrite earlier ones. If the query
    // gives custom.load = 40 and an earlier metric computed 55, the script sees 55.
    Json input = Json::object();
    input["targetDate"] = customIsoText(DateTime::fromQDateTime(date)).toStdString();
    for (auto it = base.begin(); it != base.end(); ++it) input[it.key()] = it.value();
    if (currentValues.is_object())
      for (auto it = currentValues.begin(); it != currentValues.end(); ++it) input[it.key()] = it.value();
    const auto result = scriptEvaluator()->evaluateSingle(*script, input);
    if (!result.errors.isEmpty()) {
      getLogger().error(QStringLiteral("Script evaluation errors: ") + result.errors.join(QStringLiteral(", ")));
      throw std::runtime_error(("Script evaluation failed: " + result.errors.join(QStringLiteral(", "))).toStdString());
    }
    return customCopyResultVariables(*script, metric, result.originalResult);
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error evaluating script metric ") + metric.name + QStringLiteral(": ") + customErrorText(e));
    throw;
  }
}

// Runs a date script over the history before the date and the date's own day, then picks the
// result for that day.
Json TemporalCustomMetricEvaluator::evaluateDateScriptWithHistoricalData(const CustomVadavuvScript& script,
                                                                         const CustomMetric& metric, const QDateTime& date,
                                                                         const Json& currentValues) const {
  try {
    const int window = calculateRequiredHistoryDays(script);
    core::QueryRows history = fetchHistoricalDataForScript(script, {date.addSecs(-window * kDaySeconds), date.addSecs(kDaySeconds)});
    const DateTime target = DateTime::fromQDateTime(date);
    // Compared as whole days, so the time of day in date or in a row does not matter.
    const qint64 targetDay = target.dateOnly().microseconds();
    // Adds the values computed earlier to the first history row of the target day, or to a new row
    // if there is none. Existing keys of that row are overwritten.
    if (currentValues.is_object() && !currentValues.empty()) {
      Json* row = nullptr;
      for (Json& r : history) {
        const auto day = customRowDay(r);
        if (day && day->microseconds() == targetDay) {
          row = &r;
          break;
        }
      }
      Json fresh = Json::object();
      if (!row) {
        fresh["date"] = core::dateTimeValue(target);
        fresh["targetDate"] = customIsoText(target).toStdString();
      }
      Json& into = row ? *row : fresh;
      for (auto it = currentValues.begin(); it != currentValues.end(); ++it) into[it.key()] = it.value();
      // Appending may relocate the rows, but it happens only when row is null, so no pointer into
      // history is in use at that point.
      if (!row) history.push_back(std::move(fresh));
    }
    const auto result = scriptEvaluator()->evaluateScriptWithHistoricalData(script, history);
    if (!result.errors.isEmpty()) {
      getLogger().error(QStringLiteral("Date script evaluation errors: ") + result.errors.join(QStringLiteral(", ")));
      throw std::runtime_error(("Date script evaluation failed: " + result.errors.join(QStringLiteral(", "))).toStdString());
    }
    Json chosen = Json::object();
    // A single map is taken as the answer for the date without looking at any date in it. If a
    // list has no element for the day, chosen stays empty and no variables are returned.
    if (result.originalResult.is_object()) {
      chosen = result.originalResult;
    } else if (result.originalResult.is_array()) {
      // The elements of the date's day, a later one overwriting an earlier one.
      for (const Json& element : result.originalResult) {
        const auto day = customRowDay(element);
        if (!day || day->microseconds() != targetDay) continue;
        for (auto it = element.begin(); it != element.end(); ++it) chosen[it.key()] = it.value();
      }
    }
    return customCopyResultVariables(script, metric, chosen);
  } catch (const std::exception& e) {
    // Logged with the script's name, then thrown on; evaluateScriptMetricForDate adds the metric's
    // name in its own log line.
    getLogger().error(QStringLiteral("Error evaluating date script ") + script.name + QStringLiteral(": ") + customErrorText(e));
    throw;
  }
}

}  // namespace vadavuv::metrics
