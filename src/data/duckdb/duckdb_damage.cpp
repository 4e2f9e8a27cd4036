#include "data/duckdb/duckdb_damage.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <string>
#include <utility>

namespace vadavuv::duck {

namespace {

std::string damagedText(const db::DamagedFile& damage) {
  return db::damagedFileMessage(damage.path, damage.reason).toStdString();
}
}  // namespace

DuckDBDamagedFileError::DuckDBDamagedFileError(db::DamagedFile damage)
    : DuckDBError(damagedText(damage)), damage_(std::move(damage)) {}

std::optional<db::DamagedFile> duckDBHeaderDamage(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile()) return std::nullopt;
  // A DuckDB file starts with a checksum and the magic "DUCK" at byte 8.
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;  // unreadable is not damaged; opening says why
  const QByteArray head = file.read(12);
  if (head.isEmpty()) return db::DamagedFile{path, QStringLiteral("the file is empty"), kDuckDBCompanionSuffixes};
  if (head.size() < 12 || head.mid(8, 4) != "DUCK") {
    return db::DamagedFile{path, QStringLiteral("the file is not a DuckDB database"), kDuckDBCompanionSuffixes};
  }
  return std::nullopt;
}

std::optional<db::DamagedFile> duckDBDamageOf(const QString& path, const QString& error) {
  // DuckDB's words for a file it cannot read; a lock held by another process is not among them.
  static const char* const kDamage[] = {"Corrupt database file", "not a valid DuckDB database file",
                                        "Could not read enough bytes from file"};
  for (const char* text : kDamage) {
    if (error.contains(QLatin1String(text))) return db::DamagedFile{path, error, kDuckDBCompanionSuffixes};
  }
  return std::nullopt;
}

}  // namespace vadavuv::duck
