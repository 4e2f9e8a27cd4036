/*
 * Builds the configuration in layers, where a later source replaces what an earlier one gave. The
 * override helpers write a field only when their source supplies a usable value, so otherwise the
 * earlier layer shows through. A bad file costs only its own layer. The shared instance is loaded
 * once, so changes to the file or environment during a run go unseen.
 */
#include "vadavuv_config/vadavuv_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "utils/json_reader.h"
#include "utils/refused_documents.h"
#include "utils/stored_json_file.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv {
namespace {

// A variable that is set but empty still counts, and replaces the field with an empty string.
void overrideFromEnvironment(QString& field, const char* variable) {
  if (qEnvironmentVariableIsSet(variable)) field = qEnvironmentVariable(variable);
}

// A missing key or a value of another type leaves the field alone: "apiBaseUrl": 5 keeps the
// default.
void overrideFromJson(QString& field, const Json& object, const char* key) {
  auto it = object.find(key);
  if (it != object.end() && it->is_string()) field = QString::fromStdString(it->get<std::string>());
}

// A set variable decides either way: " TRUE " turns the switch on, while "0", "yes" or an empty
// value turns it off even if the file said true.
void overrideSwitchFromEnvironment(bool& field, const char* variable) {
  if (!qEnvironmentVariableIsSet(variable)) return;
  const QString value = qEnvironmentVariable(variable).trimmed().toLower();
  field = value == QLatin1String("1") || value == QLatin1String("true");
}

// Only a JSON boolean counts; unlike in the environment, 1 or the string "true" is ignored.
void overrideSwitchFromJson(bool& field, const Json& object, const char* key) {
  auto it = object.find(key);
  if (it != object.end() && it->is_boolean()) field = it->get<bool>();
}

}  // namespace

VadavuvConfig VadavuvConfig::defaults() {
  // The .invalid domain never resolves, so an unconfigured build cannot reach anything.
  return VadavuvConfig{
      QStringLiteral("https://api.vadavuv.invalid"),
      QStringLiteral("https://vadavuv.invalid"),
      QStringLiteral("https://auth.vadavuv.invalid"),
      QString(),
      QStringLiteral("https://intervals.icu"),
      false,
  };
}

QString VadavuvConfig::defaultConfigFilePath() {
  // Set to empty, the variable yields an empty path, which makes load() skip the file.
  if (qEnvironmentVariableIsSet("VADAVUV_CONFIG_FILE")) return qEnvironmentVariable("VADAVUV_CONFIG_FILE");
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Without this check the path would become "/vadavuv/config.json" at the file system root.
  if (base.isEmpty()) return {};
  return base + QStringLiteral("/vadavuv/config.json");
}

VadavuvConfig VadavuvConfig::load(const QString& configFilePath) {
  VadavuvConfig config = defaults();
  // A path where nothing exists is passed over without a warning.
  if (!configFilePath.isEmpty() && QFileInfo::exists(configFilePath)) {
    // The user's own file, links followed; never a pipe or a device, never past the bound.
    auto bytesRead = readRegularFile(configFilePath, static_cast<qint64>(kDefaultJsonLimits.maxBytes), FileLinks::followed);
    // Success without a value means the file vanished after the existence check. That is logged,
    // but only a real failure is reported as a refused document.
    if (bytesRead.isFailure() || !bytesRead.value()) {
      const QString reason = bytesRead.isFailure() ? bytesRead.error() : QStringLiteral("it is gone");
      getLogger().warning("Could not read configuration file " + configFilePath, reason);
      if (bytesRead.isFailure()) reportRefusedDocument({QFileInfo(configFilePath).fileName(), reason});
    } else {
      const QByteArray& bytes = *bytesRead.value();
      auto read = readJson(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
      // Valid JSON such as [1] is refused too, since the overrides look keys up in an object.
      const QString refusal = read.isFailure()       ? QString::fromStdString(read.error().message)
                              : !read.value().is_object() ? QStringLiteral("not a JSON object")
                                                          : QString();
      if (!refusal.isEmpty()) {
        // The defaults apply this run; the file stays for the user to mend.
        getLogger().warning("Ignoring configuration file " + configFilePath + ": " + refusal);
        reportRefusedDocument({QFileInfo(configFilePath).fileName(), refusal});
      } else {
        const Json& object = read.value();
        overrideFromJson(config.apiBaseUrl, object, "apiBaseUrl");
        overrideFromJson(config.webBaseUrl, object, "webBaseUrl");
        overrideFromJson(config.authServiceUrl, object, "authServiceUrl");
        overrideFromJson(config.authServiceAnonKey, object, "authServiceAnonKey");
        overrideFromJson(config.intervalsBaseUrl, object, "intervalsBaseUrl");
        overrideSwitchFromJson(config.demoMode, object, "demoMode");
      }
    }
  }
  // These run outside the file branch, so they apply even when the file is absent or was refused.
  overrideFromEnvironment(config.apiBaseUrl, "VADAVUV_API_BASE_URL");
  overrideFromEnvironment(config.webBaseUrl, "VADAVUV_WEB_BASE_URL");
  overrideFromEnvironment(config.authServiceUrl, "VADAVUV_AUTH_SERVICE_URL");
  overrideFromEnvironment(config.authServiceAnonKey, "VADAVUV_AUTH_SERVICE_ANON_KEY");
  overrideFromEnvironment(config.intervalsBaseUrl, "VADAVUV_INTERVALS_BASE_URL");
  overrideSwitchFromEnvironment(config.demoMode, "VADAVUV_DEMO_MODE");
  return config;
}

const VadavuvConfig& VadavuvConfig::beta() {
  // A function-local static is initialised once even if several threads arrive together, and later
  // calls return the same object.
  static const VadavuvConfig config = load(defaultConfigFilePath());
  return config;
}

}  // namespace vadavuv
