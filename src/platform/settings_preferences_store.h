#pragma once

#include <QString>

#include <map>
#include <memory>
#include <mutex>

#include "platform/preferences_store.h"

class QSettings;

namespace vadavuv::platform {

// The largest preferences file read; the settings and themes it holds are some kilobytes.
inline constexpr qint64 kMaxPreferencesFileBytes = 16 * 1024 * 1024;

// Preferences in an INI file through QSettings. Every change is written through at once, and
// each write reports its own outcome. A file that is not a readable regular file within the
// bound, or whose contents cannot be read, is never opened by QSettings nor written over: the
// store then keeps its values in memory for the run. So does it when the file's place turns out
// to be a device, pipe, socket or folder (also at a link's end) before a write.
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

  std::optional<QString> readProblem() const override;
  QString location() const override { return filePath_; }
  QString filePath() const { return filePath_; }
  // Why changes are no longer written to the file; none while they are.
  std::optional<QString> memoryOnlyReason() const;

 private:
  bool write(const QString& key, const QString& text);
  // Requires mutex_. Moves what the file held into memory_ and leaves the file alone from now on.
  void keepInMemory(const QString& reason);
  // Whether the file now holds `expected` under `key` (nothing: the key is gone). Requires mutex_.
  bool stored(const QString& key, const std::optional<QString>& expected);

  QString filePath_;
  mutable std::mutex mutex_;
  std::unique_ptr<QSettings> settings_;
  std::optional<QString> readProblem_;
  // Set once the file is left alone; the values then live in memory_.
  std::optional<QString> memoryOnly_;
  std::map<QString, QString> memory_;
};

// Why `path` cannot be read as a preferences file (not a regular file, unreadable, larger than
// `maxBytes`), without blocking on a pipe or reading a device; none when it is readable or absent.
std::optional<QString> preferencesFileReadProblem(const QString& path, qint64 maxBytes = kMaxPreferencesFileBytes);
// Why a file cannot be written at `path`: where its links end there is a device, pipe, socket or
// folder (named), or the links do not end. None for a regular file or nothing.
std::optional<QString> preferencesFileWriteProblem(const QString& path);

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
