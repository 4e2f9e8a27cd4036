#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>

#include "platform/preferences_store.h"

class QSettings;

namespace vadavuv::platform {

// Preferences in an INI file through QSettings. Every change is written through at once, and
// each write reports its own outcome.
class SettingsPreferencesStore : public PreferencesStore {
 public:
  explicit SettingsPreferencesStore(const QString& filePath);
  ~SettingsPreferencesStore() override;

  std::optional<QString> getString(const QString& key) const override;
  std::optional<bool> getBool(const QString& key) const override;
  std::optional<int> getInt(const QString& key) const override;
  bool setString(const QString& key, const QString& value) override;
  bool setBool(const QString& key, bool value) override;
  bool setInt(const QString& key, int value) override;
  bool contains(const QString& key) const override;
  bool remove(const QString& key) override;

  QString filePath() const { return filePath_; }

 private:
  bool write(const QString& key, const QString& text);
  // Whether the file now holds `expected` under `key` (nothing: the key is gone). Requires mutex_.
  bool stored(const QString& key, const std::optional<QString>& expected);

  QString filePath_;
  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
};

// Preferences held in memory only; for tests and as a fallback.
class InMemoryPreferencesStore : public PreferencesStore {
 public:
  std::optional<QString> getString(const QString& key) const override;
  std::optional<bool> getBool(const QString& key) const override;
  std::optional<int> getInt(const QString& key) const override;
  bool setString(const QString& key, const QString& value) override;
  bool setBool(const QString& key, bool value) override;
  bool setInt(const QString& key, int value) override;
  bool contains(const QString& key) const override;
  bool remove(const QString& key) override;

 private:
  mutable std::mutex mutex_;
  std::map<QString, QString> values_;
};

}  // namespace vadavuv::platform
