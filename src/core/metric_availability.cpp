/*
 * Tells for a list of metric names whether stored data stands behind each. A name leads to its
 * domain's specs, whose table checks become one-row SELECT statements that the probe runs on
 * SQLite or DuckDB. A domain has data as soon as one integration's check passes; after that, at
 * most one field check narrows the answer. Answers are kept in hashes for one call, so metrics
 * that share a check do not repeat its query, and the next call asks the databases again.
 */
#include "core/metric_availability.h"

#include "core/query_row.h"
#include "data/duckdb/duckdb_service.h"
#include "data/table/database.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::core {

namespace {

TableCheck sqlite(const char* table) { return TableCheck{QString::fromLatin1(table), {}, {}, {}, DatabaseType::sqlite}; }

TableCheck samples(QStringList columns) {
  return TableCheck{QStringLiteral("training_samples"), {}, {}, std::move(columns), DatabaseType::duckdb};
}

// The question mark in the where text is filled from the list after it, so the two must change
// together. A lap counts when its session belongs to that integration and the given column is not
// null.
TableCheck intervalsLaps(const char* column) {
  return TableCheck{QStringLiteral("training_session_laps"),
                    QStringLiteral("session_id IN (SELECT id FROM training_sessions WHERE integration = ?)"),
                    {Json("intervals")},
                    {QString::fromLatin1(column)},
                    DatabaseType::sqlite};
}

ConditionalTableCheck suffix(const char* s, TableCheck check) {
  return ConditionalTableCheck{QString::fromLatin1(s), std::nullopt, std::move(check)};
}
ConditionalTableCheck contains(const char* s, TableCheck check) {
  return ConditionalTableCheck{std::nullopt, QString::fromLatin1(s), std::move(check)};
}

// Turns a check's argument into a type the SQL layer binds: booleans become 1 or 0, and a
// date-time's microseconds are divided down to whole seconds, so 1,999,999 gives 1. What fits no
// earlier case is bound as text.
db::SqlValue bound(const Json& v) {
  if (v.is_boolean()) return qint64(v.get<bool>() ? 1 : 0);
  if (v.is_number_integer()) return v.get<qint64>();
  if (v.is_number_float()) return v.get<double>();
  if (const auto dt = dateTimeOf(v)) return qint64(dt->microseconds() / 1'000'000);
  return valueText(v);
}

// Holds each part that changes the check's outcome, so checks with equal keys can share one
// answer. "hr_samples" and "hr_zone_" both give "training|training_samples|hr" and cost one query;
// laps checks differ in their last part, the column.
QString conditionalKey(const QString& domain, const TableCheck& c) {
  QString key = domain + QLatin1Char('|') + c.table;
  if (!c.where.trimmed().isEmpty()) key += QLatin1Char('|') + c.where;
  if (!c.whereArgs.empty()) {
    QStringList args;
    for (const Json& a : c.whereArgs) args << valueText(a);
    key += QLatin1Char('|') + args.join(QLatin1Char(','));
  }
  if (!c.notNullColumns.isEmpty()) key += QLatin1Char('|') + c.notNullColumns.join(QLatin1Char(','));
  return key;
}

}  // namespace

