/*
 * Ends the process with SIGKILL at the pass named in the environment, and returns at once outside
 * a test environment or when no name is set.
 */
#include "backup/kill_points.h"

#include <QHash>
#include <QMutex>

#include <csignal>
#include <cstdio>

#include "utils/util.h"

namespace vadavuv::backup {

void passKillPoint(const QString& name) {
  static const QString wanted = isTestEnvironment() ? qEnvironmentVariable("VADAVUV_KILL_AT") : QString();
  if (wanted.isEmpty()) return;
  static QMutex mutex;
  static QHash<QString, int> passes;
  QMutexLocker lock(&mutex);
  // Passes are counted per name, from 1.
  const int pass = ++passes[name];
  if (wanted != name && wanted != name + QLatin1Char('#') + QString::number(pass)) return;
  std::fprintf(stderr, "killed at %s\n", qPrintable(wanted));
  std::fflush(stderr);
  std::raise(SIGKILL);
}

}  // namespace vadavuv::backup
