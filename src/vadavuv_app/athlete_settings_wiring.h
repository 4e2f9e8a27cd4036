#pragma once

#include <QString>

namespace vadavuv::app {

struct AppServices;

// The root's athlete-settings members, in their order: the file store over `settingsDirectory`
// (where the root holds none yet), the zone update use case over it and the form controller,
// loaded now. Made once: a second call keeps the first objects.
void registerAthleteSettingsServices(AppServices& root, const QString& settingsDirectory);

}  // namespace vadavuv::app
