#include "platform/settings_preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::platform {
namespace {

// Values are kept as texts; bools as "true"/"false" and ints in decimal, so both stores agree.
std::optional<bool> boolFromText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  if (*text == QStringLiteral("true")) return true;
  if (*text == QStringLiteral("false")) return false;
  return std::nullopt;
}

std::optional<int> intFromText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  bool ok = false;
  const int value = text->toInt(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath)
    : filePath_(filePath), settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {
  QDir().mkpath(QFileInfo(filePath).absolutePath());
}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const {
  std::lock_guard lock(mutex_);
  const QVariant value = settings_->value(key);
  if (!value.isValid()) return std::nullopt;
  return value.toString();
}

std::optional<bool> SettingsPreferencesStore::getBool(const QString& key) const { return boolFromText(getString(key)); }

std::optional<int> SettingsPreferencesStore::getInt(const QString& key) const { return intFromText(getString(key)); }

bool SettingsPreferencesStore::write(const QString& key, const QString& text) {
  std::lock_guard lock(mutex_);
  settings_->setValue(key, text);
  settings_->sync();
  if (stored(key, text)) return true;
  getLogger().error("Failed to write preference " + key + " to " + filePath_);
  return false;
}

bool SettingsPreferencesStore::stored(const QString& key, const std::optional<QString>& expected) {
  if (settings_->status() == QSettings::NoError) return true;
  // QSettings keeps the first error it met for the rest of its life (a damaged file read once
  // stays a FormatError), so judge this change by what the file holds now, through a fresh
  // reader. When the change is there, the fresh reader takes over with a clean status.
  auto fresh = std::make_unique<QSettings>(filePath_, QSettings::IniFormat);
  const QVariant value = fresh->value(key);
  const bool matches = expected ? value.isValid() && value.toString() == *expected : !value.isValid();
  if (!matches || fresh->status() != QSettings::NoError) return false;
  settings_ = std::move(fresh);
  return true;
}

bool SettingsPreferencesStore::setString(const QString& key, const QString& value) { return write(key, value); }

bool SettingsPreferencesStore::setBool(const QString& key, bool value) { return write(key, boolText(value)); }

bool SettingsPreferencesStore::setInt(const QString& key, int value) { return write(key, QString::number(value)); }

bool SettingsPreferencesStore::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return settings_->contains(key);
}

bool SettingsPreferencesStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  settings_->remove(key);
  settings_->sync();
  if (stored(key, std::nullopt)) return true;
  getLogger().error("Failed to remove preference " + key + " from " + filePath_);
  return false;
}

std::optional<QString> InMemoryPreferencesStore::getString(const QString& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> InMemoryPreferencesStore::getBool(const QString& key) const { return boolFromText(getString(key)); }

std::optional<int> InMemoryPreferencesStore::getInt(const QString& key) const { return intFromText(getString(key)); }

bool InMemoryPreferencesStore::setString(const QString& key, const QString& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  return true;
}

bool InMemoryPreferencesStore::setBool(const QString& key, bool value) { return setString(key, boolText(value)); }

bool InMemoryPreferencesStore::setInt(const QString& key, int value) { return setString(key, QString::number(value)); }

bool InMemoryPreferencesStore::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

bool InMemoryPreferencesStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  values_.erase(key);
  return true;
}

QString defaultPreferencesFilePath() {
  const QString fromEnvironment = qEnvironmentVariable("VADAVUV_PREFERENCES_FILE");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  if (isTestEnvironment()) {
    return QDir::tempPath() + QStringLiteral("/vadavuv-test-preferences-") +
           QString::number(QCoreApplication::applicationPid()) + QStringLiteral(".ini");
  }
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/vadavuv/preferences.ini");
}

namespace {

std::mutex& preferencesStoreMutex() {
  static std::mutex mutex;
  return mutex;
}
std::shared_ptr<PreferencesStore>& currentPreferencesStore() {
  static std::shared_ptr<PreferencesStore> store;
  return store;
}

}  // namespace

std::shared_ptr<PreferencesStore> preferencesStore() {
  std::lock_guard lock(preferencesStoreMutex());
  auto& store = currentPreferencesStore();
  if (!store) store = std::make_shared<SettingsPreferencesStore>(defaultPreferencesFilePath());
  return store;
}

void setPreferencesStore(std::shared_ptr<PreferencesStore> store) {
  std::lock_guard lock(preferencesStoreMutex());
  currentPreferencesStore() = std::move(store);
}

}  // namespace vadavuv::platform
