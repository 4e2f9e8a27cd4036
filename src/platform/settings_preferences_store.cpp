#include "platform/settings_preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "utils/regular_file.h"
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

QString kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

}  // namespace

std::optional<QString> preferencesFileReadProblem(const QString& path, qint64 maxBytes) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  // A link that leads nowhere reads as no preferences; a write makes the file where it leads.
  if (::stat(native.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  RegularFile file = RegularFile::open(path, true);
  switch (file.refusal()) {
    case RegularFile::Refusal::none: break;
    case RegularFile::Refusal::missing: return std::nullopt;
    case RegularFile::Refusal::link:
    case RegularFile::Refusal::notRegular: return QStringLiteral("it is %1, not a file").arg(kindOf(status.st_mode));
    case RegularFile::Refusal::unreadable: return QStringLiteral("it cannot be read (%1)").arg(file.systemError());
  }
  if (file.size() > maxBytes) {
    return QStringLiteral("it is larger than %1 MiB (%2 bytes)").arg(maxBytes >> 20).arg(file.size());
  }
  return std::nullopt;
}

std::optional<QString> preferencesFileWriteProblem(const QString& path) {
  // The end of the links, as the writer itself follows them.
  QFileInfo end(path);
  for (int depth = 0; end.isSymLink(); ++depth) {
    if (depth == 40) return QStringLiteral("%1 is a chain of links that does not end").arg(path);
    end.setFile(end.symLinkTarget());
  }
  struct stat status {};
  if (::lstat(QFile::encodeName(end.filePath()).constData(), &status) != 0) return std::nullopt;
  if (S_ISREG(status.st_mode)) return std::nullopt;
  return QStringLiteral("%1 is %2, not a file").arg(end.filePath(), kindOf(status.st_mode));
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath) : filePath_(filePath) {
  QDir().mkpath(QFileInfo(filePath).absolutePath());
  // Checked before QSettings opens it: QSettings would wait on a pipe for ever, read a device
  // without end, and write its defaults over a file it could not read.
  readProblem_ = preferencesFileReadProblem(filePath);
  if (!readProblem_) {
    settings_ = std::make_unique<QSettings>(filePath, QSettings::IniFormat);
    // The first look reads the file; its status tells a text QSettings could not parse.
    settings_->allKeys();
    if (settings_->status() == QSettings::FormatError) readProblem_ = QStringLiteral("its contents cannot be read");
    else if (settings_->status() == QSettings::AccessError) readProblem_ = QStringLiteral("it cannot be read");
  }
  if (readProblem_) {
    settings_.reset();
    memoryOnly_ = QStringLiteral("the preferences file %1 could not be read: %2").arg(filePath, *readProblem_);
    getLogger().error(QStringLiteral("Preferences are kept for this run only"), *memoryOnly_);
  }
}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QString> SettingsPreferencesStore::readProblem() const {
  std::lock_guard lock(mutex_);
  return readProblem_;
}

std::optional<QString> SettingsPreferencesStore::memoryOnlyReason() const {
  std::lock_guard lock(mutex_);
  return memoryOnly_;
}

void SettingsPreferencesStore::keepInMemory(const QString& reason) {
  if (settings_) {
    for (const QString& key : settings_->allKeys()) memory_[key] = settings_->value(key).toString();
    settings_.reset();
  }
  memoryOnly_ = reason;
  getLogger().error(QStringLiteral("Preferences are kept for this run only"), reason);
}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const {
  std::lock_guard lock(mutex_);
  if (memoryOnly_) {
    const auto it = memory_.find(key);
    if (it == memory_.end()) return std::nullopt;
    return it->second;
  }
  const QVariant value = settings_->value(key);
  if (!value.isValid()) return std::nullopt;
  return value.toString();
}

std::optional<bool> SettingsPreferencesStore::getBool(const QString& key) const { return boolFromText(getString(key)); }

std::optional<int> SettingsPreferencesStore::getInt(const QString& key) const { return intFromText(getString(key)); }

bool SettingsPreferencesStore::write(const QString& key, const QString& text) {
  std::lock_guard lock(mutex_);
  if (!memoryOnly_) {
    // QSettings renames its new text onto wherever the path leads, a device node included.
    if (const auto problem = preferencesFileWriteProblem(filePath_)) {
      keepInMemory(QStringLiteral("the preferences are not written: ") + *problem);
    }
  }
  if (memoryOnly_) {
    memory_[key] = text;
    return false;
  }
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
  if (memoryOnly_) return memory_.count(key) > 0;
  return settings_->contains(key);
}

bool SettingsPreferencesStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  if (!memoryOnly_) {
    if (const auto problem = preferencesFileWriteProblem(filePath_)) {
      keepInMemory(QStringLiteral("the preferences are not written: ") + *problem);
    }
  }
  if (memoryOnly_) {
    memory_.erase(key);
    return false;
  }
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
