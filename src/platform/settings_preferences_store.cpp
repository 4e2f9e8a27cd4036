/*
 * Stores preferences as texts in an INI file that may change under the running process, and falls
 * back to memory when that file cannot be used. The constructor reads the file once; from then on
 * reads are served from values_, and each change goes through change(), which checks the path,
 * takes in foreign edits, applies the change and writes the whole file. QSettings only sees
 * scratch copies: parse() and render() convert between bytes and values there, while the real file
 * is read through RegularFile and written by writeStoredFile. known_ holds the bytes last seen or
 * written, and mutex_ guards all this state.
 */
#include "platform/settings_preferences_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "utils/regular_file.h"
#include "utils/stored_file_writer.h"
#include "utils/util.h"
#include "vadavuv_logger/log_manager.h"

namespace vadavuv::platform {
namespace {

// Values are kept as texts; bools as "true"/"false" and ints in decimal, so both stores agree.
std::optional<bool> boolFromText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  // Just these two spellings count: "True" or "1" reads as no value.
  if (*text == QStringLiteral("true")) return true;
  if (*text == QStringLiteral("false")) return false;
  return std::nullopt;
}

std::optional<int> intFromText(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  bool ok = false;
  // The whole text must be a decimal number that fits an int: "42" gives 42, while "42px", an
  // empty text or "3000000000" clears ok and reads as no value.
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

// Gives the reason the file must not be read, or nothing when it may be read or does not exist.
// The texts start with "it" because callers put the file's path in front.
std::optional<QString> preferencesFileReadProblem(const QString& path, qint64 maxBytes) {
  const QByteArray native = QFile::encodeName(path);
  struct stat status {};
  // A link that leads nowhere reads as no preferences; a write makes the file where it leads.
  if (::stat(native.constData(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  // Other stat failures, such as a folder that may not be entered, come through to here, and the
  // refusal decides what is reported.
  RegularFile file = RegularFile::open(path, true);
  switch (file.refusal()) {
    case RegularFile::Refusal::none: break;
    case RegularFile::Refusal::missing: return std::nullopt;
    case RegularFile::Refusal::link:
    case RegularFile::Refusal::notRegular: return QStringLiteral("it is %1, not a file").arg(kindOf(status.st_mode));
    case RegularFile::Refusal::unreadable: return QStringLiteral("it cannot be read (%1)").arg(file.systemError());
  }
  // A file of exactly maxBytes passes. The shift turns bytes into whole MiB for the message:
  // 4194304 >> 20 is 4.
  if (file.size() > maxBytes) {
    return QStringLiteral("it is larger than %1 MiB (%2 bytes)").arg(maxBytes >> 20).arg(file.size());
  }
  return std::nullopt;
}

std::optional<QString> preferencesFileWriteProblem(const QString& path) {
  // The end of the links, as the writer itself follows them.
  QFileInfo end(path);
  // Up to 40 links are followed; a 41st gives up, which also ends a loop such as a link that leads
  // back to itself.
  for (int depth = 0; end.isSymLink(); ++depth) {
    if (depth == 40) return QStringLiteral("%1 is a chain of links that does not end").arg(path);
    end.setFile(end.symLinkTarget());
  }
  struct stat status {};
  // The links are already resolved, so lstat looks at the end itself. When it fails, usually
  // because nothing is there yet, no problem is reported and the write finds out for itself.
  if (::lstat(QFile::encodeName(end.filePath()).constData(), &status) != 0) return std::nullopt;
  if (S_ISREG(status.st_mode)) return std::nullopt;
  return QStringLiteral("%1 is %2, not a file").arg(end.filePath(), kindOf(status.st_mode));
}

// QTemporaryDir replaces the six X with random characters, so an application named "demo" gets a
// folder like "demo-a1B2c3". The sweep below recognises folders by this shape, so the two must
// change together.
QString preferencesScratchTemplate() {
  const QString name = QCoreApplication::applicationName();
  return QDir(QDir::tempPath()).filePath((name.isEmpty() ? QStringLiteral("qt_temp") : name) + QStringLiteral("-XXXXXX"));
}

namespace {

// Empties and removes the folder `name` of the folder open as `parent` when it is one of ours:
// opened without following a link, owned by this user, unchanged since `before`, and holding
// files only (a link inside is removed itself, never what it names).
bool removeLeftScratch(int parent, const QByteArray& name, time_t before) {
  // The checks and the deletion of files work through this descriptor, so they stay with the
  // folder that was opened even if its name is given to another one meanwhile.
  const int fd = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  // A folder changed exactly at the cutoff is kept. Adding or removing a file renews its
  // modification time.
  if (::fstat(fd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid() ||
      status.st_mtime >= before) {
    ::close(fd);
    return false;
  }
  // On success the stream owns fd, so closedir() closes it and it must not be closed again; fd
  // stays usable for fstatat and unlinkat until then.
  DIR* entries = ::fdopendir(fd);
  if (!entries) {
    ::close(fd);
    return false;
  }
  // Looked over whole before anything goes: a folder inside is none of ours.
  QList<QByteArray> files;
  bool onlyFiles = true;
  for (dirent* entry; onlyFiles && (entry = ::readdir(entries));) {
    const char* n = entry->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    struct stat inner {};
    // An entry that cannot be examined counts like a folder: the loop stops and nothing is
    // deleted.
    onlyFiles = ::fstatat(fd, n, &inner, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(inner.st_mode);
    files << QByteArray(n);
  }
  if (onlyFiles) {
    for (const QByteArray& file : files) ::unlinkat(fd, file.constData(), 0);
  }
  ::closedir(entries);
  // AT_REMOVEDIR takes only an empty folder, so one that gained a file since the listing, or whose
  // files could not all be deleted, stays and is not counted.
  return onlyFiles && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

}  // namespace

// Returns how many folders were removed, 0 also when `folder` cannot be opened. Names are gathered
// first and removed afterwards, so the listing is not altered while it is being read.
int sweepLeftPreferencesScratch(const QString& folder, const QString& prefix, const QDateTime& now,
                                std::chrono::seconds maxAge) {
  // With the prefix "demo" this takes "demo-a1B2c3" but not "demo-a1B2c" or "demo-x-a1B2c3".
  // Escaping keeps a dot in the application name from matching any character.
  const QRegularExpression ours(QStringLiteral("^") + QRegularExpression::escape(prefix) + QStringLiteral("-[A-Za-z0-9]{6}$"));
  // With now at 100000 s and a maxAge of 86400 s the cutoff is 13600: a folder last changed at
  // 13599 may go, one at 13600 stays.
  const time_t before = static_cast<time_t>(now.toSecsSinceEpoch() - maxAge.count());
  const int parent = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return 0;
  QList<QByteArray> names;
  // The stream closes its descriptor at the end, so it gets a duplicate; `parent` is still needed
  // to open and remove the folders.
  if (DIR* entries = ::fdopendir(::dup(parent))) {
    for (dirent* entry; (entry = ::readdir(entries));) {
      if (ours.match(QFile::decodeName(entry->d_name)).hasMatch()) names << QByteArray(entry->d_name);
    }
    ::closedir(entries);
  }
  int removed = 0;
  for (const QByteArray& name : names) removed += removeLeftScratch(parent, name, before) ? 1 : 0;
  ::close(parent);
  if (removed > 0) getLogger().info(QStringLiteral("Removed %1 scratch folders of earlier preferences reads").arg(removed));
  return removed;
}

int sweepLeftPreferencesScratch() {
  const QFileInfo pattern(preferencesScratchTemplate());
  QString prefix = pattern.fileName();
  // Leaves "demo" of "demo-XXXXXX". The age of 24 hours used below spares folders that another
  // running process has just made.
  prefix.chop(7);  // "-XXXXXX"
  return sweepLeftPreferencesScratch(pattern.absolutePath(), prefix, QDateTime::currentDateTimeUtc(), std::chrono::hours(24));
}

SettingsPreferencesStore::SettingsPreferencesStore(const QString& filePath) : filePath_(filePath) {
  // The folder is made up front, so that a first write has somewhere to go.
  QDir().mkpath(QFileInfo(filePath).absolutePath());
  std::lock_guard lock(mutex_);
  // Checked before anything reads it: a pipe would hold the reader for ever, a device would
  // never end, and a file that could not be read must not be written over with defaults.
  auto bytes = readFile();
  if (bytes.isFailure()) readProblem_ = bytes.error();
  if (!readProblem_ && bytes.value()) {
    auto parsed = parse(*bytes.value());
    if (parsed.isSuccess()) values_ = std::move(parsed.value());
    else readProblem_ = parsed.error();
  }
  if (readProblem_) {
    memoryOnly_ = QStringLiteral("the preferences file %1 could not be read: %2").arg(filePath, *readProblem_);
    getLogger().error(QStringLiteral("Preferences are kept for this run only"), *memoryOnly_);
  } else {
    // Empty when there was no file, which change() tells apart from a file that exists but holds
    // no bytes.
    known_ = bytes.value();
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

std::optional<QString> SettingsPreferencesStore::lastWriteProblem() const {
  std::lock_guard lock(mutex_);
  return lastWriteProblem_;
}

// Expects mutex_ to be held. change() does not clear memoryOnly_ again, so from here on later
// changes stay in memory, even if the file becomes usable.
void SettingsPreferencesStore::keepInMemory(const QString& reason) {
  memoryOnly_ = reason;
  getLogger().error(QStringLiteral("Preferences are kept for this run only"), reason);
}

// Has three outcomes: Failure when the file is there but unusable, Success without bytes when it
// is missing, and Success with bytes, possibly none at all, when it was read.
Result<std::optional<QByteArray>, QString> SettingsPreferencesStore::readFile() const {
  if (const auto problem = preferencesFileReadProblem(filePath_)) return Failure{*problem};
  // The file may have been replaced or have grown since the check above, so opening and reading
  // test for a missing, unreadable or too large file once more.
  RegularFile file = RegularFile::open(filePath_, true);
  if (file.refusal() == RegularFile::Refusal::missing) return Success{std::optional<QByteArray>()};
  if (!file.isOpen()) return Failure{QStringLiteral("it cannot be read (%1)").arg(file.systemError())};
  bool tooLarge = false;
  QString error;
  auto bytes = file.readAll(kMaxPreferencesFileBytes, &tooLarge, &error);
  if (tooLarge) return Failure{QStringLiteral("it is larger than %1 MiB").arg(kMaxPreferencesFileBytes >> 20)};
  if (!bytes) return Failure{QStringLiteral("it cannot be read (%1)").arg(error)};
  return Success{std::optional<QByteArray>(std::move(*bytes))};
}

// Advances scratchCount_, so callers need mutex_ held. An empty text means that the scratch folder
// could not be made.
QString SettingsPreferencesStore::scratchPath(const QTemporaryDir& scratch) {
  if (!scratch.isValid()) return {};
  // A fresh name each time: QSettings keeps what it read of a name for the process's life.
  return scratch.filePath(QStringLiteral("preferences-%1.ini").arg(++scratchCount_));
}

// QSettings reads from a path, not from bytes, so the bytes are put into a scratch file for it.
// Values are returned only when the whole text was understood; a format error gives Failure and no
// partial set.
Result<SettingsPreferencesStore::Values, QString> SettingsPreferencesStore::parse(const QByteArray& bytes) {
  // The folder lives as long as this call: a process ended before its destructors ran (a crash,
  // a kill, a quit past its bound) leaves none behind in the system's temporary folder.
  const QTemporaryDir scratch(preferencesScratchTemplate());
  const QString path = scratchPath(scratch);
  if (path.isEmpty()) return Failure{QStringLiteral("there is no temporary folder to read it in")};
  Values values;
  QSettings::Status status = QSettings::NoError;
  {
    QFile copy(path);
    // flush() belongs to the test: QFile buffers, so a full disk may show only there and not in
    // write().
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush()) {
      return Failure{QStringLiteral("it cannot be read in the temporary folder (%1)").arg(copy.errorString())};
    }
    copy.close();
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) values[key] = settings.value(key);
    status = settings.status();
  }
  QFile::remove(path);
  if (status == QSettings::FormatError) return Failure{QStringLiteral("its contents cannot be read")};
  if (status != QSettings::NoError) return Failure{QStringLiteral("it cannot be read")};
  return Success{std::move(values)};
}

// The reverse of parse(): QSettings writes the values to a scratch file, whose text is returned
// for the caller to store.
Result<QByteArray, QString> SettingsPreferencesStore::render(const Values& values) {
  // The folder lives as long as this call: a process ended before its destructors ran (a crash,
  // a kill, a quit past its bound) leaves none behind in the system's temporary folder.
  const QTemporaryDir scratch(preferencesScratchTemplate());
  const QString path = scratchPath(scratch);
  if (path.isEmpty()) return Failure{QStringLiteral("there is no temporary folder to write it in")};
  QSettings::Status status = QSettings::NoError;
  {
    QSettings settings(path, QSettings::IniFormat);
    for (const auto& [key, value] : values) settings.setValue(key, value);
    // Writes now rather than on destruction, so that status() covers the write and the text is on
    // disk when it is read back below.
    settings.sync();
    status = settings.status();
  }
  QFile text(path);
  // No values: QSettings writes no file, and the preferences are an empty one.
  const bool absent = !text.exists();
  if (status != QSettings::NoError || (!absent && !text.open(QIODevice::ReadOnly))) {
    QFile::remove(path);
    return Failure{QStringLiteral("its text could not be made in the temporary folder")};
  }
  QByteArray bytes = absent ? QByteArray() : text.readAll();
  text.close();
  QFile::remove(path);
  return Success{std::move(bytes)};
}

// Sets `key`, or removes it when `text` is empty of a value; mutex_ must be held. True means that
// the file was written. On false the change still holds in memory, so reads in this run see it.
bool SettingsPreferencesStore::change(const QString& key, const std::optional<QString>& text) {
  if (!memoryOnly_) {
    // Never renamed onto a device node, a pipe or a folder, nor through a link to one.
    if (const auto problem = preferencesFileWriteProblem(filePath_)) {
      keepInMemory(QStringLiteral("the preferences are not written: ") + *problem);
    }
  }
  // Tested again because the check above may just have switched the store to memory.
  if (!memoryOnly_) {
    // Someone else changed the file since: their values are taken, then this change over them.
    auto now = readFile();
    if (now.isFailure()) {
      keepInMemory(QStringLiteral("the preferences file %1 could not be read: %2").arg(filePath_, now.error()));
    } else if (now.value() != known_) {
      // If the file held a=1 and another program made it a=1, b=2, setting a to 3 here first loads
      // both and then writes a=3, b=2. A file deleted meanwhile counts as no values, so only this
      // change is written.
      auto parsed = now.value() ? parse(*now.value()) : Result<Values, QString>(Success{Values()});
      if (parsed.isSuccess()) {
        values_ = std::move(parsed.value());
        known_ = now.value();
      } else {
        keepInMemory(QStringLiteral("the preferences file %1 could not be read: %2").arg(filePath_, parsed.error()));
      }
    }
  }
  if (text) values_[key] = *text;
  else values_.erase(key);
  if (memoryOnly_) return false;

  auto bytes = render(values_);
  Result<void, QString> written = bytes.isSuccess() ? writeStoredFile(filePath_, bytes.value()) : Result<void, QString>(Failure{bytes.error()});
  if (written.isFailure()) {
    // known_ is left alone, as the file still holds the old bytes. While nobody else changes it,
    // values_ keeps the unsaved change and the next successful write carries it along; a foreign
    // edit would replace it.
    lastWriteProblem_ = written.error();
    getLogger().error(QStringLiteral("Failed to write preference %1 to %2").arg(key, filePath_), written.error());
    return false;
  }
  lastWriteProblem_.reset();
  // Without this the next change would take our own write for someone else's and parse the file
  // again.
  known_ = std::move(bytes.value());
  return true;
}

std::optional<QString> SettingsPreferencesStore::getString(const QString& key) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  // A key stored without a valid value reads as missing here, though contains() still reports it.
  if (it == values_.end() || !it->second.isValid()) return std::nullopt;
  return it->second.toString();
}

// Takes no lock itself: getString() locks and returns a copy, which is then converted.
std::optional<bool> SettingsPreferencesStore::getBool(const QString& key) const { return boolFromText(getString(key)); }

std::optional<int> SettingsPreferencesStore::getInt(const QString& key) const { return intFromText(getString(key)); }

bool SettingsPreferencesStore::setString(const QString& key, const QString& value) {
  std::lock_guard lock(mutex_);
  return change(key, value);
}

bool SettingsPreferencesStore::setBool(const QString& key, bool value) { return setString(key, boolText(value)); }

// Stored as text, so 42 reads back as 42 from getInt(), as "42" from getString() and as nothing
// from getBool().
bool SettingsPreferencesStore::setInt(const QString& key, int value) { return setString(key, QString::number(value)); }

bool SettingsPreferencesStore::contains(const QString& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) > 0;
}

bool SettingsPreferencesStore::remove(const QString& key) {
  std::lock_guard lock(mutex_);
  // Removing a missing key still passes through the whole change, so it can rewrite the file and
  // can fail.
  return change(key, std::nullopt);
}

std::optional<QString> InMemoryPreferencesStore::getString(const QString& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// Uses the same conversions as the file store, so a test that runs against memory sees the same
// results for odd texts.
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
  // The variable wins under the test runner too. Without it, a test process with the id 4242 uses
  // "vadavuv-test-preferences-4242.ini", so parallel test processes do not share a file.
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
  // The file is opened and read under the lock, so threads racing on the first use get one store
  // and not two with separate values.
  if (!store) store = std::make_shared<SettingsPreferencesStore>(defaultPreferencesFilePath());
  return store;
}

void setPreferencesStore(std::shared_ptr<PreferencesStore> store) {
  std::lock_guard lock(preferencesStoreMutex());
  // Code that already holds the earlier store keeps using it; only later calls to
  // preferencesStore() see the replacement.
  currentPreferencesStore() = std::move(store);
}

}  // namespace vadavuv::platform