const std::map<QString, DomainMetricAvailabilitySpec>& metricAvailabilitySpecs() {
  // Built on the first call and constant afterwards, so references and pointers into it stay valid
  // while names are evaluated.
  static const std::map<QString, DomainMetricAvailabilitySpec> specs = [] {
    std::map<QString, DomainMetricAvailabilitySpec> m;
    m[QStringLiteral("sleep")].integrationChecks = {
        {QStringLiteral("oura"), {sqlite("oura_sleeps")}},
        {QStringLiteral("polar"), {sqlite("polar_sleeps")}},
        {QStringLiteral("garmin"), {sqlite("garmin_sleeps")}},
        {QStringLiteral("intervals"), {sqlite("intervals_sleeps")}},
        {QStringLiteral("apple_health"), {sqlite("apple_health_sleeps")}},
    };
    m[QStringLiteral("activity")].integrationChecks = {
        {QStringLiteral("oura"), {sqlite("oura_activity_summary")}},
        {QStringLiteral("polar"), {sqlite("polar_activity_summary")}},
        {QStringLiteral("garmin"), {sqlite("garmin_daily_activity_entities")}},
        {QStringLiteral("intervals"), {sqlite("intervals_activity_metrics")}},
        {QStringLiteral("apple_health"), {sqlite("apple_health_activities")}},
    };
    auto& training = m[QStringLiteral("training")];
    // These integrations share one table, so the where text with its bound argument is what tells
    // them apart; without it, a session from one would count for all.
    for (const char* integration : {"polar", "garmin", "oura", "intervals", "apple_health"}) {
      training.integrationChecks.push_back(
          {QString::fromLatin1(integration),
           {TableCheck{QStringLiteral("training_sessions"), QStringLiteral("integration = ?"),
                       {Json(integration)}, {}, DatabaseType::sqlite}}});
    }
    // Searched from the top, and the first entry that fits the field decides, so a narrow pattern
    // must stand before a wider one that also fits. Zone metrics are checked against the samples
    // they rest on: pace zones need a speed, heart rate zones an hr.
    training.conditionalChecks = {
        suffix("hr_samples", samples({QStringLiteral("hr")})),
        suffix("speed_samples", samples({QStringLiteral("speed")})),
        suffix("cadence_samples", samples({QStringLiteral("cadence")})),
        suffix("power_samples", samples({QStringLiteral("power")})),
        suffix("distance_samples", samples({QStringLiteral("distance")})),
        suffix("altitude_samples", samples({QStringLiteral("altitude")})),
        suffix("rr_samples", samples({QStringLiteral("rr_interval")})),
        suffix("position_samples", samples({QStringLiteral("latitude"), QStringLiteral("longitude")})),
        contains("hr_zone_", samples({QStringLiteral("hr")})),
        contains("pace_zone_", samples({QStringLiteral("speed")})),
        suffix("power_zones", samples({QStringLiteral("power")})),
        suffix("power_average", intervalsLaps("power_average")),
        suffix("power_max", intervalsLaps("power_max")),
    };
    m[QStringLiteral("stress")].integrationChecks = {
        {QStringLiteral("polar"), {sqlite("polar_cardio_load_entities")}},
        {QStringLiteral("oura"), {sqlite("oura_stress_entities")}},
        {QStringLiteral("garmin"), {sqlite("garmin_stress_entities")}},
        {QStringLiteral("intervals"), {sqlite("intervals_stresses")}},
    };
    m[QStringLiteral("sensing")].integrationChecks = {
        {QStringLiteral("polar"), {sqlite("polar_sensing_entities")}},
        {QStringLiteral("oura"), {sqlite("oura_sensing_entities")}},
        {QStringLiteral("intervals"), {sqlite("intervals_sensing_entities")}},
        {QStringLiteral("apple_health"), {sqlite("apple_health_vitals")}},
    };
    return m;
  }();
  return specs;
}

// Samples with the column "hr" give SELECT 1 FROM training_samples WHERE hr IS NOT NULL LIMIT 1;
// several columns must be filled in the same row. Table, where and column texts go in as they
// stand, and the values stay as placeholders. A where text with OR needs its own parentheses,
// since AND binds tighter when column conditions follow.
QString tableCheckSql(const TableCheck& check) {
  QStringList conditions;
  if (!check.where.trimmed().isEmpty()) conditions << check.where;
  for (const QString& c : check.notNullColumns) conditions << c + QStringLiteral(" IS NOT NULL");
  const QString clause = conditions.isEmpty() ? QString() : QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" AND "));
  return QStringLiteral("SELECT 1 FROM ") + check.table + QLatin1Char(' ') + clause + QStringLiteral(" LIMIT 1");
}

