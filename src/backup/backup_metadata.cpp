/*
 * Turns a backup's description into JSON and back, and derives the names of the backup's files.
 * Writing stores the time twice, as local wall time and as a UTC instant; reading prefers the
 * instant for ordering and keeps the wall text for naming. The database file's name comes first,
 * and the metadata and analytical names are made from it by swapping the extension, so the three
 * stay together in a folder.
 */
#include "backup/backup_metadata.h"

#include "utils/json_reader.h"

namespace vadavuv::backup {

namespace {

// Local time without a zone: milliseconds, and microseconds only when set.
QString localIsoText(const DateTime& time) {
  const DateTime local = time.toLocal();
  const QDateTime qt = local.toQDateTime();
  QString text = qt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // Adding 1000 before the second remainder keeps the result in 0 to 999 for times before the
  // epoch: -1 gives -1, then 999. A value of 45 is padded to "045", so ".123" becomes ".123045".
  const qint64 micros = ((local.microseconds() % 1000) + 1000) % 1000;
  if (micros != 0) text += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));
  return text;
}

// A missing key and a value of another kind look the same to the caller. fromJson rejects the
// record when the key is required and treats an optional one as absent.
std::optional<QString> stringAt(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// A number written with a fraction, such as 5.0, is not an integer here and counts as absent.
std::optional<qint64> integerAt(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<qint64>();
}

}  // namespace

Json ICloudBackupMetadata::toJson() const {
  Json json = Json::object();
  json["deviceId"] = deviceId.toStdString();
  json["timestamp"] = localIsoText(timestamp).toStdString();
  // The instant beside the zone-less wall time: a reader in another zone, or after a change of
  // zone, compares instants.
  json["timestampUtc"] = timestamp.toUtc().toIso8601String().toStdString();
  json["dbChecksum"] = dbChecksum.toStdString();
  json["dbSizeBytes"] = dbSizeBytes;
  json["schemaVersion"] = schemaVersion;
  if (deviceName) json["deviceName"] = deviceName->toStdString();
  json["hasDuckDB"] = hasDuckDB;
  if (duckDbChecksum) json["duckDbChecksum"] = duckDbChecksum->toStdString();
  if (duckDbSizeBytes) json["duckDbSizeBytes"] = *duckDbSizeBytes;
  if (sequence) json["sequence"] = *sequence;
  return json;
}

QString ICloudBackupMetadata::toJsonString() const { return QString::fromStdString(toJson().dump()); }

// Required keys are checked together before anything is filled in, so a caller gets a whole record
// or none. Optional keys of the wrong type do not reject the record.
std::optional<ICloudBackupMetadata> ICloudBackupMetadata::fromJson(const Json& json) {
  if (!json.is_object()) return std::nullopt;
  ICloudBackupMetadata m;
  auto id = stringAt(json, "deviceId");
  auto time = stringAt(json, "timestamp");
  auto checksum = stringAt(json, "dbChecksum");
  auto size = integerAt(json, "dbSizeBytes");
  auto schema = integerAt(json, "schemaVersion");
  if (!id || !time || !checksum || !size || !schema) return std::nullopt;
  auto parsed = DateTime::tryParse(*time);
  if (!parsed) return std::nullopt;
  // Files written before the instant was kept beside it read as local time, as before.
  m.zoneless = true;
  if (const auto utc = stringAt(json, "timestampUtc")) {
    // The instant replaces the wall time only when it parses and is marked as UTC. Text without a
    // zone would be no better than "timestamp", so the record then stays zoneless and keeps the
    // local reading.
    if (const auto instant = DateTime::tryParse(*utc); instant && instant->isUtc()) {
      parsed = instant;
      m.zoneless = false;
    }
  }
  m.deviceId = *id;
  m.timestamp = parsed->toLocal();
  // Kept as text because converting the instant to this device's zone could give another hour, and
  // so a name that matches no file.
  m.wallTimestamp = *time;
  m.dbChecksum = *checksum;
  m.dbSizeBytes = *size;
  m.schemaVersion = static_cast<int>(*schema);
  m.deviceName = stringAt(json, "deviceName");
  auto has = json.find("hasDuckDB");
  m.hasDuckDB = has != json.end() && has->is_boolean() && has->get<bool>();
  m.duckDbChecksum = stringAt(json, "duckDbChecksum");
  m.duckDbSizeBytes = integerAt(json, "duckDbSizeBytes");
  m.sequence = integerAt(json, "sequence");
  return m;
}

