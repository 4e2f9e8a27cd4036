#pragma once

#include <QWidget>

#include "features/settings_pages/settings_page_services.h"

namespace vadavuv::settings {

// The phone settings home: account header, General, Athlete, the sub-pages, licences, version.
class SettingsPageMobile : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsPageMobile(SettingsPageServices services, QWidget* parent = nullptr);
};

// The phone screens the home pushes.
QWidget* buildGeneralSettingsMobile(const SettingsPageServices& services);
QWidget* buildAthleteSettingsMobile(const SettingsPageServices& services);
QWidget* buildAccountSettingsMobile(const SettingsPageServices& services);

}  // namespace vadavuv::settings
