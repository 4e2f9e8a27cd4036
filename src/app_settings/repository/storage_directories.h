#pragma once

#include <QString>
#include <optional>

#include "app_settings/settings_model/settings_model.h"

namespace vadavuv::platform {
class CloudDriveLocator;
}

namespace vadavuv::settings {

// The application folder (databases, logs, backups) for the stored settings: the documents
// folder, or the chosen custom folder, joined with "beta-vadavuv". Never raises; an unreadable
// stored text falls back to the documents folder (logged). Empty only when not even the
// documents folder is known.
QString getVadavuvAppDirectory();

// The settings folder (JSON collections) for `settings`, or for the stored settings when none is
// given. With iCloud Drive it lies in the documents folder of `cloudDrive` when one is available.
QString getVadavuvSettingsDirectory(const std::optional<SettingsModel>& settings = std::nullopt,
                                    const platform::CloudDriveLocator* cloudDrive = nullptr);

// The cloud drive's documents folder; a null `cloudDrive` asks the process's locator.
std::optional<QString> cloudDriveDocumentsPath(const platform::CloudDriveLocator* cloudDrive);

// The documents folder joined with the prefixed folder name; empty when there is no documents folder.
QString localPrefixedDirectory();

}  // namespace vadavuv::settings