std::optional<ICloudBackupMetadata> ICloudBackupMetadata::fromJsonText(const QByteArray& text) {
  auto json = readJson(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  if (json.isFailure()) return std::nullopt;
  return fromJson(json.value());
}

QString ICloudBackupMetadata::toString() const {
  return QStringLiteral("ICloudBackupMetadata(deviceId: %1, timestamp: %2, dbChecksum: %3, dbSizeBytes: %4, "
                        "schemaVersion: %5, deviceName: %6, hasDuckDB: %7, duckDbSizeBytes: %8)")
      .arg(deviceId, localIsoText(timestamp), dbChecksum, QString::number(dbSizeBytes), QString::number(schemaVersion),
           deviceName.value_or(QStringLiteral("null")), hasDuckDB ? QStringLiteral("true") : QStringLiteral("false"),
           duckDbSizeBytes ? QString::number(*duckDbSizeBytes) : QStringLiteral("null"));
}

// Times are compared as instants, so two zones showing the same moment are equal. sequence,
// zoneless and wallTimestamp take no part: a record made here still equals itself after being
// written and read back.
bool ICloudBackupMetadata::operator==(const ICloudBackupMetadata& o) const {
  return deviceId == o.deviceId && timestamp.isAtSameMomentAs(o.timestamp) && dbChecksum == o.dbChecksum &&
         dbSizeBytes == o.dbSizeBytes && schemaVersion == o.schemaVersion && deviceName == o.deviceName &&
         hasDuckDB == o.hasDuckDB && duckDbChecksum == o.duckDbChecksum && duckDbSizeBytes == o.duckDbSizeBytes;
}

QString backupFileName(const DateTime& timestamp) {
  return QStringLiteral("vadavuv_backup_") +
         timestamp.toLocal().toQDateTime().toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".sqlite");
}

// For "2025-03-07T14:25:09.123" the first 10 characters give the date and the 8 from position 11
// give "14:25:09", which makes "vadavuv_backup_2025-03-07_142509.sqlite".
QString backupFileName(const ICloudBackupMetadata& metadata) {
  // "yyyy-MM-ddTHH:mm:ss" leads the wall-clock text; the fraction does not name the file.
  // Date and time apart: a wall time in this zone's daylight-saving gap is still a name.
  const QDate date = QDate::fromString(metadata.wallTimestamp.left(10), QStringLiteral("yyyy-MM-dd"));
  const QTime time = QTime::fromString(metadata.wallTimestamp.mid(11, 8), QStringLiteral("HH:mm:ss"));
  // A record made here has no wall text, so its date is invalid and the name comes from the
  // timestamp instead. Malformed text takes the same way.
  if (!date.isValid() || !time.isValid() || metadata.wallTimestamp.mid(10, 1) != QLatin1String("T")) {
    return backupFileName(metadata.timestamp);
  }
  return QStringLiteral("vadavuv_backup_") + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('_') +
         time.toString(QStringLiteral("HHmmss")) + QStringLiteral(".sqlite");
}

QString metadataFileName(const QString& backupName) {
  // QString::replace changes the string in place, hence the copy. A name without ".sqlite" comes
  // back unchanged, so callers should pass the database file's name.
  QString name = backupName;
  return name.replace(QStringLiteral(".sqlite"), QStringLiteral(".meta.json"));
}

QString analyticalFileName(const QString& backupName) {
  QString name = backupName;
  return name.replace(QStringLiteral(".sqlite"), QStringLiteral(".duckdb"));
}

}  // namespace vadavuv::backup
