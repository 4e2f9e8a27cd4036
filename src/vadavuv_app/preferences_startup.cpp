/*
 * Decides whether the application may start when its preferences could not be read, by putting a
 * question through a callback and logging the answer.
 */
#include "vadavuv_app/preferences_startup.h"

#include "platform/preferences_store.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::app {

// Both values are filled in by one arg call, so a file name that itself contains "%2" is not
// replaced by the reason.
QString unreadablePreferencesQuestion(const QString& file, const QString& reason) {
  return QStringLiteral("Vadavuv cannot read its preferences file %1: %2.\n\n"
                        "The file is kept as it is and nothing is written over it. It may name the folder that "
                        "holds your data, so starting now uses the default folder and default settings, kept "
                        "for this run only.\n\n"
                        "Start with default settings, or quit and mend or remove the file first?")
      .arg(file, reason);
}

bool preferencesReadOrDefaultsAccepted(const platform::PreferencesStore& store,
                                       const std::function<bool(const QString& question)>& askStartOnDefaults) {
  const auto problem = store.readProblem();
  if (!problem) return true;
  // Without a callback there is nobody to accept the defaults, so the answer is false and the
  // start ends. The callback is not called when the preferences were read.
  const bool accepted = askStartOnDefaults && askStartOnDefaults(unreadablePreferencesQuestion(store.location(), *problem));
  getLogger().warning(accepted ? QStringLiteral("Starting on default settings for this run: the preferences cannot be read")
                               : QStringLiteral("Not started: the preferences cannot be read"),
                      store.location() + QStringLiteral(": ") + *problem);
  return accepted;
}

}  // namespace vadavuv::app
