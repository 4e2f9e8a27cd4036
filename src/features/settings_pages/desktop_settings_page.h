#pragma once

#include "features/settings_pages/settings_page_services.h"

class QWidget;

namespace vadavuv::settings {

// The desktop settings column: account, storage and backup, date format, preferences, athlete
// settings, licences, the local HTTP API, version and font attribution, each part redrawn
// from the notifiers it follows.
QWidget* buildDesktopSettingsPage(const SettingsPageServices& services);

}  // namespace vadavuv::settings
