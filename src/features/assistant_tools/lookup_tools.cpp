/*
 * Answers the assistant's lookup questions: sport types per integration, the metric catalogue, the
 * readiness score and one training session. Each tool factory returns a closure over the shared
 * services or hands them to workerTool. The sport types query runs on its caller's thread and
 * returns its Json directly, while the other three compute their answer in a workerTool step,
 * which gets its own services argument. Failures leave by different routes: the sport types and
 * metrics tools report an error, whereas readiness answers with a plain sentence and the session
 * lookup with a map whose success is false.
 */
#include "features/assistant_tools/assistant_tools.h"

#include "core/queryable_metrics_provider.h"
#include "data/table/database.h"
#include "core/canonical_metrics.h"
#include "features/assistant_tools/tool_support.h"
#include "features/assistant_tools/worker_tool.h"
#include "features/wellness/readiness/readiness_data_source.h"
#include "vadavuv_logger/log_manager.h"
#include "widget_spec/enum_json.h"
#include "widget_spec/vadavuv_queryable_metric.h"

#include <QDateTime>

#include <algorithm>
#include <set>

namespace vadavuv::assistant_tools {

// Walks objects and arrays to any depth and drops the entries whose key ends in "_samples",
// editing the value in place. A key such as "power_samples" goes together with everything below
// it, while plain "samples" stays because the underscore is part of the suffix. Scalars are left
// as they are.
void removeSamplePayloadFields(Json& value) {
  if (value.is_object()) {
    for (auto it = value.begin(); it != value.end();) {
      if (it.key().size() >= 8 && it.key().ends_with("_samples")) {
        // erase returns the iterator after the removed entry, so the loop must not advance again
        // here; an extra step would skip the next key or run past the end.
        it = value.erase(it);
      } else {
        removeSamplePayloadFields(it.value());
        ++it;
      }
    }
  } else if (value.is_array()) {
    for (auto& v : value) removeSamplePayloadFields(v);
  }
}

// Collects the distinct types per integration in memory, as the query itself returns one row per
// session. Rows (A, Run), (A, ride), (A, Run) give "A": ["Run", "ride"]. An empty table gives an
// empty object. An exception is logged and then passed on to the caller, not turned into an
// answer.
assistant::AgentTool getUsersSportTypesTool(std::shared_ptr<AssistantToolServices> services) {
  return [services](const Json&) -> Json {
    try {
      Json out = Json::object();
      // A vector of pairs keeps the integrations in the order the rows first name them; the set
      // inside each pair removes repeated types.
      std::vector<std::pair<QString, std::set<QString>>> byIntegration;
      const auto rows = services->requireDatabase().select(QStringLiteral(
          "SELECT integration, type FROM training_sessions WHERE integration IS NOT NULL AND type IS NOT NULL"));
      for (const auto& row : rows) {
        const auto* integration = std::get_if<QString>(&row.values()[0]);
        const auto* type = std::get_if<QString>(&row.values()[1]);
        // A cell that holds something other than text yields a null pointer from get_if, and its
        // row is skipped instead of failing the whole call.
        if (!integration || !type) continue;
        auto it = std::find_if(byIntegration.begin(), byIntegration.end(), [&](const auto& e) { return e.first == *integration; });
        // insert may move the vector's storage, so the iterator it returns replaces the old one
        // before the next line uses it.
        if (it == byIntegration.end()) it = byIntegration.insert(byIntegration.end(), {*integration, {}});
        it->second.insert(*type);
      }
      for (const auto& [integration, types] : byIntegration) {
        std::vector<QString> sorted(types.begin(), types.end());
        // Plain character codes: upper case before lower case.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
        Json list = Json::array();
        for (const auto& t : sorted) list.push_back(s(t));
        out[s(integration)] = std::move(list);
      }
      return out;
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error getting user sport types by integration"), errorText(e));
      throw;
    }
  };
}

namespace {

// The catalogue as one call reads it: a copy, so a worker may walk it.
struct MetricCatalogue {
  // all feeds the per-domain totals even when the listing is narrowed to available. availability
  // is keyed by the metric's variable and decides hasData.
  std::vector<ui::VadavuvQueryableMetric> all;
  std::vector<ui::VadavuvQueryableMetric> available;
  QHash<QString, bool> availability;
};

// As the provider loads it: the canonical metrics, those the stores can answer (unknown: yes).
MetricCatalogue catalogueFromStores(const std::function<QHash<QString, bool>(const QStringList&)>& availabilityOf) {
  // All names are gathered first so that the stores are asked once for the whole catalogue and not
  // once per metric.
  MetricCatalogue c;
  c.all = core::canonicalMetrics();
  QStringList names;
  for (const auto& m : c.all) names << m.variable;
  c.availability = availabilityOf(names);
  for (const auto& m : c.all)
    if (c.availability.value(m.variable, true)) c.available.push_back(m);
  return c;
}

// Filters the catalogue, groups what is left by domain and builds the answer with its summary
// sentence. It touches nothing but its two parameters, so it gives the same result on whichever
// thread it runs. An empty filter text counts the same as an absent one, and the filters add up: a
// metric must pass each one given.
Json metricsAnswer(const MetricCatalogue& catalogue, const Json& arguments) {
  const QString domain = optionalText(arguments, "domain").value_or(QString());
  const QString integration = optionalText(arguments, "integration").value_or(QString());
  const bool onlyAvailable = optionalBool(arguments, "onlyAvailable").value_or(true);
  const QString search = optionalText(arguments, "search").value_or(QString());
  // The domain is the part before the first dot: "sleep.deep.minutes" belongs to "sleep". A
  // variable without a dot is a domain of its own.
  auto domainOf = [](const QString& variable) {
    const int dot = variable.indexOf(QLatin1Char('.'));
    return dot < 0 ? variable : variable.left(dot);
  };
  const auto& source = onlyAvailable ? catalogue.available : catalogue.all;
  std::vector<ui::VadavuvQueryableMetric> kept;
  for (const auto& m : source) {
    if (!domain.isEmpty() && domainOf(m.variable).toLower() != domain.toLower()) continue;
    // A metric passes when at least one of its supported integrations equals the wanted one,
    // ignoring case. A metric that lists no integrations therefore drops out as soon as this
    // filter is set.
    if (!integration.isEmpty() &&
        std::none_of(m.supportedIntegrations.begin(), m.supportedIntegrations.end(),
                     [&](const QString& i) { return i.toLower() == integration.toLower(); }))
      continue;
    if (!search.isEmpty() && !m.variable.toLower().contains(search.toLower()) &&
        !m.description.toLower().contains(search.toLower()))
      continue;
    kept.push_back(m);
  }
  // Domains are listed in the order their first kept metric appears. A domain whose metrics were
  // all filtered out does not show up, and its total is not part of totalMetrics either.
  std::vector<QString> order;
  for (const auto& m : kept)
    if (std::find(order.begin(), order.end(), domainOf(m.variable)) == order.end()) order.push_back(domainOf(m.variable));
  const auto& availability = catalogue.availability;
  std::set<QString> active;
  Json domains = Json::object();
  qint64 totalAvailable = 0, totalMetrics = 0;
  QStringList summaryParts;
  for (const QString& d : order) {
    Json metrics = Json::array();
    qint64 available = 0;
    for (const auto& m : kept) {
      if (domainOf(m.variable) != d) continue;
      ++available;
      // A variable missing from the map reads as false here, although catalogueFromStores keeps it
      // as available. Such a metric can be listed with hasData false and an empty integrations
      // list.
      const bool hasData = availability.value(m.variable, false);
      std::vector<QString> integrations;
      // Integrations are named only for metrics with data, so the active set, and with it the
      // summary, leaves out those that merely could supply a metric.
      if (hasData) integrations = m.supportedIntegrations;
      std::sort(integrations.begin(), integrations.end());
      Json listed = Json::array();
      for (const auto& i : integrations) {
        listed.push_back(s(i));
        active.insert(i);
      }
      Json rollups = Json::array();
      for (auto r : m.validRollupTypes()) rollups.push_back(s(ui::enumName(r)));
      metrics.push_back(Json{{"variable", s(m.variable)},
                             {"description", s(m.description)},
                             {"hasData", hasData},
                             {"integrations", listed},
                             {"isIntraDay", m.isIntraDay},
                             {"isCategorizable", m.kind == ui::MetricKind::dimension},
                             {"kind", s(ui::enumName(m.kind))},
                             {"validRollups", rollups}});
    }
    // The total is counted over the unfiltered catalogue. If a domain has 10 metrics and the
    // search keeps 3, the answer shows available 3 and total 10.
    qint64 total = 0;
    for (const auto& m : catalogue.all)
      if (domainOf(m.variable) == d) ++total;
    domains[s(d)] = Json{{"metrics", metrics}, {"available", available}, {"total", total}};
    totalAvailable += available;
    totalMetrics += total;
    summaryParts << QStringLiteral("%1: %2 metrics").arg(d).arg(available);
  }
  Json activeList = Json::array();
  QStringList activeNames;
  for (const auto& i : active) {
    activeList.push_back(s(i));
    activeNames << i;
  }
  QString summary = QStringLiteral("You have %1 metrics with data").arg(totalAvailable);
  if (!activeNames.isEmpty()) summary += QStringLiteral(" from ") + activeNames.join(QStringLiteral(", "));
  summary += QStringLiteral(". ");
  if (!summaryParts.isEmpty()) summary += summaryParts.join(QStringLiteral(", ")) + QLatin1Char('.');
  return Json{{"domains", domains},
              {"totalAvailable", totalAvailable},
              {"totalMetrics", totalMetrics},
              {"activeIntegrations", activeList},
              {"summary", s(summary)}};
}

}  // namespace

// Chooses where the catalogue comes from before any work leaves the calling thread, then lets a
// worker filter it. Arguments or a provider that fail here are answered at once through done, and
// the return after fail keeps done from being called a second time by the worker.
assistant::AsyncAgentTool getUsersMetricsTool(std::shared_ptr<AssistantToolServices> services) {
  return [services](const Json& arguments, assistant::ToolDone done) {
    auto fail = [done](const std::exception& e) {
      getLogger().error(QStringLiteral("Error in getUsersMetricsTool"), errorText(e));
      done(assistant::ToolReply::error(errorText(e)));
    };
    // A loaded catalogue is copied here; otherwise the stores are asked on a worker, unless
    // only the provider can ask them (it loads on this thread).
    std::shared_ptr<MetricCatalogue> loaded;
    try {
      // The arguments are checked first, as the answer reads them.
      (void)optionalText(arguments, "domain");
      (void)optionalText(arguments, "integration");
      (void)optionalBool(arguments, "onlyAvailable");
      (void)optionalText(arguments, "search");
      core::QueryableMetricsProvider* provider = services->metricsProvider.get();
      if (!provider) throw std::runtime_error("The metric catalogue is not available");
      // The provider is used when it already holds its data, or when there is no
      // metricAvailability function for a worker to call. In the remaining case loaded stays null,
      // which tells the worker to build the catalogue itself.
      if (provider->isLoaded() || !services->metricAvailability) {
        if (!provider->isLoaded()) provider->initialize();
        loaded = std::make_shared<MetricCatalogue>(MetricCatalogue{provider->allMetrics(), provider->availableMetrics(), provider->metricAvailability()});
      }
    } catch (const std::exception& e) {
      fail(e);
      return;
    }
    // The shared pointer lets the closure be copied without copying the metric lists. workerTool
    // returns a tool, which is called right away with the same arguments and done.
    workerTool(services, [loaded](const AssistantToolServices& worker, const Json& a) -> WorkerStep {
      try {
        if (loaded) return answered(metricsAnswer(*loaded, a));
        if (!worker.metricAvailability) throw std::runtime_error("The metric catalogue is not available");
        return answered(metricsAnswer(catalogueFromStores(worker.metricAvailability), a));
      } catch (const std::exception& e) {
        getLogger().error(QStringLiteral("Error in getUsersMetricsTool"), errorText(e));
        throw;
      }
    })(arguments, done);
  };
}

// Formats the score as text for the assistant. An exception, including the one for a missing
// readiness source, is logged and answered as an ordinary text reply, so the caller sees a normal
// result and not a failed call.
assistant::AsyncAgentTool getReadinessTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json&) -> WorkerStep {
    try {
      const auto& source = worker.readiness;
      if (!source) throw std::runtime_error("Readiness is not available");
      const wellness::ReadinessScore r = wellness::calculateReadiness(*source, worker.currentTime().toQDateTime());
      // A factor without a value is printed as "unavailable", which keeps it apart from a real 0.
      auto factor = [](const std::optional<int>& v) { return v ? QString::number(*v) : QStringLiteral("unavailable"); };
      QString text = QStringLiteral("Readiness: %1/100 (%2)\n").arg(r.score).arg(wellness::readinessLevelLabel(r.level));
      if (!r.recommendation.isEmpty()) text += QStringLiteral("Recommendation: %1\n").arg(r.recommendation);
      text += QStringLiteral("\nFactors:\n");
      text += QStringLiteral("  Sleep: %1\n  HRV: %2\n  RHR: %3\n  TSB: %4\n")
                  .arg(factor(r.factors.sleep), factor(r.factors.hrv), factor(r.factors.restingHr), factor(r.factors.tsb));
      if (!r.insights.isEmpty()) {
        text += QStringLiteral("\nInsights:\n");
        for (const auto& i : r.insights) text += QStringLiteral("  - %1\n").arg(i);
      }
      while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
      return answered(s(text));
    } catch (const std::exception& e) {
      getLogger().error(QStringLiteral("Error in getReadinessTool"), errorText(e));
      return answered(s(QStringLiteral("Error retrieving readiness score: ") + errorText(e)));
    }
  });
}

