#pragma once

#include <QString>

#include <functional>

namespace vadavuv::platform {
class PreferencesStore;
}

namespace vadavuv::app {

// The question a start puts when the preferences file could not be read.
QString unreadablePreferencesQuestion(const QString& file, const QString& reason);

// Whether the start goes on. Preferences that were read go on at once; unreadable ones (the file
// may name the user's storage folder) are kept as they are, and `askStartOnDefaults` is asked
// whether to run on default settings held in memory for this run, or to end.
bool preferencesReadOrDefaultsAccepted(const platform::PreferencesStore& store,
                                       const std::function<bool(const QString& question)>& askStartOnDefaults);

}  // namespace vadavuv::app
