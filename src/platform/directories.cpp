/*
 * Resolves the documents and temporary folders, each in the same order: an override set in code,
 * then an environment variable, then a default. The overrides belong to the whole process and
 * share one mutex.
 */
#include "platform/directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include "utils/util.h"

namespace vadavuv::platform {
namespace {

QMutex& overrideMutex() {
  static QMutex mutex;
  return mutex;
}
QString& documentsOverride() {
  static QString value;
  return value;
}
QString& temporaryOverride() {
  static QString value;
  return value;
}

}  // namespace

QString documentsDirectory() {
  {
    QMutexLocker lock(&overrideMutex());
    // The returned copy is made while the lock is still held, so a concurrent setter cannot change
    // the string halfway.
    if (!documentsOverride().isEmpty()) return documentsOverride();
  }
  const QString fromEnvironment = qEnvironmentVariable("VADAVUV_DOCUMENTS_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  // The process id keeps test runs in parallel processes apart. Only the path is built here; the
  // folder is not created.
  if (isTestEnvironment()) {
    return QDir::tempPath() + QStringLiteral("/vadavuv-test-documents-") +
           QString::number(QCoreApplication::applicationPid());
  }
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString temporaryDirectory() {
  {
    QMutexLocker lock(&overrideMutex());
    if (!temporaryOverride().isEmpty()) return temporaryOverride();
  }
  const QString fromEnvironment = qEnvironmentVariable("VADAVUV_TEMP_DIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QDir::tempPath();
}

// An empty path removes the override, as the lookup ignores empty values.
void setDocumentsDirectoryOverride(const QString& path) {
  QMutexLocker lock(&overrideMutex());
  documentsOverride() = path;
}

void setTemporaryDirectoryOverride(const QString& path) {
  QMutexLocker lock(&overrideMutex());
  temporaryOverride() = path;
}

}  // namespace vadavuv::platform
