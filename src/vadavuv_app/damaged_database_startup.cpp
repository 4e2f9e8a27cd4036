#include "vadavuv_app/damaged_database_startup.h"

#include <QDateTime>
#include <QFileInfo>

#include "data/database/damaged_file.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {

QString damagedDatabaseQuestion(const db::DamagedFile& damage, const QString& asidePath) {
  return db::damagedFileMessage(damage.path, damage.reason) +
         QStringLiteral("\n\nStart with a fresh, empty database to go on using Vadavuv. The damaged file is not "
                        "changed: it is kept as %1 in the same folder, with its companion files, so that it can "
                        "still be recovered.\n\nQuit to leave everything as it is.")
             .arg(QFileInfo(asidePath).fileName());
}

QString damagedAfterStartMessage(const db::DamagedFile& damage) {
  return db::damagedFileMessage(damage.path, damage.reason) +
         QStringLiteral(" What Vadavuv shows from it may be incomplete or missing. Keep a copy of the file before "
                        "anything else changes it; at the next start Vadavuv checks it again.");
}

void resolveDamagedFile(const db::DamagedFile& damage, DamagedDatabasePrompt* prompt) {
  Logger& log = getLogger();
  log.error(db::damagedFileMessage(damage.path, damage.reason));
  if (!prompt) return;
  const QString aside = db::setAsideFilePath(damage, QDateTime::currentDateTime());
  if (prompt->ask(damage, aside) != DamagedDatabaseChoice::startFresh) {
    log.warning(QStringLiteral("Quitting at the user's choice; the damaged file stays as it is"));
    throw StartupQuitRequested();
  }
  try {
    db::setAsideDamagedFile(damage, aside);
  } catch (const std::exception& e) {
    const QString error = QString::fromUtf8(e.what());
    log.error(QStringLiteral("Could not set the damaged database file aside"), error);
    prompt->reportSetAsideFailure(damage, error);
    throw StartupQuitRequested();
  }
  log.info(QStringLiteral("Starting with a fresh database; the damaged file is kept as ") + aside);
}

}  // namespace vadavuv::app
