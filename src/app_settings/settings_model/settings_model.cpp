/*
 * Converts the settings record to and from JSON, and gives it copying, normalizing, log text and
 * hashing. Reading goes from text to a JSON object to typed fields through small helpers that
 * share one rule: a missing or null entry takes the default, while a value of the wrong type
 * usually throws SettingsFormatError. Writing goes the other way under the same keys, so the key
 * names in fromMap and toMap must agree. The enum texts are part of the stored format as well as
 * the log. Nothing here normalizes by itself; a caller has to ask for it.
 */
#include "app_settings/settings_model/settings_model.h"

#include <QHashFunctions>
#include <QStringList>
#include <array>

#include "utils/enum_text.h"
#include "utils/json_reader.h"

namespace vadavuv::settings {
namespace {

// The texts are built in the order of `values`, so the index of the match is also the index of the
// value: "StorageLocation.custom" stands at 1 in kStorageLocations and yields custom.
template <class E, size_t N>
std::optional<E> parseEnumText(const QString& text, const std::array<E, N>& values) {
  QStringList texts;
  for (E value : values) texts << toString(value);
  const int index = matchEnumText(text, texts);
  if (index < 0) return std::nullopt;
  return values[static_cast<size_t>(index)];
}

// These tables list what can be read back. A new enum value has to be added here as well as to
// toString(), otherwise toMap() writes a text that reading does not find in the table.
constexpr std::array<StorageLocation, 4> kStorageLocations{
    StorageLocation::defaultLocation, StorageLocation::custom, StorageLocation::iCloudDrive,
    StorageLocation::vadavuvProStorage};
constexpr std::array<ICloudBackupFrequency, 4> kFrequencies{
    ICloudBackupFrequency::afterSync, ICloudBackupFrequency::onAppClose, ICloudBackupFrequency::manual,
    ICloudBackupFrequency::daily};
constexpr std::array<BackupLocation, 3> kBackupLocations{BackupLocation::none, BackupLocation::iCloud,
                                                         BackupLocation::vadavuvProCloud};

// Treats a key that is missing and a key set to null alike, which lets toMap() write null for
// absent values. The pointer leads into `map` and is valid only as long as that object lives
// unchanged.
const Json* member(const Json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) return nullptr;
  return &*it;
}

// Empty means the key is absent and the caller keeps its default; an unknown value throws instead
// of quietly becoming the default. A number 3 is matched as the text "3", and that text also
// appears in the error.
template <class E, size_t N>
std::optional<E> readEnum(const Json& map, const char* key, const std::array<E, N>& values) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  // The value's text form is matched, whatever its JSON type.
  const QString text = v->is_string() ? QString::fromStdString(v->get<std::string>())
                                      : QString::fromStdString(v->dump());
  auto parsed = parseEnumText(text, values);
  if (!parsed) throw SettingsFormatError(std::string("invalid value for \"") + key + "\": " + text.toStdString());
  return parsed;
}

// An empty string is kept as a value, distinct from an absent one.
std::optional<QString> readOptionalString(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw SettingsFormatError(std::string("\"") + key + "\" must be a string or null");
  return QString::fromStdString(v->get<std::string>());
}

// Only real JSON booleans pass: the text "true" or the number 1 throws, while null gives the
// fallback.
bool readBool(const Json& map, const char* key, bool fallback) {
  const Json* v = member(map, key);
  if (!v) return fallback;
  if (!v->is_boolean()) throw SettingsFormatError(std::string("\"") + key + "\" must be a boolean");
  return v->get<bool>();
}

// Lenient about the content, not the type: a text that tryParse() rejects becomes an absent date,
// whereas a number throws. One damaged timestamp therefore does not make the whole settings
// unreadable.
std::optional<DateTime> readLenientDate(const Json& map, const char* key) {
  const Json* v = member(map, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) throw SettingsFormatError(std::string("\"") + key + "\" must be a string or null");
  return DateTime::tryParse(QString::fromStdString(v->get<std::string>()));
}

// Without an "httpServer" entry the struct's own defaults stand, with the server off and port
// 19001. An entry that is not an object throws.
HttpServerSettings readHttpServer(const Json& map) {
  HttpServerSettings http;
  const Json* v = member(map, "httpServer");
  if (!v) return http;
  if (!v->is_object()) throw SettingsFormatError("\"httpServer\" must be an object");
  http.enabled = readBool(*v, "enabled", false);
  // The default port stays when the key is missing or null; a fraction such as 8080.5 or a text
  // such as "8080" throws.
  if (const Json* port = member(*v, "port")) {
    if (!port->is_number_integer()) throw SettingsFormatError("\"httpServer.port\" must be an integer");
    http.port = port->get<int>();
  }
  http.username = readOptionalString(*v, "username");
  // A password present in the map is accepted, although toMap() does not write one.
  http.password = readOptionalString(*v, "password");
  // Entries that are not texts are left out rather than losing the whole settings over them.
  if (const Json* origins = member(*v, "allowedOrigins"); origins && origins->is_array())
    for (const Json& origin : *origins)
      if (origin.is_string()) http.allowedOrigins.append(QString::fromStdString(origin.get<std::string>()));
  return http;
}

