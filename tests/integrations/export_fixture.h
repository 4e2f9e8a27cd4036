#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

#include "data/table/sql_value.h"
#include "data/table/table_watcher.h"

#include <QCoreApplication>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <thread>
#include <stdexcept>
#include <vector>

namespace vadavuv::integrations::testing {

// One entry of a synthetic export archive.
struct ZipEntry {
  QString name;
  QByteArray bytes;
  bool link = false;       // stored with a symbolic link's mode
  bool encrypted = false;  // AES-256 with the password "secret"
  bool stored = false;     // not compressed
};

// Writes the archive with libzip; folders of the name are not added as entries.
inline void writeZip(const QString& path, const std::vector<ZipEntry>& entries) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile::remove(path);
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("cannot create test archive");
  std::vector<QByteArray> keep;
  keep.reserve(entries.size());
  for (const ZipEntry& e : entries) {
    keep.push_back(e.bytes);
    zip_source_t* source = zip_source_buffer(archive, keep.back().constData(), static_cast<zip_uint64_t>(keep.back().size()), 0);
    const QByteArray name = e.name.toUtf8();
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw std::runtime_error("cannot add test entry");
    }
    if (e.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    if (e.link) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (e.encrypted) zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "secret");
  }
  if (zip_close(archive) != 0) throw std::runtime_error("cannot write test archive");
}

inline QByteArray zipBytes(const std::vector<ZipEntry>& entries, const QString& scratchPath) {
  writeZip(scratchPath, entries);
  QFile f(scratchPath);
  f.open(QIODevice::ReadOnly);
  QByteArray bytes = f.readAll();
  f.close();
  QFile::remove(scratchPath);
  return bytes;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write test file");
  f.write(bytes);
}

// Every file below the folder, relative names sorted.
inline QStringList filesBelow(const QString& folder) {
  QStringList out;
  QDir dir(folder);
  for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)) {
    if (info.isDir() && !info.isSymLink()) {
      for (const QString& sub : filesBelow(info.filePath())) out << info.fileName() + QLatin1Char('/') + sub;
    } else {
      out << info.fileName();
    }
  }
  out.sort();
  return out;
}

// Every row of the queries as text, to compare the stores before and after a run.
template <class Database>
QStringList rowsOf(Database& database, std::initializer_list<const char*> queries) {
  QStringList out;
  for (const char* sql : queries) {
    for (const auto& row : database.select(QString::fromLatin1(sql))) {
      QStringList cells;
      for (const auto& v : row.values()) cells << db::sqlValueToString(v);
      out << cells.join(QLatin1Char('|'));
    }
  }
  return out;
}

// The window beside a run, as the app has it: the run saves on a thread of its own while this
// thread (the stores' watchers live on it) takes each change notice the moment it is queued, as
// an idle window does, or only at the run's progress steps, as a window busy in its repaints
// does. Either way the run's progress step waits until the window has taken what was announced
// before it, so each notice the window hears is what the saves handed over, not what a busy or
// an idle window made of it. Gives each table's notices.
class WindowBesideARun {
 public:
  enum class Takes { atOnce, atSteps };
  explicit WindowBesideARun(db::TableWatcher* watcher) : watcher_(watcher) {
    connection_ = QObject::connect(watcher, &db::TableWatcher::tableChanged, watcher, [this](const QString& t) { ++heard[t]; });
  }
  ~WindowBesideARun() { QObject::disconnect(connection_); }

  // `work` is given the progress step to call.
  void run(Takes takes, const std::function<void(const std::function<void()>& step)>& work) {
    std::atomic<bool> done{false};
    std::atomic<bool> stepWaits{false};
    const auto step = [&] {
      // Queued after every notice announced so far: once the window has run it, it took them.
      stepWaits = true;
      QMetaObject::invokeMethod(watcher_, [] {}, Qt::BlockingQueuedConnection);
      stepWaits = false;
    };
    std::thread saver([&] {
      work(step);
      done = true;
    });
    while (!done.load()) {
      if (takes == Takes::atOnce || stepWaits.load()) QCoreApplication::processEvents();
      else std::this_thread::yield();
    }
    saver.join();
    QCoreApplication::processEvents();
  }

  std::map<QString, int> heard;

 private:
  db::TableWatcher* watcher_;
  QMetaObject::Connection connection_;
};

}  // namespace vadavuv::integrations::testing
