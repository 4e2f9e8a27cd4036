#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace vadavuv::platform {

// Key-value preferences. Reads of a missing key or a value of another kind give nothing.
class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;

  virtual std::optional<QString> getString(const QString& key) const = 0;
  virtual std::optional<bool> getBool(const QString& key) const = 0;
  virtual std::optional<int> getInt(const QString& key) const = 0;
  virtual bool setString(const QString& key, const QString& value) = 0;
  virtual bool setBool(const QString& key, bool value) = 0;
  virtual bool setInt(const QString& key, int value) = 0;
  virtual bool contains(const QString& key) const = 0;
  virtual bool remove(const QString& key) = 0;

  // Why the stored preferences could not be read when the store was opened (the file is then
  // kept as it is and nothing is written over it: changes live in memory for the run). None when
  // they were read or there were none.
  virtual std::optional<QString> readProblem() const { return std::nullopt; }
  // The file behind the store, for the words that name it; empty for a store in memory.
  virtual QString location() const { return {}; }
};

// VADAVUV_PREFERENCES_FILE, else "preferences.ini" in the user's configuration folder for
// Vadavuv; under the test runner a per-process file in the temporary folder.
QString defaultPreferencesFilePath();

// The process's store, a file store over defaultPreferencesFilePath() made on first use.
std::shared_ptr<PreferencesStore> preferencesStore();
// Replaces the process's store (tests); nullptr goes back to the default.
void setPreferencesStore(std::shared_ptr<PreferencesStore> store);

}  // namespace vadavuv::platform