// Absent values become an explicit null, so the key is still present in the written map.
Json optionalText(const std::optional<QString>& value) {
  return value ? Json(value->toStdString()) : Json(nullptr);
}

// Uses the same ISO form as dateOrNull(), so dates look the same in the stored text and in the
// log.
Json optionalDate(const std::optional<DateTime>& value) {
  return value ? Json(value->toIso8601String(DateTime::YearForm::expanded).toStdString()) : Json(nullptr);
}

// For log texts only: an absent value and the text "null" look the same here, so the result is not
// meant to be parsed.
QString textOrNull(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
QString dateOrNull(const std::optional<DateTime>& value) {
  return value ? value->toIso8601String(DateTime::YearForm::expanded) : QStringLiteral("null");
}
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// These texts are stored by toMap() and matched again by readEnum(), so renaming one makes
// existing settings unreadable. The final return is reached only for a number outside the enum.
QString toString(StorageLocation value) {
  switch (value) {
    case StorageLocation::defaultLocation: return QStringLiteral("StorageLocation.defaultLocation");
    case StorageLocation::custom: return QStringLiteral("StorageLocation.custom");
    case StorageLocation::iCloudDrive: return QStringLiteral("StorageLocation.iCloudDrive");
    case StorageLocation::vadavuvProStorage: return QStringLiteral("StorageLocation.vadavuvProStorage");
  }
  return {};
}

// Stored under "backupFrequency"; the same rule about renaming applies.
QString toString(ICloudBackupFrequency value) {
  switch (value) {
    case ICloudBackupFrequency::afterSync: return QStringLiteral("ICloudBackupFrequency.afterSync");
    case ICloudBackupFrequency::onAppClose: return QStringLiteral("ICloudBackupFrequency.onAppClose");
    case ICloudBackupFrequency::manual: return QStringLiteral("ICloudBackupFrequency.manual");
    case ICloudBackupFrequency::daily: return QStringLiteral("ICloudBackupFrequency.daily");
  }
  return {};
}

// Stored under "backupLocation", again as a text that has to stay stable.
QString toString(BackupLocation value) {
  switch (value) {
    case BackupLocation::none: return QStringLiteral("BackupLocation.none");
    case BackupLocation::iCloud: return QStringLiteral("BackupLocation.iCloud");
    case BackupLocation::vadavuvProCloud: return QStringLiteral("BackupLocation.vadavuvProCloud");
  }
  return {};
}

// The two cloud storages each have a matching backup location; default and custom folders have
// none. All values are listed without a default case, so compilers that check switches can point
// out a newly added one.
BackupLocation derivedBackupLocation(StorageLocation storage) {
  switch (storage) {
    case StorageLocation::iCloudDrive: return BackupLocation::iCloud;
    case StorageLocation::vadavuvProStorage: return BackupLocation::vadavuvProCloud;
    case StorageLocation::defaultLocation:
    case StorageLocation::custom: break;
  }
  return BackupLocation::none;
}

// The password shows only whether it is set. The origins part is left out when the list is empty,
// so a default object gives "HttpServerSettings(enabled: false, port: 19001, username: null,
// password: null)".
QString HttpServerSettings::toString() const {
  return QStringLiteral("HttpServerSettings(enabled: ") + flag(enabled) + QStringLiteral(", port: ") +
         QString::number(port) + QStringLiteral(", username: ") + textOrNull(username) +
         QStringLiteral(", password: ") + (password ? QStringLiteral("[HIDDEN]") : QStringLiteral("null")) +
         (allowedOrigins.isEmpty() ? QString() : QStringLiteral(", allowedOrigins: [") + allowedOrigins.join(QStringLiteral(", ")) + QLatin1Char(']')) +
         QStringLiteral(")");
}

// Two failures are told apart: text that is not JSON, and valid JSON such as "[]" or "3" that is
// not an object. The reader's message continues the phrase "settings text is".
SettingsModel SettingsModel::fromJson(const QString& text) {
  auto read = readJson(text.toStdString());
  if (read.isFailure()) throw SettingsFormatError("settings text is " + read.error().message);
  if (!read.value().is_object()) throw SettingsFormatError("settings text is not a JSON object");
  return fromMap(read.value());
}

// Fills a local record and returns it only at the end, so a throw part way leaves no half-read
// settings behind. Keys that are not asked for are ignored. The fallbacks given to readBool()
// repeat the defaults in the struct, so a changed default has to be changed in both places.
SettingsModel SettingsModel::fromMap(const Json& map) {
  if (!map.is_object()) throw SettingsFormatError("settings map is not a JSON object");
  SettingsModel s;
  if (auto v = readEnum(map, "storageLocation", kStorageLocations)) s.storageLocation = *v;
  s.customDirectoryPath = readOptionalString(map, "customDirectoryPath");
  s.customDirectoryBookmark = readOptionalString(map, "customDirectoryBookmark");
  s.customLLMUrl = readOptionalString(map, "customLLMUrl");
  s.httpServer = readHttpServer(map);
  s.iCloudBackupEnabled = readBool(map, "iCloudBackupEnabled", false);
  if (auto v = readEnum(map, "backupFrequency", kFrequencies)) s.backupFrequency = *v;
  s.lastICloudBackup = readLenientDate(map, "lastICloudBackup");
  s.lastICloudRestore = readLenientDate(map, "lastICloudRestore");
  // Kept as stored, even when it does not fit storageLocation; normalizedCloudLocationSettings()
  // is the step that brings the two into line.
  if (auto v = readEnum(map, "backupLocation", kBackupLocations)) s.backupLocation = *v;
  s.lastCloudBackup = readLenientDate(map, "lastCloudBackup");
  s.hasSeenWelcomeDialog = readBool(map, "hasSeenWelcomeDialog", false);
  s.allowAiToolCallsByDefault = readBool(map, "allowAiToolCallsByDefault", false);
  // The one flag here that falls back to true: settings stored without this key have the AI
  // features on.
  s.aiFeaturesEnabled = readBool(map, "aiFeaturesEnabled", true);
  return s;
}

// The namespace is spelled out in settings::toString because the member toString() would otherwise
// hide the enum overloads.
Json SettingsModel::toMap() const {
  Json map = Json::object();
  map["storageLocation"] = settings::toString(storageLocation).toStdString();
  map["customDirectoryPath"] = optionalText(customDirectoryPath);
  map["customDirectoryBookmark"] = optionalText(customDirectoryBookmark);
  map["customLLMUrl"] = optionalText(customLLMUrl);
  // The password is deliberately absent from this object, so settings that are written and read
  // back come out without it and compare unequal to a record that had one.
  Json http = Json::object();
  http["enabled"] = httpServer.enabled;
  http["port"] = httpServer.port;
  http["username"] = optionalText(httpServer.username);
  // An empty list writes no key at all, and reading a missing key gives an empty list, so the
  // round trip still holds.
  if (!httpServer.allowedOrigins.isEmpty()) {
    Json origins = Json::array();
    for (const QString& origin : httpServer.allowedOrigins) origins.push_back(origin.toStdString());
    http["allowedOrigins"] = std::move(origins);
  }
  map["httpServer"] = std::move(http);
  map["iCloudBackupEnabled"] = iCloudBackupEnabled;
  map["backupFrequency"] = settings::toString(backupFrequency).toStdString();
  map["lastICloudBackup"] = optionalDate(lastICloudBackup);
  map["lastICloudRestore"] = optionalDate(lastICloudRestore);
  map["backupLocation"] = settings::toString(backupLocation).toStdString();
  map["lastCloudBackup"] = optionalDate(lastCloudBackup);
  map["hasSeenWelcomeDialog"] = hasSeenWelcomeDialog;
  map["allowAiToolCallsByDefault"] = allowAiToolCallsByDefault;
  map["aiFeaturesEnabled"] = aiFeaturesEnabled;
  return map;
}

QString SettingsModel::toJson() const { return QString::fromStdString(toMap().dump()); }

// Absent means "keep", so this cannot clear a field such as customDirectoryPath back to empty.
// Fields that SettingsChanges does not offer, among them httpServer and the bookmark, are carried
// over unchanged.
SettingsModel SettingsModel::copyWith(const SettingsChanges& c) const {
  SettingsModel s = *this;
  // Changing the storage location does not touch backupLocation: going from defaultLocation to
  // iCloudDrive leaves it at none until the result is normalized.
  if (c.storageLocation) s.storageLocation = *c.storageLocation;
  if (c.customDirectoryPath) s.customDirectoryPath = c.customDirectoryPath;
  if (c.backupFrequency) s.backupFrequency = *c.backupFrequency;
  if (c.lastICloudBackup) s.lastICloudBackup = c.lastICloudBackup;
  if (c.lastICloudRestore) s.lastICloudRestore = c.lastICloudRestore;
  if (c.backupLocation) s.backupLocation = *c.backupLocation;
  if (c.lastCloudBackup) s.lastCloudBackup = c.lastCloudBackup;
  if (c.hasSeenWelcomeDialog) s.hasSeenWelcomeDialog = *c.hasSeenWelcomeDialog;
  if (c.allowAiToolCallsByDefault) s.allowAiToolCallsByDefault = *c.allowAiToolCallsByDefault;
  if (c.aiFeaturesEnabled) s.aiFeaturesEnabled = *c.aiFeaturesEnabled;
  return s;
}

// The storage location wins over whatever backup location was stored: iCloudDrive with none
// becomes iCloud, and custom with iCloud becomes none. The other fields stay as they are, and
// calling it again changes nothing.
SettingsModel SettingsModel::normalizedCloudLocationSettings() const {
  if (isNormalized()) return *this;
  SettingsModel s = *this;
  s.backupLocation = derivedBackupLocation(storageLocation);
  return s;
}

// The bookmark appears as a fixed marker that tells only whether one is set, and the password is
// masked by HttpServerSettings::toString().
QString SettingsModel::toString() const {
  const QString sep = QStringLiteral(", ");
  return QStringLiteral("SettingsModel(storageLocation: ") + settings::toString(storageLocation) + sep +
         QStringLiteral("customDirectoryPath: ") + textOrNull(customDirectoryPath) + sep +
         QStringLiteral("customDirectoryBookmark: ") +
         (customDirectoryBookmark ? QStringLiteral("[BOOKMARK_DATA]") : QStringLiteral("null")) + sep +
         QStringLiteral("customLLMUrl: ") + textOrNull(customLLMUrl) + sep + QStringLiteral("httpServer: ") +
         httpServer.toString() + sep + QStringLiteral("iCloudBackupEnabled: ") + flag(iCloudBackupEnabled) + sep +
         QStringLiteral("backupFrequency: ") + settings::toString(backupFrequency) + sep +
         QStringLiteral("lastICloudBackup: ") + dateOrNull(lastICloudBackup) + sep +
         QStringLiteral("lastICloudRestore: ") + dateOrNull(lastICloudRestore) + sep +
         QStringLiteral("backupLocation: ") + settings::toString(backupLocation) + sep +
         QStringLiteral("lastCloudBackup: ") + dateOrNull(lastCloudBackup) + sep +
         QStringLiteral("hasSeenWelcomeDialog: ") + flag(hasSeenWelcomeDialog) + sep +
         QStringLiteral("allowAiToolCallsByDefault: ") + flag(allowAiToolCallsByDefault) + sep +
         QStringLiteral("aiFeaturesEnabled: ") + flag(aiFeaturesEnabled) + QStringLiteral(")");
}

// Hashing has_value() next to the text keeps an absent name apart from an empty one, which
// operator== also treats as different. Whatever is hashed must also be compared by operator==, so
// that equal values get equal hashes.
size_t qHash(const HttpServerSettings& v, size_t seed) noexcept {
  return qHashMulti(seed, v.enabled, v.port, v.username.value_or(QString()), v.username.has_value(),
                    v.password.value_or(QString()), v.password.has_value(), v.allowedOrigins);
}

// Covers the same fields as operator==. An absent date or text contributes a fixed number, so two
// records that both lack it still hash alike; the seed enters once, through qHashMulti().
size_t qHash(const SettingsModel& v, size_t seed) noexcept {
  auto date = [](const std::optional<DateTime>& d) { return d ? qHash(*d) : size_t{0x9e37}; };
  auto text = [](const std::optional<QString>& t) { return t ? qHash(*t) : size_t{0x7f4a}; };
  return qHashMulti(seed, static_cast<int>(v.storageLocation), text(v.customDirectoryPath),
                    text(v.customDirectoryBookmark), text(v.customLLMUrl), qHash(v.httpServer),
                    v.iCloudBackupEnabled, static_cast<int>(v.backupFrequency), date(v.lastICloudBackup),
                    date(v.lastICloudRestore), static_cast<int>(v.backupLocation), date(v.lastCloudBackup),
                    v.hasSeenWelcomeDialog, v.allowAiToolCallsByDefault, v.aiFeaturesEnabled);
}

}  // namespace vadavuv::settings
