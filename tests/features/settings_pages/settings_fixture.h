/*
 * Gives settings tests a notifier whose saves stay in memory and whose toasts can be read as text.
 * The fixture points the platform's preferences and documents folder at its own before it creates
 * the notifier, and puts both back at its end.
 */
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "platform/directories.h"
#include "platform/settings_preferences_store.h"
#include "app_settings/repository/abstract_settings_repository.h"
#include "app_settings/settings_provider/settings_notifier.h"

namespace vadavuv::settings::test {

// Settings kept in memory; a save can be made to fail.
class MemorySettingsRepository : public AbstractSettingsRepository {
 public:
  SettingsModel loadSettings() override { return stored; }
  Result<void, QString> saveSettings(const SettingsModel& settings) override {
    // Counted before the failure check, so a failed save raises the count too but leaves the
    // stored settings alone.
    ++saves;
    if (failSaves) return Failure<QString>{QStringLiteral("disk full")};
    stored = settings;
    return Success<void>{};
  }
  bool validateDirectory(const QString&) override { return true; }

  SettingsModel stored;
  int saves = 0;
  bool failSaves = false;
};

// A settings notifier over the memory store on a temporary home; toasts collected.
struct SettingsFixture {
  explicit SettingsFixture(const SettingsModel& initial = {}) {
    prefs = std::make_shared<platform::InMemoryPreferencesStore>();
    platform::setPreferencesStore(prefs);
    platform::setDocumentsDirectoryOverride(dir.path());
    repository = std::make_shared<MemorySettingsRepository>();
    repository->stored = initial;
    notifier = std::make_shared<SettingsNotifier>(initial, repository);
    // The lambda holds the fixture's address, so a fixture must stay where it was built.
    QObject::connect(notifier.get(), &SettingsNotifier::snackbarRequested,
                     [this](const QString& title, const QString& message, SnackbarKind) {
                       toasts << title + QStringLiteral(" / ") + message;
                     });
  }
  ~SettingsFixture() {
    // Let go first, while the toasts list its signal writes to still exists.
    notifier.reset();
    platform::setPreferencesStore(nullptr);
    platform::setDocumentsDirectoryOverride({});
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::InMemoryPreferencesStore> prefs;
  std::shared_ptr<MemorySettingsRepository> repository;
  std::shared_ptr<SettingsNotifier> notifier;
  QStringList toasts;
};

}  // namespace vadavuv::settings::test
