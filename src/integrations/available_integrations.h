#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>


namespace vadavuv::db {
class Database;
}

namespace vadavuv::integrations {

// Which descriptor class a value is; the dispatcher and the pages choose by it.
enum class IntegrationKind { polar, oura, garmin, intervals, appleHealth, vadavuv };

// One outside data source (or the system's own). Equal by name, display name, address and
// description; icon and methods take no part.
class AvailableIntegration {
 public:
  IntegrationKind kind() const { return kind_; }
  const QString& name() const { return name_; }
  const QString& displayName() const { return displayName_; }
  const QString& url() const { return url_; }
  const QString& description() const { return description_; }
  // A Lucide glyph by its code point.
  char32_t icon() const { return icon_; }
  const QStringList& methods() const { return methods_; }

  bool operator==(const AvailableIntegration& other) const {
    return name_ == other.name_ && displayName_ == other.displayName_ && url_ == other.url_ &&
           description_ == other.description_;
  }
  bool operator<(const AvailableIntegration& other) const { return name_ < other.name_; }
  std::size_t hash() const;
  QString toString() const;

 protected:
  AvailableIntegration(IntegrationKind kind, QString name, QString displayName, QString url, QString description,
                       char32_t icon, QStringList methods);

 private:
  IntegrationKind kind_;
  QString name_;
  QString displayName_;
  QString url_;
  QString description_;
  char32_t icon_;
  QStringList methods_;
};

class PolarIntegration : public AvailableIntegration {
 public:
  PolarIntegration();
};
class OuraIntegration : public AvailableIntegration {
 public:
  OuraIntegration();
};
class GarminIntegration : public AvailableIntegration {
 public:
  GarminIntegration();
};
class IntervalsIntegration : public AvailableIntegration {
 public:
  IntervalsIntegration();
};
class AppleHealthIntegration : public AvailableIntegration {
 public:
  AppleHealthIntegration();
};
class VadavuvIntegration : public AvailableIntegration {
 public:
  VadavuvIntegration();
};

enum class IntegrationMethod { oauth };
QString integrationMethodText(IntegrationMethod method);

// A connected integration of the signed-in user.
struct IntegrationWithMethod {
  QString name;
  IntegrationMethod method = IntegrationMethod::oauth;

  bool operator==(const IntegrationWithMethod& other) const = default;
  QString toJson() const;
  QString toString() const;
};

// The signed-in user's connected integrations, as sign-in knows them: none while signed out
// (or before sign-in has started). Sign-in implements it.
class ConnectedIntegrationsSource {
 public:
  virtual ~ConnectedIntegrationsSource() = default;
  virtual std::optional<std::vector<IntegrationWithMethod>> activeIntegrations() = 0;
};

// "polar", "oura", "garmin", "intervals", "vadavuv", each a fresh descriptor.
std::vector<std::pair<QString, AvailableIntegration>> getAvailableIntegrationsMap();
// The connectable ones: Oura, Polar, Garmin, Intervals.icu.
std::vector<AvailableIntegration> getAvailableIntegrations();
QStringList getIntegrationNames();
// The display name, or the name itself when the registry has none ("apple_health").
QString getIntegrationDisplayName(const QString& name);
// The descriptor of a registry name, Apple Health included; none for another word.
std::optional<AvailableIntegration> integrationByName(const QString& name);

// Polar, Garmin, Oura: whether the signed-in user has it connected; the system's own source
// always; Intervals.icu and Apple Health never (their pages check their own credentials).
bool isIntegrationActive(const AvailableIntegration& integration, ConnectedIntegrationsSource* signIn);

// Registry names with stored data, in the order oura, polar, garmin, intervals, apple_health.
// A failing query throws.
QStringList getIntegrationsBasedOnDbData(db::Database& database);

// The probe above answered from a 30-second cache (the clock gives milliseconds).
class CachedIntegrationsProbe {
 public:
  explicit CachedIntegrationsProbe(std::function<qint64()> nowMs = {});
  QStringList get(db::Database& database);

 private:
  std::function<qint64()> nowMs_;
  std::optional<qint64> probeStart_;
  QStringList last_;
};

}  // namespace vadavuv::integrations

template <>
struct std::hash<vadavuv::integrations::AvailableIntegration> {
  std::size_t operator()(const vadavuv::integrations::AvailableIntegration& i) const { return i.hash(); }
};
