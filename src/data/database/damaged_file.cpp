/*
 * Words the message about a damaged database file and moves the file out of the way with its
 * companions. Choosing the name and moving are separate steps: setAsideFilePath only looks for a
 * free name, and setAsideDamagedFile renames the set to the path it is given.
 */
#include "data/database/damaged_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "data/table/database_error.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::db {
namespace {

bool anyExists(const DamagedFile& file, const QString& candidate) {
  if (QFileInfo::exists(candidate)) return true;
  for (const QString& suffix : file.companionSuffixes) {
    if (QFileInfo::exists(candidate + suffix)) return true;
  }
  return false;
}

}  // namespace

QString damagedFileMessage(const QString& path, const QString& reason) {
  return QStringLiteral("The database file %1 is damaged and cannot be read (%2).").arg(path, reason);
}

QString setAsideFilePath(const DamagedFile& file, const QDateTime& when) {
  const QFileInfo info(file.path);
  // Only the last suffix is split off: "a.b.sqlite" gives the base "a.b" and the extension
  // ".sqlite", so the stamp lands between them.
  const QString base = info.completeBaseName();
  const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString stamp = QStringLiteral(".damaged-") + when.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
  const QDir folder = info.absoluteDir();
  QString candidate = folder.filePath(base + stamp + extension);
  // The plain dated name counts as the first, so a second set put aside within the same second
  // gets "-2" before its extension.
  for (int counter = 2; anyExists(file, candidate); ++counter) {
    candidate = folder.filePath(base + stamp + QLatin1Char('-') + QString::number(counter) + extension);
  }
  return candidate;
}

void setAsideDamagedFile(const DamagedFile& file, const QString& asidePath) {
  // Companions first: a fresh file must never meet the old write-ahead log under its name.
  std::vector<std::pair<QString, QString>> moves;
  for (const QString& suffix : file.companionSuffixes) {
    if (QFileInfo::exists(file.path + suffix)) moves.emplace_back(file.path + suffix, asidePath + suffix);
  }
  // The main file goes last, so when a companion cannot be moved it still stands under its own
  // name.
  moves.emplace_back(file.path, asidePath);

  std::vector<std::pair<QString, QString>> done;
  for (const auto& [from, to] : moves) {
    // QFile::rename does not overwrite, so a target taken since the name was chosen counts as a
    // failed move.
    if (QFile::rename(from, to)) {
      done.emplace_back(from, to);
      continue;
    }
    for (auto it = done.rbegin(); it != done.rend(); ++it) QFile::rename(it->second, it->first);
    throw DatabaseException(QStringLiteral("Could not move %1 to %2").arg(from, to));
  }
  getLogger().warning(QStringLiteral("Damaged database file set aside: ") + file.path + QStringLiteral(" -> ") +
                      asidePath);
}

}  // namespace vadavuv::db