namespace {

// Every way out of the try block is a map with success and message: a missing id, an unknown id
// and an internal error differ in their error text. The id is used exactly as given, without
// trimming.
Json sessionById(const AssistantToolServices& services, const Json& arguments) {
  getLogger().debug(QStringLiteral("Executing get training session by ID tool with args: ") + QString::fromStdString(arguments.dump()));
  try {
    const auto id = optionalText(arguments, "sessionId");
    if (!id || id->isEmpty())
      return Json{{"success", false}, {"error", "Missing or empty sessionId parameter"}, {"message", "Session ID is required to fetch training session data"}};
    getLogger().debug(QStringLiteral("Fetching training session with ID: ") + *id);
    if (!services.sessionMap) throw std::runtime_error("Training sessions are not available");
    auto map = services.sessionMap(*id);
    if (!map) {
      getLogger().info(QStringLiteral("Training session with ID %1 not found").arg(*id));
      return Json{{"success", false}, {"error", "Training session not found"}, {"message", "No training session found with the specified ID"}};
    }
    // The samples must go before the map is moved into the answer below. The map is a local
    // result, so cutting it down in place needs no extra copy.
    removeSamplePayloadFields(*map);
    getLogger().debug(QStringLiteral("Successfully retrieved training session with ID: %1 (samples excluded)").arg(*id));
    return Json{{"success", true},
                {"data", std::move(*map)},
                {"message", "Training session retrieved successfully (summary data only, no time-series samples)"}};
  } catch (const std::exception& e) {
    getLogger().error(QStringLiteral("Error in get training session by ID tool"), errorText(e));
    return Json{{"success", false}, {"error", s(errorText(e))}, {"message", "Failed to retrieve training session due to an internal error"}};
  }
}

}  // namespace

assistant::AsyncAgentTool getTrainingSessionByIdTool(std::shared_ptr<AssistantToolServices> services) {
  return workerTool(services, [](const AssistantToolServices& worker, const Json& arguments) { return answered(sessionById(worker, arguments)); });
}

}  // namespace vadavuv::assistant_tools
