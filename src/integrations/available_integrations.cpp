/*
 * Describes the data sources the application can draw on and finds out which are connected and
 * which have stored data. The descriptor subclasses only fill the fields of AvailableIntegration
 * and add none, so they can be copied into the base type without losing anything; the kind field
 * still tells them apart. Lookups by name walk a freshly built registry list. Connection status
 * comes from sign-in, while the database probe looks only at stored rows, so the two can disagree
 * about a source. CachedIntegrationsProbe puts a short time window in front of that probe.
 */
#include "integrations/available_integrations.h"

#include <QDateTime>

#include "data/table/database.h"
#include "utils/json.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::integrations {

AvailableIntegration::AvailableIntegration(IntegrationKind kind, QString name, QString displayName, QString url,
                                           QString description, char32_t icon, QStringList methods)
    : kind_(kind),
      name_(std::move(name)),
      displayName_(std::move(displayName)),
      url_(std::move(url)),
      description_(std::move(description)),
      icon_(icon),
      methods_(std::move(methods)) {}

// Mixes the same four strings that operator== compares, so equal descriptors get equal hashes. A
// field added to one must be added to the other. The shifts of the running seed make the order of
// the parts count.
std::size_t AvailableIntegration::hash() const {
  std::size_t seed = qHash(name_);
  for (const QString* part : {&displayName_, &url_, &description_}) {
    seed ^= qHash(*part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}

QString AvailableIntegration::toString() const {
  // The four-argument arg() fills all places in one pass, so a "%1" inside a description is not
  // replaced in turn.
  return QStringLiteral("AvailableIntegration(name: %1, displayName: %2, url: %3, description: %4)")
      .arg(name_, displayName_, url_, description_);
}

// The name given here must match the key in getAvailableIntegrationsMap and the name sign-in
// reports, because isIntegrationActive compares against it.
PolarIntegration::PolarIntegration()
    : AvailableIntegration(IntegrationKind::polar, QStringLiteral("polar"), QStringLiteral("Polar Flow"),
                           QStringLiteral("https://flow.polar.com"),
                           QStringLiteral("Polar integration works through Polar Accesslink."), 57400,
                           {QStringLiteral("Web OAuth")}) {}

OuraIntegration::OuraIntegration()
    : AvailableIntegration(IntegrationKind::oura, QStringLiteral("oura"), QStringLiteral("Oura"),
                           QStringLiteral("https://ouraring.com"),
                           QStringLiteral("Oura is a ring that tracks your sleep and activity. Connect with OAuth to "
                                          "sync your data."),
                           58049, {QStringLiteral("Web OAuth")}) {}

GarminIntegration::GarminIntegration()
    : AvailableIntegration(IntegrationKind::garmin, QStringLiteral("garmin"), QStringLiteral("Garmin Connect"),
                           QStringLiteral("https://connect.garmin.com"),
                           QStringLiteral("Garmin Connect is your one-stop source for health and fitness data. Connect "
                                          "with web OAuth to sync your data."),
                           57400, {QStringLiteral("Web OAuth")}) {}

IntervalsIntegration::IntervalsIntegration()
    : AvailableIntegration(IntegrationKind::intervals, QStringLiteral("intervals"), QStringLiteral("Intervals.icu"),
                           QStringLiteral("https://intervals.icu"),
                           QStringLiteral("Intervals.icu is a comprehensive training platform. Connect using your "
                                          "personal API key to sync training activities and wellness data."),
                           57400, {QStringLiteral("Personal Access Token")}) {}

// Not part of the registry list; integrationByName builds it on its own path.
AppleHealthIntegration::AppleHealthIntegration()
    : AvailableIntegration(IntegrationKind::appleHealth, QStringLiteral("apple_health"), QStringLiteral("Apple Health"),
                           QStringLiteral("https://developer.apple.com/health-fitness/"),
                           QStringLiteral("Import your health and fitness data directly from Apple Health. Supports "
                                          "sleep, workouts, heart rate, and activity data."),
                           57586, {QStringLiteral("Direct Import")}) {}

VadavuvIntegration::VadavuvIntegration()
    : AvailableIntegration(IntegrationKind::vadavuv, QStringLiteral("vadavuv"), QStringLiteral("Vadavuv"),
                           QStringLiteral("https://vadavuv.com"),
                           QStringLiteral("Vadavuv is a comprehensive sports analytics platform. This represents the "
                                          "core app functionality and data."),
                           57780, {QStringLiteral("Direct")}) {}

// Ignores the argument because the enum has a single value. A second value needs a branch here and
// in toJson, which writes its own literal.
QString integrationMethodText(IntegrationMethod) { return QStringLiteral("IntegrationMethod.oauth"); }

QString IntegrationWithMethod::toJson() const {
  Json map = Json::object();
  map["name"] = name.toStdString();
  map["method"] = "oauth";
  return QString::fromStdString(map.dump());
}

QString IntegrationWithMethod::toString() const {
  return QStringLiteral("IntegrationWithMethod(name: %1, method: %2)").arg(name, integrationMethodText(method));
}

// A vector of pairs rather than a map, so the order written here is the order callers see. Keys
// must be unique, since lookups stop at the first match.
std::vector<std::pair<QString, AvailableIntegration>> getAvailableIntegrationsMap() {
  return {{QStringLiteral("polar"), PolarIntegration()},
          {QStringLiteral("oura"), OuraIntegration()},
          {QStringLiteral("garmin"), GarminIntegration()},
          {QStringLiteral("intervals"), IntervalsIntegration()},
          {QStringLiteral("vadavuv"), VadavuvIntegration()}};
}

// A separate list with its own order, without the system's own source; a new connectable
// integration has to be entered here as well as in the map.
std::vector<AvailableIntegration> getAvailableIntegrations() {
  return {OuraIntegration(), PolarIntegration(), GarminIntegration(), IntervalsIntegration()};
}

// Repeats the keys of getAvailableIntegrationsMap in the same order; the two are kept in step by
// hand.
QStringList getIntegrationNames() {
  return {QStringLiteral("polar"), QStringLiteral("oura"), QStringLiteral("garmin"), QStringLiteral("intervals"),
          QStringLiteral("vadavuv")};
}

QString getIntegrationDisplayName(const QString& name) {
  // The temporary list lives until the loop ends, so the references into it hold, and the return
  // copies the text out. "garmin" gives "Garmin Connect".
  for (const auto& [key, integration] : getAvailableIntegrationsMap()) {
    if (key == name) return integration.displayName();
  }
  return name;
}

std::optional<AvailableIntegration> integrationByName(const QString& name) {
  for (const auto& [key, integration] : getAvailableIntegrationsMap()) {
    if (key == name) return integration;
  }
  if (name == QLatin1String("apple_health")) return AppleHealthIntegration();
  return std::nullopt;
}

// The switch names each kind and has no default, which lets a compiler warn when a new kind is not
// handled. Only the kinds that break out of it depend on sign-in.
bool isIntegrationActive(const AvailableIntegration& integration, ConnectedIntegrationsSource* signIn) {
  switch (integration.kind()) {
    case IntegrationKind::vadavuv:
      return true;
    case IntegrationKind::intervals:
    case IntegrationKind::appleHealth:
      return false;
    case IntegrationKind::polar:
    case IntegrationKind::garmin:
    case IntegrationKind::oura:
      break;
  }
  if (!signIn) return false;
  // A sign-in that throws is logged and counts as not connected, so a page asking for the status
  // gets an answer instead of an exception.
  try {
    const auto active = signIn->activeIntegrations();
    if (!active) return false;
    for (const auto& entry : *active) {
      if (entry.name == integration.name()) return true;
    }
    return false;
  } catch (const std::exception& error) {
    getLogger().warning(QStringLiteral("Failed to check integration status for ") + integration.name(),
                        QString::fromUtf8(error.what()));
    return false;
  }
}

namespace {

// SQL cannot bind a table name as a parameter, so it is put into the text; the names come from the
// literals in getIntegrationsBasedOnDbData. LIMIT 1 ends the query at the first row.
bool integrationsProbeTableHasRow(db::Database& database, const char* table) {
  return !database.select(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QLatin1String(table))).empty();
}

bool integrationsProbeHasSession(db::Database& database, const QString& integration) {
  return !database.select(QStringLiteral("SELECT 1 FROM training_sessions WHERE integration = ? LIMIT 1"), {integration})
              .empty();
}

// Every query runs before anything is decided, so a failing table fails the whole probe.
bool integrationsProbeAny(db::Database& database, std::initializer_list<const char*> tables,
                          std::optional<QString> sessionIntegration = std::nullopt) {
  bool found = false;
  // The call stands left of || so that it runs even when found is already true. Swapped,
  // short-circuiting would skip the later tables.
  for (const char* table : tables) found = integrationsProbeTableHasRow(database, table) || found;
  if (sessionIntegration) found = integrationsProbeHasSession(database, *sessionIntegration) || found;
  return found;
}

}  // namespace

// Oura and Polar are judged by their own tables alone, Garmin and Apple Health by tables or
// training sessions, Intervals.icu by sessions alone. A full answer takes 17 queries, whether or
// not there is data.
QStringList getIntegrationsBasedOnDbData(db::Database& database) {
  const bool oura = integrationsProbeAny(
      database, {"oura_sleeps", "oura_activity_summary", "oura_stress_entities", "oura_sensing_entities"});
  const bool polar = integrationsProbeAny(
      database, {"polar_sleeps", "polar_activity_summary", "polar_cardio_load_entities", "polar_sensing_entities"});
  const bool garmin = integrationsProbeAny(
      database, {"garmin_sleeps", "garmin_daily_activity_entities", "garmin_stress_entities"}, QStringLiteral("garmin"));
  const bool intervals = integrationsProbeAny(database, {}, QStringLiteral("intervals"));
  const bool appleHealth =
      integrationsProbeAny(database, {"apple_health_sleeps", "apple_health_vitals", "apple_health_activities"},
                           QStringLiteral("apple_health"));
  // Built only after all five probes have returned, so a query that throws leaves the caller with
  // no partial list.
  QStringList names;
  if (oura) names << QStringLiteral("oura");
  if (polar) names << QStringLiteral("polar");
  if (garmin) names << QStringLiteral("garmin");
  if (intervals) names << QStringLiteral("intervals");
  if (appleHealth) names << QStringLiteral("apple_health");
  return names;
}

// An empty function means the system clock; passing one lets the caller control the passing of
// time.
CachedIntegrationsProbe::CachedIntegrationsProbe(std::function<qint64()> nowMs)
    : nowMs_(nowMs ? std::move(nowMs) : [] { return QDateTime::currentMSecsSinceEpoch(); }) {}

QStringList CachedIntegrationsProbe::get(db::Database& database) {
  const qint64 now = nowMs_();
  // The limit itself still counts as fresh: after a probe at 100,000 ms, a call at 130,000 returns
  // the kept list and one at 130,001 queries again. A clock set back also keeps the list.
  if (probeStart_ && *probeStart_ >= now - 30'000) return last_;
  // The window opens before the queries run. If they throw, last_ stays as it was, and calls in
  // the next 30 seconds return it, empty if no probe has succeeded yet.
  probeStart_ = now;
  last_ = getIntegrationsBasedOnDbData(database);
  return last_;
}

}  // namespace vadavuv::integrations
