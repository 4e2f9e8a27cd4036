#pragma once

// The backup service's own file names and file steps, shared by its two sources (backup and
// restore; staging, the swap and the recovery of a cut one). Not for use elsewhere.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <exception>
#include <stdexcept>

#include "backup/database_backup_utils.h"

namespace vadavuv::backup {
namespace service_files {

inline std::runtime_error fault(const QString& text) { return std::runtime_error(text.toStdString()); }
inline QString what(const std::exception& e) { return QString::fromUtf8(e.what()); }

inline const QString kJournalName = QStringLiteral("restore_journal.json");
// Where a journal that does not prove itself is kept for a look, never obeyed.
inline const QString kSetAsideJournalName = QStringLiteral("restore_journal.set-aside.json");
inline const QString kStagedFolderName = QStringLiteral("restore_pending");
inline const QString kStagedRelational = QStringLiteral("restore.sqlite");
inline const QString kStagedAnalytical = QStringLiteral("restore.duckdb");
inline const QString kStagedMetadata = QStringLiteral("restore.meta.json");
inline const QString kStagedSwitch = QStringLiteral("restore.switch");
inline const QString kBackupJournalName = QStringLiteral("backup_journal.json");

// Metadata, journals and markers are written as regular files of their own: a link planted under
// the name is replaced, never written through.
inline void writeWhole(const QString& path, const QByteArray& bytes) { FileVerificationUtils::writeRegularFile(path, bytes); }

// A journal names a file of ours only by a name directly inside `folder`.
inline bool liesIn(const QString& path, const QString& folder) {
  return !folder.isEmpty() &&
         QFileInfo(QDir::cleanPath(path)).absolutePath() == QDir(QDir::cleanPath(folder)).absolutePath();
}

inline void removeIfThere(const QString& path) {
  if (QFileInfo::exists(path) && !QFile::remove(path)) throw fault(QStringLiteral("cannot delete ") + path);
}

}  // namespace service_files
}  // namespace vadavuv::backup
