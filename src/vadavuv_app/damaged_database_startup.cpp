/*
 * Decides what start-up does with a damaged database file and words the messages about it.
 * resolveDamagedFile returns when start-up may go on and throws StartupQuitRequested when it must
 * stop.
 */
#include "vadavuv_app/damaged_database_startup.h"

#include <QDateTime>
#include <QFileInfo>

#include "data/database/damaged_file.h"
#include "l10n/app_texts.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {

using l10n::Text;
using l10n::uiText;

QString damagedDatabaseTitle() { return uiText(Text::damagedDatabaseTitle); }

QString damagedFileShown(const db::DamagedFile& damage) {
  // Both values go into one arg call, so a "%2" inside the path is not taken for the reason's
  // place.
  return uiText(Text::damagedDatabaseFile).arg(damage.path, damage.reason);
}

// Shows only the file name of `asidePath`: "/data/x.old" appears as "x.old".
QString damagedDatabaseQuestion(const db::DamagedFile& damage, const QString& asidePath) {
  return damagedFileShown(damage) + QStringLiteral("\n\n") +
         uiText(Text::damagedDatabaseStartFreshQuestion).arg(QFileInfo(asidePath).fileName());
}

QString damagedAfterStartMessage(const db::DamagedFile& damage) {
  return damagedFileShown(damage) + QLatin1Char(' ') + uiText(Text::damagedDatabaseAfterStart);
}

void resolveDamagedFile(const db::DamagedFile& damage, DamagedDatabasePrompt* prompt) {
  Logger& log = getLogger();
  log.error(db::damagedFileMessage(damage.path, damage.reason));
  if (!prompt) return;
  // Worked out once, before the question, so that the name the user agrees to is the one the file
  // gets.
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
    // Going on would open the damaged file still in its place, so a failed move ends the start as
    // quitting does.
    throw StartupQuitRequested();
  }
  log.info(QStringLiteral("Starting with a fresh database; the damaged file is kept as ") + aside);
}

}  // namespace vadavuv::app