// A standard exception from either database is logged at debug level and counts as no data, so one
// failing table does not end the evaluation of the other names.
bool DatabaseAvailabilityProbe::passes(const TableCheck& check) {
  const QString sql = tableCheckSql(check);
  if (check.databaseType == DatabaseType::sqlite) {
    try {
      db::SqlArgs args;
      // The same test as in tableCheckSql: when the where text is left out of the statement, its
      // arguments must be left out too, or they would have no placeholders to fill.
      if (!check.where.trimmed().isEmpty())
        for (const Json& a : check.whereArgs) args.push_back(bound(a));
      return !database_.select(sql, args).empty();
    } catch (const std::exception& e) {
      getLogger().debug(QStringLiteral("Metric availability check failed for ") + check.table, QString::fromUtf8(e.what()));
      return false;
    }
  }
  if (!analytical_) {
    getLogger().debug(QStringLiteral("DuckDB service not registered - skipping table check for ") + check.table);
    return false;
  }
  if (!duck::isInitialized(analytical_.get())) {
    getLogger().debug(QStringLiteral("DuckDB service not initialized - skipping table check for ") + check.table);
    return false;
  }
  try {
    // The statement runs here without arguments, so a check on this database must carry no
    // placeholders; those made by samples() have an empty where text.
    return analytical_->executeWithConnection([&](duck::DuckDBConnection& c) { return !c.query(sql).rows.empty(); });
  } catch (const std::exception& e) {
    getLogger().debug(QStringLiteral("DuckDB metric availability check failed for ") + check.table,
                      QString::fromUtf8(e.what()));
    return false;
  }
}

// The result is keyed by the name as given, so a repeated name yields one entry and an empty list
// yields an empty result without a query.
QHash<QString, bool> evaluateMetricAvailability(const QStringList& names, AvailabilityProbe& probe) {
  QHash<QString, bool> domainResults, tableResults, conditionalResults, out;
  const auto& specs = metricAvailabilitySpecs();
  for (const QString& name : names) {
    if (name.startsWith(QLatin1String("custom.")) || !name.contains(QLatin1Char('.'))) {
      out.insert(name, true);
      continue;
    }
    // Readiness is scored from the stored nights: it has data when sleep has.
    const QString named = name.section(QLatin1Char('.'), 0, 0);
    const QString domain = named == QLatin1String("wellness") ? QStringLiteral("sleep") : named;
    const auto spec = specs.find(domain);
    if (spec == specs.end()) {
      // A domain without specs cannot be checked, so its metrics count as available rather than
      // being ruled out.
      out.insert(name, true);
      continue;
    }
    if (!domainResults.contains(domain)) {
      bool hasData = false;
      for (const auto& [integration, checks] : spec->second.integrationChecks) {
        for (const TableCheck& check : checks) {
          // The integration is part of the key because training checks share a table:
          // "polar.training.training_sessions" and "garmin.training.training_sessions" need
          // separate answers. The where text is not part of it, so within a domain an integration
          // should check a table in one way.
          const QString key = integration + QLatin1Char('.') + domain + QLatin1Char('.') + check.table;
          if (!tableResults.contains(key)) tableResults.insert(key, probe.passes(check));
          if (tableResults.value(key)) {
            hasData = true;
            break;
          }
        }
        if (hasData) break;
      }
      domainResults.insert(domain, hasData);
    }
    // Without domain data the field checks are skipped, which saves their queries.
    if (!domainResults.value(domain)) {
      out.insert(name, false);
      continue;
    }
    // Takes the second dotted part alone: "training.hr_zone_2.x" gives "hr_zone_2", so later parts
    // play no role in the match.
    const QString field = name.section(QLatin1Char('.'), 1, 1);
    const ConditionalTableCheck* match = nullptr;
    for (const auto& c : spec->second.conditionalChecks) {
      if ((c.metricSuffix && field.endsWith(*c.metricSuffix)) || (c.metricContains && field.contains(*c.metricContains))) {
        match = &c;
        break;
      }
    }
    if (!match) {
      out.insert(name, true);
      continue;
    }
    const QString key = conditionalKey(domain, match->check);
    if (!conditionalResults.contains(key)) conditionalResults.insert(key, probe.passes(match->check));
    out.insert(name, conditionalResults.value(key));
  }
  return out;
}

}  // namespace vadavuv::core
