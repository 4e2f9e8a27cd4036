#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>

#include "platform/preferences_store.h"
#include "utils/result.h"

class QDateTime;
class QTemporaryDir;

namespace vadavuv::platform {

// The largest preferences file read; the settings and themes it holds are some kilobytes.
inline constexpr qint64 kMaxPreferencesFileBytes = 16 * 1024 * 1024;

// Preferences in an INI file in QSettings' format. Every change is written through at once as a
// whole new file by the stored file writer, and each write reports its own outcome: on a full
// disk the write fails and the old file stays as it was. A change the file did not take is kept
// for the run and written with the next change that reaches the file. A file that is not a readable regular file within the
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
  // Why the last write did not reach the file (in the system's words, "No space left on
  // device"); none when it did.
  std::optional<QString> lastWriteProblem() const;

 private:
  using Values = std::map<QString, QVariant>;
  // Requires mutex_. Sets the value (none: removes it) and writes the whole file.
  bool change(const QString& key, const std::optional<QString>& text);
  // Requires mutex_. Leaves the file alone from now on; values_ live on in memory.
  void keepInMemory(const QString& reason);
  // Requires mutex_. The file's bytes now, none when it is absent; a problem when it cannot be read.
  Result<std::optional<QByteArray>, QString> readFile() const;
  // Requires mutex_. What QSettings reads from `bytes`, and the INI text it writes for `values`,
  // each through a scratch file of its own in a temporary folder of the call's own, so that no
  // QSettings ever holds the file itself.
  Result<Values, QString> parse(const QByteArray& bytes);
  Result<QByteArray, QString> render(const Values& values);
  QString scratchPath(const QTemporaryDir& scratch);

  QString filePath_;
  mutable std::mutex mutex_;
  int scratchCount_ = 0;
  Values values_;
  // The file's bytes as last read or written (none: there was no file); a file that differs when
  // the next change is written was changed by someone else and is read again first.
  std::optional<QByteArray> known_;
  std::optional<QString> readProblem_;
  // Set once the file is left alone.
  std::optional<QString> memoryOnly_;
  std::optional<QString> lastWriteProblem_;
};

// Why `path` cannot be read as a preferences file (not a regular file, unreadable, larger than
// `maxBytes`), without blocking on a pipe or reading a device; none when it is readable or absent.
std::optional<QString> preferencesFileReadProblem(const QString& path, qint64 maxBytes = kMaxPreferencesFileBytes);
// Why a file cannot be written at `path`: where its links end there is a device, pipe, socket or
// folder (named), or the links do not end. None for a regular file or nothing.
std::optional<QString> preferencesFileWriteProblem(const QString& path);

// QTemporaryDir's own pattern for the scratch folders of the preferences reads and writes:
// <temporary folder>/<application name>-XXXXXX.
QString preferencesScratchTemplate();

// Removes the scratch folders a run killed or crashed during a preferences read left in `folder`:
// only real folders (links are never followed) owned by this user, named `prefix` followed by a
// dash and six letters or digits, last changed more than `maxAge` before `now` (so that another
// running instance's folder is never touched), and holding no folder. Returns how many went.
int sweepLeftPreferencesScratch(const QString& folder, const QString& prefix, const QDateTime& now,
                                std::chrono::seconds maxAge);
// The same in the temporary folder the application uses, for folders older than a day.
int sweepLeftPreferencesScratch();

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
